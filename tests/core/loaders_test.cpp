// The program, recognition and machine INI loaders on the sample configuration and on fixtures.
#include <gtest/gtest.h>

#include "core/app_log.h"
#include "core/settings.h"
#include "core/system_info.h"
#include "core/settings_tables.h"
#include "core_test_support.h"
#include "platform/paths.h"

namespace core_test {
namespace {

// Runs the three loaders against INI files placed in the test folder; without such files they fall
// back to defaults.
class LoadersTest : public CoreTest {
 protected:
  void CopySample(const std::string& name, const std::string& as = "") {
    fs::copy_file(fs::path(TORNIX_SAMPLES) / "config" / name, dir / (as.empty() ? name : as),
                  fs::copy_options::overwrite_existing);
  }
  // The machine folder is set after LoadIniSettings, which fills it from the program INI or its
  // default. Set earlier, it would be overwritten and LoadMachineIni would not look in the test
  // folder.
  CTornixRuntimeData& LoadAll() {
    CTornixRuntimeData& d = Make();
    d.LoadIniSettings();
    d.WorkFolders.MachineFolder = Folder(dir);
    d.LoadRecognitionIni();
    d.LoadMachineIni(0);
    return d;
  }
};

// Rows whose default is static and that no rule touches: after loading without files each field
// holds exactly the row's default.
void ExpectPlainDefaults(const std::vector<SettingKey>& table, CTornixRuntimeData& loaded) {
  // A second object, bound to an INI that does not exist, receives the table defaults one row at a
  // time; comparing texts lets one loop cover fields of different types.
  CTornixRuntimeData fresh("/tmp/", "/nonexistent/x.ini");
  int checked = 0;
  for (const SettingKey& row : table) {
    // Rows with a computed default, a condition, a follow-up step, manual handling or several
    // slots depend on more than the row itself, so they are checked by value in the tests below.
    if (row.NumberDefault || row.TextDefault || row.When || row.After || row.Manual || row.Slots)
      continue;
    // Filled from the older section when the newer one leaves them unset.
    if (std::string(row.Section) == "DRILL_DEG_OF_FREEDOM" && std::string(row.Key).rfind("ENABLE", 0) == 0)
      continue;
    ApplySettingDefault(row, fresh);
    EXPECT_EQ(SettingValueText(row, loaded), SettingValueText(row, fresh)) << row.Section << "/" << row.Key;
    ++checked;
  }
  // Keeps the comparison from passing emptily if the filter above starts to skip nearly all rows.
  EXPECT_GT(checked, 50);
}

TEST_F(LoadersTest, DefaultsWithoutFiles) {
  CTornixRuntimeData& d = LoadAll();
  ExpectPlainDefaults(ProgramSettingKeys(), d);
  ExpectPlainDefaults(RecognitionSettingKeys(), d);
  ExpectPlainDefaults(MachineSettingKeys(), d);

  EXPECT_EQ(d.AutoSaveMinutes, 10);
  EXPECT_EQ(d.UndoLevelsNumber, 2);
  // The next folders follow from this one: Ldt and ~TMP are appended to it, and PdfFolder takes
  // the Ldt folder.
  EXPECT_EQ(d.WorkFolders.WorkFolder, "c:\\Orbelt\\Cam\\");
  EXPECT_EQ(d.WorkFolders.LdtFolder, "c:\\Orbelt\\Cam\\Ldt\\");
  EXPECT_EQ(d.WorkFolders.PdfFolder, "c:\\Orbelt\\Cam\\Ldt\\");
  EXPECT_EQ(d.WorkFolders.TmpFolder, "c:\\Orbelt\\Cam\\~TMP\\");
  EXPECT_EQ(d.WorkFolders.KpxFolder, "C:\\TAK\\LOTTI\\");
  EXPECT_EQ(d.WorkFolders.ClampFolder, "c:\\Orbelt\\Cam\\");
  EXPECT_EQ(d.MachineName, "Orbeltite");
  EXPECT_EQ(d.RuleExecLogShowMode, 2);
  EXPECT_DOUBLE_EQ(d.StdDis, 10.0);
  // Colours are given as 0 to 255 and held as fractions, so 150 becomes about 0.588.
  EXPECT_DOUBLE_EQ(d.ViewBackgroundColor1[2], 150.0 / 255.0);
  EXPECT_DOUBLE_EQ(d.StepModelColor[0], 1.0);
  EXPECT_EQ(d.PrintFontName, "Arial");
  EXPECT_EQ(d.MachinePartsFlag, 1);
  EXPECT_EQ(d.DebugLevel, 0);
  EXPECT_TRUE(d.CurrentBranchId.IsNull());
  EXPECT_NE(d.AutoSaveFolder.find("Brevanta/Tornix/AutoSaved"), std::string::npos);
  // Loading must leave the folders on disk, not only their paths in the fields.
  EXPECT_TRUE(fs::is_directory(d.AutoSaveFolder));
  EXPECT_TRUE(fs::is_directory(d.BackupFolder));

  EXPECT_EQ(d.CadImportSettings.MachiningDirectionCapability, 5);
  EXPECT_DOUBLE_EQ(d.CadImportSettings.MinDiam, 3.0);
  EXPECT_DOUBLE_EQ(d.CadImportSettings.MaxDiam, 100.0);
  EXPECT_EQ(d.CadImportSettings.ShapePrefix, "CP");
  EXPECT_DOUBLE_EQ(d.CadImportSettings.NotchingForwardProjLength, 10000.0);

  // Machine.ini: derived keys are written back into a new file.
  auto& m = d.MachineDescription;
  // With no file the machine id is 2, from which tool holder 3 and Enable180 = 1 are derived.
  EXPECT_EQ(m.IdMachine, 2);
  EXPECT_EQ(m.IdToolHolder, 3);
  EXPECT_EQ(m.Enable180, 1);
  EXPECT_EQ(m.NumDrills, 1);
  EXPECT_EQ(m.DrillDxf[0], "Drill3dOrbelt.dxf");
  EXPECT_EQ(m.DrillDxf[1], "");
  EXPECT_EQ(m.NumHeads, 0);
  EXPECT_EQ(m.LdaVersion, 100);
  EXPECT_EQ(d.LdaZipEnabled, 0);
  EXPECT_EQ(m.ClampXmlPath, "c:\\Orbelt\\Cam\\default.xml");
  EXPECT_EQ(d.WorkFolders.DrillFolder, "C:\\Kestrax\\Drill\\");
  EXPECT_EQ(m.EnableB, 1);  // from the older section's defaults
  EXPECT_DOUBLE_EQ(m.MaxB, 180.0);
  EXPECT_DOUBLE_EQ(d.FixedMachineValues[0], 966.0);
  std::string machine = (dir / "Machine.ini").string();
  EXPECT_EQ(ReadIniString(machine, "GENERAL", "IDTOOLHOLDER"), "3");
  EXPECT_EQ(ReadIniString(machine, "GENERAL", "ENABLE180"), "1");
}

TEST_F(LoadersTest, SampleConfiguration) {
  // The files must be in place before LoadAll, because the constructor run by Make already reads
  // the program INI.
  for (const char* f : {"Tornix.INI", "Machine.ini", "Recognition.ini"}) CopySample(f);
  CTornixRuntimeData& d = LoadAll();
  // Program INI: values of the sample and defaults of the keys it leaves out, section by section.
  EXPECT_EQ(d.UndoLevelsNumber, 5);
  EXPECT_EQ(d.EditStartPage, 1);
  EXPECT_EQ(d.MachineName, "SAMPLE_ALU");
  EXPECT_EQ(d.EnableZipFormat, 1);
  EXPECT_EQ(d.CurrentBranchId.ToString(), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
  EXPECT_EQ(d.AutoSaveMinutes, 15);
  EXPECT_TRUE(d.BackupEnabled);
  EXPECT_EQ(d.WorkFolders.WorkFolder, "C:\\Tornix\\Cam\\");
  EXPECT_EQ(d.WorkFolders.LdaFolder, "C:\\Tornix\\Cam\\Lda\\");
  EXPECT_EQ(d.WorkFolders.ShpFolder, "C:\\Tornix\\Shape\\");
  EXPECT_DOUBLE_EQ(d.StdDa, 2.5);
  EXPECT_DOUBLE_EQ(d.StdA, -5.0);
  EXPECT_EQ(d.Percorso, 0);
  EXPECT_EQ(d.SgrossMid, 1);
  EXPECT_EQ(d.TextPrefix, "Web_12_");
  EXPECT_DOUBLE_EQ(d.TextPitch, 9);
  EXPECT_DOUBLE_EQ(d.TextHeight, 10);
  EXPECT_DOUBLE_EQ(d.ViewBackgroundColor1[1], 51.0 / 255.0);
  EXPECT_DOUBLE_EQ(d.ViewBackgroundColor2[0], 192.0 / 255.0);
  EXPECT_EQ(d.ShpRenderQuality, 8);
  EXPECT_EQ(d.ArcRenderQuality, 1);
  EXPECT_EQ(d.StopCompilationOnOutOfPiece, 1);
  EXPECT_EQ(d.GiveErrorOnBadTool, 0);
  EXPECT_EQ(d.PrintFontName, "DejaVu Sans");
  EXPECT_EQ(d.PrintFontSize, 9);
  EXPECT_EQ(d.PrintSmallFontSize, 8);
  EXPECT_TRUE(d.RulesDbEnabled);
  EXPECT_EQ(d.RuleExecLogShowMode, 3);
  EXPECT_EQ(d.CadImportSettings.Last3dType, 1);
  EXPECT_EQ(d.CadImportSettings.DummySerie, "_BND_BOX");

  // Recognition.ini.
  auto& c = d.CadImportSettings;
  EXPECT_EQ(c.AutoRecogAutoHoles, 1);
  EXPECT_EQ(c.AutoRecogCleanBeforeAutoRecog, 1);
  EXPECT_EQ(c.MachiningDirectionCapability, 7);
  EXPECT_DOUBLE_EQ(c.MinDiam, 4.5);
  EXPECT_DOUBLE_EQ(c.MaxDepth, 60);
  EXPECT_DOUBLE_EQ(c.DefaultDepth, 5.0);
  EXPECT_EQ(c.ShapePrefix, "SH");
  EXPECT_DOUBLE_EQ(c.NotchingMaxDistFromEnd, 150.0);
  EXPECT_EQ(c.RecognitionToolList, "D8;D10;F12");
  EXPECT_DOUBLE_EQ(c.UnionCoaxialityTolerance, 0.001);

  // Machine.ini.
  auto& m = d.MachineDescription;
  EXPECT_EQ(m.IdMachine, 7);
  EXPECT_EQ(m.IdToolHolder, 4);
  EXPECT_EQ(m.Features, 3);
  EXPECT_EQ(m.NumDrills, 2);
  EXPECT_EQ(m.DrillDxf[1], "Drill3dAngle.dxf");
  EXPECT_DOUBLE_EQ(m.DrillUse[1], 0.5);
  EXPECT_EQ(m.HeadDxf[0], "TSingle.dxf");
  EXPECT_DOUBLE_EQ(m.HeadOffsetY[0], 12.5);
  EXPECT_DOUBLE_EQ(m.SpindleStructOffset[1], -20);
  EXPECT_EQ(m.ClampsNumber, 4);
  // The arrays count from 0 and the INI keys from 1, so index 2 is the third clamp; the second
  // index of ClampRanges is 0 for the minimum and 1 for the maximum.
  EXPECT_EQ(m.ClampPositions[2], 2500);
  EXPECT_EQ(m.ClampRanges[2][1], 6000);
  EXPECT_EQ(m.ClampXmlPath, "C:\\Tornix\\Cam\\clamps4.xml");
  EXPECT_EQ(m.BlockXmlPath, "C:\\Tornix\\Cam\\default.xml");
  EXPECT_DOUBLE_EQ(m.Taratura[0], 3);
  EXPECT_DOUBLE_EQ(m.MaxB, 170);
  EXPECT_EQ(m.CutModulePresent, 1);
  EXPECT_EQ(m.CutModuleBladeName, "BLADE400");
  EXPECT_DOUBLE_EQ(m.CutModuleMaxQ, 200);
  EXPECT_DOUBLE_EQ(m.CutModuleMinQ, -30);
  EXPECT_EQ(m.KwtToolTable, "D:\\NC\\Tools.NCT");
  EXPECT_EQ(m.KwtConfig, "sample.ncc");
  EXPECT_EQ(d.LdaZipEnabled, 1);
  EXPECT_EQ(d.LdaZipIncludeTools, 0);
  EXPECT_EQ(d.LdaZipIncludeSerie, 1);
  EXPECT_EQ(d.WorkFolders.DrillFolder, "C:\\Tornix\\Drill\\");
  EXPECT_EQ(d.BladeExecDirection, 1);
}

// Each case is a small INI with a check of its own. The lambdas capture nothing, which lets them
// convert to the plain function pointer in Case.
TEST_F(LoadersTest, ProgramIniRules) {
  struct Case {
    const char* ini;
    void (*check)(CTornixRuntimeData&);
  } cases[] = {
      {"[GENERAL]\nUNIT=1\n", [](CTornixRuntimeData& d) {
         // UNIT=1 switches the defaults to round fractions of an inch in millimetres: 2.54 is 0.1
         // inch and 10.16 is 0.4 inch, where StdDis is 10.0 without any file.
         EXPECT_DOUBLE_EQ(d.StdDa, 2.54);
         EXPECT_DOUBLE_EQ(d.StdA, -5.08);
         EXPECT_DOUBLE_EQ(d.StdAddiz, -1.27);
         EXPECT_DOUBLE_EQ(d.StdDis, 10.16);
       }},
      {"[TornixDB]\nDBEnabled=2\nRULE_EXEC_LOG_SHOW_MODE=7\n[AUTOSAVE]\nENABLE=2\n", [](CTornixRuntimeData& d) {
         // The value 2 means off for DBEnabled but on for the autosave ENABLE key, so the two
         // cannot share one conversion. Log mode 7 is out of range and becomes 1, not the 2 used
         // when the key is absent.
         EXPECT_FALSE(d.RulesDbEnabled);
         EXPECT_TRUE(d.AutoSaveEnabled);
         EXPECT_EQ(d.RuleExecLogShowMode, 1);
       }},
      {"[TEXT]\nPITCH=8.5\n[OpenCascade]\nDEVIATION_COEFFICIENT=0,25\n", [](CTornixRuntimeData& d) {
         // The pitch loses its fraction, 8.5 giving 8, while the coefficient keeps it and accepts
         // a decimal comma.
         EXPECT_DOUBLE_EQ(d.TextPitch, 8);
         EXPECT_DOUBLE_EQ(d.DeviationCoefficient, 0.25);
       }},
      {"[GENERAL]\nBRANCH_ID=zz\n", [](CTornixRuntimeData& d) { EXPECT_TRUE(d.CurrentBranchId.IsNull()); }},
      {"[CAM]\nWORK_DIR=E:\\Cam\\\n", [](CTornixRuntimeData& d) {
         // WORK_DIR alone moves every folder checked here: some get a subfolder of it, while
         // MachineFolder and DlwFolder take it unchanged.
         EXPECT_EQ(d.WorkFolders.LdaFolder, "E:\\Cam\\Lda\\");
         EXPECT_EQ(d.WorkFolders.DxfFolder, "E:\\Cam\\Dxf\\");
         EXPECT_EQ(d.WorkFolders.SpecialFolder, "E:\\Cam\\Special\\");
         EXPECT_EQ(d.WorkFolders.MachineFolder, "E:\\Cam\\");
         EXPECT_EQ(d.WorkFolders.DlwFolder, "E:\\Cam\\");
         EXPECT_EQ(d.WorkFolders.TmpFolder, "E:\\Cam\\~TMP\\");
       }},
      {"[GENERAL]\nDONT_CHOOSE_LDA_NAME=0\n[COMPILATION]\nDONT_CHOOSE_LDA_NAME=1\n",
       [](CTornixRuntimeData& d) { EXPECT_EQ(d.DontChooseLdaName, 1); }},
      {"[Prints]\nSAFE_FONTNAME=Safe\nFONTNAME=Nice\n", [](CTornixRuntimeData& d) { EXPECT_EQ(d.PrintFontName, "Nice"); }},
  };
  for (const Case& c : cases) {
    // The cases rewrite the same path, so cached INI content is dropped before each one; SetUp
    // does this only once per test.
    platform::IniClearCache();
    WriteFile(dir / "Tornix.INI", c.ini);
    CTornixRuntimeData& d = Make();
    d.LoadIniSettings();
    SCOPED_TRACE(c.ini);
    c.check(d);
  }
  // The command line's machine wins over MACHINE_NAME; an open debug log makes the level 2.
  WriteFile(dir / "Tornix.INI", "[GENERAL]\nMACHINE_NAME=Other\n");
  CTornixRuntimeData& d = Make();
  // Both fields are set between Make and LoadIniSettings, because it is the loader that decides
  // whether an existing name and an open log outweigh the INI.
  d.MachineName = "FromCommandLine";
  d.DebugLogFile = std::make_unique<CAppLog>("Debug.log", Folder(dir / "Debug"), 1);
  d.LoadIniSettings();
  EXPECT_EQ(d.MachineName, "FromCommandLine");
  EXPECT_EQ(d.DebugLevel, 2);
}

// The key UNDO_LEVELS_NUMBER stands in both files, 9 in Tornix.INI and 4 in the redirected one, so
// the value loaded tells which file was read.
TEST_F(LoadersTest, RedirectIsFollowedByEveryReaderAndWriter) {
  std::string real = (dir / "shared" / "Real.ini").string();
  WriteFile(dir / "Tornix.INI", "[REDIRECT]\nREALINIFILE=" + real + "\n[GENERAL]\nRECOGNITION_INI=" +
                                    (dir / "rec.ini").string() + "\nUNDO_LEVELS_NUMBER=9\n");
  WriteFile(real, "[GENERAL]\nUNDO_LEVELS_NUMBER=4\n[CAM]\nMACHINE_DIR=" + Folder(dir / "m") + "\n");
  WriteFile(dir / "rec.ini", "[SHAPE]\nPREFIX=RX\n");
  WriteFile(dir / "m" / "Machine.ini", "[GENERAL]\nIDMACHINE=14\n");
  CTornixRuntimeData& d = Make();
  // The redirect is resolved in the constructor, before any loader runs. The recognition path
  // still comes from Tornix.INI, the only one of the two files that names it.
  EXPECT_EQ(d.IniPath, real);
  EXPECT_EQ(d.RecognitionIniPath, (dir / "rec.ini").string());
  d.LoadIniSettings();
  d.LoadRecognitionIni();
  d.LoadMachineIni(1);
  EXPECT_EQ(d.UndoLevelsNumber, 4);
  EXPECT_EQ(d.CadImportSettings.ShapePrefix, "RX");
  // Reaching 6 takes the whole chain: MACHINE_DIR from the redirected file leads to m/Machine.ini,
  // whose machine id 14 gives tool holder 6.
  EXPECT_EQ(d.MachineDescription.IdToolHolder, 6);

  // Writers go to the same file the loader reads, so the last series survives a restart.
  d.SetLastSerie("S42");
  d.SetRuleExecLogShowMode(9);
  CMGuid g = CMGuid::New();
  d.SetCurrentBranchId(&g);
  d.UndoLevelsNumber = 7;
  // The lower-case names show that table rows are found regardless of case.
  ASSERT_TRUE(WriteSetting(*FindSettingKey(ProgramSettingKeys(), "general", "undo_levels_number"), d, d.IniPath));
  // Make destroys the object behind d, so d must not be used from here on; everything checked
  // below has to come from disk.
  CTornixRuntimeData& again = Make();
  again.LoadIniSettings();
  EXPECT_EQ(again.LastSerie, "S42");
  // The 9 set above is out of range and comes back as 0, whereas an out-of-range value typed into
  // the INI loads as 1.
  EXPECT_EQ(again.RuleExecLogShowMode, 0);
  EXPECT_EQ(again.CurrentBranchId, g);
  EXPECT_EQ(again.UndoLevelsNumber, 7);
  EXPECT_EQ(ReadIniString((dir / "Tornix.INI").string(), "CAM", "LAST_SERIE"), "");
}

// Old keys are folded into the new ones on load: C_EQ_ZERO_ONLY=1 turns capability 7 into 4 and
// clears the front and rear toolhead, and the old section's PREFER_UPPER_SEMISPHERE=2 beats the 0
// in GENERAL.
TEST_F(LoadersTest, RecognitionMigrationPersists) {
  WriteFile(dir / "Recognition.ini",
            "[GENERAL]\nMACHINING_DIRECTION_CAPABILITY=7\nHAS_FRONT_REAR_TOOLHEAD=1\nPREFER_UPPER_SEMISPHERE=0\n"
            "[AUTO_HOLES_RECOGNITION]\nC_EQ_ZERO_ONLY=1\nPREFER_UPPER_SEMISPHERE=2\n");
  CTornixRuntimeData& d = Make();
  d.LoadRecognitionIni();
  EXPECT_EQ(d.CadImportSettings.MachiningDirectionCapability, 4);
  EXPECT_EQ(d.CadImportSettings.HasFrontRearToolhead, 0);
  EXPECT_EQ(d.CadImportSettings.PreferUpperSemisphere, 2);
  std::string f = (dir / "Recognition.ini").string();
  // The old keys must be gone after the migration, or they would be applied again on the next load
  // and override later changes.
  EXPECT_FALSE(IniKeyExists(f, "AUTO_HOLES_RECOGNITION", "C_EQ_ZERO_ONLY"));
  EXPECT_FALSE(IniKeyExists(f, "AUTO_HOLES_RECOGNITION", "PREFER_UPPER_SEMISPHERE"));
  // A second load starts from the rewritten file and must give the same values, so the result was
  // saved and not just held in memory.
  CTornixRuntimeData& again = Make();
  again.LoadRecognitionIni();
  EXPECT_EQ(again.CadImportSettings.MachiningDirectionCapability, 4);
  EXPECT_EQ(again.CadImportSettings.PreferUpperSemisphere, 2);
}

// Kept outside the test so that a loader without captures can write to it; -1 is not a mask any
// check expects.
int lastPartMask = -1;

TEST_F(LoadersTest, MachineRules) {
  struct Case {
    const char* ini;
    void (*check)(CTornixRuntimeData&);
  } cases[] = {
      {"[GENERAL]\nIDMACHINE=6\n", [](CTornixRuntimeData& d) {
         // Machine 6 derives tool holder 1 and no 180 degree turn. In the next case IDTOOLHOLDER
         // is given, so 5 stays although the machine id is negative.
         EXPECT_EQ(d.MachineDescription.IdToolHolder, 1);
         EXPECT_EQ(d.MachineDescription.Enable180, 0);
       }},
      {"[GENERAL]\nIDMACHINE=-3\nIDTOOLHOLDER=5\n", [](CTornixRuntimeData& d) {
         EXPECT_EQ(d.MachineDescription.IdToolHolder, 5);
         EXPECT_EQ(d.MachineDescription.Enable180, 1);
       }},
      {"[GENERAL]\nCLAMPS_NUMBER=20\n[CLAMPS]\nCLAMP12_RANGE_MIN=1200\nCLAMP13_RANGE_MIN=1300\nCLAMP40_RANGE_MAX=99\n",
       [](CTornixRuntimeData& d) {
         // The count is cut from 20 to 12, yet ranges are read beyond it, up to clamp 40 at index
         // 39. A clamp without a position of its own starts at its range minimum, here 1200.
         EXPECT_EQ(d.MachineDescription.ClampsNumber, 12);
         EXPECT_EQ(d.MachineDescription.ClampPositions[11], 1200);
         EXPECT_EQ(d.MachineDescription.ClampRanges[12][0], 1300);
         EXPECT_EQ(d.MachineDescription.ClampRanges[39][1], 99);
       }},
      {"[LDAZIP]\nENABLE=0\nENABLED=1\nBLOCKED=1\nINCLUDE_SERIE=1\n", [](CTornixRuntimeData& d) {
         // ENABLE wins over ENABLED when both are present, and here INCLUDE_SERIE=1 also ends up
         // as 0.
         EXPECT_EQ(d.LdaZipEnabled, 0);
         EXPECT_EQ(d.LdaZipIncludeSerie, 0);
       }},
      {"[KWT]\nTOOL_TABLE=tools.txt\nCONFIG=main.cfg\nNCC_FILE=x.ncc\n", [](CTornixRuntimeData& d) {
         // A tool table named tools.txt is dropped, while the sample's Tools.NCT is kept. CONFIG
         // takes precedence over NCC_FILE.
         EXPECT_EQ(d.MachineDescription.KwtToolTable, "");
         EXPECT_EQ(d.MachineDescription.KwtConfig, "main.cfg");
       }},
      {"[DRILL_LIBERTY]\nENABLE_B=0\nMAX_B=175\n[DRILL_DEG_OF_FREEDOM]\nMAX_B=170\nENABLE_C=1\n",
       [](CTornixRuntimeData& d) {
         // DRILL_LIBERTY is the older section, and its ENABLE_B=0 fills the key the newer one
         // leaves out. Its MAX_B wins only when it differs from the default 180: here 175 beats
         // 170, but in the next case 180 gives way to 170.
         EXPECT_EQ(d.MachineDescription.EnableB, 0);
         EXPECT_EQ(d.MachineDescription.EnableSpinB, 1);
         EXPECT_EQ(d.MachineDescription.EnableC, 1);
         EXPECT_EQ(d.MachineDescription.EnableSpinC, -1);
         EXPECT_DOUBLE_EQ(d.MachineDescription.MaxB, 175);
       }},
      {"[DRILL_LIBERTY]\nMAX_B=180\n[DRILL_DEG_OF_FREEDOM]\nMAX_B=170\n",
       [](CTornixRuntimeData& d) { EXPECT_DOUBLE_EQ(d.MachineDescription.MaxB, 170); }},
      {"[GENERAL]\nNUM_DRILLS=12\nDRILL10=ten.dxf\nDRILL11=eleven.dxf\nNUM_HEADS=-1\nHEAD1=h.dxf\nENABLE_FORCE_C_AXIS=0\n",
       [](CTornixRuntimeData& d) {
         // Twelve drills are cut to ten, so DRILL10 lands in the last slot, index 9. A negative
         // head count leaves HEAD1 unread.
         EXPECT_EQ(d.MachineDescription.NumDrills, 10);
         EXPECT_EQ(d.MachineDescription.DrillDxf[9], "ten.dxf");
         EXPECT_EQ(d.MachineDescription.HeadDxf[0], "");
         EXPECT_EQ(d.MachineDescription.EnableForceCAxis, 1);  // ORed with the program INI
       }},
  };
  // Replaces the loading of machine components by a recorder, so only the requested part mask is
  // checked and no component files are needed.
  CTornixRuntimeData::SetMachineComponentsLoader([](CTornixRuntimeData&, int mask) { lastPartMask = mask; });
  for (const Case& c : cases) {
    platform::IniClearCache();
    WriteFile(dir / "Machine.ini", c.ini);
    CTornixRuntimeData& d = Make();
    d.WorkFolders.MachineFolder = Folder(dir);
    // Set for all cases but needed by the last one, where the INI says 0 and the result must still
    // be 1.
    d.ForceCAxis = 1;
    d.LoadMachineIni(0);
    SCOPED_TRACE(c.ini);
    c.check(d);
    EXPECT_EQ(lastPartMask, 1);
  }
  CTornixRuntimeData& d = Make();
  d.WorkFolders.MachineFolder = Folder(dir);
  d.MachinePartsFlag = 1;
  d.LoadMachineIni(1);
  // The mask grows with the request: 1 for LoadMachineIni(0) above, 15 (the low four bits) here
  // with the argument 1, and 65535 (all sixteen bits) once ShowMachine is set.
  EXPECT_EQ(lastPartMask, 15);
  d.ShowMachine = 1;
  d.LoadMachineIni(1);
  EXPECT_EQ(lastPartMask, 65535);
  // With a lookup installed its answer replaces the version 100 that is used without one.
  SetLdaVersionLookup([](CTornixRuntimeData&) { return 104; });
  d.LoadMachineIni(0);
  EXPECT_EQ(d.MachineDescription.LdaVersion, 104);
  // Both hooks outlive the runtime data, so they are removed here to keep them out of later tests.
  SetLdaVersionLookup(nullptr);
  CTornixRuntimeData::SetMachineComponentsLoader(nullptr);
}

TEST_F(LoadersTest, DriveDMachinePc) {
  PcInfo info;
  info.StorageType = 4;
  // The override must be in place before Make, since the constructor already chooses the drive for
  // the recognition path. TearDown removes it again.
  SetPcInfoOverride(info);
  WriteFile(dir / "Tornix.INI", "");
  CTornixRuntimeData& d = Make();
  EXPECT_EQ(d.RecognitionIniPath, "D:\\Tornix\\Recognition.ini");
  EXPECT_EQ(d.GetTornixDBIniPath(), "D:\\Tornix\\TornixDB.ini");
  d.LoadIniSettings();
  // The INI is empty, so these are defaults; on other machines the same folder defaults to drive
  // C, as DefaultsWithoutFiles shows.
  EXPECT_EQ(d.WorkFolders.KpxFolder, "D:\\TAK\\LOTTI\\");
  EXPECT_EQ(d.WorkFolders.ShpFolder, "D:\\SHAPE\\SHP\\");
  EXPECT_EQ(d.ConfigurationXmlFolder, "D:\\WINDOWS");
}

}  // namespace
}  // namespace core_test
