#pragma once
// The machining preparation of one LDT entry: the list's variables applied to the piece's guides
// and machinings, tools chosen, positions expanded from the repetitions, positions outside the
// piece handled, and one cut record filled per position.
#include <cstdint>
#include <string>
#include <vector>

#include "ldt/qutensile.h"
#include "libs/compiler/lda_format.h"
#include "print/lists/bin_list.h"

class QBar;

namespace compiler {

// A length in millimetres as the thousandths the records hold.
int32_t Micro(double mm);
// A text of the message file.
std::string Msg(const char* key);

// The route the records are for: the work-file routes leave some list variables and machine
// rules out and fill a few fields otherwise.
enum class PrepRoute { kLda, kKwt, kMecal };

struct PrepSettings {
  PrepRoute route = PrepRoute::kLda;
  int machineType = 2;
  int ldaVersion = 100;
  bool enableTwistXy = true;
  bool forceCAxis = false;
  bool giveErrorOnBadTool = false;
  bool separateGenericGroups = false;
  bool disableForcingZPath = false;
  int stopOnOutOfPiece = 0;
  std::string bladeName = "QBLADE";
  std::string l2ToolList = "L2";
  bool reverseQ = false, q180Minus = false;
  std::string specialFolder;  // of [SHAPE$] macros and letters, with its final backslash
  std::string bladeDescription;  // of the blade cuts' LAV (LAV07); empty: the blade's own
  // Engraved texts: the letters' LAV files "<special><prefix><letter>.lav", their pitch and
  // height, the alignments (0 none, 2 whole, otherwise half).
  std::string textPrefix = "Web_10_";
  double textPitch = 8, textHeight = 10;
  int textHAlignment = 1, textVAlignment = 1;
};

// What one entry's preparation works on and adds to.
struct PrepEntry {
  QBar* piece = nullptr;
  const ToolArray* tools = nullptr;
  const lists::QBinListLDT* entry = nullptr;
  int entryIndex = 0;          // index of the entry in its piece, from 0
  std::string owner;           // "<piece>: <name>" or "<bar>: <name>,<piece>: <name>" of messages
  bool orderedMode = false;
};

// Counters and findings of the whole run.
struct PrepRun {
  int probingCount = 0, otherCount = 0;
  bool slicing = false;
  std::vector<std::string> outOfPiece;  // positions left out, one line each
  // Per cut record made, in order: numbered by the probing count (else by the other count).
  std::vector<bool> probingCuts;
};

// Makes the cut records of the entry into `cuts`; the tool codes chosen, in order of first use,
// are appended to `toolsUsed` once each. Empty result on success, else the error text.
std::string PrepareMachinings(const PrepSettings& settings, PrepEntry& entry, PrepRun& run,
                              std::vector<LdaCut>& cuts, std::vector<std::string>& toolsUsed);

}  // namespace compiler
