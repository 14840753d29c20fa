// The identification database: names of its keys, the lookup of the sample profiles' sections as
// they were stored and turned, mirrored or moved, the files a sequence of registrations leaves,
// and several processes registering into one database at once.
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Ax1.hxx>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/time_process.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "platform/ini.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_algorithms.h"
#include "sections/identification/ident_db_adapter.h"
#include "sections/identification/ident_lookup.h"
#include "sections/identification/section_compare.h"
#include "sections/section_builder.h"
#include "section_fixtures.h"

using namespace sections;
namespace fs = std::filesystem;

namespace {

// The folder lives as long as this object. Children forked in a test leave through _exit or a
// signal, so no destructor of theirs removes the folder while the parent and the other children
// still need it.
struct TempFolder {
  fs::path path;
  explicit TempFolder(const std::string& tag) {
    path = fs::temp_directory_path() / ("ident-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path / "work");
  }
  ~TempFolder() { fs::remove_all(path); }
  IdentDbPlaces Places(const std::string& identity = "TESTER|BENCH1") const {
    IdentDbPlaces p;
    // File names are appended straight to these strings, as in dxfFolder + "I_DB.DAT", so the
    // slash at the end is needed.
    p.dxfFolder = path.string() + "/";
    p.workFolder = (path / "work").string() + "/";
    p.configuration = "MACHINE1";
    p.identity = identity;
    return p;
  }
};

// The bytes come unchanged, CRLF included, which the comparison with the expected files relies on.
// A file that cannot be opened reads as an empty text.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kSamples = std::string(TORNIX_SAMPLES) + "/profiles/Dxf/";

// The transform is told to copy, so the stored wires stay as they are and can serve the next case.
// The order of the list is kept: the first wire of the result is the first one of the input.
TopTools_ListOfShape Turned(const TopTools_ListOfShape& wires, const gp_Trsf& t) {
  TopTools_ListOfShape out;
  for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next())
    out.Append(BRepBuilderAPI_Transform(it.Value(), t, Standard_True).Shape());
  return out;
}

// A copy of a sample drawing in the library folder, as a saved profile lies there.
void CopyDrawing(const fs::path& library, const std::string& series, const std::string& file, const std::string& code) {
  fs::create_directories(library / series);
  fs::copy_file(kSamples + series + "/" + file, library / series / (code + ".DXF"), fs::copy_options::overwrite_existing);
}

// The centre is weighted by the length of the edges and not by the enclosed area, so it also works
// on a bare wire.
gp_Pnt Centre(const TopoDS_Shape& s) {
  GProp_GProps props;
  BRepGProp::LinearProperties(s, props);
  return props.CentreOfMass();
}

gp_Pnt P(double y, double z) { return gp_Pnt(0, y, z); }

// Close adds the edge from the last point back to the first, so callers do not repeat the first
// point. The result is a list of one wire, a section without holes.
TopTools_ListOfShape Polygon(const std::vector<gp_Pnt>& points) {
  BRepBuilderAPI_MakePolygon p;
  for (const gp_Pnt& q : points) p.Add(q);
  p.Close();
  TopTools_ListOfShape l;
  l.Append(p.Wire());
  return l;
}

// The length of the outline, 2 * (w + h), decides the group in the database: 60 x 40 gives 200.
TopTools_ListOfShape Rectangle(double w, double h) { return Polygon({P(0, 0), P(w, 0), P(w, h), P(0, h)}); }

// The section's wires written as the profile drawing `series`/`code` of the library.
void SaveDrawing(const fs::path& library, const std::string& series, const std::string& code,
                 const TopTools_ListOfShape& wires) {
  fs::create_directories(library / series);
  MEntitiesList list;
  int i = 0;
  const int n = wires.Size();
  for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next())
    SectionShapeToDxf(it.Value(), SectionLayerName(i++, n), list);
  // A failed ASSERT leaves this helper and not the test that called it; the test is marked as
  // failed and goes on.
  ASSERT_EQ(WriteDXF((library / series / (code + ".DXF")).string().c_str(), &list, nullptr, 1, 0, 0, nullptr), 0);
}

}  // namespace

TEST(IdentNames, LettersKeysAndOrders) {
  // The next letters follow the greatest ones in use. A last Z is not carried over but gets an A
  // behind it: Z gives ZA and AZ gives AZA. With nothing in use the answer is empty, not A.
  struct LettersCase {
    std::vector<std::string> used;
    std::string next;
  } letters[] = {{{}, ""}, {{"A", "B"}, "C"}, {{"Z"}, "ZA"}, {{"B", "ZA"}, "ZB"}, {{"AZ"}, "AZA"}};
  for (LettersCase& c : letters) EXPECT_EQ(NextProvisionalLetters(c.used), c.next);
  long n = 0;
  std::string sig;
  // A key is letters and a number. Number 0 marks the signature, so A0 is no entry and comes back
  // through the last argument instead. The letters must agree as a whole: AB1 does not belong to
  // A.
  EXPECT_TRUE(MatchEntryKey("A12", "A", &n));
  EXPECT_EQ(n, 12);
  EXPECT_FALSE(MatchEntryKey("A0", "A", &n, nullptr, &sig));
  EXPECT_EQ(sig, "A0");
  EXPECT_FALSE(MatchEntryKey("AB1", "A"));
  std::string l;
  EXPECT_TRUE(GetSignatureEntryLetters("AB0", l));
  EXPECT_EQ(l, "AB");
  EXPECT_FALSE(GetSignatureEntryLetters("A1", l));
  std::string base, ext;
  // With true, a name without an extension gets .DXF, while an extension that is there keeps its
  // case.
  SplitFileExtension("P100", true, base, ext);
  EXPECT_EQ(base + ext, "P100.DXF");
  SplitFileExtension("P100.dxf", true, base, ext);
  EXPECT_EQ(ext, ".dxf");
  // The first list gives the order, the second says what exists: A3 is dropped because the second
  // lacks it, and A4, new there, goes to the end.
  EXPECT_EQ(MergeEntryOrder("A2|A1|A3|", "A1|A2|A4|"), "A2|A1|A4|");
}

// Two ways lead to a match. 10.01 and 10.04 are 0.03 apart, more than the tolerance of 0.02, but
// their keys agree. 10.04 and 10.06 are matched by the tolerance, whose limit counts as inside.
// 10.04 and 10.07 meet neither condition.
TEST(SectionCompare, ElementsEqualByKeyOrWithinTolerance) {
  struct Case {
    double a, b;
    bool equal;
  } cases[] = {{10.04, 10.07, false}, {10.01, 10.04, true}, {10.04, 10.06, true}};
  for (const Case& c : cases) {
    const SectionElement x{c.a, 5, "1"}, y{c.b, 5, "1"};
    EXPECT_EQ(x.Matches(y, 0.02), c.equal) << c.a << " " << c.b;
  }
  EXPECT_FALSE((SectionElement{10, 5, "1"}.Matches(SectionElement{10, 5, "2"}, 0.02)));
  // Rings of different sizes do not compare; an identical one needs no turn.
  SectionPairResult r;
  // The square has four corners and the oblong five, so this pair is refused. The oblong's single
  // peak leaves no turn other than zero that lays it on itself, so the rotation expected below has
  // one possible value.
  const TopoDS_Shape square = Rectangle(10, 10).First(), oblong = Polygon({P(0, 0), P(10, 0), P(10, 4), P(5, 6), P(0, 4)}).First();
  EXPECT_EQ(CompareSectionPair(r, square, oblong, "", "", nullptr, nullptr, 0), 0);
  ASSERT_EQ(CompareSectionPair(r, oblong, oblong, "", "", nullptr, nullptr, 0), 1);
  EXPECT_EQ(r.needsTransform, 0);
  EXPECT_EQ(r.reversed, 0);
  EXPECT_NEAR(r.rotationDeg, 0, 1e-9);
  EXPECT_EQ(r.samePosition, 1);
}

TEST(IdentLookup, SampleSectionsFoundAsStoredTurnedMirroredAndMoved) {
  TempFolder folder("lookup");
  IdentificationDbAdapter db([&] { return folder.Places(); });
  // A mirrored tube is the tube turned half round: only the others show a mirror.
  struct Sample {
    std::string series, file, code;
    bool mirrorShows;
  } samples[] = {{"FRAMES", "W7058.DXF", "W7058_00", true}, {"TUBES", "RT6040.DXF", "RT6040_00", false},
                 {"ANGLES", "L5030.DXF", "L5030_00", true}};
  std::map<std::string, TopTools_ListOfShape> stored;
  for (const Sample& s : samples) {
    CopyDrawing(folder.path, s.series, s.file, s.code);
    stored[s.code] = sectiontest::ReadWires((folder.path / s.series / (s.code + ".DXF")).string());
    ASSERT_FALSE(stored[s.code].IsEmpty()) << s.code;
    SectionIdentData d;
    // The samples registered in earlier rounds are already in the database here, so the 0 also
    // shows that this sample is not taken for one of them.
    EXPECT_EQ(db.FindInIdentDb(stored[s.code], d), 0) << s.code;  // not yet known
    ASSERT_TRUE(db.WriteIdentEntry(s.series, s.code, stored[s.code])) << s.code;
  }
  const gp_Ax1 axis(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
  struct Case {
    const char* name;
    double degrees;
    bool mirror;
    gp_Vec move;
  } cases[] = {{"as stored", 0, false, {}},       {"90", 90, false, {}},
               {"180", 180, false, {}},           {"270", 270, false, {}},
               {"mirrored", 0, true, {}},         {"mirrored and 90", 90, true, {}},
               {"moved", 0, false, {250, 33, -7}}, {"turned and moved", 90, false, {0, -12, 40}}};
  for (const Sample& s : samples) {
    for (const Case& c : cases) {
      SCOPED_TRACE(s.code + " " + c.name);
      gp_Trsf rotation, mirror, move;
      rotation.SetRotation(axis, c.degrees * M_PI / 180);
      // The plane of this mirror is normal to the Y axis, so y changes its sign and z stays.
      // Without a mirror the transform remains the identity.
      if (c.mirror) mirror.SetMirror(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)));
      move.SetTranslation(c.move);
      // The product works from right to left: turn, then mirror, then move. For "mirrored and 90"
      // the point y = 0, z = 10 turns to y = -10, z = 0 and is mirrored to y = 10, z = 0. Another
      // order would give another section.
      const TopTools_ListOfShape query = Turned(stored[s.code], move * mirror * rotation);
      SectionIdentData d;
      ASSERT_EQ(db.FindInIdentDb(query, d), 1);
      EXPECT_EQ(d.candidates[0].code, s.code);
      // The comparison's transform carries the stored drawing onto the query.
      SectionRef own, other;
      // One side of the comparison is given by its wires, the other by the path of its drawing, as
      // for a new section held against a profile of the library.
      own.wires = query;
      other.dxfPath = (folder.path / s.series / (s.code + ".DXF")).string();
      PieceAlignmentData a;
      ASSERT_TRUE(db.CompareSectionPair(own, other, a));
      // A mirror is reported as a turn angle of 180, also when the section was turned by 90 as
      // well. The tube is left out because its mirrored form can be reached by a turn alone.
      if (s.mirrorShows) EXPECT_EQ(a.turnAngle, c.mirror ? 180 : 0);
      // The turn is about the bar axis: the outline lies on the query's once their centres meet.
      TopoDS_Shape carried = BRepBuilderAPI_Transform(stored[s.code].First(), a.transform, Standard_True).Shape();
      gp_Trsf onto;
      onto.SetTranslation(Centre(carried), Centre(query.First()));
      carried = BRepBuilderAPI_Transform(carried, onto, Standard_True).Shape();
      SectionPairResult check;
      // A plain match would also accept a turned outline. needsTransform = 0 demands more: the
      // carried outline already lies on the query, so the transform had the right turn and mirror.
      ASSERT_EQ(CompareSectionPair(check, carried, query.First(), "", "", nullptr, nullptr, 0), 1);
      EXPECT_EQ(check.needsTransform, 0);
    }
  }
  // A section one vertex away from a stored one is not that profile.
  const std::vector<gp_Pnt> angle = {P(0, 0), P(45, 0), P(45, 4), P(4, 4), P(4, 25), P(0, 25)};
  SaveDrawing(folder.path, "ANGLES", "LPOLY", Polygon(angle));
  ASSERT_TRUE(db.WriteIdentEntry("ANGLES", "LPOLY", Polygon(angle)));
  SectionIdentData d;
  EXPECT_EQ(db.FindInIdentDb(Polygon(angle), d), 1);
  // Corner 3 goes from (4, 4) to (4, 4.3), which changes the length from 140 to about 139.7. That
  // is still within the 1.0 of the group, so it is the comparison of the shapes that must refuse
  // it.
  std::vector<gp_Pnt> moved = angle;
  moved[3] = P(4, 4.3);
  EXPECT_EQ(db.FindInIdentDb(Polygon(moved), d), 0);
  EXPECT_EQ(db.FindInIdentDb(Rectangle(60, 40), d), 0);  // the tube's outline alone, without its hole
}

TEST(IdentLookup, GroupsByLength) {
  TempFolder folder("groups");
  IdentLookupDb db(folder.Places());
  // A 60 x 40 rectangle is 200 long.
  struct Case {
    const char* general;
    const char* group;
    const char* newKey;
  } cases[] = {
      {"", "", "N_1"},
      {"N_7=199.000\r\nN_12=201.000\r\n", "N_12", "N_13"},  // both 1.0 away: the later wins
      {"N_12=201.000\r\nN_7=199.000\r\n", "N_7", "N_13"},
      {"N_3=201.001\r\n", "", "N_4"},                          // 1.001 away is another group
      {"N_3=200.500\r\nN_4=199.900\r\nN=300.000\r\n", "N_4", "N_5"},
  };
  const TopTools_ListOfShape wires = Rectangle(60, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.general);
    std::ofstream(folder.path / "I_DB.DAT", std::ios::binary) << "[GENERAL]\r\n" << c.general;
    // The stream wrote the file behind the back of the INI layer, which could otherwise answer
    // with the text of the case before.
    platform::IniClearCache();
    IdentLookup r;
    // The file lists groups but has no section for them, so nothing can be found. The lookup still
    // fills in the group and the next free key, which a later registration needs.
    EXPECT_EQ(db.FindInIdentDb(&wires, r, wires.First()), 0);
    EXPECT_EQ(r.groupKey, c.group);
    EXPECT_EQ(r.newGroupKey, c.newKey);
  }
}

TEST(IdentLookup, LookupNeverWritesNorForgetsEntries) {
  TempFolder folder("readonly");
  IdentificationDbAdapter db([&] { return folder.Places(); });
  SectionIdentData d;
  EXPECT_EQ(db.FindInIdentDb(Rectangle(10, 20), d), 0);
  EXPECT_FALSE(fs::exists(folder.path / "I_DB.DAT"));  // nothing made by a lookup
  CopyDrawing(folder.path, "TUBES", "RT6040.DXF", "RT6040_00");
  const TopTools_ListOfShape wires = sectiontest::ReadWires((folder.path / "TUBES" / "RT6040_00.DXF").string());
  ASSERT_TRUE(db.WriteIdentEntry("TUBES", "RT6040_00", wires));
  // The drawing's share is away: the lookup finds nothing and keeps the entry.
  fs::rename(folder.path / "TUBES", folder.path / "AWAY");
  // The text is kept while the drawing is away. An entry dropped for its missing file would show
  // in the comparison, and again in the last lookup, which must find the profile once the folder
  // is back.
  const std::string before = ReadFile(folder.path / "I_DB.DAT");
  EXPECT_EQ(db.FindInIdentDb(wires, d), 0);
  EXPECT_EQ(ReadFile(folder.path / "I_DB.DAT"), before);
  fs::rename(folder.path / "AWAY", folder.path / "TUBES");
  EXPECT_EQ(db.FindInIdentDb(wires, d), 1);
}

TEST(IdentFiles, RegistrationsLeaveTheExpectedFiles) {
  TempFolder folder("files");
  const IdentDbPlaces places = folder.Places();
  IdentLookupDb db(places);
  // The second drawing of a known section joins its shape; a near one in length starts a shape
  // of the same group; a section without its drawing in the library starts a shape again.
  struct Step {
    double w, h;
    const char* series;
    const char* code;
    bool drawing;
  } steps[] = {{60, 40, "TUBES", "R6040", true},   {60, 40, "TUBES", "R6040B", true},
               {60.2, 40, "TUBES", "R6040C", true}, {100, 20, "FLATS", "F10020", false},
               {100, 20, "FLATS", "F10020B", false}};
  // The lengths are 200, 200, 200.4, 240 and 240, so the first three share one group and the last
  // two another. The lookup record is new in each step, since a record serves for one write.
  for (const Step& s : steps) {
    IdentLookup r;
    const TopTools_ListOfShape wires = Rectangle(s.w, s.h);
    if (s.drawing) SaveDrawing(folder.path, s.series, s.code, wires);
    r.shape = wires.First();
    ASSERT_EQ(db.WriteToIdentDb(r, s.series, s.code, &wires), 1) << s.code;
  }
  // The second drawing of the tube first on this machine, a drawing renamed into another
  // series, a drawing removed.
  EXPECT_EQ(db.SetProfileRank("TUBES", "R6040B", "N_1", "A", 0), 1);
  EXPECT_EQ(db.FindProfileGroup("TUBES", "R6040C"), "N_1");
  // The extension is part of the match: the entry belongs to a DXF drawing, so asking for .DWG
  // finds no group.
  EXPECT_EQ(db.FindProfileGroup("TUBES", "R6040C", ".DWG"), "");
  EXPECT_EQ(db.RepointProfileEntries("TUBES", "R6040C", "TUBES2", "R6040X"), 1);
  EXPECT_EQ(db.RemoveProfileEntries(db.FindProfileGroup("FLATS", "F10020B"), "FLATS", "F10020B"), 1);
  // The expected files are compared byte for byte, so the order of keys, the number format and the
  // line ends count too. This has to come before the writes below, which change the database
  // again.
  const fs::path expected = fs::path(TORNIX_TEST_DATA) / "ident_db";
  for (const char* name : {"I_DB.DAT", "I_DB.LCK"})
    EXPECT_EQ(ReadFile(folder.path / name), ReadFile(expected / name)) << name;
  EXPECT_EQ(ReadFile(folder.path / "work" / "I_DBM.DAT"), ReadFile(expected / "I_DBM.DAT"));
  // A second write on a record without a new lookup is refused.
  IdentLookup r;
  // The first write uses the record up, so the second is refused although the code is a new one.
  const TopTools_ListOfShape wires = Rectangle(60, 40);
  r.shape = wires.First();
  ASSERT_EQ(db.WriteToIdentDb(r, "TUBES", "R6040D", &wires), 1);
  EXPECT_EQ(db.WriteToIdentDb(r, "TUBES", "R6040E", &wires), 0);
}

TEST(IdentFiles, RenameOntoADrawingWithItsOwnEntryKeepsOneEntry) {
  TempFolder folder("rename");
  std::ofstream(folder.path / "I_DB.DAT", std::ios::binary)
      << "[GENERAL]\r\nN_1=200.000\r\n\r\n[N_1]\r\nA0=200.000 | 1.000 | 1.000 | 1.000 |\r\nA1=ALU|P100|\r\n"
         "A2=ALU|P200.dxf|\r\n";
  platform::IniClearCache();
  IdentLookupDb db(folder.Places());
  // P200 already has the entry A2, so A1 goes and is not renamed into a double. A2 keeps its
  // number and its lower-case extension, and the numbers are not closed up.
  EXPECT_EQ(db.RepointProfileEntries("ALU", "P100", "ALU", "P200"), 1);
  const auto entries = platform::IniSectionEntries((folder.path / "I_DB.DAT").string(), "N_1");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].first + "=" + entries[1].second, "A2=ALU|P200.dxf|");
  EXPECT_EQ(db.RepointProfileEntries("ALU", "P200", "alu", "p200"), 0);  // the same drawing
}

// A drawing moved with its entries: renamed (its entries follow, the target's entries in another
// group go), or made the next numbered shadow copy of a library drawing; files that may not be
// moved stay with their entries.
TEST(IdentFiles, DrawingsMoveWithTheirEntries) {
  TempFolder folder("move");
  const fs::path dat = folder.path / "I_DB.DAT";
  // Each case starts from the same three files and two groups. The cache is dropped because the
  // database is written past the INI layer.
  auto reset = [&] {
    fs::remove_all(folder.path / "ALU");
    fs::create_directories(folder.path / "ALU");
    for (const char* name : {"P100.DXF", "P200.DXF", "P300.stp"}) std::ofstream(folder.path / "ALU" / name) << "0\nEOF\n";
    std::ofstream(dat, std::ios::binary)
        << "[GENERAL]\r\nN_1=200.000\r\nN_2=300.000\r\n\r\n[N_1]\r\nA0=200.000 | 1.000 | 1.000 | 1.000 |\r\n"
           "A1=ALU|P100|\r\nA2=ALU|P300.STP|\r\n\r\n[N_2]\r\nA0=300.000 | 1.000 | 1.000 | 1.000 |\r\nA1=ALU|P200|\r\n";
    platform::IniClearCache();
  };
  auto entries = [&](const std::string& group) {
    std::string text;
    for (const auto& [k, v] : platform::IniSectionEntries(dat.string(), group)) text += k + "=" + v + " ";
    return text;
  };
  const std::string alu = folder.path.string() + "/ALU/";
  const std::string n1 = "A0=200.000 | 1.000 | 1.000 | 1.000 | ", n2 = "A0=300.000 | 1.000 | 1.000 | 1.000 | ";
  // Mode 1 renames and mode 2 makes a shadow copy. In the copy case P100.DXF becomes P200._XF00
  // and its entry A1 follows within N_1, while P200.DXF and its entry in N_2 stay. A result of 0
  // must leave both groups as they were.
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    bool targetDeleted;  // as the rename does once the user agreed to replace it
    int mode;
    int result;
    std::string group1, group2;
    std::vector<const char*> files;
  } cases[] = {
      {"renamed", "P100.DXF", "P150.DXF", false, 1, 1, n1 + "A1=ALU|P150| A2=ALU|P300.STP| ", n2 + "A1=ALU|P200| ",
       {"P150.DXF", "P200.DXF"}},
      {"renamed onto a drawing of another group", "P100.DXF", "P200.DXF", true, 1, 1,
       n1 + "A1=ALU|P200| A2=ALU|P300.STP| ", n2, {"P200.DXF"}},
      {"a file in the way is never replaced", "P100.DXF", "P200.DXF", false, 1, 0,
       n1 + "A1=ALU|P100| A2=ALU|P300.STP| ", n2 + "A1=ALU|P200| ", {"P100.DXF", "P200.DXF"}},
      {"shadow copy", "P100.DXF", "P200.DXF", false, 2, 1, n1 + "A1=ALU|P200._XF00| A2=ALU|P300.STP| ",
       n2 + "A1=ALU|P200| ", {"P200._XF00", "P200.DXF"}},
      {"not a drawing", "P300.stp", "P310.stp", false, 1, 0, n1 + "A1=ALU|P100| A2=ALU|P300.STP| ",
       n2 + "A1=ALU|P200| ", {"P100.DXF", "P300.stp"}},
  };
  for (const Case& c : cases) {
    reset();
    // With the target gone, the rename goes through and N_2 loses its entry for P200, so the
    // drawing is not listed in two groups.
    if (c.targetDeleted) fs::remove(folder.path / "ALU" / c.to);
    IdentLookupDb db(folder.Places());
    EXPECT_EQ(db.RelinkProfileDxf(alu + c.from, "N_1", alu + c.to, "N_2", c.mode, "", false), c.result) << c.what;
    EXPECT_EQ(entries("N_1"), c.group1) << c.what;
    EXPECT_EQ(entries("N_2"), c.group2) << c.what;
    for (const char* f : c.files) EXPECT_TRUE(fs::exists(folder.path / "ALU" / f)) << c.what << " " << f;
  }
  reset();
  IdentLookupDb db(folder.Places());
  // A drawing gone from the disk loses its entries.
  fs::remove(folder.path / "ALU" / "P100.DXF");
  std::string extension;
  // The move fails with 0 because the source is missing, but the entry A1 is removed all the same.
  // A2 names a file that exists and stays.
  EXPECT_EQ(db.MoveProfileDxfFile(false, 1, alu + "P100.DXF", alu + "P150.DXF", extension, "N_1", ""), 0);
  EXPECT_EQ(entries("N_1"), n1 + "A2=ALU|P300.STP| ");
  std::string group, letters;
  // The place is returned through the two reference arguments: group N_1 and letters A.
  EXPECT_EQ(db.FindProfileEntry(group, "ALU", "P300", ".STP", letters), 0);
  EXPECT_EQ(group + letters, "N_1A");
  EXPECT_EQ(db.DeleteDbKey("N_1", "A9"), 0);
}

// The shadow copies of a drawing: the first free number below 100, then past the greatest.
TEST(IdentFiles, ShadowCopiesAreNumberedPastTheUsedOnes) {
  TempFolder folder("shadow");
  fs::create_directories(folder.path / "ALU");
  std::ofstream(folder.path / "ALU" / "P100.DXF") << "0\nEOF\n";
  IdentLookupDb db(folder.Places());
  const std::string dxf = folder.path.string() + "/ALU/P100.DXF";
  std::string next;
  // -1 tells a drawing that does not exist from one that has no copies yet, which gives 0 and a
  // first name ending in 00.
  EXPECT_EQ(db.ListShadowCopies(folder.path.string() + "/ALU/NONE.DXF", &next, nullptr, false), -1);
  EXPECT_EQ(db.ListShadowCopies(dxf, &next, nullptr, false), 0);
  EXPECT_EQ(fs::path(next).filename(), "P100._XF00");
  for (int i = 0; i < 100; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "P100._XF%02d", i);
    // Number 7 is left out, so 99 copies exist and the gap is offered before any higher number.
    // Once it is filled, 00 to 99 are used up and the next name has three digits, 100.
    if (i != 7) std::ofstream(folder.path / "ALU" / name) << "x";
  }
  std::vector<std::string> list;
  EXPECT_EQ(db.ListShadowCopies(dxf, &next, &list, false), 99);
  EXPECT_EQ(fs::path(next).filename(), "P100._XF07");
  std::ofstream(folder.path / "ALU" / "P100._XF07") << "x";
  EXPECT_EQ(db.ListShadowCopies(dxf, &next, nullptr, false), 100);
  EXPECT_EQ(fs::path(next).filename(), "P100._XF100");
  // Only the copies with an entry when asked.
  EXPECT_EQ(db.ListShadowCopies(dxf, nullptr, nullptr, true), 0);
  int number = 0;
  // At least one digit must follow _XF, and nothing but digits. Case does not matter and leading
  // zeros are dropped: _xf042 is 42.
  EXPECT_EQ(db.ParseShadowExtension("P100._XF1x", number, next), 0);
  EXPECT_EQ(db.ParseShadowExtension("P100._XF", number, next), 0);
  EXPECT_EQ(db.ParseShadowExtension("P100._xf042", number, next), 1);
  EXPECT_EQ(number, 42);
}

namespace {

// Registers `count` rectangles, each under the database lock; true when all were written.
bool RegisterRectangles(const IdentDbPlaces& places, int first, int count) {
  IdentificationDbAdapter db([&] { return places; });
  for (int i = first; i < first + count; ++i) {
    // No two rectangles share a length: i = 6 gives 28 x 11 with 78, i = 7 gives 31 x 5 with 72.
    // All lengths lie at least 2 apart, more than the 1.0 of a group, so each rectangle starts a
    // group of its own.
    const TopTools_ListOfShape wires = Rectangle(10 + 3.0 * i, 5 + (i % 7));
    bool done = false;
    for (int tries = 0; tries < 200 && !done; ++tries) {
      // A lock that is not gained in time is tried again, up to 200 times. A failed write is not
      // repeated but ends the run.
      if (!db.Lock(2000)) continue;
      done = db.WriteIdentEntry("RECT", "R" + std::to_string(i), wires);
      // The lock is given back before the result is looked at, so a failed write does not leave
      // the other stations waiting.
      db.Unlock();
      if (!done) return false;
    }
    if (!done) return false;
  }
  return true;
}

// The registrations of a database: signature and drawing, whatever the group keys and letters.
std::multiset<std::string> Registrations(const std::string& file) {
  // A multiset keeps doubles, so a drawing registered twice shows as well as one that was lost.
  std::multiset<std::string> out;
  for (const auto& [group, value] : platform::IniSectionEntries(file, "GENERAL")) {
    // The signatures are collected first, by their letters, so the second pass can join each entry
    // to its signature wherever the two stand in the section. Empty letters in MatchEntryKey
    // accept any letters and return them.
    std::map<std::string, std::string> signatures;
    for (const auto& [key, v] : platform::IniSectionEntries(file, group)) {
      std::string letters;
      if (GetSignatureEntryLetters(key, letters)) signatures[letters] = v;
    }
    for (const auto& [key, v] : platform::IniSectionEntries(file, group)) {
      std::string letters;
      if (MatchEntryKey(key, "", nullptr, &letters)) out.insert(signatures[letters] + " " + v);
    }
  }
  return out;
}

}  // namespace

TEST(IdentStations, ProcessesRegisteringAtOnceKeepEveryRegistration) {
  // Every registration rewrites the shared files durably, so the test keeps to 200 of them.
  constexpr int kTotal = 200;
  TempFolder single("single");
  // One process alone sets the result the shared runs are measured by. The count makes sure that
  // this run lost nothing itself.
  ASSERT_TRUE(RegisterRectangles(single.Places(), 0, kTotal));
  const std::multiset<std::string> expected = Registrations(single.Places().dxfFolder + "I_DB.DAT");
  ASSERT_EQ(expected.size(), static_cast<size_t>(kTotal));
  for (int stations : {2, 4}) {
    SCOPED_TRACE(stations);
    TempFolder shared("shared" + std::to_string(stations));
    // The stations get ranges that do not overlap: with four of them 0 to 49, 50 to 99 and so on.
    // The total must divide evenly, or the last rectangles would be left out.
    const int each = kTotal / stations;
    std::vector<pid_t> children;
    for (int s = 0; s < stations; ++s) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        // The child inherits the parent's cache and must read the shared files as they are now.
        platform::IniClearCache();
        const bool ok = RegisterRectangles(shared.Places("TESTER|BENCH" + std::to_string(s)), s * each, each);
        ::_exit(ok ? 0 : 1);
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    platform::IniClearCache();
    // Which station comes first differs from run to run, and with it the group numbers. The
    // comparison therefore goes by signature and drawing.
    EXPECT_EQ(Registrations(shared.Places().dxfFolder + "I_DB.DAT"), expected);
    // The lock is free again once every station is done.
    EXPECT_EQ(platform::IniReadString(shared.Places().dxfFolder + "I_DB.LCK", "GENERAL", "CURRENT_USERPC"), "");
  }
}

// The age of a lock value against a threshold, in the unit asked for.
TEST(IdentStations, LockAgeAgainstAThreshold) {
  const std::string now = "TESTER|BENCH1@" + GetTimeStamp();
  // The result is 1 for older, 0 for not older and -1 when it cannot be told: a unit of 4, a
  // holder without a time, an empty value. A threshold of 0 counts a lock taken just now as old.
  struct Case {
    std::string value;
    int threshold, unit, expected;
  } cases[] = {{"OTHER|PC7@2020-01-01_10:00:00.000", 5, 2, 1}, {now, 5, 2, 0},   {now, 0, 1, 1},
               {"OTHER|PC7@2020-01-01_10:00:00.000", 5, 4, -1}, {"OTHER|PC7@", 5, 2, -1}, {"", 1, 3, -1}};
  for (const Case& c : cases) EXPECT_EQ(IsLockOlderThan(c.value, c.threshold, c.unit), c.expected) << c.value;
}

TEST(IdentStations, LockOfAKilledStationIsSeenAndClearedByAnAdministrator) {
  TempFolder folder("killed");
  const pid_t pid = ::fork();
  if (pid == 0) {
    IdentDbFiles files(folder.Places("GONE|BENCH9"));
    // The child takes the lock and dies by SIGKILL, which cannot be caught, so nothing can release
    // the lock on the way out and its value stays in the file.
    files.CreateDatabaseFiles();
    files.WaitForDatabaseLock(500, 10);
    ::raise(SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  platform::IniClearCache();
  IdentDbFiles mine(folder.Places());
  std::string holder;
  // The second argument is false, so this is a look without an attempt to take the lock. A dead
  // holder counts like a living one until the file is reset.
  EXPECT_EQ(mine.IsDatabaseLockedByOther(&holder, false), 1);
  EXPECT_EQ(ParseLockHolder(holder, true).holder, "GONE|BENCH9");
  mine.ResetLockFile();  // what the administrator's unlock does
  EXPECT_EQ(mine.WaitForDatabaseLock(100, 10), 1);
}
