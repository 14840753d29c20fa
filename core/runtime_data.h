/*
 * Declares the program-wide state as plain fields grouped in structs, with one class that owns
 * them all. Construction fixes the paths; the loaders then fill the option fields, which hold only
 * their defaults until that has happened. Code reads the fields directly, usually through cpdata,
 * but a value that must survive a restart has to go through a setter or WriteProgramSetting,
 * because assigning a field changes memory only. Library modules sit next to the entry points
 * taken from them, and the two must be dropped together, entry points first.
 */
#pragma once
// The one object that holds the state of the running program that is not the document: folders
// and file paths, the options of the program INI, Recognition.ini and Machine.ini, the work
// folders of the selected machine configuration, command-line modes, library bindings, the
// message translator, the debug log and the rules-database connection state.
//
// Each option field bears the name of its INI key in PascalCase; the key tables that read and
// write them are in core/settings_tables.h.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/guid.h"
#include "core/plane_geometry.h"

namespace platform {
// Forward declarations are enough for the pointers below. A unique_ptr to CAppLog or MTranslator
// needs the full type where it is destroyed, which is why core/runtime_data.cpp includes the
// headers for the log and the messages.
class DynLib;
}
class CAppLog;
class MTranslator;
class CConfiguratore2;
class QMorsa;
struct MachinePartShapes;
struct ViewInteractionState;

// The folders of the selected configuration, each ending with a backslash when set.
struct WorkFoldersData {
  // The number beside each folder is the index that Entry takes. A new folder needs three matching
  // changes: the field here, kCount, and its place in the table inside Entry.
  std::string WorkFolder;          // 0
  std::string DxfFolder;           // 1
  std::string LdaFolder;           // 2
  std::string LdtFolder;           // 3
  std::string SpecialFolder;       // 4
  std::string MachineFolder;       // 5
  std::string KpxFolder;           // 6
  std::string EdtFolder;           // 7
  std::string PrgFolder;           // 8
  std::string ConfigurationFolder; // 9
  std::string DlwFolder;           // 10
  std::string PdfFolder;           // 11
  std::string Model3dFolder;       // 12
  std::string AttachmentFolder;    // 13
  // Slots 14 and 15 hold the numbering in place: taking them out would shift ClampFolder from 16
  // to 14 and every folder after it by two.
  std::string Unused14;            // 14
  std::string Unused15;            // 15
  std::string ClampFolder;         // 16
  std::string BlockFolder;         // 17
  std::string DrillFolder;         // 18
  std::string ShpFolder;           // 19
  std::string IsoFolder;           // 20
  std::string TmpFolder;           // 21

  // Both the size of Entry's table and its upper bound: 21 gives TmpFolder, 22 gives nullptr.
  // Raising it without adding to the table leaves a null pointer in the new slot, so Entry would
  // return nullptr for that index as well; lowering it stops the table from compiling.
  static constexpr int kCount = 22;
  // Entry by its number 0..21 (nullptr outside).
  std::string* Entry(int index);
  // This overload holds the lookup and the bounds check; the non-const one forwards to it, so the
  // table exists once.
  const std::string* Entry(int index) const;
};

// Import and recognition options (program INI and Recognition.ini) and the command-line flags of
// the CAD-import mode.
struct CadImportSettingsData {
  // Everything in this struct starts as zero, false or an empty string, and the constructor of the
  // runtime data leaves it that way. A zero therefore cannot tell a setting that was read as 0
  // from one that was not read yet.
  uint8_t GalvornMode = 0;
  uint8_t ShowParamsDialog = 0;
  uint8_t ShowToolsDialog = 0;
  int32_t DisablePieceSupport = 0;
  int32_t EnableLoad3dFromFolder = 0;
  std::string PieceNameFilterFile;
  int32_t EnableSeparateMultiStepWithXde = 0;
  int32_t EnableSeparateMultiStep = 0;
  int32_t Last3dType = 0;
  int32_t Enable3dWhOffsets = 0;
  int32_t ForceFacesRecog = 0;
  bool ProgressWithList = 0;
  bool ProgressWaitForClose = 0;
  int32_t AutomaticFeatureRecognition = 0;
  int32_t AutolaunchOldAutomaticFeatureRecognition = 0;
  int32_t AutomaticPieceRotation = 0;
  int32_t AutomaticPieceRotationSimmetric = 0;
  int32_t DisableRedPieceNotice = 0;
  int32_t DisablePieceRotation = 0;
  int32_t IdentDbTimeout = 0;
  int32_t PutPieceBndboxInDummySerie = 0;
  std::string DummySerie;
  std::string DummyDxf;
  double MaxDxfExtension = 0;
  std::string ShadowExt;
  int32_t BndboxPrecision = 0;
  double DischargeCutsTol1 = 0;
  int32_t ShowInventorImportCommand = 0;
  int32_t ShowSolidworksImportCommand = 0;
  double FacesmapMinarea = 0;
  int32_t ProgressReportWriteLog = 0;
  int32_t ProgressReportShowAddedCuts = 0;
  int32_t ProgressReportShowModifiedCuts = 0;
  int32_t ProgressReportShowDeletedCuts = 0;
  int32_t ProgressReportShowUnchangedCuts = 0;
  int32_t ProgressReportShowLoadedLdt = 0;
  int32_t ProgressReportAddTotals = 0;
  int32_t ProgressReportCopyTo3dFromFolder = 0;
  std::string ProgressReportCopyPath;
  int32_t MultiStepCompound = 0;
  int32_t MultiStepCompsolid = 0;
  int32_t MultiStepSolid = 0;
  int32_t MultiStepShell = 0;
  int32_t MultiStepFace = 0;
  int32_t MultiStepWire = 0;
  int32_t MultiStepEdge = 0;
  int32_t MultiStepVertex = 0;
  int32_t MultiStepShape = 0;
  int32_t MultiStepManifold = 0;
  int32_t MultiStepShortloop = 0;
  int32_t MultiStepAssemblymode = 0;
  int32_t MultiStepDisableSmallpartsFilter = 0;
  double MultiStepFilterMaxdim = 0;
  int32_t MultiStepNumOfPartsForWarning = 0;
  int32_t MultiStepLog = 0;
  int32_t MultiStepShowType = 0;
  int32_t MultiStepCompactPartsMethod = 0;
  std::string MultiStepGoodPieceSubstring;
  std::string MultiStepBadPieceSubstring;
  int32_t ApplyInitialRotationOn3dLoad = 0;
  int32_t AutoRecogCleanBeforeAutoRecog = 0;
  int32_t AutoRecogFeatureInSup = 0;
  int32_t AutoRecogAutoHoles = 0;
  int32_t AutoRecogFeatureInSupAfter = 0;
  int32_t AutoRecogMidPieceFeatures = 0;
  int32_t AutoRecogSlotEndMilling = 0;
  int32_t AutoRecogCompleteCuts = 0;
  int32_t AutoRecogNotching = 0;
  int32_t AutoRecogCompleteEndsWithShape = 0;
  int32_t AutoRecogCompleteCutModuleCuts = 0;
  int32_t AutoRecogAlignedholesJoin = 0;
  int32_t AutoRecogIdentifyPattern = 0;
  int32_t AutoRecogApplyDbRules = 0;
  int32_t AutoRecogDontCreateGroupPriorities = 0;
  int32_t AutoRecogReferAllToGuideAtMin = 0;
  int32_t AutoRecogReferAllToGuideAtMax = 0;
  int32_t ShpCreationEnable = 0;
  int16_t MachiningDirectionCapability = 0;
  int32_t HasFrontRearToolhead = 0;
  int32_t HasLowerToolhead = 0;
  int32_t PreferUpperSemisphere = 0;
  int32_t PreferOperatorSide = 0;
  int32_t BoundaryFacesRecog = 0;
  // Minimum and maximum are separate fields with nothing here to keep them in order. Before
  // loading, both are 0, so a test for a value between them accepts nothing but 0.
  double MinDiam = 0;
  double MaxDiam = 0;
  double MinDepth = 0;
  double MaxDepth = 0;
  int32_t DeleteDuplicates = 0;
  int32_t DeleteBluOppositeCuts = 0;
  int32_t DeleteBluExtraCuts = 0;
  int32_t IntelliRadiusRound = 0;
  double DefaultDepth = 0;
  int32_t CheckExtrDirectionWithBasisCurveAxis = 0;
  double AutoHoleAddDepth = 0;
  double AutoHoleStartDepth = 0;
  double AutoHoleMaxStepDepth = 0;
  double AutoHoleSafeDistance = 0;
  int32_t CheckFeatureIntersection = 0;
  int32_t WholeFeatureIntersectionTests = 0;
  // The manual values come in two sets of four, one for holes and one for blind holes, and the
  // automatic set above is a third. They are independent fields: changing one set leaves the other
  // two as they were.
  double ManualHoleAddDepth = 0;
  double ManualHoleStartDepth = 0;
  double ManualHoleMaxStepDepth = 0;
  double ManualHoleSafeDistance = 0;
  double ManualBlindHoleAddDepth = 0;
  double ManualBlindHoleStartDepth = 0;
  double ManualBlindHoleMaxStepDepth = 0;
  double ManualBlindHoleSafeDistance = 0;
  int32_t TappedHoleEnableMatchTolerance = 0;
  int32_t TappedHoleMatchPrecision = 0;
  double TappedHoleThreadMaxPitch = 0;
  double TappedHoleThreadCenterTolerance = 0;
  std::string RecognitionToolList;
  int32_t UnionCheckMidDiagonalDistance = 0;
  double UnionCoaxialityTolerance = 0;
  double UnionDirectionTolerance = 0;
  double UnionDiameterTolerance = 0;
  double UnionMaxDepth = 0;
  double BAnglePrecision = 0;
  double CAnglePrecision = 0;
  int32_t CompleteCutC0AxisAvoid = 0;
  int32_t CompleteCutFrontRearAvoid = 0;
  double CompleteCutAddDepth = 0;
  double CompleteCutSafeDistance = 0;
  int16_t CompleteCutDefaultOpenSide = 0;
  int16_t CompleteCutSecondaryOpenSide = 0;
  double CutDataCustomCutStep = 0;
  int32_t CutDataCreateIntermediateCuts = 0;
  int32_t CutDataDontSkipCutCration = 0;
  double NotchingMaxDistFromEnd = 0;
  double NotchingForwardProjLength = 0;
  int32_t NotchingJoinInLineCuts = 0;
  std::string SlotEndMillingToolName;
  double SlotEndMillingMaxDepthXSide = 0;
  std::string FlatteningToolName;
  double FlatteningToolDiam = 0;
  double FlatteningSafeLeadinout = 0;
  double FlatteningSafeDistance = 0;
  double ShapeMinDiam = 0;
  double ShapeMaxDiam = 0;
  int32_t ShapeIgnoreExt = 0;
  std::string ShapePrefix;
  std::string ShapeDefaultTool;
  double OpenShapeExtraLength = 0;
  int32_t OpenShapeExtraType = 0;
  int32_t OpenShapeMethod = 0;
  int32_t OpenShapeStdSubtype = 0;
};

// Machine.ini of the selected configuration.
struct MachineDescriptionData {
  // These three constants give the sizes of the arrays below, which spell the numbers out again.
  // Changing a constant does not resize an array, so both have to be edited: 10 for the drill and
  // head arrays, 12 for ClampPositions, 40 for the rows of ClampRanges.
  static constexpr int kSlots = 10;
  static constexpr int kMaxClamps = 12;
  static constexpr int kClampRanges = 40;
  int32_t DrillDef = 0;
  int32_t IdMachine = 0;
  int32_t IdCorvalaMachine = 0;
  std::string MachineImage;
  int16_t Features = 0;
  int32_t EnableProbeOption = 0;
  int32_t EnableProbeGroupOption = 0;
  int32_t EnableAverageProbeOption = 0;
  int32_t EnableForcePieceRotangle = 0;
  int32_t EnableSpecialZ = 0;
  int32_t EnablePrecutPieceAdditionalInfos = 0;
  int32_t EnableAfterSeparationCut = 0;
  int32_t EnableBeforeSeparationCut = 0;
  int32_t EnableStopBeforeOrAfterMachining = 0;
  int32_t EnableFeedRate = 0;
  int32_t EnableFixedOrderLda = 0;
  int32_t EnableForceCAxis = 0;
  int32_t EnableManualObstructionDefinition = 0;
  int32_t EnableLongShpName = 0;
  int32_t IdToolHolder = 0;
  // The count is a plain number, separate from the array size. A loop over the drills has to stop
  // at this count and also below 10, the fixed length of the arrays.
  int32_t NumDrills = 0;
  // Drill arrays run in parallel: index i in DrillDxf, DrillUse, DrillStep and DrillStepUse
  // belongs to the same drill. The empty braces set every string to empty and every number to 0,
  // so unused slots hold defined values.
  std::string DrillDxf[10]{};
  double DrillUse[10]{};
  std::string DrillStep[10]{};
  double DrillStepUse[10]{};
  int32_t NumHeads = 0;
  // The head arrays follow the same parallel scheme, with index i naming one head throughout. The
  // DXF and STEP variants each carry their own use value and their own Y and Z offsets, so a
  // change to one variant does not move the other.
  std::string HeadDxf[10]{};
  double HeadUse[10]{};
  double HeadOffsetY[10]{};
  double HeadOffsetZ[10]{};
  std::string HeadStep[10]{};
  double HeadStepUse[10]{};
  double HeadStepOffsetY[10]{};
  double HeadStepOffsetZ[10]{};
  int32_t RotOldOptim = 0;
  std::string DxfSpindleStruct;
  std::string StpSpindleStruct;
  // Offsets of this form are three doubles with indexes 0 to 2. They are bare arrays, so passing
  // one to a function hands over a pointer without its length.
  double SpindleStructOffset[3]{};
  std::string StpAxisY;
  double AxisYOffset[3]{};
  std::string StpAxisZ;
  double AxisZOffset[3]{};
  std::string DxfPortalStruct;
  double PortalStructOffset[3]{};
  std::string StpPortalStruct;
  double StpPortalStructOffset[3]{};
  int16_t MaxClampSteps = 0;
  std::string XmlClampName;
  std::string XmlBlockName;
  std::string ClampXmlPath;
  std::string BlockXmlPath;
  double BlocksClampDmin = 0;
  std::string StpClamp;
  double StpClampOffset[3]{};
  int16_t ClampsNumber = 0;
  // One row per range, with the minimum in column 0 and the maximum in column 1. The rows lie one
  // after another in memory: row 3 takes the seventh and eighth of the 80 numbers.
  int32_t ClampRanges[40][2]{};  // minimum, maximum
  // There are 12 positions but 40 ranges, so an index that is valid for ClampRanges can lie past
  // the end of this array.
  int32_t ClampPositions[12]{};
  int32_t ClampPresa = 0;
  std::string DxfBase;
  double BaseOffset[3]{};
  std::string StpBase;
  double StpBaseOffset[3]{};
  double Taratura[3]{};
  int32_t EnableB = 0;
  int32_t EnableSpinB = 0;
  double SpinBStep = 0;
  int32_t EnableC = 0;
  int32_t EnableSpinC = 0;
  // MinB and MaxB are stored apart from SpindleMinB and SpindleMaxB; code that changes one pair
  // must decide about the other itself.
  double MinB = 0;
  double MaxB = 0;
  double SpindleMinB = 0;
  double SpindleMaxB = 0;
  int32_t CAutoKestrax = 0;
  int32_t CutModulePresent = 0;
  int16_t CutModuleBladeRotationMode = 0;
  int16_t CutModuleCutMode = 0;
  int32_t CutModuleIsLunestaDx = 0;
  double CutModuleMinQ = 0;
  double CutModuleMaxQ = 0;
  std::string CutModuleBladeName;
  int32_t CutModuleWizlamaRestrictedAlav = 0;
  int32_t CutModuleReverseq = 0;
  int32_t CutModule180menoq = 0;
  double CutModuleSlicel1Xmin = 0;
  double CutModuleSlicel1Xmax = 0;
  double CutModuleSlicel1Wmin = 0;
  double CutModuleSlicel1Wmax = 0;
  double CutModuleSlicel1Amin = 0;
  double CutModuleSlicel1Amax = 0;
  double CutModuleSlicel1Xlast = 0;
  double CutModuleSlicel1Wlast = 0;
  double CutModuleSlicel1Alast = 0;
  int32_t CutModuleModTaglioLunestal2 = 0;
  int32_t L2NotchingEnable = 0;
  std::string L2NotchingToolList;
  double L2NotchingXmin = 0;
  double L2NotchingXmax = 0;
  double L2NotchingHmin = 0;
  double L2NotchingHmax = 0;
  double L2NotchingXlast = 0;
  double L2NotchingHlast = 0;
  double BladeThicknessForPreview = 0;
  int32_t Enable180 = 0;
  int32_t TableEnabled = 0;
  double TableOffset = 0;
  double TableAngleLimit = 0;
  int32_t KwtOpenViewerAfterCompilation = 0;
  int32_t KwtCallCompiler = 0;
  std::string KwtCompilerFilename;
  std::string KwtPostprocessor1;
  std::string KwtPostprocessor2;
  std::string KwtPostprocessor3;
  std::string KwtOutExt1;
  std::string KwtOutExt2;
  std::string KwtOutExt3;
  int32_t KwtSimpleCall = 0;
  std::string KwtSimpleCallExt;
  std::string KwtToolTable;
  std::string KwtConfig;
  std::string KwtNcmFile;
  int32_t KwtNcwOttCpartnoProgressivo = 0;
  int32_t KwtNcwOttCpartnoLast6charCcomno = 0;
  int32_t KwtNcwNotOptimizedMulticutOnBar = 0;
  int32_t KwtNcwPiecenameToCdescription = 0;
  int32_t KwtNcwWithoutTool = 0;
  int32_t KwtNcwCutStationDefault = 0;
  std::string MclToolTable;
  double MclToolHolderDiameter = 0;
  double MclToolHolderLength = 0;
  double MclTapToolHolderDiameter = 0;
  double MclTapToolHolderLength = 0;
  // The only number in this struct whose default is not 0: a description that was not loaded
  // reports 100 here.
  int32_t LdaVersion = 100;
  double Reserved[3]{};  // cleared by the loader
};

// The binding of the data-access library: state word (-1 until bound), module and entry points.
struct DalBinding {
  // The value -1 marks the unbound state, so 0 must not be read as "not bound". The constructor of
  // the runtime data sets -1 again.
  int32_t State = -1;
  // Shared ownership: a copy of this pointer held elsewhere keeps the module object alive after
  // the runtime data has reset its own.
  std::shared_ptr<platform::DynLib> Module;
  // The transparent comparison std::less<> lets find take a string_view directly, without building
  // a std::string for each lookup. The map stores untyped pointers, so a caller must cast an entry
  // to the exact signature of the library function.
  std::map<std::string, void*, std::less<>> Entries;
  // An entry point by name, nullptr when not bound.
  void* Entry(std::string_view name) const;
};

// A library bound on first use: its module and its entry points.
struct LibraryBinding {
  std::shared_ptr<platform::DynLib> Module;
  // Declared after Module on purpose for destruction: members are destroyed in reverse order, so
  // the entry points go before the module they lead into, even where no code clears them by hand.
  // Keep this order.
  std::map<std::string, void*, std::less<>> Entries;
};

// Owns the state for as long as the program runs. Whoever creates the object assigns cpdata, while
// the destructor resets it if it still points to this object. Because the fields are public, the
// rules noted beside them hold only as long as the code that writes them keeps them.
class CTornixRuntimeData {
 public:
  // `programFolder` with a final backslash; `iniPath` the program INI (its redirect is followed).
  CTornixRuntimeData(std::string_view programFolder, std::string_view iniPath);
  ~CTornixRuntimeData();
  // Copying is ruled out because the object owns unique resources and because ClampViews holds raw
  // pointers: a copied list would go on pointing at the clamps of the first object.
  CTornixRuntimeData(const CTornixRuntimeData&) = delete;
  CTornixRuntimeData& operator=(const CTornixRuntimeData&) = delete;

  // Loaders (core/settings_loaders.cpp).
  void LoadIniSettings();
  void LoadRecognitionIni();
  void LoadMachineIni(int loadParts);

  // Message texts (core/messages.cpp).
  bool LoadMessageFile();
  // Returns a short, so a caller that stores the result in a wider type gets it sign-extended.
  short ReadLanguageSetup();

  // Setters that keep field and program INI together.
  void SetRuleExecLogLevel(int level);
  // Limits the mode before storing it, whereas SetRuleExecLogLevel stores and writes its level
  // unchanged.
  void SetRuleExecLogShowMode(int mode);
  // A null pointer is accepted and stores the all-zero identifier. Even then CurrentBranchIdSet
  // becomes 1 and the identifier is written to the INI, so null does not return the object to its
  // initial unset state.
  void SetCurrentBranchId(const CMGuid* guid);
  // The series last used: field and "CAM" / "ULTIMA_SERIE" of the program INI.
  void SetLastSerie(std::string_view serie);
  // Writes one key of the program INI actually used (after the redirect).
  bool WriteProgramSetting(std::string_view section, std::string_view key, std::string_view value);

  // The library is looked for in the program folder in every case, while GetTornixDBIniPath
  // switches to the D: folder on a PC that uses the data drive. The two files can therefore lie in
  // different folders.
  std::string GetTornixDALPath() const;
  std::string GetTornixDBIniPath() const;

  // Called at the end of LoadMachineIni with the part mask; installed by the 3D machine parts.
  using MachineComponentsLoader = void (*)(CTornixRuntimeData& data, int partMask);
  // The pointer is kept once for the whole program, not per object, so a new call replaces the
  // previous loader for every instance. Passing nullptr removes it, and the loading step is then
  // skipped.
  static void SetMachineComponentsLoader(MachineComponentsLoader loader);
  // Called at the end of LoadIniSettings and LoadRecognitionIni, so that the settings reach the
  // modules that keep their own copy (the 3D toolkit's recognition settings).
  using SettingsLoadedListener = void (*)(const CTornixRuntimeData& data);
  // The listener receives a const reference: it can copy settings out but is not meant to change
  // them.
  static void SetSettingsLoadedListener(SettingsLoadedListener listener);

  // Computed once in the constructor from a fixed name, so another program that hashes the same
  // name the same way arrives at the same number without any exchange.
  uint32_t ShapeChangedMessage = 0;
  std::unique_ptr<CAppLog> DebugLogFile;
  std::unique_ptr<MTranslator> Translator;
  LibraryBinding ToolLibrary;  // CheckToolEx2, GetBestTool
  // Ends with a backslash after construction. Code that appends a file name directly relies on
  // this, as the constructor does for Recognition.ini.
  std::string ProgramFolder;
  // Holds the path given by the caller only until the constructor follows the redirect; from then
  // on it names the INI that the setters write. Replacing it later would send their writes to
  // another file.
  std::string IniPath;
  std::string MachineRecognitionIniPath;
  std::string RecognitionIniPath;
  std::string ApplicationName = "Tornix";
  int32_t StartedByAutomation = 0;
  int32_t StateWord = 0;
  uint32_t LoadStartTime = 0;
  uint8_t LoadingPieceList = 0;
  int32_t ConfiguratorLevel = 22;
  std::shared_ptr<CConfiguratore2> Configurator;
  double ViewScale = 1.0;
  std::string OccVersion;
  std::string GlVendor, GlRenderer, GlDriverVersion;
  MachineDescriptionData MachineDescription;
  std::shared_ptr<MachinePartShapes> MachinePartShapesData;
  // A shared_ptr<void> remembers how to destroy its object from the moment it was created, so
  // resetting a slot works although the type is unknown here. Readers must cast back to the real
  // type themselves.
  std::array<std::shared_ptr<void>, 6> HeadCollisionModels;
  std::vector<std::shared_ptr<QMorsa>> Clamps;   // owning
  // These pointers stay valid when the Clamps vector grows, since they point to the clamps and not
  // to its slots. They do not keep a clamp alive, so clear or rebuild this list whenever clamps
  // are removed from the owning one.
  std::vector<QMorsa*> ClampViews;               // the same clamps, not owned
  WorkFoldersData WorkFolders;
  int32_t IdCutting = 0;
  int32_t NewDocumentOrdered = 0;
  int32_t NewDocumentDefineProfile = 0;
  int32_t PrintMode = 0;
  CadImportSettingsData CadImportSettings;
  std::shared_ptr<ViewInteractionState> ViewInteraction;
  // A vector of length 1 along the third axis, so it can be used as a direction without
  // normalizing it first.
  XYZ DefaultDirection{0, 0, 1};
  int32_t ProgramArchiveMode = 0;
  // Three separate bindings; the destructor empties each in turn. One may be bound while the
  // others are still empty, so check the one you need.
  std::array<LibraryBinding, 3> DocumentLibraries;
  int32_t RecoverReadOnlyLdt = 0;
  DalBinding dal;
  // Tells a branch that was set from the default one. Test this flag and not the identifier,
  // because an all-zero identifier can also be the result of SetCurrentBranchId.
  int32_t CurrentBranchIdSet = 0;
  // Released before RulesDbAuxiliary in the destructor. Keep that order if more objects join them.
  std::shared_ptr<void> RulesDbGateway;
  std::shared_ptr<void> RulesDbAuxiliary;
  std::string RulesDbConnectionText, RulesDbLastError;
  uint8_t RulesDbConnected = 0;
  uint8_t RulesDbState1 = 0, RulesDbState2 = 0;
  int32_t MachinePartsFlag = 0;
  double FixedMachineValues[2]{};  // set by the machine loader
  uint8_t ViewerExists = 0;        // the 3D viewer has been created
  uint8_t OperationsMode = 0;      // an operations list is being processed
  uint8_t TransparentMode = 0;
  int32_t LastProgressPosition = 0;

  // Options of the program INI, Recognition.ini and Machine.ini.
  std::string ConfigurationXmlFolder;
  int32_t Units = 0;
  int32_t UseLocalAppdataTmpFolder = 0;
  int32_t ShowTabletRclickButton = 0;
  int32_t DebugLevel = 0;
  int32_t DisableUndo = 0;
  int16_t UndoLevelsNumber = 0;
  int32_t UndoMultipezzo = 0;
  int32_t CutWithoutQvProLcs = 0;
  // What a received archive may unpack to, in MiB: one member, and all members together.
  int32_t PackageMemberLimitMB = 64;
  // With the defaults, four members of 64 MiB fill the total exactly and any further byte is too
  // much. Convert to 64 bits before multiplying into bytes: 256 MiB is 268435456 and fits an
  // int32_t, but 2048 MiB is 2147483648 and does not.
  int32_t PackageLimitMB = 256;
  int32_t CompQvPro = 0;
  int32_t EnableLongDxfName = 0;
  int32_t CreateSerieFolderInLdtpath = 0;
  int32_t ModLavOrdinate = 0;
  int32_t SimulaSecondoTagliente = 0;
  int32_t SkipDifferentMachineWarning = 0;
  int32_t EnableSinglemachiningPergroup = 0;
  int32_t EnableZipFormat = 0;
  int32_t EnableXceedZip = 0;
  int32_t DontChooseLdaName = 0;
  int32_t UseShpFile = 0;
  int32_t CompileLavFromShpFile = 0;
  int32_t DisableRectangleDimensionsCheck = 0;
  int32_t DisableCopyOtherMachiningPos = 0;
  int32_t OldLdtFormat = 0;
  int32_t ShowSorbelLogoButton = 0;
  int32_t SkipLdtSettings = 0;
  int32_t SingleToolSelection = 0;
  int32_t EnableEditMachineini = 0;
  int32_t EnableTwistXy = 0;
  int32_t EnableGridEditing = 0;
  int32_t BackupLdt = 0;
  int32_t RotateLdtWithProfile = 0;
  int32_t DontForceAnglesWithValidQvProLcs = 0;
  int32_t VisualizzaForzaAppoggio = 0;
  int32_t VisualizzaAppoggio = 0;
  int32_t StopFuoriIngombro = 0;
  int16_t EditStartPage = 0;
  int32_t ShowClampsPanel = 0;
  std::string MachineName;
  int32_t ForceCAxis = 0;
  CMGuid CurrentBranchId{};
  bool AutoSaveEnabled = 0;
  int16_t AutoSaveMinutes = 0;
  // The destructor empties this folder whenever the text is not empty, without looking at
  // AutoSaveEnabled. It must therefore name a folder used for auto-save files alone, since
  // whatever else lies there is cleared at the end of the program.
  std::string AutoSaveFolder;
  bool BackupEnabled = 0;
  std::string BackupFolder;
  double EncumbranceJoin = 0;
  double EncumbranceUnionTolerance = 0;
  int32_t QvProDoNotConnect = 0;
  int32_t QvProCustomInstallation = 0;
  std::string QvProIniPath;
  // Three groups of flags with different members: nine for including, eight for extracting, which
  // has none for Encumbrance, and five for overwriting, which also has none for Machine, Serie and
  // 3dfile. Code that walks the groups side by side cannot assume a partner for each flag.
  int32_t LdtZipIncludeMachine = 0;
  int32_t LdtZipIncludeSerie = 0;
  int32_t LdtZipInclude3dfile = 0;
  int32_t LdtZipIncludeDxffile = 0;
  int32_t LdtZipIncludeLavfile = 0;
  int32_t LdtZipIncludeShpfile = 0;
  int32_t LdtZipIncludeTools = 0;
  int32_t LdtZipIncludeDprofile = 0;
  int32_t LdtZipIncludeEncumbrance = 0;
  int32_t LdtZipExtractMachine = 0;
  int32_t LdtZipExtractSerie = 0;
  int32_t LdtZipExtract3dfile = 0;
  int32_t LdtZipExtractDxffile = 0;
  int32_t LdtZipExtractLavfile = 0;
  int32_t LdtZipExtractShpfile = 0;
  int32_t LdtZipExtractTools = 0;
  int32_t LdtZipExtractDprofile = 0;
  int32_t LdtZipOverwriteDxffile = 0;
  int32_t LdtZipOverwriteLavfile = 0;
  int32_t LdtZipOverwriteShpfile = 0;
  int32_t LdtZipOverwriteTools = 0;
  int32_t LdtZipOverwriteDprofile = 0;
  int32_t DlzRotateMachiningsWithProfile = 0;
  int32_t DlzSaveLdtAfterImportation = 0;
  int32_t StopCompilationOnOutOfPiece = 0;
  int32_t GiveErrorOnBadTool = 0;
  int32_t SeparateGenericPriorityGroups = 0;
  int32_t DisableForcingLunestaZpath = 0;
  std::string TextPrefix;
  double TextPitch = 0;
  double TextHeight = 0;
  int16_t TextHAlignment = 0;
  int16_t TextVAlignment = 0;
  int32_t StopLoadingOnNotFoundShapeLav = 0;
  std::string CleanedDxfSuffix;
  int32_t ShowAdvancedViewButtons = 0;
  int32_t UseVariableTmpFolder = 0;
  // Use SetLastSerie to change it; a direct assignment is lost when the program ends because the
  // INI keeps the former value.
  std::string LastSerie;
  bool UseLastSerie = 0;
  int32_t ParamYZ = 0;
  uint8_t Percorso = 0;
  uint8_t SgrossMid = 0;
  uint8_t SgrossEnd = 0;
  double StdDa = 0;
  double StdA = 0;
  double StdAddiz = 0;
  double StdDis = 0;
  int32_t Vel2Mode = 0;
  int32_t ForceSoftwareRendering = 0;
  int32_t InvertedZbuffer = 0;
  int32_t DontUseVertexBuffer = 0;
  int16_t ReqDepthBufferBits = 0;
  // Color fields hold three doubles each and start at 0, so drawing before the settings are loaded
  // would use zeros for every component.
  double ViewBackgroundColor1[3]{};
  double ViewBackgroundColor2[3]{};
  int32_t BlendedBackground = 0;
  int32_t ArcRenderQuality = 0;
  int32_t ShpRenderQuality = 0;
  int32_t BendedPieceRenderQuality = 0;
  double ProfileColor[3]{};
  double StepModelColor[3]{};
  double ProfileHighlightColor[3]{};
  int32_t AnimateRotation = 0;
  int32_t ShowSpindleStruct = 0;
  int32_t ShowMachine = 0;
  int32_t ShowClamps = 0;
  int32_t ZoomOnMousePointer = 0;
  int32_t ZoomReverseWheel = 0;
  int32_t ZoomWheelSpeed = 0;
  int32_t EnableRaytracing = 0;
  int32_t EnableFilledMachinings = 0;
  int32_t EnableCutMaterial = 0;
  int32_t EnableCutSolid = 0;
  int32_t FillDxf = 0;
  int32_t CutPiece = 0;
  int32_t CutPieceImmediately = 0;
  int32_t CutFromSolid = 0;
  int32_t CutShapeMachining = 0;
  int32_t UseBrepalgoApi = 0;
  int32_t DisableArrayOfPrimitives = 0;
  int32_t UseOpenglHilight = 0;
  int32_t MaxShapeComplexity = 0;
  int32_t NoHighlightSelection = 0;
  int32_t BendedPieceHiquality = 0;
  double DeviationCoefficient = 0;
  // Is 0 until the settings are loaded, so it must not be used as a divisor before then.
  double AngleDivider = 0;
  int32_t TreeViewBackColor = 0;
  int32_t KeepClampsBranchOpened = 0;
  int32_t HideShapePanel = 0;
  int32_t HideProbePanel = 0;
  int16_t CutWizardPositionMode = 0;
  double PrintLeftMargin = 0;
  double PrintRightMargin = 0;
  double PrintTopMargin = 0;
  double PrintBottomMargin = 0;
  int32_t PrintAutoScale = 0;
  std::string PrintScale;
  int32_t PrintQuality = 0;
  std::string PrintTemplate;
  int32_t PrintTemplateButton = 0;
  int32_t PrintDontSelectPaperSize = 0;
  std::string PrintFontName;
  int16_t PrintFontSize = 0;
  int16_t PrintSmallFontSize = 0;
  double PrintProfileColor[3]{};
  bool CollisionDetectionEnabled = 0;
  bool SimBeforeSave = 0;
  bool StopSimOnCollision = 0;
  bool SimLoop = 0;
  bool SimInterpolation = 0;
  // Also 0 before loading: a loop that advances by this value would never move on.
  int32_t SimStep = 0;
  int32_t InitSpaceMouse = 0;
  int16_t IndustrialApproach = 0;
  int16_t IndustrialLeadIn = 0;
  int16_t IndustrialLeadOut = 0;
  int16_t IndustrialRetract = 0;
  int16_t IndustrialConnectAtClearance = 0;
  int16_t IndustrialConnectNotAtClearance = 0;
  int32_t MachPathBoxThreshold = 0;
  int16_t PostUseRtcp = 0;
  double PostRetractDistance = 0;
  int32_t DockablePanels = 0;
  bool RulesDbEnabled = 0;
  bool RuleExecLog = 0;
  // Change this and the show mode through their setters, which also write the TornixDB section of
  // the program INI.
  int32_t RuleExecLogLevel = 0;
  int32_t RuleExecLogShowMode = 0;
  int32_t BladeExecDirection = 0;
  // Four independent numbers with similar names. Setting one has no effect on the others, so code
  // that changes the state must update each one it relies on.
  int32_t LdaZipEnableKey = 0;
  int32_t LdaZipEnabledKey = 0;
  int32_t LdaZipBlocked = 0;
  int32_t LdaZipEnabled = 0;
  // Not the same list as the LdtZip include flags: this one has Ldtfile, where the other has
  // Lavfile and Encumbrance.
  int32_t LdaZipIncludeMachine = 0;
  int32_t LdaZipIncludeSerie = 0;
  int32_t LdaZipIncludeDxffile = 0;
  int32_t LdaZipIncludeShpfile = 0;
  int32_t LdaZipIncludeLdtfile = 0;
  int32_t LdaZipIncludeTools = 0;
  int32_t LdaZipIncludeDprofile = 0;
  int32_t LdaZipInclude3dfile = 0;
};

// The runtime data of this program (one per deliverable), nullptr before start-up and after the end.
extern CTornixRuntimeData* cpdata;
