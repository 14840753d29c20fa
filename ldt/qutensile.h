#pragma once
// One tool of the machine's tool table: a named stack of coaxial sections (cutting parts, shank,
// holder), built from a tool-library record or from the program's plain list. The 3D pieces and
// the collision model are built in qutensile_solids.cpp (their types in qutensile_solids.h).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libs/utilities/mutensa/mutensa.h"

class CCAMDoc;
class QBar;
struct ToolCollisionScene;
struct ToolPiece;

class QUtensile {
 public:
  static constexpr int kTypeCode = 270;
  static constexpr int kMaxSections = 10;
  enum SectionKind : int32_t { kCutting = 0, kShank = 1, kHolder = 2 };

  explicit QUtensile(CCAMDoc* doc = nullptr);
  // From a 120-byte tool-library record (copied).
  QUtensile(CCAMDoc* doc, const ToolListRecord& record);
  QUtensile(const QUtensile& other);
  QUtensile& operator=(const QUtensile&) = delete;
  virtual ~QUtensile();

  virtual int GetType() const { return kTypeCode; }
  virtual const char* GetClassName() const { return "QUtensile"; }

  // 1 when names (first 40 characters, any case), total length and every section are equal.
  int IsEqual(const QUtensile& other) const;
  // Appends a section; false when all ten are taken.
  bool AddSection(double diameter, double length, int kind);
  // The tool library's verdict for a machining: 1 without record, 0 on machine id -1, else the
  // bound CheckToolEx2 (0 suits, negative reason code; 1 when the library is not bound).
  int CheckWithToolLibrary(int angle1000, int second, int machiningKind, int diameterIndex,
                           int option, double size) const;
  // The pieces of the tool's presentation, from the tip up; `highlight` is the 1-based number
  // of a cutting section drawn in steel (0: none). Returns the built height; 0 and no pieces
  // while the program draws no 3D. Removing shown pieces from the view is the view's task.
  double BuildSolid(std::vector<ToolPiece>& pieces, int highlight) const;
  // Builds the tool's collision model for the head's tool matrix and tests it against the
  // scene's pieces, clamps and dummy clamps (flags of ToolCheckFlags); returns the height of the
  // tool without its holder.
  double CheckCollisions(int flags, ToolCollisionScene& scene) const;
  const ToolListRecord* Record() const { return record_.get(); }
  void SetRecord(const ToolListRecord& record);

  std::string name;            // 40
  double totalLength = 0;
  int32_t sectionCount = 0;
  std::array<double, kMaxSections> diameters{};
  std::array<double, kMaxSections> lengths{};
  double tipExtension = 0;
  double holder2Diameter = 0, holder2Length = 0;
  int32_t useCount = 0;
  std::array<int32_t, kMaxSections> sectionKinds{};
  int32_t kind = 0;
  int32_t keptInt = 0;
  double keptReal1 = 0, keptReal2 = 0;
  std::string angleHead;       // "None" without one
  CCAMDoc* doc = nullptr;

 private:
  std::unique_ptr<ToolListRecord> record_;
};

using ToolArray = std::vector<std::unique_ptr<QUtensile>>;

// True when the first 40 characters of the two names are equal, ignoring case.
bool ToolNamesMatch(std::string_view a, std::string_view b);
// The first tool whose name matches `name` in its first 40 characters, ignoring case; null when
// none or the array is empty.
QUtensile* FindToolByName(const ToolArray& tools, std::string_view name);
// For each tool, the number of tool-name slots of the bar's machinings (muted ones and those
// whose tool flag is set left out) that name it exactly.
void UpdateToolUseCounts(ToolArray& tools, const QBar* bar);

// The tool-library check bound at run time: installed by the tool-table loader (or tests).
using CheckToolEx2Fn = int (*)(int, int, int, int, double, const ToolListRecord*, int, int);
void SetToolCheckFunction(CheckToolEx2Fn fn);
