#pragma once
// Bar fragments: the document's pieces laid one after another on stock bars of their profile,
// and for every stock bar a piece standing for its remaining end.
#include <string>
#include <vector>

class CCAMDoc;

namespace document {

struct StockBar {
  std::string series, code;
  double stock = 2000, kerf = 4, gap = 1, used = 0;
  int kind = 1;
  struct Laid {
    int piece;        // index of the piece in the document
    double offset;    // X offset on the stock bar
  };
  std::vector<Laid> pieces;
  // The remaining end: it starts at `used` and is this long (0 or less: no fragment).
  double FragmentLength() const { return stock - used - kerf; }
};

struct PieceToLay {
  std::string series, code;
  double length = 0;
  int quantity = 1;
};

// Lays the pieces (with their quantities) in order: a piece goes on the current stock bar when
// the profile is the same and used + length < stock, else it opens a new stock bar. Appends the
// new stock bars to `bars`.
void LayOutOnStockBars(const std::vector<PieceToLay>& pieces, std::vector<StockBar>& bars);

// Lays the document's pieces (quantities from `quantities`, else each piece's own) and adds a
// fragment piece for every stock bar this call appended to `bars` that has a remainder, its
// section read from the first piece's profile drawing and named with the text of IDS_SPEZZONE.
// Fragments of an earlier run are not laid again, and stock bars of an earlier run get no
// second fragment. Each piece keeps its X offset on its stock bar. The number of fragments added.
int MakeFragments(CCAMDoc& doc, std::vector<StockBar>& bars, const std::vector<int>& quantities = {});

// Command 33031: the pieces laid on stock bars of their own for this run, and their fragments.
void OnMakeFragments(CCAMDoc& doc);

}  // namespace document
