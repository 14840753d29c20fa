/*
 * Describes the keys of three INI files as table rows and moves their values between file and
 * CTornixRuntimeData. A row names its section and key, its type, its default and an accessor to
 * the field it fills, with optional hooks for a computed default, a condition, numbered slots and
 * follow-up work. ReadSettingTable walks a table from top to bottom, ReadSetting reads one value
 * and Store puts it into the field. Hooks and defaults use fields filled by earlier rows, so row
 * order is part of the behaviour, and the machine table also uses fields the program table fills.
 */
#include "core/settings_tables.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <type_traits>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "platform/zip_limits.h"
#include "core/system_info.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/numbers.h"
#include "platform/ini.h"

namespace {

using D = CTornixRuntimeData;
using K = SettingType;

// Builds the accessor of a row from a member expression. The lambda captures nothing, so the unary
// plus turns it into a plain function pointer whose return type carries the field's type; that
// type selects the alternative of the SettingField variant. The expression may use s, the slot
// number counted from 0: F(MachineDescription.HeadUse[s]) gives the address of one array element,
// while rows without slots ignore it. The address is taken at each call, so a table holds no
// pointer into a particular data object.
#define F(expr) SettingField(+[](CTornixRuntimeData& d, int s) { (void)s; return &d.expr; })

// Fills the optional members of a row that the brace initialiser does not mention. The row is
// taken by value, changed and returned, so the call can stand inside the table's initialiser list.
// The tweak is a plain function pointer, which means a lambda passed here cannot capture anything.
SettingKey Tweak(SettingKey row, void (*tweak)(SettingKey&)) {
  tweak(row);
  return row;
}

// Source of the LDA version, null until SetLdaVersionLookup is called. It is an ordinary global
// without a lock, so it has to be set before another thread may load the machine INI.
LdaVersionLookup ldaVersionLookup = nullptr;

// Turns the 0 that stands for no known version into 100, so the machine description holds a
// positive number even without a lookup. A lookup that gives 250 is passed through unchanged.
int LdaVersionOf(D& d) {
  const int v = ConfigurationLdaVersion(d);
  return v > 0 ? v : 100;
}

// An empty auto-save or backup folder becomes <local app data>/Brevanta/Tornix/<last>, created
// level by level; without that folder, <program folder><last>.
void EnsureUserFolder(D& d, std::string& folder, const char* last) {
  // A folder named in the INI is kept as it is and is not created here; the rest runs for an empty
  // one.
  if (!folder.empty()) return;
  namespace fs = std::filesystem;
  // The filesystem calls below take this error code, so a folder that cannot be made is reported
  // through it instead of by an exception that would leave the settings load half done.
  std::error_code ec;
  fs::path base = platform::UserLocalAppData();
  // create_directories returns false for a folder that already exists, so its result says nothing
  // about success; the error code and the directory test below decide.
  fs::create_directories(base, ec);
  std::string leaf(last);
  if (!leaf.empty() && leaf.back() == '\\') leaf.pop_back();
  auto trace = [&](const std::string& path) {
    DebugTrace(platform::Format("%s :%s", GetMessageText("IDS_CANT_CREATE_TMP_FOLDER").c_str(),
                                path.c_str()));
  };
  if (!ec && fs::is_directory(base, ec)) {
    fs::path p = base;
    // One level is made at a time, so that the trace names the level that failed. The loop goes on
    // after a failure, and the folder text is set in any case.
    for (const char* level : {"Brevanta", "Tornix", leaf.c_str()}) {
      p /= level;
      if (!fs::is_directory(p, ec) && !fs::create_directory(p, ec)) trace(p.string());
    }
    folder = p.string() + "/";
  } else {
    // The setting keeps its Windows form here, for example the program folder followed by Backup\,
    // while ToDiskPath gives the form the filesystem calls need.
    folder = platform::AppendBackslash(d.ProgramFolder) + last;
    fs::path host = ToDiskPath(folder);
    if (!fs::is_directory(host, ec) && !fs::create_directories(host, ec)) trace(folder);
  }
}

// The obsolete keys of AUTO_HOLES_RECOGNITION are moved to GENERAL: the value is written to its
// new key before the old one is deleted, so that the next load keeps it.
void MigrateDirectionCapability(D& d, const std::string& file) {
  // A missing or zero flag means there is nothing to move, which is also the state after a
  // migration, since the last step deletes the key. The hook hangs on a row below the two whose
  // fields it overrides, so the 4 and 0 set here hold for this load even when the file cannot be
  // written.
  if (ReadIniInt(file, "AUTO_HOLES_RECOGNITION", "C_EQ_ZERO_ONLY", 0) == 0) return;
  d.CadImportSettings.MachiningDirectionCapability = 4;
  d.CadImportSettings.HasFrontRearToolhead = 0;
  WriteIniInt(file, "GENERAL", "MACHINING_DIRECTION_CAPABILITY", 4);
  WriteIniInt(file, "GENERAL", "HAS_FRONT_REAR_TOOLHEAD", 0);
  DeleteIniKey(file, "AUTO_HOLES_RECOGNITION", "C_EQ_ZERO_ONLY");
}

// Works like MigrateDirectionCapability, but carries the old number over as it is:
// PREFER_UPPER_SEMISPHERE=2 in the old section gives 2 in the field and in GENERAL. A non-zero old
// value wins over one in GENERAL. An old value of 0 is left in the file and changes nothing.
void MigrateUpperSemisphere(D& d, const std::string& file) {
  int v = ReadIniInt(file, "AUTO_HOLES_RECOGNITION", "PREFER_UPPER_SEMISPHERE", 0);
  if (v == 0) return;
  d.CadImportSettings.PreferUpperSemisphere = v;
  WriteIniInt(file, "GENERAL", "PREFER_UPPER_SEMISPHERE", v);
  DeleteIniKey(file, "AUTO_HOLES_RECOGNITION", "PREFER_UPPER_SEMISPHERE");
}

// Chooses a tool holder from the machine number when the INI gives none. IdMachine must be loaded
// already; it is the first row of the machine table. With its default of 2 the holder becomes 3.
// The result is written back, so the next load finds a non-zero IDTOOLHOLDER and returns at once,
// even if IDMACHINE has been changed since. If the write fails, the value is derived again on the
// next load.
void DeriveToolHolder(D& d, const std::string& file) {
  auto& m = d.MachineDescription;
  if (m.IdToolHolder != 0) return;
  switch (m.IdMachine) {
    case 0: case 1: m.IdToolHolder = 2; break;
    case 2: case 3: m.IdToolHolder = 3; break;
    case 7: case 8: case 16: m.IdToolHolder = 4; break;
    case 10: m.IdToolHolder = 5; break;
    case 14: m.IdToolHolder = 6; break;
    // Machine numbers not listed above, negative ones included, get holder 1, so the field is
    // never 0 after this function.
    default: m.IdToolHolder = 1; break;
  }
  WriteIniInt(file, "GENERAL", "IDTOOLHOLDER", m.IdToolHolder);
}

// The row's default of -1 marks a missing key, because 0 and 1 are both real choices. Machines 0,
// 1 and 6 get 0 and the others get 1, so the default machine 2 ends with 1. The choice is stored
// in the file and from then on is read instead of derived; a changed IDMACHINE no longer affects
// it.
void DeriveEnable180(D& d, const std::string& file) {
  auto& m = d.MachineDescription;
  if (m.Enable180 != -1) return;
  int id = m.IdMachine;
  m.Enable180 = (id == 0 || id == 1 || id == 6) ? 0 : 1;
  WriteIniInt(file, "GENERAL", "ENABLE180", m.Enable180);
}

// The description has ten slots: a larger count is limited and traced.
void LimitSlots(int32_t& count, const char* key) {
  // Keeps the count within the arrays that the slot rows index: 12 becomes 10. There is no lower
  // limit. A negative count stays as it is and gives no slots, because the read loop starts at 0
  // and runs while the slot is below the count.
  if (count <= MachineDescriptionData::kSlots) return;
  DebugTraceIfReady(platform::Format("%s = %d: only %d are used", key, count,
                                     MachineDescriptionData::kSlots));
  count = MachineDescriptionData::kSlots;
}

// The older section name of the drilling unit's freedom, read as a fallback.
void ReadDrillLibertyFallback(D& d, const std::string& file) {
  auto& m = d.MachineDescription;
  // Both fields are still -1 when the newer section has neither key, as -1 is the default of their
  // rows. One key present is enough to keep the pair: ENABLE_B=0 alone leaves EnableB at 0 and
  // EnableSpinB at -1, and the older section is not asked. When neither section has the keys, both
  // become 1. The step is read along with the pair.
  if (m.EnableB == -1 && m.EnableSpinB == -1) {
    m.EnableB = ReadIniInt(file, "DRILL_LIBERTY", "ENABLE_B", 1);
    m.EnableSpinB = ReadIniInt(file, "DRILL_LIBERTY", "ENABLE_SPIN_B", 1);
    m.SpinBStep = ReadIniReal(file, "DRILL_LIBERTY", "SPIN_B_STEP", 5.0);
  }
  // The C pair is decided on its own, so a file may take B from one section and C from the other.
  if (m.EnableC == -1 && m.EnableSpinC == -1) {
    m.EnableC = ReadIniInt(file, "DRILL_LIBERTY", "ENABLE_C", 1);
    m.EnableSpinC = ReadIniInt(file, "DRILL_LIBERTY", "ENABLE_SPIN_C", 1);
  }
  // The limits work the other way round: a value in the older section replaces the one already
  // loaded, unless it equals the default. MIN_B=10 there gives 10 whatever the newer section says,
  // while MIN_B=0 leaves the loaded value alone. A missing key changes nothing.
  if (IniKeyExists(file, "DRILL_LIBERTY", "MIN_B")) {
    double v = ReadIniReal(file, "DRILL_LIBERTY", "MIN_B", 0.0);
    if (v != 0.0) m.MinB = v;
  }
  // For the upper limit the neutral value is 180: MAX_B=120 replaces the loaded limit, MAX_B=180
  // does not.
  if (IniKeyExists(file, "DRILL_LIBERTY", "MAX_B")) {
    double v = ReadIniReal(file, "DRILL_LIBERTY", "MAX_B", 180.0);
    if (v != 180.0) m.MaxB = v;
  }
}

}  // namespace

// Replaces the earlier lookup; null removes it, after which ConfigurationLdaVersion gives 0. A
// version already stored in a machine description is not recomputed until the machine table is
// read again.
void SetLdaVersionLookup(LdaVersionLookup lookup) { ldaVersionLookup = lookup; }

// Negative results of the lookup count as no version, so callers need to test for 0 alone.
int ConfigurationLdaVersion(CTornixRuntimeData& data) {
  const int v = ldaVersionLookup ? ldaVersionLookup(data) : 0;
  return v > 0 ? v : 0;
}

// clang-format off
const std::vector<SettingKey>& ProgramSettingKeys() {
  // The table is built on the first call and stays for the rest of the program, so references and
  // row pointers into it remain valid; C++ makes the construction happen once even with several
  // threads. Columns are section, key, type, numeric default, text default and field. The rows run
  // in this order, and a row that computes its default from another row's field has to stand below
  // that row.
  static const std::vector<SettingKey> table = {
      Tweak(SettingKey{"GENERAL", "CONF_XML_PATH", K::Text, 0, "", F(ConfigurationXmlFolder)}, [](SettingKey& r) {
      // Manual keeps the generic read away from the field: it would store an empty text when the
      // key is missing, and the folder set before the load would be lost.
      r.Manual = true;
      r.After = [](D& d, const std::string& f) {
        // Three sources in rising order of precedence: the folder already in the field, the D:
        // folder on a computer for which CurrentPcUsesDataDriveD is true, and the INI value if
        // that path exists. A path in the INI that does not exist is passed over without a trace.
        if (CurrentPcUsesDataDriveD()) d.ConfigurationXmlFolder = "D:\\WINDOWS";
        std::string v = ReadIniString(f, "GENERAL", "CONF_XML_PATH", "");
        if (!v.empty() && FileExists(v)) d.ConfigurationXmlFolder = v.substr(0, 259);
      };
      }),
      SettingKey{"GENERAL", "UNIT", K::Int32, 0, nullptr, F(Units)},
      SettingKey{"GENERAL", "USE_LOCAL_APPDATA_TMP_FOLDER", K::Int32, 1, nullptr, F(UseLocalAppdataTmpFolder)},
      SettingKey{"GENERAL", "SHOW_TABLET_RCLICK_BUTTON", K::Int32, 0, nullptr, F(ShowTabletRclickButton)},
      Tweak(SettingKey{"GENERAL", "DEBUG", K::Int32, 0, nullptr, F(DebugLevel)}, [](SettingKey& r) {
      // The default depends on the run: with DebugLogFile set, a missing DEBUG key gives level 2,
      // otherwise 0. A DEBUG value in the file wins in both cases. The test is made when the row
      // is read, not when the table is built.
      r.NumberDefault = [](const D& d) { return d.DebugLogFile ? 2.0 : 0.0; };
      }),
      SettingKey{"GENERAL", "DISABLE_UNDO", K::Int32, 0, nullptr, F(DisableUndo)},
      SettingKey{"GENERAL", "UNDO_LEVELS_NUMBER", K::Int16, 2, nullptr, F(UndoLevelsNumber)},
      SettingKey{"GENERAL", "UNDO_MULTIPEZZO", K::Int32, 1, nullptr, F(UndoMultipezzo)},
      SettingKey{"GENERAL", "CUT_WITHOUT_QVPRO_LCS", K::Int32, 1, nullptr, F(CutWithoutQvProLcs)},
      SettingKey{"GENERAL", "PACKAGE_MEMBER_LIMIT_MB", K::Int32, 64, nullptr, F(PackageMemberLimitMB)},
      Tweak(SettingKey{"GENERAL", "PACKAGE_LIMIT_MB", K::Int32, 256, nullptr, F(PackageLimitMB)}, [](SettingKey& r) {
      // Runs on the second of the two limit rows, when both numbers are loaded, since SetZipLimits
      // takes them together.
      r.After = [](D& d, const std::string&) {
        // Below 1 MiB nothing real opens; a limit is a number of MiB the reader can count.
        const auto mib = [](int32_t v) { return static_cast<uint64_t>(std::clamp(v, 1, 1 << 20)) << 20; };
        // The limits are handed over in bytes: the defaults 64 and 256 become 67108864 and
        // 268435456. A setting of 0 or less is raised to 1 MiB, and one above 1048576 is held at
        // that count, which is 2 to the 40th bytes and fits the 64-bit type. The fields keep the
        // numbers as read; only the passed values are limited.
        platform::SetZipLimits({mib(d.PackageMemberLimitMB), mib(d.PackageLimitMB)});
      };
      }),
      SettingKey{"GENERAL", "COMP_QV_PRO", K::Int32, 1, nullptr, F(CompQvPro)},
      SettingKey{"GENERAL", "ENABLE_LONG_DXF_NAME", K::Int32, 0, nullptr, F(EnableLongDxfName)},
      SettingKey{"GENERAL", "CREATE_SERIE_FOLDER_IN_LDTPATH", K::Int32, 1, nullptr, F(CreateSerieFolderInLdtpath)},
      SettingKey{"GENERAL", "MOD_LAV_ORDINATE", K::Int32, 0, nullptr, F(ModLavOrdinate)},
      SettingKey{"GENERAL", "SIMULA_SECONDO_TAGLIENTE", K::Int32, 0, nullptr, F(SimulaSecondoTagliente)},
      SettingKey{"GENERAL", "SKIP_DIFFERENT_MACHINE_WARNING", K::Int32, 1, nullptr, F(SkipDifferentMachineWarning)},
      SettingKey{"GENERAL", "ENABLE_SINGLEMACHINING_PERGROUP", K::Int32, 0, nullptr, F(EnableSinglemachiningPergroup)},
      SettingKey{"GENERAL", "ENABLE_ZIP_FORMAT", K::Int32, 1, nullptr, F(EnableZipFormat)},
      SettingKey{"GENERAL", "ENABLE_XCEED_ZIP", K::Int32, 0, nullptr, F(EnableXceedZip)},
      SettingKey{"GENERAL", "DONT_CHOOSE_LDA_NAME", K::Int32, 0, nullptr, F(DontChooseLdaName)},
      SettingKey{"GENERAL", "USE_SHP_FILE", K::Int32, 0, nullptr, F(UseShpFile)},
      SettingKey{"GENERAL", "COMPILE_LAV_FROM_SHP_FILE", K::Int32, 1, nullptr, F(CompileLavFromShpFile)},
      SettingKey{"GENERAL", "DISABLE_RECTANGLE_DIMENSIONS_CHECK", K::Int32, 0, nullptr, F(DisableRectangleDimensionsCheck)},
      SettingKey{"GENERAL", "DISABLE_COPY_OTHER_MACHINING_POS", K::Int32, 0, nullptr, F(DisableCopyOtherMachiningPos)},
      SettingKey{"GENERAL", "OLD_LDT_FORMAT", K::Int32, 0, nullptr, F(OldLdtFormat)},
      SettingKey{"GENERAL", "SHOW_SORBEL_LOGO_BUTTON", K::Int32, 1, nullptr, F(ShowSorbelLogoButton)},
      SettingKey{"GENERAL", "SKIP_LDT_SETTINGS", K::Int32, 0, nullptr, F(SkipLdtSettings)},
      SettingKey{"GENERAL", "SINGLE_TOOL_SELECTION", K::Int32, 0, nullptr, F(SingleToolSelection)},
      SettingKey{"GENERAL", "ENABLE_EDIT_MACHINEINI", K::Int32, 0, nullptr, F(EnableEditMachineini)},
      SettingKey{"GENERAL", "ENABLE_TWIST_XY", K::Int32, 1, nullptr, F(EnableTwistXy)},
      SettingKey{"GENERAL", "ENABLE_GRID_EDITING", K::Int32, 0, nullptr, F(EnableGridEditing)},
      SettingKey{"GENERAL", "ENABLE_LOAD3D_FROM_FOLDER", K::Int32, 0, nullptr, F(CadImportSettings.EnableLoad3dFromFolder)},
      SettingKey{"GENERAL", "PIECE_NAME_FILTER_FILE", K::Text, 0, "", F(CadImportSettings.PieceNameFilterFile)},
      SettingKey{"GENERAL", "ENABLE_SEPARATE_MULTI_STEP_WITH_XDE", K::Int32, 0, nullptr, F(CadImportSettings.EnableSeparateMultiStepWithXde)},
      SettingKey{"GENERAL", "ENABLE_SEPARATE_MULTI_STEP", K::Int32, 1, nullptr, F(CadImportSettings.EnableSeparateMultiStep)},
      SettingKey{"GENERAL", "LAST3DTYPE", K::Int32, 1, nullptr, F(CadImportSettings.Last3dType)},
      SettingKey{"GENERAL", "ENABLE_3D_WH_OFFSETS", K::Int32, 0, nullptr, F(CadImportSettings.Enable3dWhOffsets)},
      SettingKey{"GENERAL", "FORCE_FACES_RECOG", K::Int32, 0, nullptr, F(CadImportSettings.ForceFacesRecog)},
      SettingKey{"GENERAL", "BACKUP_LDT", K::Int32, 0, nullptr, F(BackupLdt)},
      SettingKey{"GENERAL", "ROTATE_LDT_WITH_PROFILE", K::Int32, 0, nullptr, F(RotateLdtWithProfile)},
      SettingKey{"GENERAL", "DONT_FORCE_ANGLES_WITH_VALID_QVPRO_LCS", K::Int32, 0, nullptr, F(DontForceAnglesWithValidQvProLcs)},
      SettingKey{"GENERAL", "VISUALIZZA_FORZA_APPOGGIO", K::Int32, 1, nullptr, F(VisualizzaForzaAppoggio)},
      SettingKey{"GENERAL", "VISUALIZZA_APPOGGIO", K::Int32, 1, nullptr, F(VisualizzaAppoggio)},
      SettingKey{"GENERAL", "STOP_FUORI_INGOMBRO", K::Int32, 0, nullptr, F(StopFuoriIngombro)},
      SettingKey{"GENERAL", "EDIT_START_PAGE", K::Int16, 2, nullptr, F(EditStartPage)},
      SettingKey{"GENERAL", "SHOW_CLAMPS_PANEL", K::Int32, 0, nullptr, F(ShowClampsPanel)},
      Tweak(SettingKey{"GENERAL", "MACHINE_NAME", K::Text, 0, "Orbeltite", F(MachineName)}, [](SettingKey& r) {
      // A name that is already known when the program INI is loaded is kept, and the key is then
      // not read at all. Loading the INI a second time therefore does not change a name found the
      // first time.
      r.When = [](const D& d) { return d.MachineName.empty(); };
      }),
      SettingKey{"GENERAL", "ENABLE_FORCE_C_AXIS", K::Int32, 0, nullptr, F(ForceCAxis)},
      Tweak(SettingKey{"GENERAL", "BRANCH_ID", K::Guid, 0, nullptr /*(none)*/, F(CurrentBranchId)}, [](SettingKey& r) {
      // Read by hand because the generic GUID read stores CMGuid{} when the key is missing or does
      // not parse.
      r.Manual = true;
      r.After = [](D& d, const std::string& f) {
        // An identifier set before the load survives a missing, malformed or null BRANCH_ID; only
        // a non-null GUID replaces it.
        CMGuid g = ReadBranchIdFromIni(f, CMGuid{});
        if (!g.IsNull()) d.CurrentBranchId = g;
      };
      }),
      SettingKey{"AUTOSAVE", "ENABLE", K::Flag, 1, nullptr, F(AutoSaveEnabled)},
      SettingKey{"AUTOSAVE", "TIMESPAN", K::Int16, 10, nullptr, F(AutoSaveMinutes)},
      Tweak(SettingKey{"AUTOSAVE", "FOLDER", K::Text, 0, "", F(AutoSaveFolder)}, [](SettingKey& r) {
      // Gives an empty setting a folder below the user's local application data and creates it if
      // needed. The path goes into the field only and is not written to the INI, so it is worked
      // out afresh on each load.
      r.After = [](D& d, const std::string&) { EnsureUserFolder(d, d.AutoSaveFolder, "AutoSaved\\"); };
      }),
      SettingKey{"BACKUP", "ENABLE", K::Flag, 1, nullptr, F(BackupEnabled)},
      Tweak(SettingKey{"BACKUP", "FOLDER", K::Text, 0, "", F(BackupFolder)}, [](SettingKey& r) {
      // The backup folder is the sibling of the auto-save folder: the same base path with Backup
      // as its last level. Both folders are created even when their ENABLE flag is off, as the
      // hook does not look at it.
      r.After = [](D& d, const std::string&) { EnsureUserFolder(d, d.BackupFolder, "Backup\\"); };
      }),
      SettingKey{"ENCUMBRANCE", "JOIN", K::RealFromInt, 1, nullptr, F(EncumbranceJoin)},
      SettingKey{"ENCUMBRANCE", "UNION_TOLERANCE", K::RealFromInt, 30, nullptr, F(EncumbranceUnionTolerance)},
      SettingKey{"QVPRO", "DO_NOT_CONNECT", K::Int32, 0, nullptr, F(QvProDoNotConnect)},
      SettingKey{"QVPRO", "CUSTOM_INSTALLATION", K::Int32, 0, nullptr, F(QvProCustomInstallation)},
      SettingKey{"QVPRO", "QV_PRO_INI_PATH", K::Text, 0, "", F(QvProIniPath)},
      SettingKey{"LDTZIP", "INCLUDE_MACHINE", K::Int32, 1, nullptr, F(LdtZipIncludeMachine)},
      SettingKey{"LDTZIP", "INCLUDE_SERIE", K::Int32, 1, nullptr, F(LdtZipIncludeSerie)},
      SettingKey{"LDTZIP", "INCLUDE_3DFILE", K::Int32, 1, nullptr, F(LdtZipInclude3dfile)},
      SettingKey{"LDTZIP", "INCLUDE_DXFFILE", K::Int32, 1, nullptr, F(LdtZipIncludeDxffile)},
      SettingKey{"LDTZIP", "INCLUDE_LAVFILE", K::Int32, 1, nullptr, F(LdtZipIncludeLavfile)},
      SettingKey{"LDTZIP", "INCLUDE_SHPFILE", K::Int32, 1, nullptr, F(LdtZipIncludeShpfile)},
      SettingKey{"LDTZIP", "INCLUDE_TOOLS", K::Int32, 1, nullptr, F(LdtZipIncludeTools)},
      SettingKey{"LDTZIP", "INCLUDE_DPROFILE", K::Int32, 1, nullptr, F(LdtZipIncludeDprofile)},
      SettingKey{"LDTZIP", "INCLUDE_ENCUMBRANCE", K::Int32, 1, nullptr, F(LdtZipIncludeEncumbrance)},
      SettingKey{"LDTZIP", "EXTRACT_MACHINE", K::Int32, 0, nullptr, F(LdtZipExtractMachine)},
      SettingKey{"LDTZIP", "EXTRACT_SERIE", K::Int32, 1, nullptr, F(LdtZipExtractSerie)},
      SettingKey{"LDTZIP", "EXTRACT_3DFILE", K::Int32, 1, nullptr, F(LdtZipExtract3dfile)},
      SettingKey{"LDTZIP", "EXTRACT_DXFFILE", K::Int32, 1, nullptr, F(LdtZipExtractDxffile)},
      SettingKey{"LDTZIP", "EXTRACT_LAVFILE", K::Int32, 1, nullptr, F(LdtZipExtractLavfile)},
      SettingKey{"LDTZIP", "EXTRACT_SHPFILE", K::Int32, 0, nullptr, F(LdtZipExtractShpfile)},
      SettingKey{"LDTZIP", "EXTRACT_TOOLS", K::Int32, 0, nullptr, F(LdtZipExtractTools)},
      SettingKey{"LDTZIP", "EXTRACT_DPROFILE", K::Int32, 0, nullptr, F(LdtZipExtractDprofile)},
      SettingKey{"LDTZIP", "OVERWRITE_DXFFILE", K::Int32, 0, nullptr, F(LdtZipOverwriteDxffile)},
      SettingKey{"LDTZIP", "OVERWRITE_LAVFILE", K::Int32, 0, nullptr, F(LdtZipOverwriteLavfile)},
      SettingKey{"LDTZIP", "OVERWRITE_SHPFILE", K::Int32, 0, nullptr, F(LdtZipOverwriteShpfile)},
      SettingKey{"LDTZIP", "OVERWRITE_TOOLS", K::Int32, 0, nullptr, F(LdtZipOverwriteTools)},
      SettingKey{"LDTZIP", "OVERWRITE_DPROFILE", K::Int32, 0, nullptr, F(LdtZipOverwriteDprofile)},
      SettingKey{"DLZ", "ROTATE_MACHININGS_WITH_PROFILE", K::Int32, 0, nullptr, F(DlzRotateMachiningsWithProfile)},
      SettingKey{"DLZ", "SAVE_LDT_AFTER_IMPORTATION", K::Int32, 1, nullptr, F(DlzSaveLdtAfterImportation)},
      Tweak(SettingKey{"COMPILATION", "DONT_CHOOSE_LDA_NAME", K::Int32, 0, nullptr, F(DontChooseLdaName)}, [](SettingKey& r) {
      // GENERAL has a row for the same field. The generic read would overwrite what that row
      // found, so the value is combined in the hook instead.
      r.Manual = true;
      r.After = [](D& d, const std::string& f) {
        // Either section can turn the option on and neither can turn it off for the other: 1 in
        // GENERAL and 0 in COMPILATION leaves 1. This needs the GENERAL row to come first, because
        // that row assigns the field.
        d.DontChooseLdaName |= ReadIniInt(f, "COMPILATION", "DONT_CHOOSE_LDA_NAME", 0);
      };
      }),
      SettingKey{"COMPILATION", "STOP_COMPILATION_ON_OUT_OF_PIECE", K::Int32, 0, nullptr, F(StopCompilationOnOutOfPiece)},
      SettingKey{"COMPILATION", "GIVE_ERROR_ON_BAD_TOOL", K::Int32, 0, nullptr, F(GiveErrorOnBadTool)},
      Tweak(SettingKey{"COMPILATION", "SEPARATE_GENERIC_PRIORITY_GROUPS", K::Int32, 0, nullptr, F(SeparateGenericPriorityGroups)}, [](SettingKey& r) {
      r.After = [](D& d, const std::string&) {
        if (d.SeparateGenericPriorityGroups) DebugTrace("SEPARATE_GENERIC_PRIORITY_GROUPS = 1");
      };
      }),
      SettingKey{"COMPILATION", "DISABLE_FORCING_LUNESTA_ZPATH", K::Int32, 0, nullptr, F(DisableForcingLunestaZpath)},
      SettingKey{"TEXT", "PREFIX", K::Text, 0, "Web_10_", F(TextPrefix)},
      SettingKey{"TEXT", "PITCH", K::RealFromInt, 8, nullptr, F(TextPitch)},
      SettingKey{"TEXT", "HEIGHT", K::RealFromInt, 10, nullptr, F(TextHeight)},
      SettingKey{"TEXT", "H_ALIGNMENT", K::Int16, 1, nullptr, F(TextHAlignment)},
      SettingKey{"TEXT", "V_ALIGNMENT", K::Int16, 1, nullptr, F(TextVAlignment)},
      SettingKey{"LOADLDT", "STOP_LOADING_ON_NOT_FOUND_SHAPE_LAV", K::Int32, 0, nullptr, F(StopLoadingOnNotFoundShapeLav)},
      SettingKey{"GALVORN", "PROGRESS_WITH_LIST", K::Flag, 0, nullptr, F(CadImportSettings.ProgressWithList)},
      SettingKey{"GALVORN", "PROGRESS_WAIT_FOR_CLOSE", K::Flag, 0, nullptr, F(CadImportSettings.ProgressWaitForClose)},
      SettingKey{"GALVORN", "AUTOMATIC_FEATURE_RECOGNITION", K::Int32, 0, nullptr, F(CadImportSettings.AutomaticFeatureRecognition)},
      SettingKey{"GALVORN", "AUTOLAUNCH_OLD_AUTOMATIC_FEATURE_RECOGNITION", K::Int32, 0, nullptr, F(CadImportSettings.AutolaunchOldAutomaticFeatureRecognition)},
      SettingKey{"GALVORN", "AUTOMATIC_PIECE_ROTATION", K::Int32, 1, nullptr, F(CadImportSettings.AutomaticPieceRotation)},
      SettingKey{"GALVORN", "AUTOMATIC_PIECE_ROTATION_SIMMETRIC", K::Int32, 0, nullptr, F(CadImportSettings.AutomaticPieceRotationSimmetric)},
      SettingKey{"GALVORN", "DISABLE_RED_PIECE_NOTICE", K::Int32, 0, nullptr, F(CadImportSettings.DisableRedPieceNotice)},
      SettingKey{"GALVORN", "DISABLE_PIECE_ROTATION", K::Int32, 0, nullptr, F(CadImportSettings.DisablePieceRotation)},
      SettingKey{"GALVORN", "GENERAL_DB_TIMEOUT", K::Int32, 5, nullptr, F(CadImportSettings.IdentDbTimeout)},
      SettingKey{"GALVORN", "PUT_PIECE_BNDBOX_IN_DUMMY_SERIE", K::Int32, 1, nullptr, F(CadImportSettings.PutPieceBndboxInDummySerie)},
      SettingKey{"GALVORN", "DUMMY_SERIE", K::Text, 0, "_BND_BOX", F(CadImportSettings.DummySerie)},
      SettingKey{"GALVORN", "DUMMY_DXF", K::Text, 0, "TMP_0000", F(CadImportSettings.DummyDxf)},
      SettingKey{"GALVORN", "MAX_DXF_EXTENSION", K::Real, 500.0, nullptr, F(CadImportSettings.MaxDxfExtension)},
      SettingKey{"GALVORN", "SHADOW_EXT", K::Text, 0, "._XF", F(CadImportSettings.ShadowExt)},
      SettingKey{"GALVORN", "BNDBOX_PRECISION", K::Int32, 1, nullptr, F(CadImportSettings.BndboxPrecision)},
      SettingKey{"GALVORN", "DISCHARGE_CUTS_TOL1", K::Real, 0.01, nullptr, F(CadImportSettings.DischargeCutsTol1)},
      SettingKey{"GALVORN", "SHOW_INVENTOR_IMPORT_COMMAND", K::Int32, 0, nullptr, F(CadImportSettings.ShowInventorImportCommand)},
      SettingKey{"GALVORN", "SHOW_SOLIDWORKS_IMPORT_COMMAND", K::Int32, 0, nullptr, F(CadImportSettings.ShowSolidworksImportCommand)},
      SettingKey{"GALVORN", "FACESMAP_MINAREA", K::Real, -0.1, nullptr, F(CadImportSettings.FacesmapMinarea)},
      SettingKey{"GALVORN", "PROGRESS_REPORT_WRITE_LOG", K::Int32, 1, nullptr, F(CadImportSettings.ProgressReportWriteLog)},
      SettingKey{"GALVORN", "PROGRESS_REPORT_SHOW_ADDED_CUTS", K::Int32, 1, nullptr, F(CadImportSettings.ProgressReportShowAddedCuts)},
      SettingKey{"GALVORN", "PROGRESS_REPORT_SHOW_MODIFIED_CUTS", K::Int32, 1, nullptr, F(CadImportSettings.ProgressReportShowModifiedCuts)},
      SettingKey{"GALVORN", "PROGRESS_REPORT_SHOW_DELETED_CUTS", K::Int32, 1, nullptr, F(CadImportSettings.ProgressReportShowDeletedCuts)},
      SettingKey{"GALVORN", "PROGRESS_REPORT_SHOW_UNCHANGED_CUTS", K::Int32, 0, nullptr, F(CadImportSettings.ProgressReportShowUnchangedCuts)},
      SettingKey{"GALVORN", "PROGRESS_REPORT_SHOW_LOADED_LDT", K::Int32, 0, nullptr, F(CadImportSettings.ProgressReportShowLoadedLdt)},
      SettingKey{"GALVORN", "PROGRESS_REPORT_ADD_TOTALS", K::Int32, 0, nullptr, F(CadImportSettings.ProgressReportAddTotals)},
      SettingKey{"GALVORN", "PROGRESS_REPORT_COPY_TO_3D_FROM_FOLDER", K::Int32, 0, nullptr, F(CadImportSettings.ProgressReportCopyTo3dFromFolder)},
      SettingKey{"GALVORN", "PROGRESS_REPORT_COPY_PATH", K::Text, 0, "", F(CadImportSettings.ProgressReportCopyPath)},
      SettingKey{"MULTI_STEP", "COMPOUND", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepCompound)},
      SettingKey{"MULTI_STEP", "COMPSOLID", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepCompsolid)},
      SettingKey{"MULTI_STEP", "SOLID", K::Int32, 1, nullptr, F(CadImportSettings.MultiStepSolid)},
      SettingKey{"MULTI_STEP", "SHELL", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepShell)},
      SettingKey{"MULTI_STEP", "FACE", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepFace)},
      SettingKey{"MULTI_STEP", "WIRE", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepWire)},
      SettingKey{"MULTI_STEP", "EDGE", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepEdge)},
      SettingKey{"MULTI_STEP", "VERTEX", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepVertex)},
      SettingKey{"MULTI_STEP", "SHAPE", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepShape)},
      SettingKey{"MULTI_STEP", "MANIFOLD", K::Int32, 1, nullptr, F(CadImportSettings.MultiStepManifold)},
      SettingKey{"MULTI_STEP", "SHORTLOOP", K::Int32, 1, nullptr, F(CadImportSettings.MultiStepShortloop)},
      SettingKey{"MULTI_STEP", "ASSEMBLYMODE", K::Int32, 1, nullptr, F(CadImportSettings.MultiStepAssemblymode)},
      SettingKey{"MULTI_STEP", "DISABLE_SMALLPARTS_FILTER", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepDisableSmallpartsFilter)},
      SettingKey{"MULTI_STEP", "FILTER_MAXDIM", K::Real, 100.0, nullptr, F(CadImportSettings.MultiStepFilterMaxdim)},
      SettingKey{"MULTI_STEP", "NUM_OF_PARTS_FOR_WARNING", K::Int32, 30, nullptr, F(CadImportSettings.MultiStepNumOfPartsForWarning)},
      SettingKey{"MULTI_STEP", "LOG", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepLog)},
      SettingKey{"MULTI_STEP", "SHOW_TYPE", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepShowType)},
      SettingKey{"MULTI_STEP", "COMPACT_PARTS_METHOD", K::Int32, 0, nullptr, F(CadImportSettings.MultiStepCompactPartsMethod)},
      SettingKey{"MULTI_STEP", "GOOD_PIECE_SUBSTRING", K::Text, 0, "", F(CadImportSettings.MultiStepGoodPieceSubstring)},
      SettingKey{"MULTI_STEP", "BAD_PIECE_SUBSTRING", K::Text, 0, "", F(CadImportSettings.MultiStepBadPieceSubstring)},
      SettingKey{"INITIAL_ROT", "APPLY_ON_3DLOAD", K::Int32, 0, nullptr, F(CadImportSettings.ApplyInitialRotationOn3dLoad)},
      SettingKey{"VIEW3D", "CLEANED_DXF_SUFFIX", K::Text, 0, "_CLEANED", F(CleanedDxfSuffix)},
      SettingKey{"VIEW3D", "SHOW_ADVANCED_BUTTONS", K::Int32, 0, nullptr, F(ShowAdvancedViewButtons)},
      SettingKey{"CAM", "WORK_DIR", K::Text, 0, "c:\\Orbelt\\Cam\\", F(WorkFolders.WorkFolder)},
      Tweak(SettingKey{"CAM", "LDT_DIR", K::Text, 0, "", F(WorkFolders.LdtFolder)}, [](SettingKey& r) {
      // The standard folders hang below WorkFolder, so WORK_DIR must be read before them. With its
      // default the LDT folder becomes c:\Orbelt\Cam\Ldt\. A callback is needed because the text
      // is known only once WORK_DIR has been read; the empty text in the row is then not used.
      r.TextDefault = [](const D& d) { return platform::AppendBackslash(d.WorkFolders.WorkFolder) + "Ldt\\"; };
      }),
      Tweak(SettingKey{"CAM", "LDA_DIR", K::Text, 0, "", F(WorkFolders.LdaFolder)}, [](SettingKey& r) {
      // A value given for LDA_DIR is stored as written: the backslash is added to the work folder
      // in the default, not to a folder read from the file.
      r.TextDefault = [](const D& d) { return platform::AppendBackslash(d.WorkFolders.WorkFolder) + "Lda\\"; };
      }),
      Tweak(SettingKey{"CAM", "PROF_DIR", K::Text, 0, "", F(WorkFolders.DxfFolder)}, [](SettingKey& r) {
      r.TextDefault = [](const D& d) { return platform::AppendBackslash(d.WorkFolders.WorkFolder) + "Dxf\\"; };
      }),
      Tweak(SettingKey{"CAM", "SPECIAL_DIR", K::Text, 0, "", F(WorkFolders.SpecialFolder)}, [](SettingKey& r) {
      // Changing WORK_DIR alone moves this folder and the other defaults built on it, while
      // folders named in the INI by a key of their own stay where they are.
      r.TextDefault = [](const D& d) { return platform::AppendBackslash(d.WorkFolders.WorkFolder) + "Special\\"; };
      }),
      Tweak(SettingKey{"CAM", "MACHINE_DIR", K::Text, 0, "", F(WorkFolders.MachineFolder)}, [](SettingKey& r) {
      // The default is the work folder itself with a closing backslash. LoadMachineIni looks for
      // Machine.ini in this folder, so the program table has to be read before the machine table
      // can be found.
      r.TextDefault = [](const D& d) { return platform::AppendBackslash(d.WorkFolders.WorkFolder) + ""; };
      }),
      Tweak(SettingKey{"CAM", "DLW_DIR", K::Text, 0, "", F(WorkFolders.DlwFolder)}, [](SettingKey& r) {
      r.TextDefault = [](const D& d) { return platform::AppendBackslash(d.WorkFolders.WorkFolder) + ""; };
      }),
      Tweak(SettingKey{"CAM", "PDF_DIR", K::Text, 0, "", F(WorkFolders.PdfFolder)}, [](SettingKey& r) {
      r.TextDefault = [](const D& d) { return platform::AppendBackslash(d.WorkFolders.WorkFolder) + "Ldt\\"; };
      }),
      SettingKey{"CAM", "MODEL3D_DIR", K::Text, 0, "C:\\", F(WorkFolders.Model3dFolder)},
      Tweak(SettingKey{"CAM", "ATTACHMENT_DIR", K::Text, 0, "C:\\", F(WorkFolders.AttachmentFolder)}, [](SettingKey& r) {
      // The clamp and block folders have no key here and follow the work folder, replacing
      // whatever they held before. The machine table joins them with the clamp and block names to
      // form XML paths, so it depends on this hook having run.
      r.After = [](D& d, const std::string&) {
        d.WorkFolders.ClampFolder = d.WorkFolders.WorkFolder;
        d.WorkFolders.BlockFolder = d.WorkFolders.WorkFolder;
      };
      }),
      Tweak(SettingKey{"CAM", "KPX_DIR", K::Text, 0, "C:\\TAK\\LOTTI\\", F(WorkFolders.KpxFolder)}, [](SettingKey& r) {
      // TextDefaultOf asks the callback first, so the literal in the row is not what a missing key
      // gives on a computer with a D: data drive: there it is D:\TAK\LOTTI\.
      r.TextDefault = [](const D&) { return std::string(CurrentPcUsesDataDriveD() ? "D:\\TAK\\LOTTI\\" : "C:\\TAK\\LOTTI\\"); };
      }),
      Tweak(SettingKey{"CAM", "SHP_DIR", K::Text, 0, "C:\\SHAPE\\SHP\\", F(WorkFolders.ShpFolder)}, [](SettingKey& r) {
      // Same choice of drive as for KPX_DIR. It affects the default alone; a path in the INI is
      // taken with the drive it names.
      r.TextDefault = [](const D&) { return std::string(CurrentPcUsesDataDriveD() ? "D:\\SHAPE\\SHP\\" : "C:\\SHAPE\\SHP\\"); };
      }),
      SettingKey{"CAM", "ISO_DIR", K::Text, 0, "Z:\\", F(WorkFolders.IsoFolder)},
      Tweak(SettingKey{"CAM", "TMP_DIR", K::Text, 0, "", F(WorkFolders.TmpFolder)}, [](SettingKey& r) {
      r.TextDefault = [](const D& d) { return platform::AppendBackslash(d.WorkFolders.WorkFolder) + "~TMP\\"; };
      }),
      SettingKey{"CAM", "USE_VARIABLE_TMP_DIR", K::Int32, 1, nullptr, F(UseVariableTmpFolder)},
      // Installed INIs hold the last series under the key the program writes; an INI edited
      // after the loader's own name is still read.
      Tweak(SettingKey{"CAM", "ULTIMA_SERIE", K::Text, 0, "", F(LastSerie)}, [](SettingKey& r) {
      r.After = [](D& d, const std::string& f) {
        // Both tests are needed: an ULTIMA_SERIE that is present but empty means no last series
        // and must not bring back the value of LAST_SERIE.
        if (d.LastSerie.empty() && !IniKeyExists(f, "CAM", "ULTIMA_SERIE"))
          d.LastSerie = ReadIniString(f, "CAM", "LAST_SERIE");
      };
      }),
      SettingKey{"CAM", "USE_LAST_SERIE", K::Flag, 1, nullptr, F(UseLastSerie)},
      SettingKey{"CAM", "PARAM_YZ", K::Int32, 1, nullptr, F(ParamYZ)},
      SettingKey{"CAM", "PERCORSO", K::Int8, 1, nullptr, F(Percorso)},
      SettingKey{"CAM", "SGROSS_MID", K::Int8, 1, nullptr, F(SgrossMid)},
      SettingKey{"CAM", "SGROSS_END", K::Int8, 1, nullptr, F(SgrossEnd)},
      Tweak(SettingKey{"CAM", "STD_DA", K::Real, 3.0, nullptr, F(StdDa)}, [](SettingKey& r) {
      // The default follows the unit setting, which the UNIT row near the top has already stored.
      // With Units at 0 a missing key gives 3.0, otherwise 2.54. An STD_DA in the file is taken as
      // written and not converted.
      r.NumberDefault = [](const D& d) { return d.Units ? 2.54 : 3.0; };
      }),
      Tweak(SettingKey{"CAM", "STD_A", K::Real, -5.0, nullptr, F(StdA)}, [](SettingKey& r) {
      r.NumberDefault = [](const D& d) { return d.Units ? -5.08 : -5.0; };
      }),
      Tweak(SettingKey{"CAM", "STD_ADDIZ", K::Real, -1.0, nullptr, F(StdAddiz)}, [](SettingKey& r) {
      r.NumberDefault = [](const D& d) { return d.Units ? -1.27 : -1.0; };
      }),
      Tweak(SettingKey{"CAM", "STD_DIS", K::Real, 10.0, nullptr, F(StdDis)}, [](SettingKey& r) {
      // Four times 2.54 stands in for 10.0 when Units is non-zero. The numbers in these four rows
      // repeat the defaults for Units 0 but are not consulted, since the callback comes first.
      r.NumberDefault = [](const D& d) { return d.Units ? 10.16 : 10.0; };
      }),
      SettingKey{"CAM", "VEL2_MODE", K::Int32, 0, nullptr, F(Vel2Mode)},
      SettingKey{"CAM", "DRILL_DEF", K::Int32, 1, nullptr, F(MachineDescription.DrillDef)},
      SettingKey{"OpenGL", "FORCE_SOFTWARE_RENDERING", K::Int32, 0, nullptr, F(ForceSoftwareRendering)},
      SettingKey{"OpenGL", "INVERTED_ZBUFFER", K::Int32, 0, nullptr, F(InvertedZbuffer)},
      SettingKey{"OpenGL", "DONT_USE_VERTEX_BUFFER", K::Int32, 0, nullptr, F(DontUseVertexBuffer)},
      SettingKey{"OpenGL", "REQ_DEPTH_BUFFER_BITS", K::Int16, 24, nullptr, F(ReqDepthBufferBits)},
      SettingKey{"OpenGL", "OGLBK1_R", K::Colour, 40.0, nullptr, F(ViewBackgroundColor1[0])},
      SettingKey{"OpenGL", "OGLBK1_G", K::Colour, 70.0, nullptr, F(ViewBackgroundColor1[1])},
      SettingKey{"OpenGL", "OGLBK1_B", K::Colour, 150.0, nullptr, F(ViewBackgroundColor1[2])},
      SettingKey{"OpenGL", "OGLBK2_R", K::Colour, 192.0, nullptr, F(ViewBackgroundColor2[0])},
      SettingKey{"OpenGL", "OGLBK2_G", K::Colour, 192.0, nullptr, F(ViewBackgroundColor2[1])},
      SettingKey{"OpenGL", "OGLBK2_B", K::Colour, 192.0, nullptr, F(ViewBackgroundColor2[2])},
      SettingKey{"OpenGL", "BLENDED_BACKGROUND", K::Int32, 1, nullptr, F(BlendedBackground)},
      SettingKey{"OpenGL", "ARC_RENDER_QUALITY", K::Int32, 1, nullptr, F(ArcRenderQuality)},
      SettingKey{"OpenGL", "SHP_RENDER_QUALITY", K::Int32, 5, nullptr, F(ShpRenderQuality)},
      SettingKey{"OpenGL", "BENDED_PIECE_RENDER_QUALITY", K::Int32, 0, nullptr, F(BendedPieceRenderQuality)},
      SettingKey{"OpenGL", "PROFILE_R", K::Colour, 200.0, nullptr, F(ProfileColor[0])},
      SettingKey{"OpenGL", "PROFILE_G", K::Colour, 200.0, nullptr, F(ProfileColor[1])},
      SettingKey{"OpenGL", "PROFILE_B", K::Colour, 200.0, nullptr, F(ProfileColor[2])},
      SettingKey{"OpenGL", "STEP_R", K::Colour, 255, nullptr, F(StepModelColor[0])},
      SettingKey{"OpenGL", "STEP_G", K::Colour, 255, nullptr, F(StepModelColor[1])},
      SettingKey{"OpenGL", "STEP_B", K::Colour, 128, nullptr, F(StepModelColor[2])},
      SettingKey{"OpenGL", "PROFILEHIGHLIGHT_R", K::Colour, 200.0, nullptr, F(ProfileHighlightColor[0])},
      SettingKey{"OpenGL", "PROFILEHIGHLIGHT_G", K::Colour, 200.0, nullptr, F(ProfileHighlightColor[1])},
      SettingKey{"OpenGL", "PROFILEHIGHLIGHT_B", K::Colour, 200.0, nullptr, F(ProfileHighlightColor[2])},
      SettingKey{"OpenGL", "ANIMATE_ROTATION", K::Int32, 1, nullptr, F(AnimateRotation)},
      SettingKey{"Rendering", "SHOW_SPINDLE_STRUCT", K::Int32, 1, nullptr, F(ShowSpindleStruct)},
      SettingKey{"Rendering", "SHOW_MACHINE", K::Int32, 0, nullptr, F(ShowMachine)},
      SettingKey{"Rendering", "SHOW_CLAMPS", K::Int32, 0, nullptr, F(ShowClamps)},
      SettingKey{"Rendering", "ZOOM_ON_MOUSE_POINTER", K::Int32, 1, nullptr, F(ZoomOnMousePointer)},
      SettingKey{"Rendering", "ZOOM_REVERSE_WHEEL", K::Int32, 0, nullptr, F(ZoomReverseWheel)},
      SettingKey{"Rendering", "ZOOM_WHEEL_SPEED", K::Int32, 10, nullptr, F(ZoomWheelSpeed)},
      Tweak(SettingKey{"Rendering", "ENABLE_RAYTRACING", K::Int32, 0, nullptr, F(EnableRaytracing)}, [](SettingKey& r) {
      // Sets the flag on every load, whatever ENABLE_RAYTRACING says; the hook uses this row just
      // for its place in the order. LoadMachineIni tests for this 1 before it asks for more
      // machine parts than the tool holder.
      r.After = [](D& d, const std::string&) { d.MachinePartsFlag = 1; };
      }),
      SettingKey{"OpenCascade", "ENABLE_FILLED_MACHININGS", K::Int32, 0, nullptr, F(EnableFilledMachinings)},
      SettingKey{"OpenCascade", "ENABLE_CUT_MATERIAL", K::Int32, 0, nullptr, F(EnableCutMaterial)},
      SettingKey{"OpenCascade", "ENABLE_CUT_SOLID", K::Int32, 0, nullptr, F(EnableCutSolid)},
      SettingKey{"OpenCascade", "FILL_DXF", K::Int32, 0, nullptr, F(FillDxf)},
      SettingKey{"OpenCascade", "CUT_PIECE", K::Int32, 0, nullptr, F(CutPiece)},
      SettingKey{"OpenCascade", "CUT_PIECE_IMMEDIATELY", K::Int32, 0, nullptr, F(CutPieceImmediately)},
      SettingKey{"OpenCascade", "CUT_FROM_SOLID", K::Int32, 0, nullptr, F(CutFromSolid)},
      SettingKey{"OpenCascade", "CUT_SHAPE_MACHINING", K::Int32, 0, nullptr, F(CutShapeMachining)},
      SettingKey{"OpenCascade", "USE_BREPALGO_API", K::Int32, 0, nullptr, F(UseBrepalgoApi)},
      SettingKey{"OpenCascade", "DISABLE_ARRAY_OF_PRIMITIVES", K::Int32, 0, nullptr, F(DisableArrayOfPrimitives)},
      SettingKey{"OpenCascade", "USE_OPENGL_HILIGHT", K::Int32, 1, nullptr, F(UseOpenglHilight)},
      SettingKey{"OpenCascade", "MAX_SHAPE_COMPLEXITY", K::Int32, 20000, nullptr, F(MaxShapeComplexity)},
      SettingKey{"OpenCascade", "NO_HIGHLIGHT_SELECTION", K::Int32, 1, nullptr, F(NoHighlightSelection)},
      SettingKey{"OpenCascade", "BENDED_PIECE_HIQUALITY", K::Int32, 0, nullptr, F(BendedPieceHiquality)},
      SettingKey{"OpenCascade", "DEVIATION_COEFFICIENT", K::Real, 0.0005, nullptr, F(DeviationCoefficient)},
      SettingKey{"OpenCascade", "ANGLE_DIVIDER", K::RealFromInt, 4, nullptr, F(AngleDivider)},
      SettingKey{"TREEVIEW", "TREEVIEW_BK_RGB", K::Int32, 16777215, nullptr, F(TreeViewBackColor)},
      SettingKey{"TREEVIEW", "KEEP_CLAMPS_BRANCH_OPENED", K::Int32, 1, nullptr, F(KeepClampsBranchOpened)},
      SettingKey{"RIBBON", "HIDE_SHAPE_PANEL", K::Int32, 0, nullptr, F(HideShapePanel)},
      SettingKey{"RIBBON", "HIDE_PROBE_PANEL", K::Int32, 0, nullptr, F(HideProbePanel)},
      SettingKey{"CUTWIZARD", "POSITION_MODE", K::Int16, 0, nullptr, F(CutWizardPositionMode)},
      SettingKey{"Prints", "LEFT_MARGIN", K::Real, 0, nullptr, F(PrintLeftMargin)},
      SettingKey{"Prints", "RIGHT_MARGIN", K::Real, 0, nullptr, F(PrintRightMargin)},
      SettingKey{"Prints", "TOP_MARGIN", K::Real, 0, nullptr, F(PrintTopMargin)},
      SettingKey{"Prints", "BOTTOM_MARGIN", K::Real, 0, nullptr, F(PrintBottomMargin)},
      SettingKey{"Prints", "AUTOSCALE", K::Int32, 1, nullptr, F(PrintAutoScale)},
      SettingKey{"Prints", "SCALE", K::Text, 0, "5.0", F(PrintScale)},
      SettingKey{"Prints", "QUALITY", K::Int32, 0, nullptr, F(PrintQuality)},
      SettingKey{"Prints", "TEMPLATE", K::Text, 0, "template1.tpl", F(PrintTemplate)},
      SettingKey{"Prints", "TEMPLATEBUTTON", K::Int32, 0, nullptr, F(PrintTemplateButton)},
      SettingKey{"Prints", "DONTSELECTPAPERSIZE", K::Int32, 0, nullptr, F(PrintDontSelectPaperSize)},
      Tweak(SettingKey{"Prints", "SAFE_FONTNAME", K::Text, 0, "MS Sans Serif", F(PrintFontName)}, [](SettingKey& r) {
      // Two rows fill the same field, and their conditions exclude each other: SAFE_FONTNAME is
      // read when the language setup is 1, FONTNAME otherwise. ReadLanguageSetup is not a const
      // method, hence the cast; the data object is not const in ReadSettingTable, so the call is
      // valid.
      r.When = [](const D& d) { return const_cast<D&>(d).ReadLanguageSetup() == 1; };
      }),
      Tweak(SettingKey{"Prints", "FONTNAME", K::Text, 0, "Arial", F(PrintFontName)}, [](SettingKey& r) {
      // Must remain the exact opposite of the condition above. If both held, this row would win by
      // its later place; if neither did, the font name would keep its old value.
      r.When = [](const D& d) { return const_cast<D&>(d).ReadLanguageSetup() != 1; };
      }),
      SettingKey{"Prints", "FONTSIZE", K::Int16, 10, nullptr, F(PrintFontSize)},
      SettingKey{"Prints", "SMALL_FONTSIZE", K::Int16, 8, nullptr, F(PrintSmallFontSize)},
      SettingKey{"Prints", "PROFILE_R", K::Colour, 255.0, nullptr, F(PrintProfileColor[0])},
      SettingKey{"Prints", "PROFILE_G", K::Colour, 255.0, nullptr, F(PrintProfileColor[1])},
      SettingKey{"Prints", "PROFILE_B", K::Colour, 255.0, nullptr, F(PrintProfileColor[2])},
      SettingKey{"Simulation", "ENABLE_COLLISION_DETECTION", K::Flag, 1, nullptr, F(CollisionDetectionEnabled)},
      SettingKey{"Simulation", "SIM_BEFORE_SAVE", K::Flag, 0, nullptr, F(SimBeforeSave)},
      SettingKey{"Simulation", "STOP_SIM_ON_COLLISION", K::Flag, 0, nullptr, F(StopSimOnCollision)},
      SettingKey{"Simulation", "ENABLE_LOOP", K::Flag, 0, nullptr, F(SimLoop)},
      SettingKey{"Simulation", "ENABLE_INTERPOLATION", K::Flag, 0, nullptr, F(SimInterpolation)},
      SettingKey{"Simulation", "SIM_STEP", K::Int32, 1, nullptr, F(SimStep)},
      SettingKey{"3DWARE", "INIT", K::Int32, 0, nullptr, F(InitSpaceMouse)},
      SettingKey{"INDUSTRIAL", "APPROACH", K::Int16, 100, nullptr, F(IndustrialApproach)},
      SettingKey{"INDUSTRIAL", "LEAD_IN", K::Int16, 100, nullptr, F(IndustrialLeadIn)},
      SettingKey{"INDUSTRIAL", "LEAD_OUT", K::Int16, 100, nullptr, F(IndustrialLeadOut)},
      SettingKey{"INDUSTRIAL", "RETRACT", K::Int16, 100, nullptr, F(IndustrialRetract)},
      SettingKey{"INDUSTRIAL", "CONNECT_AT_CLEREANCE", K::Int16, 100, nullptr, F(IndustrialConnectAtClearance)},
      SettingKey{"INDUSTRIAL", "CONNECT_NOT_AT_CLEREANCE", K::Int16, 100, nullptr, F(IndustrialConnectNotAtClearance)},
      SettingKey{"INDUSTRIAL", "MACHPATH_BOX_THRESHOLD", K::Int32, 250, nullptr, F(MachPathBoxThreshold)},
      SettingKey{"POST_SETTINGS", "USE_RTCP", K::Int16, 0, nullptr, F(PostUseRtcp)},
      SettingKey{"POST_SETTINGS", "RETRACT_DISTANCE", K::Real, 10.0, nullptr, F(PostRetractDistance)},
      SettingKey{"MainView", "DOCKABLE_PANELS", K::Int32, 0, nullptr, F(DockablePanels)},
      SettingKey{"TornixDB", "DBEnabled", K::FlagExact1, 0, nullptr, F(RulesDbEnabled)},
      SettingKey{"TornixDB", "RuleExecLog", K::FlagExact1, 0, nullptr, F(RuleExecLog)},
      SettingKey{"TornixDB", "RuleExecLogLevel", K::Int32, 0, nullptr, F(RuleExecLogLevel)},
      Tweak(SettingKey{"TornixDB", "RULE_EXEC_LOG_SHOW_MODE", K::Int32, 2, nullptr, F(RuleExecLogShowMode)}, [](SettingKey& r) {
      r.After = [](D& d, const std::string&) {
        // The accepted modes are 0 to 3. Anything else becomes 1, which is not the default for a
        // missing key: no key gives 2, while 7 or -1 gives 1.
        if (d.RuleExecLogShowMode < 0 || d.RuleExecLogShowMode > 3) d.RuleExecLogShowMode = 1;
      };
      }),
  };
  return table;
}

const std::vector<SettingKey>& RecognitionSettingKeys() {
  // Rows for the recognition INI, which LoadRecognitionIni reads from RecognitionIniPath. They
  // fill members of CadImportSettings, a structure the program table fills in part too, so a field
  // named in both tables would take the value of the file loaded last.
  static const std::vector<SettingKey> table = {
      SettingKey{"AUTORECOG", "CLEAN_BEFORE_AUTO_RECOG", K::Int32, 1, nullptr, F(CadImportSettings.AutoRecogCleanBeforeAutoRecog)},
      SettingKey{"AUTORECOG", "FEATURE_IN_SUP", K::Int32, 1, nullptr, F(CadImportSettings.AutoRecogFeatureInSup)},
      SettingKey{"AUTORECOG", "AUTO_HOLES", K::Int32, 0, nullptr, F(CadImportSettings.AutoRecogAutoHoles)},
      SettingKey{"AUTORECOG", "FEATURE_IN_SUP_AFTER", K::Int32, 1, nullptr, F(CadImportSettings.AutoRecogFeatureInSupAfter)},
      SettingKey{"AUTORECOG", "MID_PIECE_FEATURES", K::Int32, 1, nullptr, F(CadImportSettings.AutoRecogMidPieceFeatures)},
      SettingKey{"AUTORECOG", "SLOT_END_MILLING", K::Int32, 0, nullptr, F(CadImportSettings.AutoRecogSlotEndMilling)},
      SettingKey{"AUTORECOG", "COMPLETE_CUTS", K::Int32, 1, nullptr, F(CadImportSettings.AutoRecogCompleteCuts)},
      SettingKey{"AUTORECOG", "NOTCHING", K::Int32, 0, nullptr, F(CadImportSettings.AutoRecogNotching)},
      SettingKey{"AUTORECOG", "COMPLETE_ENDS_WITH_SHAPE", K::Int32, 0, nullptr, F(CadImportSettings.AutoRecogCompleteEndsWithShape)},
      SettingKey{"AUTORECOG", "COMPLETE_CUT_MODULE_CUTS", K::Int32, 1, nullptr, F(CadImportSettings.AutoRecogCompleteCutModuleCuts)},
      SettingKey{"AUTORECOG", "ALIGNEDHOLES_JOIN", K::Int32, 1, nullptr, F(CadImportSettings.AutoRecogAlignedholesJoin)},
      SettingKey{"AUTORECOG", "IDENTIFY_PATTERN", K::Int32, 0, nullptr, F(CadImportSettings.AutoRecogIdentifyPattern)},
      SettingKey{"AUTORECOG", "APPLY_DB_RULES", K::Int32, 0, nullptr, F(CadImportSettings.AutoRecogApplyDbRules)},
      SettingKey{"AUTORECOG", "DONT_CREATE_GROUP_PRIORITIES", K::Int32, 0, nullptr, F(CadImportSettings.AutoRecogDontCreateGroupPriorities)},
      SettingKey{"AUTORECOG", "REFER_ALL_TO_GUIDE_AT_MIN", K::Int32, 0, nullptr, F(CadImportSettings.AutoRecogReferAllToGuideAtMin)},
      SettingKey{"AUTORECOG", "REFER_ALL_TO_GUIDE_AT_MAX", K::Int32, 0, nullptr, F(CadImportSettings.AutoRecogReferAllToGuideAtMax)},
      SettingKey{"GALVORN", "SHP_CREATION_ENABLE", K::Int32, 1, nullptr, F(CadImportSettings.ShpCreationEnable)},
      SettingKey{"GENERAL", "MACHINING_DIRECTION_CAPABILITY", K::Int16, 5, nullptr, F(CadImportSettings.MachiningDirectionCapability)},
      SettingKey{"GENERAL", "HAS_FRONT_REAR_TOOLHEAD", K::Int32, 0, nullptr, F(CadImportSettings.HasFrontRearToolhead)},
      Tweak(SettingKey{"GENERAL", "HAS_BOTTOM_TOOLHEAD", K::Int32, 0, nullptr, F(CadImportSettings.HasLowerToolhead)}, [](SettingKey& r) {
      // The hook hangs here for its place, not for HAS_BOTTOM_TOOLHEAD, which it does not touch.
      r.After = MigrateDirectionCapability;
      }),
      Tweak(SettingKey{"GENERAL", "PREFER_UPPER_SEMISPHERE", K::Int32, 0, nullptr, F(CadImportSettings.PreferUpperSemisphere)}, [](SettingKey& r) {
      // The new key is read first and the obsolete one then overrides it if it is non-zero. A load
      // can thus change the recognition INI on disk.
      r.After = MigrateUpperSemisphere;
      }),
      SettingKey{"GENERAL", "PREFER_OPERATOR_SIDE", K::Int32, 1, nullptr, F(CadImportSettings.PreferOperatorSide)},
      SettingKey{"GENERAL", "BOUNDARY_FACES_RECOG", K::Int32, 1, nullptr, F(CadImportSettings.BoundaryFacesRecog)},
      SettingKey{"GENERAL", "MIN_DIAM", K::Real, 3.0, nullptr, F(CadImportSettings.MinDiam)},
      SettingKey{"GENERAL", "MAX_DIAM", K::Real, 100.0, nullptr, F(CadImportSettings.MaxDiam)},
      SettingKey{"GENERAL", "MIN_DEPTH", K::Real, 0, nullptr, F(CadImportSettings.MinDepth)},
      SettingKey{"GENERAL", "MAX_DEPTH", K::Real, 50.0, nullptr, F(CadImportSettings.MaxDepth)},
      SettingKey{"GENERAL", "DELETE_DUPLICATES", K::Int32, 1, nullptr, F(CadImportSettings.DeleteDuplicates)},
      SettingKey{"GENERAL", "DELETE_BLU_OPPOSITE_CUTS", K::Int32, 0, nullptr, F(CadImportSettings.DeleteBluOppositeCuts)},
      SettingKey{"GENERAL", "DELETE_BLU_EXTRA_CUTS", K::Int32, 0, nullptr, F(CadImportSettings.DeleteBluExtraCuts)},
      SettingKey{"GENERAL", "INTELLI_RADIUS_ROUND", K::Int32, 1, nullptr, F(CadImportSettings.IntelliRadiusRound)},
      SettingKey{"GENERAL", "DEFAULT_DEPTH", K::Real, 5.0, nullptr, F(CadImportSettings.DefaultDepth)},
      SettingKey{"GENERAL", "CHECK_EXTR_DIRECTION_WITH_BASIS_CURVE_AXIS", K::Int32, 1, nullptr, F(CadImportSettings.CheckExtrDirectionWithBasisCurveAxis)},
      SettingKey{"AUTO_HOLES_RECOGNITION", "ADD_DEPTH", K::Real, 1.0, nullptr, F(CadImportSettings.AutoHoleAddDepth)},
      SettingKey{"AUTO_HOLES_RECOGNITION", "START_DEPTH", K::Real, 3.0, nullptr, F(CadImportSettings.AutoHoleStartDepth)},
      SettingKey{"AUTO_HOLES_RECOGNITION", "MAX_STEP_DEPTH", K::Real, 6.0, nullptr, F(CadImportSettings.AutoHoleMaxStepDepth)},
      SettingKey{"AUTO_HOLES_RECOGNITION", "SAFE_DISTANCE", K::Real, 10.0, nullptr, F(CadImportSettings.AutoHoleSafeDistance)},
      SettingKey{"TOOL_INTERSECTION_DETECTION", "CHECK_FEATURE_INTERSECTION", K::Int32, 1, nullptr, F(CadImportSettings.CheckFeatureIntersection)},
      SettingKey{"TOOL_INTERSECTION_DETECTION", "WHOLE_FEATURE_INTERSECTION_TESTS", K::Int32, 0, nullptr, F(CadImportSettings.WholeFeatureIntersectionTests)},
      SettingKey{"MANUAL_HOLE_RECOGNITION", "ADD_DEPTH", K::Real, 1.0, nullptr, F(CadImportSettings.ManualHoleAddDepth)},
      SettingKey{"MANUAL_HOLE_RECOGNITION", "START_DEPTH", K::Real, 3.0, nullptr, F(CadImportSettings.ManualHoleStartDepth)},
      SettingKey{"MANUAL_HOLE_RECOGNITION", "MAX_STEP_DEPTH", K::Real, 6.0, nullptr, F(CadImportSettings.ManualHoleMaxStepDepth)},
      SettingKey{"MANUAL_HOLE_RECOGNITION", "SAFE_DISTANCE", K::Real, 10.0, nullptr, F(CadImportSettings.ManualHoleSafeDistance)},
      SettingKey{"MANUAL_BLIND_HOLE_RECOGNITION", "ADD_DEPTH", K::Real, 0, nullptr, F(CadImportSettings.ManualBlindHoleAddDepth)},
      SettingKey{"MANUAL_BLIND_HOLE_RECOGNITION", "START_DEPTH", K::Real, 3.0, nullptr, F(CadImportSettings.ManualBlindHoleStartDepth)},
      SettingKey{"MANUAL_BLIND_HOLE_RECOGNITION", "MAX_STEP_DEPTH", K::Real, 6.0, nullptr, F(CadImportSettings.ManualBlindHoleMaxStepDepth)},
      SettingKey{"MANUAL_BLIND_HOLE_RECOGNITION", "SAFE_DISTANCE", K::Real, 10.0, nullptr, F(CadImportSettings.ManualBlindHoleSafeDistance)},
      SettingKey{"TAPPED_HOLE", "ENABLE_MATCH_TOLERANCE", K::Int32, 1, nullptr, F(CadImportSettings.TappedHoleEnableMatchTolerance)},
      SettingKey{"TAPPED_HOLE", "MATCH_PRECISION", K::Int32, 2, nullptr, F(CadImportSettings.TappedHoleMatchPrecision)},
      SettingKey{"TAPPED_HOLE", "THREAD_MAX_PITCH", K::Real, 3.0, nullptr, F(CadImportSettings.TappedHoleThreadMaxPitch)},
      SettingKey{"TAPPED_HOLE", "THREAD_CENTER_TOLERANCE", K::Real, 0.5, nullptr, F(CadImportSettings.TappedHoleThreadCenterTolerance)},
      SettingKey{"TOOLS", "LIST", K::Text, 0, "", F(CadImportSettings.RecognitionToolList)},
      SettingKey{"UNION", "CHECK_MID_DIAGONAL_DISTANCE", K::Int32, 1, nullptr, F(CadImportSettings.UnionCheckMidDiagonalDistance)},
      SettingKey{"UNION", "COAXIALITY_TOLERANCE", K::Real, 0.001, nullptr, F(CadImportSettings.UnionCoaxialityTolerance)},
      SettingKey{"UNION", "DIRECTION_TOLERANCE", K::Real, 0.001, nullptr, F(CadImportSettings.UnionDirectionTolerance)},
      SettingKey{"UNION", "DIAMETER_TOLERANCE", K::Real, 0.001, nullptr, F(CadImportSettings.UnionDiameterTolerance)},
      SettingKey{"UNION", "MAX_DEPTH", K::Real, 50.0, nullptr, F(CadImportSettings.UnionMaxDepth)},
      SettingKey{"RECOGNITION", "B_ANGLE_PRECISION", K::Real, 0.5, nullptr, F(CadImportSettings.BAnglePrecision)},
      SettingKey{"RECOGNITION", "C_ANGLE_PRECISION", K::Real, 0.5, nullptr, F(CadImportSettings.CAnglePrecision)},
      SettingKey{"COMPLETE_CUT", "C0_AXIS_AVOID", K::Int32, 1, nullptr, F(CadImportSettings.CompleteCutC0AxisAvoid)},
      SettingKey{"COMPLETE_CUT", "FRONT_REAR_AVOID", K::Int32, 0, nullptr, F(CadImportSettings.CompleteCutFrontRearAvoid)},
      SettingKey{"COMPLETE_CUT", "ADD_DEPTH", K::Real, 1.0, nullptr, F(CadImportSettings.CompleteCutAddDepth)},
      SettingKey{"COMPLETE_CUT", "SAFE_DISTANCE", K::Real, 3.0, nullptr, F(CadImportSettings.CompleteCutSafeDistance)},
      SettingKey{"COMPLETE_CUT", "DEFAULT_OPEN_SIDE", K::Int16, 0, nullptr, F(CadImportSettings.CompleteCutDefaultOpenSide)},
      SettingKey{"COMPLETE_CUT", "SECONDARY_OPEN_SIDE", K::Int16, 1, nullptr, F(CadImportSettings.CompleteCutSecondaryOpenSide)},
      SettingKey{"CUT_DATA", "CUSTOM_CUT_STEP", K::Real, 0, nullptr, F(CadImportSettings.CutDataCustomCutStep)},
      SettingKey{"CUT_DATA", "CREATE_INTERMEDIATE_CUTS", K::Int32, 1, nullptr, F(CadImportSettings.CutDataCreateIntermediateCuts)},
      SettingKey{"CUT_DATA", "DONT_SKIP_CUT_CRATION", K::Int32, 0, nullptr, F(CadImportSettings.CutDataDontSkipCutCration)},
      SettingKey{"NOTCHING", "MAX_DIST_FROM_END", K::RealFromInt, 200, nullptr, F(CadImportSettings.NotchingMaxDistFromEnd)},
      SettingKey{"NOTCHING", "FORWARD_PROJ_LENGTH", K::RealFromInt, 10000, nullptr, F(CadImportSettings.NotchingForwardProjLength)},
      SettingKey{"NOTCHING", "JOIN_IN_LINE_CUTS", K::Int32, 1, nullptr, F(CadImportSettings.NotchingJoinInLineCuts)},
      SettingKey{"SLOT_END_MILLING", "TOOL_NAME", K::Text, 0, "", F(CadImportSettings.SlotEndMillingToolName)},
      SettingKey{"SLOT_END_MILLING", "MAX_DEPTH_X_SIDE", K::RealFromInt, 50, nullptr, F(CadImportSettings.SlotEndMillingMaxDepthXSide)},
      SettingKey{"FLATTENING", "TOOL_NAME", K::Text, 0, "", F(CadImportSettings.FlatteningToolName)},
      SettingKey{"FLATTENING", "TOOL_DIAM", K::Real, 10.0, nullptr, F(CadImportSettings.FlatteningToolDiam)},
      SettingKey{"FLATTENING", "SAFE_LEADINOUT", K::Real, 0.1, nullptr, F(CadImportSettings.FlatteningSafeLeadinout)},
      SettingKey{"FLATTENING", "SAFE_DISTANCE", K::Real, 0.2, nullptr, F(CadImportSettings.FlatteningSafeDistance)},
      SettingKey{"SHAPE", "MIN_DIAM", K::Real, 5.0, nullptr, F(CadImportSettings.ShapeMinDiam)},
      SettingKey{"SHAPE", "MAX_DIAM", K::Real, 10.0, nullptr, F(CadImportSettings.ShapeMaxDiam)},
      SettingKey{"SHAPE", "IGNORE_EXT", K::Int32, 1, nullptr, F(CadImportSettings.ShapeIgnoreExt)},
      SettingKey{"SHAPE", "PREFIX", K::Text, 0, "CP", F(CadImportSettings.ShapePrefix)},
      SettingKey{"SHAPE", "DEFAULT_TOOL", K::Text, 0, "", F(CadImportSettings.ShapeDefaultTool)},
      SettingKey{"OPEN_SHAPES", "EXTRA_LENGTH", K::Real, 3.0, nullptr, F(CadImportSettings.OpenShapeExtraLength)},
      SettingKey{"OPEN_SHAPES", "EXTRA_TYPE", K::Int32, 1, nullptr, F(CadImportSettings.OpenShapeExtraType)},
      SettingKey{"OPEN_SHAPES", "METHOD", K::Int32, 1, nullptr, F(CadImportSettings.OpenShapeMethod)},
      SettingKey{"OPEN_SHAPES", "STD_SUBTYPE", K::Int32, 0, nullptr, F(CadImportSettings.OpenShapeStdSubtype)},
  };
  return table;
}

const std::vector<SettingKey>& MachineSettingKeys() {
  // Rows for Machine.ini. Three kinds of order matter here: IDMACHINE comes before the values
  // derived from it, NUM_DRILLS and NUM_HEADS come before the numbered keys they count, and the
  // LDAZIP switches come before the INCLUDE rows that depend on them. Hooks also use WorkFolders
  // and ForceCAxis, which the program table fills, so the program INI has to be loaded first. Some
  // values are written back to the file while it is read.
  static const std::vector<SettingKey> table = {
      SettingKey{"GENERAL", "IDMACHINE", K::Int32, 2, nullptr, F(MachineDescription.IdMachine)},
      SettingKey{"GENERAL", "ID_CORVALA_MACHINE", K::Int32, -1, nullptr, F(MachineDescription.IdCorvalaMachine)},
      SettingKey{"GENERAL", "MACHINE_IMAGE", K::Text, 0, "", F(MachineDescription.MachineImage)},
      SettingKey{"GENERAL", "FEATURES", K::Int16, 7, nullptr, F(MachineDescription.Features)},
      SettingKey{"GENERAL", "ENABLE_PROBE_OPTION", K::Int32, 0, nullptr, F(MachineDescription.EnableProbeOption)},
      SettingKey{"GENERAL", "ENABLE_PROBE_GROUP_OPTION", K::Int32, 0, nullptr, F(MachineDescription.EnableProbeGroupOption)},
      SettingKey{"GENERAL", "ENABLE_AVERAGE_PROBE_OPTION", K::Int32, 0, nullptr, F(MachineDescription.EnableAverageProbeOption)},
      SettingKey{"GENERAL", "ENABLE_FORCE_PIECE_ROTANGLE", K::Int32, 0, nullptr, F(MachineDescription.EnableForcePieceRotangle)},
      SettingKey{"GENERAL", "ENABLE_SPECIAL_Z", K::Int32, 0, nullptr, F(MachineDescription.EnableSpecialZ)},
      SettingKey{"GENERAL", "ENABLE_PRECUT_PIECE_ADDITIONAL_INFOS", K::Int32, 0, nullptr, F(MachineDescription.EnablePrecutPieceAdditionalInfos)},
      SettingKey{"GENERAL", "ENABLE_AFTER_SEPARATION_CUT", K::Int32, 0, nullptr, F(MachineDescription.EnableAfterSeparationCut)},
      SettingKey{"GENERAL", "ENABLE_BEFORE_SEPARATION_CUT", K::Int32, 0, nullptr, F(MachineDescription.EnableBeforeSeparationCut)},
      SettingKey{"GENERAL", "ENABLE_STOP_BEFORE_OR_AFTER_MACHINING", K::Int32, 0, nullptr, F(MachineDescription.EnableStopBeforeOrAfterMachining)},
      SettingKey{"GENERAL", "ENABLE_FEED_RATE", K::Int32, 0, nullptr, F(MachineDescription.EnableFeedRate)},
      SettingKey{"GENERAL", "ENABLE_FIXED_ORDER_LDA", K::Int32, 0, nullptr, F(MachineDescription.EnableFixedOrderLda)},
      Tweak(SettingKey{"GENERAL", "ENABLE_FORCE_C_AXIS", K::Int32, 0, nullptr, F(MachineDescription.EnableForceCAxis)}, [](SettingKey& r) {
      // The option is on if either file asks for it: ENABLE_FORCE_C_AXIS=1 in the program INI
      // gives 1 here even when Machine.ini says 0. ForceCAxis itself is not changed.
      r.After = [](D& d, const std::string&) { d.MachineDescription.EnableForceCAxis |= d.ForceCAxis; };
      }),
      SettingKey{"GENERAL", "ENABLE_MANUAL_OBSTRUCTION_DEFINITION", K::Int32, 0, nullptr, F(MachineDescription.EnableManualObstructionDefinition)},
      SettingKey{"GENERAL", "ENABLE_LONG_SHP_NAME", K::Int32, 0, nullptr, F(MachineDescription.EnableLongShpName)},
      Tweak(SettingKey{"GENERAL", "IDTOOLHOLDER", K::Int32, 0, nullptr, F(MachineDescription.IdToolHolder)}, [](SettingKey& r) {
      // The default of 0 marks a holder that still has to be chosen. It can be derived at this
      // point because the machine number is already loaded.
      r.After = DeriveToolHolder;
      }),
      Tweak(SettingKey{"GENERAL", "NUM_DRILLS", K::Int32, 1, nullptr, F(MachineDescription.NumDrills)}, [](SettingKey& r) {
      // The limit has to be applied here, before the DRILL rows below take the count as their
      // number of slots and as the bound of their array index. A missing key gives one drill.
      r.After = [](D& d, const std::string&) { LimitSlots(d.MachineDescription.NumDrills, "NUM_DRILLS"); };
      }),
      Tweak(SettingKey{"GENERAL", "DRILL%i", K::Text, 0, "Drill3dOrbelt.dxf", F(MachineDescription.DrillDxf[s])}, [](SettingKey& r) {
      // Reads one key per drill. With NumDrills 2 the keys DRILL1 and DRILL2 go to DrillDxf[0] and
      // DrillDxf[1], and a missing one gets the default file name. Elements from the count upwards
      // are not touched, so after a load with a smaller count they still hold the earlier values;
      // NumDrills tells how many are valid.
      r.Slots = [](const D& d) { return d.MachineDescription.NumDrills; };
      }),
      Tweak(SettingKey{"GENERAL", "DRILL%i_USE", K::Real, 0, nullptr, F(MachineDescription.DrillUse[s])}, [](SettingKey& r) {
      r.Slots = [](const D& d) { return d.MachineDescription.NumDrills; };
      }),
      Tweak(SettingKey{"GENERAL", "STP_DRILL%i", K::Text, 0, "", F(MachineDescription.DrillStep[s])}, [](SettingKey& r) {
      r.Slots = [](const D& d) { return d.MachineDescription.NumDrills; };
      }),
      Tweak(SettingKey{"GENERAL", "STP_DRILL%i_USE", K::Real, 0, nullptr, F(MachineDescription.DrillStepUse[s])}, [](SettingKey& r) {
      r.Slots = [](const D& d) { return d.MachineDescription.NumDrills; };
      }),
      Tweak(SettingKey{"GENERAL", "NUM_HEADS", K::Int32, 0, nullptr, F(MachineDescription.NumHeads)}, [](SettingKey& r) {
      // With the default of 0 heads the numbered rows below read nothing at all. The limit is the
      // same as for the drills, and the trace carries the key name passed here.
      r.After = [](D& d, const std::string&) { LimitSlots(d.MachineDescription.NumHeads, "NUM_HEADS"); };
      }),
      Tweak(SettingKey{"GENERAL", "HEAD%i", K::Text, 0, "TDouble.dxf", F(MachineDescription.HeadDxf[s])}, [](SettingKey& r) {
      r.Slots = [](const D& d) { return d.MachineDescription.NumHeads; };
      }),
      Tweak(SettingKey{"GENERAL", "HEAD%i_USE", K::Real, 0, nullptr, F(MachineDescription.HeadUse[s])}, [](SettingKey& r) {
      r.Slots = [](const D& d) { return d.MachineDescription.NumHeads; };
      }),
      Tweak(SettingKey{"GENERAL", "HEAD%i_OFFSET_Y", K::Real, 0, nullptr, F(MachineDescription.HeadOffsetY[s])}, [](SettingKey& r) {
      r.Slots = [](const D& d) { return d.MachineDescription.NumHeads; };
      }),
      Tweak(SettingKey{"GENERAL", "HEAD%i_OFFSET_Z", K::Real, 0, nullptr, F(MachineDescription.HeadOffsetZ[s])}, [](SettingKey& r) {
      r.Slots = [](const D& d) { return d.MachineDescription.NumHeads; };
      }),
      Tweak(SettingKey{"GENERAL", "STP_HEAD%i", K::Text, 0, "", F(MachineDescription.HeadStep[s])}, [](SettingKey& r) {
      // The STP_ keys are counted by the same NUM_HEADS as the DXF ones, so element s in the two
      // groups belongs to one head.
      r.Slots = [](const D& d) { return d.MachineDescription.NumHeads; };
      }),
      Tweak(SettingKey{"GENERAL", "STP_HEAD%i_USE", K::Real, 0, nullptr, F(MachineDescription.HeadStepUse[s])}, [](SettingKey& r) {
      r.Slots = [](const D& d) { return d.MachineDescription.NumHeads; };
      }),
      Tweak(SettingKey{"GENERAL", "STP_HEAD%i_OFFSET_Y", K::Real, 0, nullptr, F(MachineDescription.HeadStepOffsetY[s])}, [](SettingKey& r) {
      r.Slots = [](const D& d) { return d.MachineDescription.NumHeads; };
      }),
      Tweak(SettingKey{"GENERAL", "STP_HEAD%i_OFFSET_Z", K::Real, 0, nullptr, F(MachineDescription.HeadStepOffsetZ[s])}, [](SettingKey& r) {
      // Last of the rows counted by NUM_HEADS; a further one must also stand below the row that
      // limits the count.
      r.Slots = [](const D& d) { return d.MachineDescription.NumHeads; };
      }),
      SettingKey{"GENERAL", "ROT_OLD_OPTIM", K::Int32, 0, nullptr, F(MachineDescription.RotOldOptim)},
      SettingKey{"GENERAL", "DXF_SPINDLE_STRUCT", K::Text, 0, "", F(MachineDescription.DxfSpindleStruct)},
      SettingKey{"GENERAL", "STP_SPINDLE_STRUCT", K::Text, 0, "", F(MachineDescription.StpSpindleStruct)},
      SettingKey{"GENERAL", "SPINDLE_STRUCT_OFFSET_X", K::Real, 0, nullptr, F(MachineDescription.SpindleStructOffset[0])},
      SettingKey{"GENERAL", "SPINDLE_STRUCT_OFFSET_Y", K::Real, 0, nullptr, F(MachineDescription.SpindleStructOffset[1])},
      SettingKey{"GENERAL", "SPINDLE_STRUCT_OFFSET_Z", K::Real, 0, nullptr, F(MachineDescription.SpindleStructOffset[2])},
      SettingKey{"GENERAL", "STP_AXIS_Y", K::Text, 0, "", F(MachineDescription.StpAxisY)},
      SettingKey{"GENERAL", "AXIS_Y_OFFSET_X", K::Real, 0, nullptr, F(MachineDescription.AxisYOffset[0])},
      SettingKey{"GENERAL", "AXIS_Y_OFFSET_Y", K::Real, 0, nullptr, F(MachineDescription.AxisYOffset[1])},
      SettingKey{"GENERAL", "AXIS_Y_OFFSET_Z", K::Real, 0, nullptr, F(MachineDescription.AxisYOffset[2])},
      SettingKey{"GENERAL", "STP_AXIS_Z", K::Text, 0, "", F(MachineDescription.StpAxisZ)},
      SettingKey{"GENERAL", "AXIS_Z_OFFSET_X", K::Real, 0, nullptr, F(MachineDescription.AxisZOffset[0])},
      SettingKey{"GENERAL", "AXIS_Z_OFFSET_Y", K::Real, 0, nullptr, F(MachineDescription.AxisZOffset[1])},
      SettingKey{"GENERAL", "AXIS_Z_OFFSET_Z", K::Real, 0, nullptr, F(MachineDescription.AxisZOffset[2])},
      SettingKey{"GENERAL", "DXF_PORTAL_STRUCT", K::Text, 0, "", F(MachineDescription.DxfPortalStruct)},
      SettingKey{"GENERAL", "PORTAL_STRUCT_OFFSET_X", K::Real, 0, nullptr, F(MachineDescription.PortalStructOffset[0])},
      SettingKey{"GENERAL", "PORTAL_STRUCT_OFFSET_Y", K::Real, 0, nullptr, F(MachineDescription.PortalStructOffset[1])},
      SettingKey{"GENERAL", "PORTAL_STRUCT_OFFSET_Z", K::Real, 0, nullptr, F(MachineDescription.PortalStructOffset[2])},
      SettingKey{"GENERAL", "STP_PORTAL_STRUCT", K::Text, 0, "", F(MachineDescription.StpPortalStruct)},
      SettingKey{"GENERAL", "STP_PORTAL_STRUCT_OFFSET_X", K::Real, 0, nullptr, F(MachineDescription.StpPortalStructOffset[0])},
      SettingKey{"GENERAL", "STP_PORTAL_STRUCT_OFFSET_Y", K::Real, 0, nullptr, F(MachineDescription.StpPortalStructOffset[1])},
      SettingKey{"GENERAL", "STP_PORTAL_STRUCT_OFFSET_Z", K::Real, 0, nullptr, F(MachineDescription.StpPortalStructOffset[2])},
      Tweak(SettingKey{"FOLDERS", "DRILL", K::Text, 0, "C:\\Kestrax\\Drill", F(WorkFolders.DrillFolder)}, [](SettingKey& r) {
      // The default lacks a closing backslash and a path in the file may lack it too; adding it
      // once here lets the folder be joined with a file name directly.
      r.After = [](D& d, const std::string&) { d.WorkFolders.DrillFolder = AddTrailingBackslash(d.WorkFolders.DrillFolder); };
      }),
      SettingKey{"CLAMPS", "MAX_CLAMP_STEPS", K::Int16, 5, nullptr, F(MachineDescription.MaxClampSteps)},
      Tweak(SettingKey{"CLAMPS", "XML_CLAMP_NAME", K::Text, 0, "default", F(MachineDescription.XmlClampName)}, [](SettingKey& r) {
      r.After = [](D& d, const std::string&) { d.MachineDescription.ClampXmlPath = d.WorkFolders.ClampFolder + d.MachineDescription.XmlClampName + ".xml"; };
      }),
      Tweak(SettingKey{"CLAMPS", "XML_BLOCK_NAME", K::Text, 0, "default", F(MachineDescription.XmlBlockName)}, [](SettingKey& r) {
      // The program table sets BlockFolder to the same folder as ClampFolder, so with both names
      // left at their default the two paths are equal.
      r.After = [](D& d, const std::string&) { d.MachineDescription.BlockXmlPath = d.WorkFolders.BlockFolder + d.MachineDescription.XmlBlockName + ".xml"; };
      }),
      SettingKey{"CLAMPS", "BLOCKS_CLAMP_DMIN", K::RealFromInt, 120, nullptr, F(MachineDescription.BlocksClampDmin)},
      SettingKey{"GENERAL", "STP_CLAMP", K::Text, 0, "", F(MachineDescription.StpClamp)},
      SettingKey{"GENERAL", "STP_CLAMP_OFFSET_X", K::Real, 0, nullptr, F(MachineDescription.StpClampOffset[0])},
      SettingKey{"GENERAL", "STP_CLAMP_OFFSET_Y", K::Real, 0, nullptr, F(MachineDescription.StpClampOffset[1])},
      SettingKey{"GENERAL", "STP_CLAMP_OFFSET_Z", K::Real, 0, nullptr, F(MachineDescription.StpClampOffset[2])},
      Tweak(SettingKey{"GENERAL", "CLAMPS_NUMBER", K::Int16, 0, nullptr, F(MachineDescription.ClampsNumber)}, [](SettingKey& r) {
      r.After = [](D& d, const std::string&) {
        // Bounds the number of clamps by kMaxClamps. Unlike the drill and head limits this one
        // leaves no trace. A negative number stays and makes the loop over the clamps below run
        // zero times.
        auto& n = d.MachineDescription.ClampsNumber;
        if (n > MachineDescriptionData::kMaxClamps) n = MachineDescriptionData::kMaxClamps;
      };
      }),
      Tweak(SettingKey{"CLAMPS", "CLAMP%i_RANGE_MIN", K::Int32, 0, nullptr, F(MachineDescription.ClampRanges[s][0])}, [](SettingKey& r) {
      // The number of ranges is fixed and does not depend on CLAMPS_NUMBER, so ranges are loaded
      // for clamps that are not counted too.
      r.Slots = [](const D&) { return MachineDescriptionData::kClampRanges; };
      }),
      Tweak(SettingKey{"CLAMPS", "CLAMP%i_RANGE_MAX", K::Int32, 6000, nullptr, F(MachineDescription.ClampRanges[s][1])}, [](SettingKey& r) {
      r.Slots = [](const D&) { return MachineDescriptionData::kClampRanges; };
      // Runs once, after the last slot of the second range row, when both ends of the ranges are
      // known.
      r.After = [](D& d, const std::string&) {
        auto& m = d.MachineDescription;
        // A clamp starts at the lower end of its range: CLAMP1_RANGE_MIN=500 puts the first clamp
        // at 500. Positions beyond the number of clamps keep their earlier values. The second
        // condition repeats the bound set when CLAMPS_NUMBER was read and guards the array index
        // by itself.
        for (int i = 0; i < m.ClampsNumber && i < MachineDescriptionData::kMaxClamps; ++i)
          m.ClampPositions[i] = m.ClampRanges[i][0];
      };
      }),
      SettingKey{"GENERAL", "CLAMP_PRESA", K::Int32, 0, nullptr, F(MachineDescription.ClampPresa)},
      SettingKey{"GENERAL", "DXF_BASE", K::Text, 0, "", F(MachineDescription.DxfBase)},
      SettingKey{"GENERAL", "BASE_OFFSET_X", K::Real, 0, nullptr, F(MachineDescription.BaseOffset[0])},
      SettingKey{"GENERAL", "BASE_OFFSET_Y", K::Real, 0, nullptr, F(MachineDescription.BaseOffset[1])},
      SettingKey{"GENERAL", "BASE_OFFSET_Z", K::Real, 0, nullptr, F(MachineDescription.BaseOffset[2])},
      SettingKey{"GENERAL", "STP_BASE", K::Text, 0, "", F(MachineDescription.StpBase)},
      SettingKey{"GENERAL", "STP_BASE_OFFSET_X", K::Real, 0, nullptr, F(MachineDescription.StpBaseOffset[0])},
      SettingKey{"GENERAL", "STP_BASE_OFFSET_Y", K::Real, 0, nullptr, F(MachineDescription.StpBaseOffset[1])},
      SettingKey{"GENERAL", "STP_BASE_OFFSET_Z", K::Real, 0, nullptr, F(MachineDescription.StpBaseOffset[2])},
      SettingKey{"GENERAL", "TARATURA_X", K::RealFromInt, 0, nullptr, F(MachineDescription.Taratura[0])},
      SettingKey{"GENERAL", "TARATURA_Y", K::RealFromInt, 0, nullptr, F(MachineDescription.Taratura[1])},
      Tweak(SettingKey{"GENERAL", "TARATURA_Z", K::RealFromInt, 0, nullptr, F(MachineDescription.Taratura[2])}, [](SettingKey& r) {
      // The hook uses the row for its place in the load; TARATURA_Z plays no part in it. Reserved
      // and the two fixed numbers have no key in these tables, so a reload brings them back to the
      // same values.
      r.After = [](D& d, const std::string&) {
        for (double& v : d.MachineDescription.Reserved) v = 0;
        d.FixedMachineValues[0] = 966.0;
        d.FixedMachineValues[1] = 135.0;
      };
      }),
      SettingKey{"CAM", "BLADE_EXEC_DIRECTION", K::Int32, 1, nullptr, F(BladeExecDirection)},
      SettingKey{"DRILL_DEG_OF_FREEDOM", "ENABLE_B", K::Int32, -1, nullptr, F(MachineDescription.EnableB)},
      SettingKey{"DRILL_DEG_OF_FREEDOM", "ENABLE_SPIN_B", K::Int32, -1, nullptr, F(MachineDescription.EnableSpinB)},
      SettingKey{"DRILL_DEG_OF_FREEDOM", "SPIN_B_STEP", K::Real, 5.0, nullptr, F(MachineDescription.SpinBStep)},
      SettingKey{"DRILL_DEG_OF_FREEDOM", "ENABLE_C", K::Int32, -1, nullptr, F(MachineDescription.EnableC)},
      SettingKey{"DRILL_DEG_OF_FREEDOM", "ENABLE_SPIN_C", K::Int32, -1, nullptr, F(MachineDescription.EnableSpinC)},
      SettingKey{"DRILL_DEG_OF_FREEDOM", "MIN_B", K::Real, 0, nullptr, F(MachineDescription.MinB)},
      SettingKey{"DRILL_DEG_OF_FREEDOM", "MAX_B", K::Real, 180.0, nullptr, F(MachineDescription.MaxB)},
      SettingKey{"DRILL_DEG_OF_FREEDOM", "SPINDLE_MIN_B", K::Real, 0, nullptr, F(MachineDescription.SpindleMinB)},
      SettingKey{"DRILL_DEG_OF_FREEDOM", "SPINDLE_MAX_B", K::Real, 180.0, nullptr, F(MachineDescription.SpindleMaxB)},
      Tweak(SettingKey{"DRILL_DEG_OF_FREEDOM", "C_AUTO_KESTRAX", K::Int32, 0, nullptr, F(MachineDescription.CAutoKestrax)}, [](SettingKey& r) {
      // Placed on the last row of the section, because the fallback has to see which of the newer
      // keys were found and may replace the B limits already loaded.
      r.After = ReadDrillLibertyFallback;
      }),
      SettingKey{"CUT_MODULE", "PRESENT", K::Int32, 0, nullptr, F(MachineDescription.CutModulePresent)},
      SettingKey{"CUT_MODULE", "BLADE_ROTATION_MODE", K::Int16, 0, nullptr, F(MachineDescription.CutModuleBladeRotationMode)},
      SettingKey{"CUT_MODULE", "CUT_MODE", K::Int16, 1, nullptr, F(MachineDescription.CutModuleCutMode)},
      SettingKey{"CUT_MODULE", "IS_LUNESTA_DX", K::Int32, 0, nullptr, F(MachineDescription.CutModuleIsLunestaDx)},
      SettingKey{"CUT_MODULE", "MIN_Q", K::RealFromInt, -30, nullptr, F(MachineDescription.CutModuleMinQ)},
      SettingKey{"CUT_MODULE", "MAX_Q", K::RealFromInt, 210, nullptr, F(MachineDescription.CutModuleMaxQ)},
      SettingKey{"CUT_MODULE", "BLADE_NAME", K::Text, 0, "QBLADE", F(MachineDescription.CutModuleBladeName)},
      SettingKey{"CUT_MODULE", "WIZLAMA_RESTRICTED_ALAV", K::Int32, 1, nullptr, F(MachineDescription.CutModuleWizlamaRestrictedAlav)},
      SettingKey{"CUT_MODULE", "REVERSEQ", K::Int32, 0, nullptr, F(MachineDescription.CutModuleReverseq)},
      SettingKey{"CUT_MODULE", "_180MENOQ", K::Int32, 0, nullptr, F(MachineDescription.CutModule180menoq)},
      SettingKey{"CUT_MODULE", "SLICEL1_XMIN", K::RealFromInt, 0, nullptr, F(MachineDescription.CutModuleSlicel1Xmin)},
      SettingKey{"CUT_MODULE", "SLICEL1_XMAX", K::RealFromInt, 250, nullptr, F(MachineDescription.CutModuleSlicel1Xmax)},
      SettingKey{"CUT_MODULE", "SLICEL1_WMIN", K::RealFromInt, 0, nullptr, F(MachineDescription.CutModuleSlicel1Wmin)},
      SettingKey{"CUT_MODULE", "SLICEL1_WMAX", K::RealFromInt, 200, nullptr, F(MachineDescription.CutModuleSlicel1Wmax)},
      SettingKey{"CUT_MODULE", "SLICEL1_AMIN", K::RealFromInt, 0, nullptr, F(MachineDescription.CutModuleSlicel1Amin)},
      SettingKey{"CUT_MODULE", "SLICEL1_AMAX", K::RealFromInt, 80, nullptr, F(MachineDescription.CutModuleSlicel1Amax)},
      SettingKey{"CUT_MODULE", "SLICEL1_XLAST", K::RealFromInt, 50, nullptr, F(MachineDescription.CutModuleSlicel1Xlast)},
      SettingKey{"CUT_MODULE", "SLICEL1_WLAST", K::RealFromInt, 20, nullptr, F(MachineDescription.CutModuleSlicel1Wlast)},
      SettingKey{"CUT_MODULE", "SLICEL1_ALAST", K::RealFromInt, 0, nullptr, F(MachineDescription.CutModuleSlicel1Alast)},
      SettingKey{"CUT_MODULE", "MOD_TAGLIO_LUNESTAL2", K::Int32, 0, nullptr, F(MachineDescription.CutModuleModTaglioLunestal2)},
      SettingKey{"L2_NOTCHING_MODULE", "ENABLE", K::Int32, 0, nullptr, F(MachineDescription.L2NotchingEnable)},
      SettingKey{"L2_NOTCHING_MODULE", "TOOL_LIST", K::Text, 0, "L2", F(MachineDescription.L2NotchingToolList)},
      SettingKey{"L2_NOTCHING_MODULE", "XMIN", K::RealFromInt, 0, nullptr, F(MachineDescription.L2NotchingXmin)},
      SettingKey{"L2_NOTCHING_MODULE", "XMAX", K::RealFromInt, 150, nullptr, F(MachineDescription.L2NotchingXmax)},
      SettingKey{"L2_NOTCHING_MODULE", "HMIN", K::RealFromInt, 0, nullptr, F(MachineDescription.L2NotchingHmin)},
      SettingKey{"L2_NOTCHING_MODULE", "HMAX", K::RealFromInt, 200, nullptr, F(MachineDescription.L2NotchingHmax)},
      SettingKey{"L2_NOTCHING_MODULE", "XLAST", K::RealFromInt, 10, nullptr, F(MachineDescription.L2NotchingXlast)},
      SettingKey{"L2_NOTCHING_MODULE", "HLAST", K::RealFromInt, 0, nullptr, F(MachineDescription.L2NotchingHlast)},
      SettingKey{"BLADE", "THICKNESS_FOR_PREVIEW", K::Real, 6.0, nullptr, F(MachineDescription.BladeThicknessForPreview)},
      Tweak(SettingKey{"GENERAL", "ENABLE180", K::Int32, -1, nullptr, F(MachineDescription.Enable180)}, [](SettingKey& r) {
      // After this hook the field is 0 or 1, unless the file holds a number other than -1, which
      // is kept.
      r.After = DeriveEnable180;
      }),
      SettingKey{"TABLE", "ENABLED", K::Int32, 0, nullptr, F(MachineDescription.TableEnabled)},
      SettingKey{"TABLE", "OFFSET", K::Real, 0, nullptr, F(MachineDescription.TableOffset)},
      Tweak(SettingKey{"TABLE", "ANGLE_LIMIT", K::Real, 0, nullptr, F(MachineDescription.TableAngleLimit)}, [](SettingKey& r) {
      // The LDA version has no key in this table; it is asked of the lookup each time the machine
      // INI is loaded, with 100 as the fallback. The lookup gets the data object while the load is
      // still under way: the rows below have not been read yet, so it must not rely on new LDAZIP
      // or KWT settings.
      r.After = [](D& d, const std::string&) { d.MachineDescription.LdaVersion = LdaVersionOf(d); };
      }),
      SettingKey{"LDAZIP", "ENABLE", K::Int32, 0, nullptr, F(LdaZipEnableKey)},
      SettingKey{"LDAZIP", "ENABLED", K::Int32, 0, nullptr, F(LdaZipEnabledKey)},
      Tweak(SettingKey{"LDAZIP", "BLOCKED", K::Int32, 0, nullptr, F(LdaZipBlocked)}, [](SettingKey& r) {
      r.After = [](D& d, const std::string&) {
        // Either of the two spellings of the enabling key is enough, and BLOCKED overrules both.
        // ENABLE=1 with ENABLED=0 gives 1; add BLOCKED=1 and the result is 0. The three raw values
        // stay in fields of their own, and the combined flag has no key.
        d.LdaZipEnabled = (d.LdaZipEnableKey || d.LdaZipEnabledKey) && !d.LdaZipBlocked ? 1 : 0;
        // The INCLUDE rows are skipped when the combined flag is 0, so their fields would keep
        // what an earlier load of another machine left. Clearing them here makes off mean that
        // nothing is included. With the flag at 1, the rows below fill all eight.
        if (!d.LdaZipEnabled)
          d.LdaZipIncludeMachine = d.LdaZipIncludeSerie = d.LdaZipIncludeDxffile = d.LdaZipIncludeShpfile =
              d.LdaZipIncludeLdtfile = d.LdaZipIncludeTools = d.LdaZipIncludeDprofile = d.LdaZipInclude3dfile = 0;
      };
      }),
      Tweak(SettingKey{"LDAZIP", "INCLUDE_MACHINE", K::Int32, 0, nullptr, F(LdaZipIncludeMachine)}, [](SettingKey& r) {
      // Tests the combined flag, not the raw keys, so the row has to follow BLOCKED, whose hook
      // computes it. A skipped row does not even store its default, which matters for the rows
      // below whose default is 1.
      r.When = [](const D& d) { return d.LdaZipEnabled != 0; };
      }),
      Tweak(SettingKey{"LDAZIP", "INCLUDE_SERIE", K::Int32, 1, nullptr, F(LdaZipIncludeSerie)}, [](SettingKey& r) {
      r.When = [](const D& d) { return d.LdaZipEnabled != 0; };
      }),
      Tweak(SettingKey{"LDAZIP", "INCLUDE_DXFFILE", K::Int32, 1, nullptr, F(LdaZipIncludeDxffile)}, [](SettingKey& r) {
      r.When = [](const D& d) { return d.LdaZipEnabled != 0; };
      }),
      Tweak(SettingKey{"LDAZIP", "INCLUDE_SHPFILE", K::Int32, 1, nullptr, F(LdaZipIncludeShpfile)}, [](SettingKey& r) {
      r.When = [](const D& d) { return d.LdaZipEnabled != 0; };
      }),
      Tweak(SettingKey{"LDAZIP", "INCLUDE_LDTFILE", K::Int32, 1, nullptr, F(LdaZipIncludeLdtfile)}, [](SettingKey& r) {
      r.When = [](const D& d) { return d.LdaZipEnabled != 0; };
      }),
      Tweak(SettingKey{"LDAZIP", "INCLUDE_TOOLS", K::Int32, 1, nullptr, F(LdaZipIncludeTools)}, [](SettingKey& r) {
      r.When = [](const D& d) { return d.LdaZipEnabled != 0; };
      }),
      Tweak(SettingKey{"LDAZIP", "INCLUDE_DPROFILE", K::Int32, 1, nullptr, F(LdaZipIncludeDprofile)}, [](SettingKey& r) {
      r.When = [](const D& d) { return d.LdaZipEnabled != 0; };
      }),
      Tweak(SettingKey{"LDAZIP", "INCLUDE_3DFILE", K::Int32, 0, nullptr, F(LdaZipInclude3dfile)}, [](SettingKey& r) {
      // Together with INCLUDE_MACHINE this is one of the two kinds left out by default while
      // LdaZipEnabled is on.
      r.When = [](const D& d) { return d.LdaZipEnabled != 0; };
      }),
      SettingKey{"KWT", "OPEN_VIEWER_AFTER_COMPILATION", K::Int32, 0, nullptr, F(MachineDescription.KwtOpenViewerAfterCompilation)},
      SettingKey{"KWT", "CALL_KWT_COMPILER", K::Int32, 0, nullptr, F(MachineDescription.KwtCallCompiler)},
      SettingKey{"KWT", "COMPILER_FILENAME", K::Text, 0, "", F(MachineDescription.KwtCompilerFilename)},
      SettingKey{"KWT", "POSTPROCESSOR1", K::Text, 0, "", F(MachineDescription.KwtPostprocessor1)},
      SettingKey{"KWT", "POSTPROCESSOR2", K::Text, 0, "", F(MachineDescription.KwtPostprocessor2)},
      SettingKey{"KWT", "POSTPROCESSOR3", K::Text, 0, "", F(MachineDescription.KwtPostprocessor3)},
      SettingKey{"KWT", "OUT_EXT1", K::Text, 0, "", F(MachineDescription.KwtOutExt1)},
      SettingKey{"KWT", "OUT_EXT2", K::Text, 0, "", F(MachineDescription.KwtOutExt2)},
      SettingKey{"KWT", "OUT_EXT3", K::Text, 0, "", F(MachineDescription.KwtOutExt3)},
      SettingKey{"KWT", "SIMPLE_CALL", K::Int32, 0, nullptr, F(MachineDescription.KwtSimpleCall)},
      SettingKey{"KWT", "SIMPLE_CALL_EXT", K::Text, 0, "out", F(MachineDescription.KwtSimpleCallExt)},
      Tweak(SettingKey{"KWT", "TOOL_TABLE", K::Text, 0, "", F(MachineDescription.KwtToolTable)}, [](SettingKey& r) {
      r.After = [](D& d, const std::string&) {
        auto& v = d.MachineDescription.KwtToolTable;
        // A name without .nct in it is treated as no table and emptied; case does not matter, so
        // TOOLS.NCT stays and tools.txt goes. The test looks anywhere in the text, not just at its
        // end. TOOL_TABLE of the MCL section has no such test.
        if (platform::ToLower(v).find(".nct") == std::string::npos) v.clear();
      };
      }),
      SettingKey{"KWT", "CONFIG", K::Text, 0, "", F(MachineDescription.KwtConfig)},
      Tweak(SettingKey{"KWT", "NCC_FILE", K::Text, 0, "", F(MachineDescription.KwtConfig)}, [](SettingKey& r) {
      // NCC_FILE is a second name for CONFIG and fills the same field. It is read when CONFIG,
      // handled by the row above, gave an empty text; with both present CONFIG wins and NCC_FILE
      // is ignored.
      r.When = [](const D& d) { return d.MachineDescription.KwtConfig.empty(); };
      }),
      SettingKey{"KWT", "NCM_FILE", K::Text, 0, "", F(MachineDescription.KwtNcmFile)},
      SettingKey{"KWT", "NCW_OTT_CPARTNO_PROGRESSIVO", K::Int32, 1, nullptr, F(MachineDescription.KwtNcwOttCpartnoProgressivo)},
      SettingKey{"KWT", "NCW_OTT_CPARTNO_LAST6CHAR_CCOMNO", K::Int32, 0, nullptr, F(MachineDescription.KwtNcwOttCpartnoLast6charCcomno)},
      SettingKey{"KWT", "NCW_NOT_OPTIMIZED_MULTICUT_ON_BAR", K::Int32, 1, nullptr, F(MachineDescription.KwtNcwNotOptimizedMulticutOnBar)},
      SettingKey{"KWT", "NCW_PIECENAME_TO_CDESCRIPTION", K::Int32, 1, nullptr, F(MachineDescription.KwtNcwPiecenameToCdescription)},
      SettingKey{"KWT", "NCW_WITHOUT_TOOL", K::Int32, 0, nullptr, F(MachineDescription.KwtNcwWithoutTool)},
      SettingKey{"KWT", "NCW_CUT_STATION_DEFAULT", K::Int32, 0, nullptr, F(MachineDescription.KwtNcwCutStationDefault)},
      SettingKey{"MCL", "TOOL_TABLE", K::Text, 0, "", F(MachineDescription.MclToolTable)},
      SettingKey{"MCL", "DIAM_TOOL_HOLDER", K::RealFromInt, 0, nullptr, F(MachineDescription.MclToolHolderDiameter)},
      SettingKey{"MCL", "LENGTH_TOOL_HOLDER", K::RealFromInt, 62, nullptr, F(MachineDescription.MclToolHolderLength)},
      SettingKey{"MCL", "DIAM_TAP_TOOL_HOLDER", K::RealFromInt, 60, nullptr, F(MachineDescription.MclTapToolHolderDiameter)},
      SettingKey{"MCL", "LENGTH_TAP_TOOL_HOLDER", K::RealFromInt, 130, nullptr, F(MachineDescription.MclTapToolHolderLength)},
  };
  return table;
}

// clang-format on

const SettingKey* FindSettingKey(const std::vector<SettingKey>& table, std::string_view section,
                                 std::string_view key) {
  // Section and key are compared without regard to case and the first match is returned. The key
  // is the row's own text, so a numbered row is found as DRILL%i and not as DRILL1. The pointer
  // refers into the given table and is valid as long as that table is; for the three static tables
  // that means the rest of the program.
  for (const SettingKey& row : table)
    if (platform::EqualsNoCase(row.Section, section) && platform::EqualsNoCase(row.Key, key))
      return &row;
  return nullptr;
}

// Slots count from 0 in the code and from 1 in the file: STP_HEAD%i_USE with slot 2 becomes
// STP_HEAD3_USE. Reading and writing both take the name from here, so they agree on it. A key
// without the placeholder is returned unchanged and its slot is ignored.
std::string SettingKeyName(const SettingKey& row, int slot) {
  std::string key = row.Key;
  size_t at = key.find("%i");
  if (at != std::string::npos) key.replace(at, 2, std::to_string(slot + 1));
  return key;
}

namespace {

// The callback wins over the constant in the row. It sees the data as loaded so far, so the result
// can differ between two calls.
double NumberDefaultOf(const SettingKey& row, const D& d) {
  return row.NumberDefault ? row.NumberDefault(d) : row.Number;
}
// A row without a callback and without a text, as the numeric rows are, gives an empty string.
// Constructing a std::string from the null pointer directly would be undefined.
std::string TextDefaultOf(const SettingKey& row, const D& d) {
  if (row.TextDefault) return row.TextDefault(d);
  return row.Text ? row.Text : "";
}

// Stores a number into a numeric field of any width, or a text into a text field.
struct Store {
  // Used for numeric and bool fields; numbers travel as double, which holds a 32-bit integer
  // exactly.
  double number;
  // Null leaves a text field as it is, and the GUID pointer below works the same way. Both refer
  // to objects of the caller and are used only during the visit.
  const std::string* text;
  const CMGuid* guid;
  D& d;
  int slot;
  // Called by std::visit with the accessor held by the row, so T is the type of the field and the
  // branch is picked at compile time. The field's type decides how the value is stored, while the
  // row's type has decided how it was read.
  template <class T>
  void operator()(SettingAccessor<T> accessor) const {
    T* field = accessor(d, slot);
    // bool needs its branch ahead of the integral one, as std::is_integral is true for it too. In
    // the integral branch numbers are first held to the 32-bit range and then narrowed: 300 stored
    // in an 8-bit field becomes 44, and 70000 in a 16-bit one becomes 4464.
    if constexpr (std::is_same_v<T, std::string>) {
      // ReadSetting passes a text for every row, so a row whose type is numeric but whose field is
      // a text would empty it; type and field have to match.
      if (text) *field = *text;
    } else if constexpr (std::is_same_v<T, CMGuid>) {
      if (guid) *field = *guid;
    } else if constexpr (std::is_same_v<T, bool>) {
      *field = number != 0;
    } else if constexpr (std::is_integral_v<T>) {
      // Narrow through 32 bits, so an out-of-range value wraps as the 32-bit original did
      // instead of being undefined.
      const double clamped = number < -2147483648.0 ? -2147483648.0
                             : number > 2147483647.0 ? 2147483647.0 : number;
      *field = static_cast<T>(TruncToInt32(clamped));  // NaN gives INT32_MIN
    } else {
      *field = static_cast<T>(number);
    }
  }
};

}  // namespace

// Reads one value and stores it, whether or not the key is in the file: a missing key stores the
// default, so an old value of the field does not survive. When, Manual and After are the business
// of ReadSettingTable and are not looked at here. The slot counts from 0 and has to lie within the
// field's array, which is not checked here.
void ReadSetting(const SettingKey& row, CTornixRuntimeData& data, const std::string& file, int slot) {
  std::string key = SettingKeyName(row, slot);
  double def = NumberDefaultOf(row, data);
  double number = 0;
  std::string text;
  std::optional<CMGuid> guid;
  switch (row.Type) {
    // These four types share the integer read: the type does not narrow the number, the width of
    // the field does so in Store. For RealFromInt the fraction in the file is lost, so 12.7 gives
    // 12.
    case K::Int32:
    case K::Int16:
    case K::Int8:
    case K::RealFromInt:
      number = ReadIniInt(file, row.Section, key, static_cast<int>(def));
      break;
    case K::Flag:
      // Any non-zero number counts as on, so 2 and -1 do too. Text that does not start with a
      // number reads as 0 and therefore as off, not as the default.
      number = ReadIniInt(file, row.Section, key, static_cast<int>(def)) != 0;
      break;
    case K::FlagExact1:
      // Stricter than Flag: only 1 is on, so 2 gives false here and true there.
      number = ReadIniInt(file, row.Section, key, static_cast<int>(def)) == 1;
      break;
    case K::Real:
      number = ReadIniReal(file, row.Section, key, def);
      break;
    case K::Colour:
      // Files hold colour parts from 0 to 255, the fields from 0 to 1: 40 becomes about 0.157. The
      // default is in file units and is divided along with the rest. Nothing limits the range, so
      // 510 gives 2.0.
      number = ReadIniReal(file, row.Section, key, def) / 255.0;
      break;
    case K::Text:
      text = ReadIniString(file, row.Section, key, TextDefaultOf(row, data));
      break;
    case K::Guid:
      // Section and key are fixed inside ReadBranchIdFromIni, so the names in the row are not used
      // and this type fits BRANCH_ID alone.
      guid = ReadBranchIdFromIni(file, CMGuid{});
      break;
  }
  std::visit(Store{number, &text, guid ? &*guid : nullptr, data, slot}, row.Field);
}

// Stores the row's default without touching a file. The conversions have to match those of
// ReadSetting, so that a default applied here equals the one a missing key gives: 40 for a colour
// becomes 40/255 in both. When, Manual, Slots and After are left to the caller.
void ApplySettingDefault(const SettingKey& row, CTornixRuntimeData& data, int slot) {
  double number = NumberDefaultOf(row, data);
  if (row.Type == K::Colour) number /= 255.0;
  // Keep the default of a FlagExact1 row at 0 or 1: a default of 2 would be true here and false in
  // ReadSetting.
  if (row.Type == K::Flag || row.Type == K::FlagExact1) number = number != 0;
  std::string text = TextDefaultOf(row, data);
  // A GUID has no default column, so its default is the value-initialised one, and it replaces
  // whatever the field held.
  CMGuid guid{};
  std::visit(Store{number, &text, &guid, data, slot}, row.Field);
}

// Does the reverse of ReadSetting: turns the field into the text that stands for it in the file.
// The type of the field picks the branch at compile time, then the type of the row picks the
// number format. The slot has to lie within the field's array here too.
std::string SettingValueText(const SettingKey& row, CTornixRuntimeData& data, int slot) {
  return std::visit(
      [&](auto accessor) -> std::string {
        auto* field = accessor(data, slot);
        using T = std::remove_pointer_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return *field;
        } else if constexpr (std::is_same_v<T, CMGuid>) {
          return field->ToString();
        } else {
          // bool, integers and reals meet in a double here; a bool becomes 1 or 0 and is written
          // that way by the default case.
          double v = static_cast<double>(*field);
          switch (row.Type) {
            case K::Real: return platform::FormatFixed(v);
            // Rounding, not truncation, brings back the number that was read: 40/255 times 255 can
            // come out slightly below 40, and truncation would then save 39 and could lose another
            // step with each load and save.
            case K::Colour: return platform::Format("%d", TruncToInt32(std::round(v * 255.0)));
            // A RealFromInt field is written as an integer, since that is how it is read; a
            // fraction set at run time is cut off, 12.7 becoming 12. The cast needs a value within
            // the range of int, which holds for what ReadSetting stores.
            default: return platform::Format("%d", static_cast<int>(v));
          }
        }
      },
      row.Field);
}

bool WriteSetting(const SettingKey& row, CTornixRuntimeData& data, const std::string& file, int slot) {
  // Writes the value even if it equals the default or if the row's When condition does not hold.
  // False means that the file could not be written. For rows that share a field, such as FONTNAME
  // and SAFE_FONTNAME, the caller picks the row and with it the key.
  return WriteIniString(file, row.Section, SettingKeyName(row, slot), SettingValueText(row, data, slot));
}

// Loads a whole table. For each row the order is condition, value or values, hook. A hook thus
// sees its own row's field filled, and a later row sees what the hook changed. Loading again
// assigns the fields anew, apart from rows that are skipped or Manual. Hooks get the file name, so
// they can read further keys or write to the same file during the walk.
void ReadSettingTable(const std::vector<SettingKey>& table, CTornixRuntimeData& data,
                      const std::string& file) {
  // The table's keys are one sequence of reads: its files are checked for outside changes once.
  const platform::IniReadSequence sequence;
  for (const SettingKey& row : table) {
    // A failed condition skips the hook as well, and the field keeps what it had: no default is
    // stored.
    if (row.When && !row.When(data)) continue;
    // Manual leaves out just the generic read. The hook below does the whole work for such a row,
    // so a Manual row without After would do nothing.
    if (!row.Manual) {
      if (row.Slots) {
        int n = row.Slots(data);
        // A count of 0 or less reads nothing. The bound of 64 keeps a very large count from
        // causing a long run of reads; it does not protect the arrays, which is the task of the
        // limits set on the counts themselves.
        for (int s = 0; s < n && s < 64; ++s) ReadSetting(row, data, file, s);
      } else {
        ReadSetting(row, data, file, 0);
      }
    }
    // Called once per row, not once per slot, so a hook on a numbered row finds all its slots
    // loaded.
    if (row.After) row.After(data, file);
  }
}
