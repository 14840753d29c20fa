#pragma once
// The load step every bar goes through once a 3D file gave it its solid: name, placement, sizes,
// STEP copy in the temporary folder, profile (the section's when a section service finds one,
// else a bounding-box profile), LDT.ini entry and, when enabled, the automatic recognition.
// Also the multi-piece load of a model file and the load of a folder of models.
#include <TopoDS_Shape.hxx>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QBar;

namespace import3d {

// What the loader needs of the document that holds the bars.
class PieceSink {
 public:
  virtual ~PieceSink() = default;
  virtual std::vector<QBar*> Bars() const = 0;
  virtual QBar* CurrentBar() const = 0;
  // Makes the bar current (the pointer only; the views are refreshed by the caller).
  virtual void SetCurrentBarPointer(QBar* bar) = 0;
  // A new bar appended to the document; null when it could not be made.
  virtual QBar* NewBar() = 0;
  virtual void SetQuantity(QBar* bar, int quantity) = 0;
  // The runtime operations flag: an operation list is being built.
  virtual bool OperationsMode() const { return false; }
  // The document's multi-part flag: cleared when a load starts, set before the piece selector.
  virtual void SetMultiPart(bool) {}
  // The piece selector has returned on the parts of `path`: the document keeps the path when it
  // holds two or more pieces afterwards.
  virtual void SetMultiPiecePath(const std::string&) {}
};

// The section of a loaded solid and its profile: the section builder and the identification
// database answer here (aligning the bar's solid through TransformPiece3D when they turn it).
// True with the chosen profile DXF path; false when no section was found, and the bar then goes
// the plain way (initial matrix, support placement, bounding-box profile).
class SectionProfileProvider {
 public:
  virtual ~SectionProfileProvider() = default;
  virtual bool ChooseProfile(QBar& bar, const std::string& modelPath, std::string& dxfPath,
                             std::vector<std::string>& lockedProfiles) = 0;
};
// Installs the provider (null: none, every bar gets the bounding-box profile).
void SetSectionProfileProvider(std::shared_ptr<SectionProfileProvider> provider);
// The installed provider; null when none.
SectionProfileProvider* InstalledSectionProfileProvider();

// The STEP copy of the bar's working solid in the temporary folder under its model file name
// (written aside and renamed, so a failed write keeps the old copy).
void WriteBarStepCopy(const QBar& bar);

// The automatic recognition of one loaded bar (its position in the document and the bar count).
using RecognitionHook = std::function<void(QBar& bar, const TopoDS_Shape& solid, int index, int count)>;
// Installs the recognition (empty: the step is skipped with a log line).
void SetRecognitionHook(RecognitionHook hook);

// The per-bar step: 1 done, 0 failed (a bar without a solid, shown).
int Load_RESYNC(std::vector<std::string>& lockedProfiles, PieceSink& doc, const std::string& path,
                int wholeModel, QBar* bar);
// The step over every bar of the document, in order, with progress; false at the first bar that
// failed.
bool Load3DPieces(PieceSink& doc, const std::string& path, int wholeModel);

// The series of bars loaded from `path`: its parent folder's name in upper case, at most 8
// characters; the dummy series for a temporary folder ("~TMP"), for no folder, or when
// bounding-box profiles always go into the dummy series.
std::string SeriesOfModelPath(const std::string& path);

// The bar's display name: the model file's title with each "." replaced by "_".
std::string BarNameOfModelFile(const std::string& fileName);

// A model file into one or more bars of `doc` (their solids only: Load3DPieces does the rest).
// 1 when loaded, 0 otherwise (shown). `wholeModel` is 1 when a model of several parts was loaded
// as one piece. `intoCurrentBar`: the solid replaces the current bar's; `refuseMultiPart`: a
// model of several parts is refused. An exploded assembly is loaded through LoadModelFolder.
int Load3DMultiplo(PieceSink& doc, const std::string& path, int& wholeModel, bool intoCurrentBar,
                   bool refuseMultiPart);

// The models of a folder: the pieces of its list file when it exists (name, quantity, notes),
// else every STEP and SAT file of the folder; then the load step of every bar. The number of
// models loaded.
int LoadModelFolder(PieceSink& doc, const std::string& folder, const std::string& listFile);

// The bar a model's solid went into, with its path (kept for the load step).
const std::string& BarModelPath(const QBar& bar);

}  // namespace import3d
