#pragma once
// What the piece-file reader and writer take from the program: a snapshot of the settings they
// use, the machine model names, and the profile operations beyond the model's own section fields
// (the program installs those of the profile library, which this library does not link).
#include <functional>
#include <memory>
#include <string>

class CollisionObject;
struct DalBinding;
class QBar;
class QProfileBase;

namespace ldt {

struct LdtSettings {
  int machineId = 0;                       // [GENERAL] IDMACHINE of Machine.ini
  int skipDifferentMachineWarning = 1;     // [GENERAL] SKIP_DIFFERENT_MACHINE_WARNING
  int enableDwordNunit = 0;                // [GENERAL] ENABLE_DWORD_NUNIT
  int oldLdtFormat = 0;                    // [GENERAL] OLD_LDT_FORMAT
  int enableLongDxfName = 0;               // [GENERAL] ENABLE_LONG_DXF_NAME
  int stopLoadingOnNotFoundShapeLav = 0;   // [LOADLDT] STOP_LOADING_ON_NOT_FOUND_SHAPE_LAV
  int unitInch = 0;                        // [GENERAL] UNIT
  int viewerExists = 1;                    // 0: no 3D viewer, no tool solids
  std::string dxfFolder, workFolder, specialFolder, tmpFolder;
  std::string machPathFolder;              // where .machpath files live
  std::string machineName;
  std::string applicationName = "Tornix";  // the caption of the boxes
  std::string ldtFolder;                   // the LDT folder of the work folders
  DalBinding* designDatabase = nullptr;    // the data-access functions, when bound (not owned)

  // From the runtime data when it exists, else from the model's environment.
  static LdtSettings Current();
};

// Overrides the snapshot (tests, tools); nullptr goes back to Current().
void SetSettingsOverride(std::unique_ptr<LdtSettings> settings);
const LdtSettings& Settings();

// Model name of a machine id ("%d" until the program installs its table).
using MachineNameLookup = std::function<std::string(int machineId)>;
void SetMachineNameLookup(MachineNameLookup lookup);
std::string MachineModelName(int machineId);

// Values of a section that the reader and writer use.
struct ProfileFacts {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double rawCentreX = 0, rawCentreY = 0;   // centre of the raw (unplaced) extents
  double placeRot = 0, placeDX = 0, placeDY = 0;
  int placeMirror = 0;
  double viewAngle = 0;
  bool hasReferencePoints = false;
  std::string series, code, stepKey;
};

// The profile operations of the section library. This base, installed until the program
// installs its own, works on the model's section fields alone and builds sections through the
// model's factory.
class ProfileOps {
 public:
  virtual ~ProfileOps() = default;
  // A section from a DXF file; null when it cannot be read.
  virtual QProfileBase* FromDxf(QBar* bar, const std::string& path);
  virtual QProfileBase* Empty(QBar* bar);
  virtual ProfileFacts Facts(const QProfileBase& profile) const;
  virtual void SetViewAngle(QProfileBase& profile, double degrees);
  // The section size stored with the piece (width, height and, when given, the two minima).
  virtual void SetLdtValues(QProfileBase& profile, double width, double height, const double* minXY);
  virtual void BuildExtrusion(QProfileBase& profile);
  // The section's collision model for the tool check; null when it has none.
  virtual CollisionObject* Collision(const QProfileBase& profile) const;
};

// Installs `ops`; nullptr goes back to the base operations.
void SetProfileOps(std::unique_ptr<ProfileOps> ops);
ProfileOps& Profiles();

}  // namespace ldt
