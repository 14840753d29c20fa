#pragma once
// LoadLDT: one LDT piece file into a piece, with its objects, guides and machinings linked by
// their stored ids, its profile section, each machining's LAV compiled, the stored placement
// reconciled with the profile's, its specific codes and its clamp file.
#include <string>
#include <string_view>
#include <vector>

#include "ldt/clamp_file.h"
#include "ldt/ldt_format.h"
#include "ldt/qutensile.h"

class CCAMDoc;
class QBar;

namespace ldt {

// The file being read: its path (folder and title come from it) and its bytes.
struct LdtArchive {
  std::string path;
  std::string_view bytes;
  CCAMDoc* document = nullptr;  // the document a new piece belongs to
};

// Result codes.
enum LoadResult : int {
  kLoadOk = 0, kLoadUnreadable = 1, kLoadNotCompatible = 2, kLoadNoMemory = 3, kLoadLinks = 4,
  kLoadLav = 5, kLoadProfile = 6, kLoadSkipped = 8, kLoadOldGeneric = 9, kLoadNeedsDxf = 10,
  kLoadNoReferencePoints = 11, kLoadOtherMachine = 12, kLoadCancelled = -2,
  kLoadBlocksLost = -1,  // read, but the tagged blocks after the records were cut short
};

// What a load asks of the program's settings for the rest of the run. The reader writes no
// global state itself; ApplyLoadEffects makes these changes.
struct LoadEffects {
  int lavOrdinate = -1;      // MOD_LAV_ORDINATE takes the file's ordered-machinings byte
  bool paramYZ = false;      // PARAM_YZ becomes 1
  int clampCount = -1;       // the machine's clamp count, from the piece's clamp file
  bool uprightHead = false;  // a generic piece: the machining head stands upright (90, 0)
  bool operator==(const LoadEffects&) const = default;
};

// What a load found beside the piece.
struct LdtLoadInfo {
  std::string missingTools;   // " name," for each tool not in the table
  std::string failedLav;      // the LAV path of a code 5
  bool hasClampFile = false;
  ClampFile clamps;           // the piece's own clamp file, kept per piece
  int modelKind = 0;          // 1 STEP, 2 IGES, 3 SAT of an embedded 3D model
  int droppedCuts = 0;
  std::string skippedLav;     // the LAV paths of machinings left out of the piece, one a line
  std::string blocksLost;     // why the tagged blocks could not be read (code -1)
  LoadEffects effects;
};

// Makes the settings changes a load asked for: the runtime data's and the model's options.
void ApplyLoadEffects(const LoadEffects& effects);

// Reads `archive` into `*bar`. `newBar` 1 builds a new piece (the old one is destroyed) and shows
// messages; 0 reloads silently into the existing piece, which must have a profile; `keepObjects`
// then keeps its objects and machinings. `dxfPath` replaces the profile once built. `orientation`:
// bits 0-3 quarter turns, bit 4 a mirror. Returns a LoadResult; on codes of 1 and above other
// than 8 and 10 a piece created for an empty pointer is destroyed and the pointer set to null.
int LoadLDT(const LdtArchive& archive, LdtHeader* header, QBar** bar, ToolArray& tools, int newBar,
            int keepObjects = 0, std::string_view dxfPath = {}, int orientation = 0,
            LdtLoadInfo* info = nullptr);

// Reads the file at `path` (Windows or host form) and loads it; code 1 when it cannot be read.
int LoadLDTFile(const std::string& path, QBar** bar, ToolArray& tools, int newBar,
                CCAMDoc* document = nullptr, LdtLoadInfo* info = nullptr);

// The edit password stored at header offset 426: deciphered over all 11 bytes and cut at the
// first zero of the plain text (a zero byte inside the ciphertext is part of it).
std::string DecipherPassword(const std::array<uint8_t, 11>& stored);
std::array<uint8_t, 11> EncipherPassword(std::string_view password);

// Angle B of a machining brought into [-90, 360).
double NormaliseAngleB(double b);

// The angle folding of a machining's B and C (in place); true when the Y repetition must be
// mirrored and the LAV rotation turned by 180. `warn` is set for the angles it cannot fold.
bool FoldAngles(double& b, double& c, bool& warn);

}  // namespace ldt
