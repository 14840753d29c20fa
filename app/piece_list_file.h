#pragma once
// The ".piecelist" file the auto-save leaves: [COUNT] NUM_PIECES and [PIECES] PIECE_1..PIECE_n,
// each a file name of the auto-save folder.
#include <map>
#include <string>

// The names the list holds by their number, in order. The count only bounds them: a huge count
// costs nothing, and only the keys PIECE_<n> with 1 <= n <= NUM_PIECES count, as the lookup of
// PIECE_<n> would find them (no sign, no leading zeros).
std::map<int, std::string> ReadPieceListNames(const std::string& hostPath);
