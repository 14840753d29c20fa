// The recognised section as a profile drawing of the library: naming, series, saving without
// ever replacing a file, saving only on request, the database lock, and the written drawing
// read back by the project's reader and by an independent one.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <ShapeFix_Face.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "geom3d/occ_bound_box.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "geom3d/occ_geom3d.h"
#include "platform/process.h"
#include "platform/ui_service.h"
#include "sections/dxf_section_edges.h"
#include "sections/recognised_profile.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/section_identification.h"
#include "sections/section_matching.h"
#include "sections/section_reuse.h"
#include "section_fixtures.h"

using namespace sections;
namespace fs = std::filesystem;

namespace {

// Scratch library of one test. The process id keeps parallel test runs apart, and the object's
// address keeps apart two folders alive at once in one process. The destructor removes the folder
// with everything the test put into it.
struct TempFolder {
  fs::path path;
  TempFolder() {
    path = fs::temp_directory_path() / ("sections-dxf-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TempFolder() { fs::remove_all(path); }
  // Counts regular files at any depth but no folders, so a series folder left without a drawing
  // still gives 0.
  size_t Files() const {
    size_t n = 0;
    for (auto& e : fs::recursive_directory_iterator(path)) n += e.is_regular_file();
    return n;
  }
};

// A database that knows what was recorded into it.
struct FakeDb : SectionIdentificationDb {
  // recorded keeps "series\title" in the order of the writes. titles is what a lookup finds: tests
  // fill it to make a section known and clear it to make it unknown.
  std::vector<std::string> recorded, titles;
  // lockFree is the answer Lock will give; locked is the state that WriteIdentEntry checks.
  bool lockFree = true;
  bool locked = false;
  // Offers every known title as a candidate whatever the wires are, so a section counts as
  // identified here as soon as titles is not empty.
  int FindInIdentDb(const TopTools_ListOfShape& wires, SectionIdentData& d) override {
    d.candidates.clear();
    for (const std::string& t : titles) d.candidates.push_back({t, "_BND_BOX", t, ".DXF"});
    // The signature: the wires' perimeters, so that equal drawings have equal ones.
    COCCGeom3D tk;
    // Each length is scaled by 1000 and rounded to absorb floating-point noise: a wire of length
    // 200 gives "200000|". The parts follow the order of the list, so the same wires in another
    // order give another signature.
    d.signature.clear();
    for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next())
      d.signature += std::to_string(std::lround(tk.GetLength(it.Value()) * 1000)) + "|";
    d.entryKey = titles.empty() ? "" : titles.front();
    return static_cast<int>(titles.size());
  }
  // A write without the lock fails the running test. The new title also joins titles, so the next
  // lookup finds the section that was just recorded.
  bool WriteIdentEntry(const std::string& series, const std::string& title, const TopTools_ListOfShape&) override {
    EXPECT_TRUE(locked);
    recorded.push_back(series + "\\" + title);
    titles.push_back(title);
    return true;
  }
  // Alignments by the other side's drawing title; a missing title does not compare.
  std::map<std::string, PieceAlignmentData> alignments;
  // The key is the file name without folder and extension, matched with case: "/lib/A.DXF" looks
  // up "A". Without an entry the comparison succeeds only for a side that has wires but no drawing
  // path, and then the comma expression resets out; otherwise it returns false and leaves out as
  // it was.
  bool CompareSectionPair(const SectionRef&, const SectionRef& other, PieceAlignmentData& out) override {
    auto it = alignments.find(fs::path(other.dxfPath).stem().string());
    if (it == alignments.end()) return other.dxfPath.empty() && !other.wires.IsEmpty() && (out = {}, true);
    out = it->second;
    return true;
  }
  // Counts the calls that reach the database, so a test can tell a refused store from one passed
  // on.
  int stores = 0;
  bool StoreSection(const std::string&, const std::string&, const std::string&, const std::string&, int,
                    const std::string&, double) override {
    return ++stores > 0;
  }
  // The same series that FindInIdentDb gives to its candidates.
  std::vector<std::string> ProvisionalSeries() override { return {"_BND_BOX"}; }
  // The assignment is also the result: a refused lock returns false and leaves locked false.
  bool Lock(int) override { return locked = lockFree; }
  void Unlock() override { locked = false; }
};

// Declare it after the FakeDb it installs. Locals are destroyed in reverse order, so the pointer
// is reset to null before the database it points to is gone, and no later test reaches a dead
// object.
struct InstalledDb {
  explicit InstalledDb(SectionIdentificationDb* db) { InstallIdentificationDb(db); }
  ~InstalledDb() { InstallIdentificationDb(nullptr); }
};

TopTools_ListOfShape ReadWires(const std::string& path) { return sectiontest::ReadWires(path); }
TopoDS_Shape Extruded(const TopTools_ListOfShape& wires) { return sectiontest::Extrude(wires, 600); }

// Sums absolute values, so holes add to the total instead of reducing it. The result is a figure
// for comparing two recognitions of a section, not its material area.
double TotalArea(const std::vector<SectionShapeItem>& items) {
  double a = 0;
  for (const SectionShapeItem& i : items) a += std::fabs(i.area);
  return a;
}

// The script prints the error count and then the entity count, for example "0 12"; stoi stops at
// the blank and returns the 0. A result of -1 means that Python did not start or that the script
// failed, for instance because ezdxf could not read the file.
int EzdxfAuditErrors(const std::string& path) {
  platform::SpawnOptions options;
  options.captureOutput = true;
  options.searchPath = false;
  platform::RunResult r = platform::Run(
      {"/usr/bin/python3", "-c",
       "import ezdxf,sys\nd=ezdxf.readfile(sys.argv[1])\na=d.audit()\nprint(len(a.errors), len(d.modelspace()))",
       path},
      60000, options);
  if (!r.started || r.exitCode != 0) return -1;
  return std::stoi(r.output);
}

// Importing the module is the whole check: Python exits with a nonzero code when the import fails.
bool HaveEzdxf() {
  platform::SpawnOptions options;
  options.searchPath = false;
  options.captureOutput = true;
  platform::RunResult r = platform::Run({"/usr/bin/python3", "-c", "import ezdxf"}, 30000, options);
  return r.started && r.exitCode == 0;
}

}  // namespace

TEST(RecognisedProfile, CodeNamesAndSeries) {
  std::set<std::string> taken;
  // insert reports true only for a new name, so every accepted name is taken for the calls after
  // it. The expectations below therefore depend on their order.
  auto take = [&](const std::string& n) { return taken.insert(n).second; };
  EXPECT_EQ(ChooseCodeName("ABC", false, take), "ABC_00");
  EXPECT_EQ(ChooseCodeName("ABC", false, take), "ABC_01");  // one digit on ABC_0
  // Takes ABC_02 to ABC_09. Together with the two names above, all ten one-digit endings are then
  // used up, which forces the step to ABC_10.
  for (int i = 2; i < 10; ++i) ChooseCodeName("ABC", false, take);
  EXPECT_EQ(ChooseCodeName("ABC", false, take), "ABC_10");  // two digits on ABC_
  EXPECT_EQ(ChooseCodeName("A.B C", false, take), "A_B_C_00");
  // With the flag false a long name is cut to its first eight characters and, being free, gets no
  // counter. With the flag true the whole name stays and the counter follows it.
  EXPECT_EQ(ChooseCodeName("PROFILE1234", false, take), "PROFILE1");
  EXPECT_EQ(ChooseCodeName("PROFILE1234", true, take), "PROFILE1234_00");
  ProfileLibrarySettings s;
  // The default settings send every save to the provisional series. With dummySerieOn at 0 the
  // requested series is kept, cut to eight characters, but a name with ~TMP still goes to the
  // provisional one.
  EXPECT_EQ(SaveSeries("FRAMES", s), "_BND_BOX");
  s.dummySerieOn = 0;
  EXPECT_EQ(SaveSeries("FRAMES", s), "FRAMES");
  EXPECT_EQ(SaveSeries("AB~TMP", s), "_BND_BOX");
  EXPECT_EQ(SaveSeries("ABCDEFGHIJ", s), "ABCDEFGH");
  EXPECT_EQ(SectionLayerName(0, 11), "0");
  EXPECT_EQ(SectionLayerName(1, 11), "GLVORN_01");
  EXPECT_EQ(SectionLayerName(10, 11), "GLVORN_10");
}

TEST(RecognisedProfile, SavedOnRequestUnderAFreeNameAndReadBack) {
  TempFolder library;
  FakeDb db;
  InstalledDb installed(&db);
  ProfileLibrarySettings s;
  s.dxfFolder = library.path.string();
  const TopTools_ListOfShape source = ReadWires(std::string(TORNIX_SAMPLES) + "/profiles/Dxf/FRAMES/W7058.DXF");
  CProfileSectionBuilder b;
  EXPECT_EQ(library.Files(), 0u);  // a builder writes nothing by being made
  // One recognised shape is expected per wire of the drawing, the outer contour and its holes
  // alike. The area is kept for the comparison with the drawing read back below.
  ASSERT_EQ(DxfAlgorithm00MixSections(b, Extruded(source), "", 0, 1, 1, 1, nullptr), source.Size());
  const double area = TotalArea(b.sectionShapes);

  // Without save, an unknown section is converted and listed, never written.
  int converted = 0;
  FILE* listing = std::tmpfile();
  // The return value counts what was saved and converted what was recognised, hence 0 beside 1.
  // The position in the temporary file shows that a listing was written; fclose then deletes that
  // file.
  EXPECT_EQ(ListDxfPaths(b, &converted, "FRAMES", "W7058", kSaveNever, listing, 1000, 10, s), 0);
  EXPECT_EQ(converted, 1);
  EXPECT_GT(std::ftell(listing), 0);
  std::fclose(listing);
  EXPECT_EQ(library.Files(), 0u);
  EXPECT_TRUE(db.recorded.empty());

  ASSERT_EQ(ListDxfPaths(b, &converted, "FRAMES", "W7058", kSaveAlways, nullptr, 1000, 10, s), 1);
  // The request names FRAMES, but the default settings put the file into _BND_BOX, and W7058 gets
  // its first counter.
  const fs::path first = library.path / "_BND_BOX" / "W7058_00.DXF";
  EXPECT_EQ(fs::path(b.savedProfileDxfPath), first);
  EXPECT_EQ(db.recorded, std::vector<std::string>{"_BND_BOX\\W7058_00"});
  EXPECT_EQ(b.identification.stored, 1);
  // A second save never replaces the first file.
  const auto size = fs::file_size(first);
  // By now the database knows W7058_00, yet kSaveAlways writes again. The taken name moves the
  // counter on to _01.
  ASSERT_EQ(ListDxfPaths(b, &converted, "FRAMES", "W7058", kSaveAlways, nullptr, 1000, 10, s), 1);
  EXPECT_EQ(fs::path(b.savedProfileDxfPath).filename(), "W7058_01.DXF");
  EXPECT_EQ(fs::file_size(first), size);

  // The drawing carries the module tag where the project's readers look for it.
  MEntitiesList entities;
  tagRECT rect{};
  ASSERT_EQ(ReadDXF(first.string().c_str(), nullptr, &rect, &entities, 0, nullptr, nullptr, 0, nullptr, nullptr,
                    nullptr, 0),
            0);
  std::vector<std::string> layers;
  int tagged = 0;
  ListDxfLayers(layers, entities, &tagged);
  EXPECT_EQ(tagged, 1);

  // The drawing gives back the section, and a piece built on it has the same section.
  const TopTools_ListOfShape read = ReadWires(first.string());
  ASSERT_EQ(read.Size(), source.Size());
  CProfileSectionBuilder again;
  // Closes the circle: the drawing just written is extruded and recognised again, and must give as
  // many contours and the same area to one part in a million.
  ASSERT_EQ(DxfAlgorithm00MixSections(again, Extruded(read), "", 0, 1, 1, 1, nullptr), source.Size());
  EXPECT_NEAR(TotalArea(again.sectionShapes), area, area * 1e-6);
  // GTEST_SKIP leaves the test at this point, so checks that do not need ezdxf have to stand above
  // it.
  if (!HaveEzdxf()) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(EzdxfAuditErrors(first.string()), 0);
}

TEST(RecognisedProfile, LockedDatabaseWritesNothing) {
  TempFolder library;
  FakeDb db;
  db.lockFree = false;
  InstalledDb installed(&db);
  ProfileLibrarySettings s;
  s.dxfFolder = library.path.string();
  CProfileSectionBuilder b;
  const TopTools_ListOfShape source = ReadWires(std::string(TORNIX_SAMPLES) + "/profiles/Dxf/TUBES/RT6040.DXF");
  ASSERT_GT(DxfAlgorithm00MixSections(b, Extruded(source), "", 0, 1, 1, 1, nullptr), 0);
  // The section is recognised and saving is requested, so the refused lock is what stops the save.
  // It has to stop both the file and the database entry, or one would exist without the other.
  EXPECT_EQ(ListDxfPaths(b, nullptr, "TUBES", "RT6040", kSaveAlways, nullptr, 10, 10, s), 0);
  EXPECT_EQ(library.Files(), 0u);
  EXPECT_TRUE(db.recorded.empty());
}

TEST(RecognisedProfile, DrawingOnAPathLongerThanOldBuffers) {
  TempFolder library;
  fs::path deep = library.path;
  // Twelve folder names of 30 characters with their separators add 372 characters to the path,
  // while each single name stays well below the usual limit of 255.
  for (int i = 0; i < 12; ++i) deep /= std::string(30, char('a' + i));
  fs::create_directories(deep);
  const fs::path drawing = deep / "RT6040.DXF";
  fs::copy_file(std::string(TORNIX_SAMPLES) + "/profiles/Dxf/TUBES/RT6040.DXF", drawing);
  ASSERT_GT(drawing.string().size(), 300u);
  EXPECT_EQ(ReadWires(drawing.string()).Size(), 2);
  TopTools_ListOfShape wires;
  EXPECT_EQ(LoadDxfWires(drawing.string(), wires), 2);
}

TEST(RecognisedProfile, PathsKeepTheirCaseAndScratchFilesAreOwn) {
  TempFolder library;
  fs::create_directories(library.path / "Tubes");
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is looked up.
  std::ofstream(library.path / "Tubes" / "rt6040.dxf") << "0\nEOF\n";
  // The request is in upper case, and the answer has the spelling found on disk. On a
  // case-sensitive file system a path built from the request alone would not open.
  EXPECT_EQ(fs::path(ProfileDxfPath(library.path.string(), "TUBES", "RT6040")),
            library.path / "Tubes" / "rt6040.dxf");
  const std::string a = ScratchDxfPath(), b = ScratchDxfPath();
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path(), fs::temp_directory_path());
  EXPECT_NE(a.find(std::to_string(::getpid())), std::string::npos);
}

TEST(SectionMatching, TheCandidateTakenBringsItsOwnAlignment) {
  FakeDb db;
  InstalledDb installed(&db);
  PieceAlignmentData turned, fits, other;
  turned.rotationAngle = 30;
  turned.transform.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), M_PI / 6);
  // Only this alignment needs no transform, which makes its candidate the one to take. The
  // differing angles show whose alignment comes back.
  fits.needsTransform = 0;
  fits.rotationAngle = 90;
  fits.multipleOfSymmetry = 1;
  other.rotationAngle = 45;
  other.transform.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), M_PI / 4);
  CProfileSectionBuilder b;
  const struct {
    std::vector<std::pair<std::string, PieceAlignmentData>> candidates;
    int expected;
    double angle;  // of the alignment handed back
  } cases[] = {
      {{{"A", turned}, {"B", fits}, {"C", other}}, 1, 90},
      {{{"B", fits}, {"C", other}}, 0, 90},             // the first fits: its alignment, not a reset one
      {{{"A", turned}, {"C", other}}, -1, 45},          // none fits: the last one tried
  };
  for (const auto& c : cases) {
    // The candidates are set directly, without a lookup. The code serves as key, title and file
    // name, so the fake database finds each alignment by the stem of the path. In the first case A
    // still needs turning, B fits, and the result is index 1 with B's 90 degrees.
    b.identification.candidates.clear();
    db.alignments.clear();
    for (const auto& [code, a] : c.candidates) {
      b.identification.candidates.push_back({code, "S", code, ".DXF"});
      db.alignments[code] = a;
    }
    std::string path;
    PieceAlignmentData out;
    EXPECT_EQ(FindAlignedCandidate(path, b, &out, "/lib"), c.expected);
    EXPECT_EQ(out.rotationAngle, c.angle);
    if (c.expected >= 0) EXPECT_EQ(fs::path(path).filename(), c.candidates[c.expected].first + ".DXF");
  }
}

TEST(SectionMatching, TurnedDrawingIsAScratchOfThisRun) {
  TempFolder library;
  FakeDb db;
  InstalledDb installed(&db);
  const std::string drawing = std::string(TORNIX_SAMPLES) + "/profiles/Dxf/TUBES/RT6040.DXF";
  // Counts files in the system's temporary folder whose names start with this process's prefix.
  // The closing dash keeps process 12 from counting the files of process 123, and TempFolder's own
  // names start differently.
  auto scratchFiles = [] {
    size_t n = 0;
    const std::string mine = "tornix-section-" + std::to_string(::getpid()) + "-";
    for (auto& e : fs::directory_iterator(fs::temp_directory_path()))
      n += e.path().filename().string().rfind(mine, 0) == 0;
    return n;
  };
  CProfileSectionBuilder b;
  std::string text;
  PieceAlignmentData out;
  gp_Trsf across;
  // A quarter turn about Z takes the bar's X axis onto Y and so out of the section's normal
  // direction; such a transform is refused with 0. The turn about X below keeps the section in its
  // plane.
  across.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 2);
  EXPECT_EQ(MatchSectionWithDxf(across, text, b, drawing, out, library.path.string()), 0);
  gp_Trsf aboutAxis;
  aboutAxis.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), M_PI / 6);
  db.titles = {"RT6040"};
  db.alignments["RT6040"] = PieceAlignmentData();
  EXPECT_EQ(MatchSectionWithDxf(aboutAxis, text, b, drawing, out, library.path.string()), 1);
  EXPECT_EQ(out.matchedDxf, 1);
  EXPECT_FALSE(b.identification.shape.IsNull());
  // The scratch drawing must be gone when the call returns, and the library must not have received
  // it.
  EXPECT_EQ(scratchFiles(), 0u);
  EXPECT_EQ(library.Files(), 0u);
}

TEST(SectionReuse, SectionTakenOverFromADrawing) {
  TempFolder library;
  FakeDb db;
  InstalledDb installed(&db);
  ProfileLibrarySettings s;
  s.dxfFolder = library.path.string();
  const std::string frame = std::string(TORNIX_SAMPLES) + "/profiles/Dxf/FRAMES/W7058.DXF";
  const std::string tube = std::string(TORNIX_SAMPLES) + "/profiles/Dxf/TUBES/RT6040.DXF";
  CProfileSectionBuilder b;
  // With the fourth argument 0 the shapes are only loaded, in order of falling area; with 1,
  // further down, an unknown section is also recorded.
  ASSERT_EQ(LoadSectionShapesFromDxf(b, frame, "", 0, s), 1);
  ASSERT_EQ(b.sectionShapes.size(), 3u);
  EXPECT_GE(b.sectionShapes[0].area, b.sectionShapes[1].area);
  EXPECT_GE(b.sectionShapes[1].area, b.sectionShapes[2].area);
  EXPECT_EQ(library.Files(), 0u);
  // Unknown to the database: identified and recorded as a new drawing.
  EXPECT_EQ(LoadSectionShapesFromDxf(b, frame, "C:\\PROFILES\\FRAMES\\W7058.DXF", 1, s), 1);
  EXPECT_EQ(db.recorded, std::vector<std::string>{"_BND_BOX\\W7058_00"});
  // The recognised name is the one passed in by the caller, not the path of the file that was
  // read.
  EXPECT_EQ(b.recognisedProfileName, "C:\\PROFILES\\FRAMES\\W7058.DXF");
  // Known now: taken over, nothing more written.
  EXPECT_EQ(ReuseIdentifiedSectionDxf(b, frame, "C:\\PROFILES\\FRAMES\\W7058.DXF", frame, s), 1);
  EXPECT_EQ(library.Files(), 1u);
  EXPECT_EQ(ReuseIdentifiedSectionDxf(b, frame, "", tube, s), 0);  // not the same section
  // Clearing the titles makes the recorded section unknown again.
  db.titles.clear();
  EXPECT_EQ(ReuseIdentifiedSectionDxf(b, frame, "", "", s), 0);     // not identified
}

TEST(SectionReuse, PieceTurnedOntoItsDrawing) {
  TempFolder library;
  fs::create_directories(library.path / "TUBES");
  fs::copy_file(std::string(TORNIX_SAMPLES) + "/profiles/Dxf/TUBES/RT6040.DXF", library.path / "TUBES" / "RT6040.DXF");
  FakeDb db;
  InstalledDb installed(&db);
  PieceAlignmentData half;
  half.transform.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), M_PI);
  db.alignments["RT6040"] = half;
  CProfileSectionBuilder b;
  const TopoDS_Shape bar = Extruded(ReadWires((library.path / "TUBES" / "RT6040.DXF").string()));
  // The same bar is added twice because every work shape has to come back moved, not just the
  // first.
  b.workShapes.Append(bar);
  b.workShapes.Append(bar);
  // The drawing's name in another case still finds it.
  const std::string asked = (library.path / "tubes" / "rt6040.dxf").string();
  TopTools_ListOfShape moved = LoadPieceDxfShapes(b, -1, asked, library.path.string());
  ASSERT_EQ(moved.Size(), 2);
  // A box centred on the X axis keeps its corners under a half turn, so the second corners before
  // and after must agree.
  COCCBoundBox before(bar, true, false, false), after(moved.First(), true, false, false);
  bool f0 = false, f1 = false;
  EXPECT_LT(before.GetSecondCorner(&f0).Distance(after.GetSecondCorner(&f1)), 1e-6);
  // Without an alignment the drawing no longer compares with the piece: no shapes come back and no
  // recognised path is left behind.
  db.alignments.clear();
  EXPECT_EQ(LoadPieceDxfShapes(b, -1, asked, library.path.string()).Size(), 0);
  EXPECT_TRUE(b.GetRecognizedProfileDxfPath().empty());
}

TEST(IdentificationLink, StoreRule) {
  FakeDb db;
  InstalledDb installed(&db);
  CProfileSectionBuilder b;
  short out = 0;
  const struct {
    unsigned char incomplete, polygon;
    int symmetricSwitch;
    // In order: an incomplete section is not stored; a regular polygon is not stored with the
    // switch at 0 but is stored with it at 1; any other complete section is stored even with the
    // switch at 0.
    int stored;
  } rows[] = {{1, 0, 1, 0}, {0, 1, 0, 0}, {0, 1, 1, 1}, {0, 0, 0, 1}};
  for (const auto& r : rows) {
    b.sectionIncomplete = r.incomplete;
    b.regularPolygon = b.polygon = r.polygon;
    db.stores = 0;
    EXPECT_EQ(StoreSectionInIdentDb(-1, 2, b, "A\\S\\P.DXF", "", "A\\S\\Q.DXF", "", &out, 0, r.symmetricSwitch),
              r.stored);
    EXPECT_EQ(db.stores, r.stored);
    // The condition groups as (incomplete or not stored), so true is expected for the first two
    // rows and false for the last two. Removal below gives the opposite answers.
    EXPECT_EQ(UpdateSectionInIdentDb("A", "S", "P", 0, b, -1, r.symmetricSwitch), r.incomplete || !r.stored ? true : false);
    EXPECT_EQ(RemoveProfileFromIdentDb("A", "S", "P", b, -1, r.symmetricSwitch), r.stored == 1);
  }
  // A blank name counts as present, and the provisional series is recognised regardless of case.
  EXPECT_TRUE(IsNameInIdentDb("   "));
  EXPECT_TRUE(IsNameInIdentDb("_bnd_box"));
  EXPECT_FALSE(IsNameInIdentDb("FRAMES"));
  b.identification.candidates.clear();
  // With no candidates the last argument decides between -1 and 0. With candidates, the one from
  // the provisional series is chosen although it comes second.
  EXPECT_EQ(FindCandidateInIdentDb(b, 0), -1);
  EXPECT_EQ(FindCandidateInIdentDb(b, 1), 0);
  b.identification.candidates = {{"k", "FRAMES", "W1", ".DXF"}, {"k", "_BND_BOX", "W2", ".DXF"}};
  EXPECT_EQ(FindCandidateInIdentDb(b, 0), 1);
}

TEST(SectionLogDrawings, WrittenOnlyWhenAskedAndAnswered) {
  TempFolder folder;
  const TopoDS_Shape bar = Extruded(ReadWires(std::string(TORNIX_SAMPLES) + "/profiles/Dxf/FRAMES/W7058.DXF"));
  for (int answers : {0, 1, 2}) {  // the boxes answered Yes this many times
    auto ui = std::make_unique<platform::ScriptedUi>();
    platform::ScriptedUi* scripted = ui.get();
    // The second box appears only after a Yes to the first: no Yes gives one box, one or two give
    // two. The drawing is written only when both are answered Yes.
    for (int i = 0; i < 2; ++i) scripted->QueueAnswer(i < answers ? platform::IDYES : platform::IDNO);
    platform::ScopedUi scope(std::move(ui));
    CProfileSectionBuilder b;
    b.showAutoPosDxf = 1;
    // Each round has its own folder, so a drawing from one round cannot be mistaken for that of
    // another.
    b.logDxfFolder = (folder.path / std::to_string(answers)).string();
    ASSERT_EQ(DxfAlgorithm00MixSections(b, bar, "", 0, 1, 1, 1, nullptr), 3);
    EXPECT_EQ(scripted->Boxes().size(), static_cast<size_t>(std::min(answers + 1, 2)));
    EXPECT_EQ(fs::exists(fs::path(b.logDxfFolder) / "_LOG_REAL.DXF"), answers == 2);
  }
  // Folder 2 belongs to the round with both answers Yes, the only one sure to have its drawings.
  const fs::path wires = folder.path / "2" / "_LOG_GLVORN.DXF";
  std::vector<std::string> layers;
  TopTools_ListOfShape read;
  std::vector<std::string> names;
  CProfileSectionBuilder reader;
  ReadDxfEdges(reader, wires.string(), &names, read, 1);
  EXPECT_EQ(read.Size(), 3);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"0", "GLVORN_1", "GLVORN_2"}));
  // Without Show Auto Pos DXF nothing is asked.
  auto ui = std::make_unique<platform::ScriptedUi>();
  // The plain pointer is taken before the object is moved into the scope, which then owns it; it
  // may be used only while the scope lives.
  platform::ScriptedUi* scripted = ui.get();
  platform::ScopedUi scope(std::move(ui));
  CProfileSectionBuilder b;
  b.logDxfFolder = folder.path.string();
  DxfAlgorithm00MixSections(b, bar, "", 0, 1, 1, 1, nullptr);
  EXPECT_TRUE(scripted->Boxes().empty());
}
