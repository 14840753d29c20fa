#pragma once
// Block structures of clamps, read from the BlockDB XML files of the machine configuration:
// coloured groups of axis-parallel boxes, some of which move with the profile in Y or Z.
#include <string>
#include <string_view>
#include <vector>

namespace profiles {

struct BlcBlockItem {
  double OrigX = 0, OrigY = 0, OrigZ = 0;
  double DimX = 10, DimY = 10, DimZ = 10;
};

struct BlcStruttItem {
  std::string name = "nuova";
  int32_t colorR = 255, colorG = 255, colorB = 255;
  int32_t offXDepend = 0, offYDepend = 0, offZDepend = 0;
  int16_t numBlocks = 1;
  std::vector<BlcBlockItem> blocks;
};

struct BlcStructList {
  int32_t numStructs = 0;  // as declared by the file
  double offsetY = 0, offsetZ = 0;
  std::vector<BlcStruttItem> structs;
};

// One box ready for building: colour 0..255 and two corners.
struct MSingleBlock {
  double red = 0, green = 0, blue = 0;
  double x1 = 0, y1 = 0, z1 = 0;
  double x2 = 0, y2 = 0, z2 = 0;
};

struct ClampBlockDefinition {
  std::vector<MSingleBlock> boxes;  // block file's boxes first, then the clamp file's
  BlcStructList blockStructs;
  BlcStructList clampStructs;
  // A file declared more structures than it holds: the clamp cannot be built from it.
  bool countsDisagree = false;
};

// Reads one BlockDB file into `list`; a missing file or a root other than "BlockDB" leaves it
// empty. Returns false when the file declared more structures than it holds.
bool ReadBlockStructList(std::string_view path, BlcStructList& list);
// Fills the definition from both files and turns the structures into boxes; returns 1.
int ReadBlockDB(ClampBlockDefinition& def, std::string_view clampPath, std::string_view blockPath,
                double yDependOffset, double zDependOffset);

}  // namespace profiles
