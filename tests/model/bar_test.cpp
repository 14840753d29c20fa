/*
 * Tests the bar as owner of its objects and two machining lists, and the reading of LAV macros
 * from disk. The bar tests build reference graphs between points, guides and machinings, then
 * check that copying, searching and clearing treat them consistently. The macro tests run in a
 * temporary folder that ModelEnv is pointed at, so files can be created, rewritten and looked up
 * there. What matters in them is the order of writing and parsing, since a living LavFileScope
 * decides whether an edit is seen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "model/lav_file_cache.h"
#include "model/qrline.h"
#include "model_fixture.h"
#include "platform/ini.h"

namespace {

namespace fs = std::filesystem;

class BarTest : public ::testing::Test, public ModelFixtureBase {
 protected:
  // Pushes onto the given list directly, so that a test can choose between cuts and cuts2 and
  // control the order inside them.
  QCut* AddCut(std::vector<QCut*>& list, double x) {
    auto* c = new QCut(bar.get());
    c->position.mode = 0;
    c->position.start.denominator = 0;
    c->position.start.offset = x;
    list.push_back(c);
    return c;
  }
  // Every reference of the bar's objects and machinings lies in the bar itself.
  static bool ReferencesStayInside(const QBar& b) {
    // The set serves twice: its members are the ones whose references are walked, and also the
    // only targets allowed. The guide and the origin are added by hand because they are kept in
    // fields of their own. Null references are skipped.
    std::set<const CyberSpace*> inside(b.objects.begin(), b.objects.end());
    inside.insert(b.cuts.begin(), b.cuts.end());
    inside.insert(b.cuts2.begin(), b.cuts2.end());
    inside.insert(b.guide);
    inside.insert(b.origin);
    for (const CyberSpace* o : inside)
      for (int i = 0; i < o->GetReferenceCount(); ++i)
        if (o->GetReferenceAt(i) && !inside.count(o->GetReferenceAt(i))) return false;
    return true;
  }
};

TEST_F(BarTest, NewBarDefaults) {
  QBar b;
  EXPECT_EQ(b.length, 500);
  EXPECT_EQ(b.name, "STANDARD");
  EXPECT_EQ(b.label, "#1");
  for (double a : {b.endAngle1, b.endAngle2, b.endAngle3, b.endAngle4, b.extraAngle1, b.extraAngle2})
    EXPECT_EQ(a, 90);
  EXPECT_EQ(b.guide->GetId(), -2);
  EXPECT_EQ(b.guide->kind, 2);
  EXPECT_EQ(b.guide->position.mode, 1);
  EXPECT_EQ(b.guide->position.start.numerator, 1);
  EXPECT_TRUE(b.objects.empty());
}

TEST_F(BarTest, CutNumbersLookupAndNames) {
  EXPECT_EQ(bar->GetFirstFreeCutNumber(), 1);
  for (int n : {1, 2, 4}) AddCut(bar->cuts, 0)->groupLink = static_cast<uint16_t>(n);
  // The lowest gap is taken, not the number after the highest: with 1, 2 and 4 in use the answer
  // is 3.
  EXPECT_EQ(bar->GetFirstFreeCutNumber(), 3);
  bar->lavOrdinateMode = 1;
  // With this mode on, the result is 0 even though 3 is still free.
  EXPECT_EQ(bar->GetFirstFreeCutNumber(), 0);

  QCut* inSecond = AddCut(bar->cuts2, 0);
  // The lookup covers the objects and the first machining list, but not cuts2.
  EXPECT_EQ(bar->FindObject(inSecond->GetId()), nullptr);
  EXPECT_EQ(bar->FindObject(bar->cuts[0]->GetId()), bar->cuts[0]);
  EXPECT_EQ(bar->FindObject(bar->objects[0]->GetId()), bar->objects[0]);

  std::string longName = std::string(26, 'n') + ".ldt";
  // The name of 30 characters comes down to 23: the stem is cut to 19 and the four characters of
  // the extension stay whole.
  EXPECT_EQ(TruncateFileNameKeepExtension(longName), std::string(19, 'n') + ".ldt");
  EXPECT_EQ(TruncateFileNameKeepExtension("short.ldt"), "short.ldt");
  // The lower-case spelling must be recognised too.
  bar->cuts[0]->Lav.fileName = "f07.lav";
  EXPECT_TRUE(IsLavF07(bar->cuts[0]));
}

TEST_F(BarTest, UndoCopyKeepsEveryReferenceAndEqualsTheOriginal) {
  auto* shared = new QPoint3d(bar.get(), 0, 20, 30);
  shared->flags |= PT_REL_H;
  auto* guidePoint = new QPoint3d(bar.get(), 100, 0, 0);
  // Nothing refers to this point, yet the copy must contain it, because the objects are compared
  // one for one further down.
  auto* unusedPoint = new QPoint3d(bar.get(), 1, 1, 1);
  auto* section = new QPoint2d(bar.get(), -5, -3);
  section->zf.SetAnchorCode(3);
  auto* guide = new QRLine(bar.get());
  guide->position.mode = 0;
  guide->position.start.SetDirection(1, 0, 0);
  guide->position.start.denominator = 0;
  guide->position.start.offset = 50;
  ASSERT_TRUE(guide->position.start.SetReference(guidePoint));
  auto* free = new QRLineAbs(bar.get());
  for (CyberSpace* o : std::initializer_list<CyberSpace*>{shared, guidePoint, unusedPoint, section,
                                                          guide, free})
    bar->objects.push_back(o);

  QCut* first = AddCut(bar->cuts, 10);
  QCut* later = AddCut(bar->cuts, 20);
  QCut* second = AddCut(bar->cuts2, 30);
  // The target comes after its user in the list, so a copier walking the list once would have no
  // counterpart for it yet when it reaches the first machining.
  ASSERT_TRUE(first->position.start.SetReference(later));   // a machining further down the list
  ASSERT_TRUE(later->position.start.SetReference(guide));
  ASSERT_TRUE(first->offsetH.SetReference(shared));
  ASSERT_TRUE(later->offsetH.SetReference(shared));       // one point, two machinings
  // This reference crosses from the second list into the first, so the two lists cannot be copied
  // independently of each other.
  ASSERT_TRUE(second->position.start.SetReference(first));
  ASSERT_TRUE(second->sectionRepeat.stepV.SetReference(section));
  first->muted = 1;
  first->probeSlots[0] = 7;
  first->clampStep = 1;
  bar->clampSteps = {{200000, 900000, 1600000}, {300000, 1000000}};
  bar->activeClampStep = 1;
  bar->clampsChanged = 1;

  QBar copy;
  copy.CopyFrom(*bar);
  ASSERT_EQ(copy.cuts.size(), 2u);
  ASSERT_EQ(copy.cuts2.size(), 1u);
  // Compared by address: the reference must lead to the copy's own second machining, not to the
  // original's.
  EXPECT_EQ(copy.cuts[0]->position.start.reference, copy.cuts[1]);
  EXPECT_EQ(copy.cuts2[0]->position.start.reference, copy.cuts[0]);
  // One point used by two machinings must stay one point; two equal points would pass a comparison
  // of values but would no longer move together.
  EXPECT_EQ(copy.cuts[0]->offsetH.reference, copy.cuts[1]->offsetH.reference);
  EXPECT_TRUE(ReferencesStayInside(copy));
  EXPECT_EQ(copy.cuts[0]->muted, 1);
  EXPECT_EQ(copy.cuts[0]->probeSlots[0], 7);
  EXPECT_EQ(copy.cuts[0]->clampStep, 1);
  EXPECT_EQ(copy.clampSteps, bar->clampSteps);
  EXPECT_EQ(copy.activeClampStep, 1);
  EXPECT_EQ(copy.clampsChanged, 1);
  EXPECT_EQ(copy.cuts[0]->guid1, first->guid1);
  // The guid survives the undo copy, while the object id is new.
  EXPECT_NE(copy.cuts[0]->GetId(), first->GetId());

  // Object for object: same kinds in the same order, same values and the same positions.
  ASSERT_EQ(copy.objects.size(), bar->objects.size());
  for (size_t i = 0; i < copy.objects.size(); ++i) {
    EXPECT_EQ(copy.objects[i]->GetType(), bar->objects[i]->GetType()) << i;
    EXPECT_EQ(copy.objects[i]->flags, bar->objects[i]->flags) << i;
    auto a = copy.objects[i]->NewPnt3d(), b = bar->objects[i]->NewPnt3d();
    // A kind without a position gives null, so both sides must agree on that before the
    // coordinates can be compared.
    ASSERT_EQ(!a, !b) << i;
    if (a) {
      EXPECT_EQ(a->x, b->x) << i;
      EXPECT_EQ(a->y, b->y) << i;
      EXPECT_EQ(a->z, b->z) << i;
    }
  }
  for (auto [src, dst] : {std::pair{&bar->cuts, &copy.cuts}, std::pair{&bar->cuts2, &copy.cuts2}})
    for (size_t i = 0; i < src->size(); ++i) {
      auto a = (*src)[i]->NewCurrentPnt3d(), b = (*dst)[i]->NewCurrentPnt3d();
      EXPECT_EQ(a->x, b->x);
      EXPECT_EQ(a->y, b->y);
      EXPECT_EQ(a->z, b->z);
    }
  // The anchored point follows a change of profile in the copy as in the original.
  copy.profile->ymax = 100;
  // The shared point lies 20 beyond the edge it is anchored to by PT_REL_H, so ymax 100 gives 100
  // + 20 = 120.
  EXPECT_EQ(copy.cuts[0]->NewBasePnt3d()->y, 120);
}

TEST_F(BarTest, UndoCopyOntoABarWithASharedOriginLeavesThatOriginAlone) {
  // A bar whose origin belongs to someone else receives the copy of a bar that owns its own.
  QPoint3d foreign(nullptr, 0, 0, 0);
  // Declared after the foreign point, so the bar is destroyed first and cannot be left with a
  // pointer to a dead origin.
  QBar target;
  QPoint3d* own = target.origin;
  target.origin = &foreign;
  target.originShared = 1;
  target.CopyFrom(*bar);
  // The copy must switch to an origin of its own instead of writing into the borrowed one or
  // deleting it, which would be fatal for an object on the stack.
  EXPECT_NE(target.origin, &foreign);
  EXPECT_EQ(target.originShared, 0);
  // This origin was detached from the bar by hand above, so nothing else frees it.
  delete own;
}

TEST_F(BarTest, RemovingUnusedPointsLooksAtEveryReference) {
  auto* used2 = new QPoint3d(bar.get(), 1, 0, 0);
  auto* usedStep = new QPoint3d(bar.get(), 2, 0, 0);
  auto* unused = new QPoint3d(bar.get(), 3, 0, 0);
  for (CyberSpace* o : std::initializer_list<CyberSpace*>{used2, usedStep, unused})
    bar->objects.push_back(o);
  QCut* c2 = AddCut(bar->cuts2, 0);
  // A use from the second machining list counts as much as one from the first.
  c2->position.start.SetReference(used2);
  QCut* c1 = AddCut(bar->cuts, 0);
  // So does a use by the step vector rather than the start.
  c1->position.stepV.SetReference(usedStep);
  size_t before = bar->objects.size();
  EXPECT_EQ(bar->RemoveUnusedReferencePoints(), 1);
  EXPECT_EQ(bar->objects.size(), before - 1);
  EXPECT_EQ(std::count(bar->objects.begin(), bar->objects.end(), unused), 0);
  EXPECT_EQ(LastBox(), "Cleared 1 unused reference points\n\nRemaining objects number = " +
                           std::to_string(before - 1));
  // The second pass finds nothing left to clear and shows a different message.
  EXPECT_EQ(bar->RemoveUnusedReferencePoints(), 0);
  EXPECT_EQ(LastBox(), "No unused reference points found!");
}

TEST_F(BarTest, PlainAndUndoCopiesOfAMachining) {
  QCut c(bar.get());
  c.probeSlots[1] = 3;
  c.muted = 1;
  // Eight names are filled but only three tools count: a plain copy takes T0 to T2 and leaves the
  // fourth name empty.
  c.toolCount = 3;
  for (int i = 0; i < 8; ++i) c.tools[i].name = "T" + std::to_string(i);
  c.position.mode = 1;
  c.position.start.flags |= VEC_UNPOSITIONED;
  c.priorityLevel = 3;
  c.machineStopCode = 1;
  c.machiningFlagWord = 2;
  c.machiningNote = "lock slot";
  c.clampStep = 4;
  c.bladeCorners[1][0] = 67, c.bladeCorners[3][2] = -1;
  c.depthLevels[2].coolingFrequency = 5;
  // A plain copy is a new machining: it gets its own guid and starts without the probe slots and
  // the muted state. The undo copy below restores the same machining, so it keeps these.
  QCut plain(bar.get(), c);
  EXPECT_NE(plain.guid1, c.guid1);
  EXPECT_EQ(plain.probeSlots[1], 0);
  EXPECT_EQ(plain.muted, 0);
  EXPECT_EQ(plain.tools[2].name, "T2");
  EXPECT_EQ(plain.tools[3].name, "");
  EXPECT_FALSE(plain.Lav.HasParamTable());
  EXPECT_EQ(plain.offsetW.reference, c.offsetW.reference);  // references are shared
  QCut undo(bar.get(), c, CutCopy::Undo);
  EXPECT_EQ(undo.guid1, c.guid1);
  EXPECT_EQ(undo.muted, 1);
  EXPECT_TRUE(undo.HasOpenPosition());
  // The coolant of a depth level: a copy starts without, an undo gives it back.
  EXPECT_EQ(plain.depthLevels[2].coolingFrequency, -1);
  EXPECT_EQ(undo.depthLevels[2].coolingFrequency, 5);
  // The piece-file values travel with both copies.
  for (const QCut* copy : {&plain, &undo}) {
    EXPECT_EQ(copy->priorityLevel, 3);
    EXPECT_EQ(copy->machineStopCode, 1);
    EXPECT_EQ(copy->machiningFlagWord, 2);
    EXPECT_EQ(copy->machiningNote, "lock slot");
    EXPECT_EQ(copy->clampStep, 4);
    // A blade's corners and normal: a copy of a blade is the same blade.
    EXPECT_EQ(copy->bladeCorners[1][0], 67);
    EXPECT_EQ(copy->bladeCorners[3][2], -1);
  }

  // Starts at a value that is neither an index nor -1, so an untouched result would show.
  int where = -2;
  // The machining's tool order decides, not the order of the wanted names. T1 comes earlier in the
  // list, but T0 is the machining's first tool, so the result is tool 0 and its place in the list,
  // 2.
  EXPECT_EQ(c.FindFirstAvailableTool({"X", "T1", "T0"}, &where), 0);
  EXPECT_EQ(where, 2);
  c.noToolFlag = 1;
  // The flag wins over a name that would match.
  EXPECT_EQ(c.FindFirstAvailableTool({"T0"}, &where), -1);
}

// Gives each test a fresh work folder with Lav and Shp below it and one sample macro. The paths
// set in ModelEnv end in a slash because file names are appended to them directly.
class LavFilesTest : public BarTest {
 protected:
  LavFilesTest() {
    // The process id keeps test programs running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("tornix_model_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Lav");
    fs::create_directories(dir / "Shp");
    ModelEnv::Get().workFolder = dir.string() + "/";
    ModelEnv::Get().shpFolder = (dir / "Shp").string() + "/";
    ModelEnv::Get().specialFolder = (dir / "Lav").string() + "/";
    // Stored in mixed case on purpose, so that asking for SLOT.LAV differs from the name on disk.
    fs::copy_file(fs::path(TORNIX_SAMPLES) / "lav" / "SLOT.LAV", dir / "Lav" / "Slot.lav");
  }
  ~LavFilesTest() override {
    // The folder name is the same for each test of this process, so ini contents still cached
    // would be taken for those of the next test's files.
    platform::IniClearCache();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(LavFilesTest, LookupIgnoresCaseAndKeepsThePath) {
  std::string asked = (dir / "Lav").string() + "/SLOT.LAV";
  // The file is found as Slot.lav, but the path comes back spelled as it was asked for.
  EXPECT_EQ(ResolveLavFile(asked, false), asked);
  QCut cut(bar.get(), asked);
  EXPECT_EQ(cut.noteText, "");
  EXPECT_EQ(cut.Lav.name, "SLOT");
  // No LAV and no shape macro: the path comes back and the parse fails.
  std::string missing = (dir / "Lav").string() + "/NONE.LAV";
  EXPECT_EQ(ResolveLavFile(missing, false), missing);
  // A shape macro without a compiler to turn it into a LAV.
  std::ofstream(dir / "Shp" / "shape1.shp") << "x";
  // The empty string tells this failure from a missing macro, whose path is returned unchanged:
  // here a source exists but cannot be compiled.
  EXPECT_EQ(ResolveLavFile((dir / "Lav").string() + "/SHAPE1.LAV", false), "");
  EXPECT_EQ(LastBox(), "ERR_APERTURA_SHP");
}

TEST_F(LavFilesTest, SavedDefaultsComeBackInTheNextMachining) {
  std::string path = (dir / "Lav").string() + "/Slot.lav";
  QCut a(bar.get(), path);
  a.FindParam("L")->value = 123;
  a.FindParam("W")->type = 2;
  a.SaveDefaultValues();
  // Parsing the same macro again must bring back the stored value and type instead of those
  // written in the file.
  QCut b(bar.get(), path);
  EXPECT_EQ(b.FindParam("L")->value, 123);
  EXPECT_EQ(b.FindParam("W")->type, 2);
  EXPECT_EQ(b.FindParam("L")->type, 1);
  platform::IniWriteString(ModelEnv::Get().workFolder + "DEFLAV.TXT", "SLOT", "L_TYPE", "-1");
  QCut c(bar.get(), path);
  // A stored type of -1 is not taken over; the parameter keeps type 1.
  EXPECT_EQ(c.FindParam("L")->type, 1);
}

// A job reads each macro once while its scope lives; an edit shows in the next scope, and a file
// missing at first is found once it comes.
TEST_F(LavFilesTest, AScopeReadsEachMacroOnceAndTheNextReadsAnEdit) {
  // Replaces the whole file with a minimal macro whose NAME tells which version a later parse has
  // seen.
  auto write = [&](const char* name) {
    std::ofstream(dir / "Lav" / "E.LAV") << "NAME " << name << "\nINSERT 0 0\nSTART 0 0 0\nEND\n";
  };
  const std::string path = (dir / "Lav").string() + "/E.LAV";
  auto parsed = [&] {
    QCut cut(bar.get());
    return cut.ParseLav(path) == 1 ? cut.Lav.name : std::string("-");
  };
  {
    const LavFileScope scope;
    // The failed lookup must not be remembered, otherwise the file written next would stay
    // invisible in this scope.
    EXPECT_EQ(parsed(), "-");
    write("FIRST");
    EXPECT_EQ(parsed(), "FIRST");
    // The edit stays hidden from the living scope, which goes on giving FIRST.
    write("SECOND");
    { const LavFileScope inner; }
    EXPECT_EQ(parsed(), "FIRST");  // the inner scope dropped nothing
  }
  // With the outer scope gone the file is read from disk again.
  EXPECT_EQ(parsed(), "SECOND");
  {
    const LavFileScope scope;
    EXPECT_EQ(parsed(), "SECOND");
    // Written just before the scope ends, so the third version can only show once the next one
    // begins.
    write("THIRD");
  }
  const LavFileScope next;
  EXPECT_EQ(parsed(), "THIRD");
}

// A shape compiled while a scope lives may rewrite a macro the scope keeps: it is read again.
TEST_F(LavFilesTest, AMacroAShapeCompileWritesIsReadAgain) {
  ModelEnv::Get().compileLavFromShpFile = 1;
  std::ofstream(dir / "Shp" / "shape1.shp") << "x";
  const std::string target = (dir / "Lav").string() + "/shape1.lav";
  std::ofstream(target) << "NAME OLD\nINSERT 0 0\nSTART 0 0 0\nEND\n";
  // Stands in for the real compiler: it writes a macro with a different NAME to the target path
  // and reports success with 1.
  SetLavShapeCompiler([](const std::string&, const std::string& lav, bool) {
    std::ofstream(lav, std::ios::trunc) << "NAME NEW\nINSERT 0 0\nSTART 0 0 0\nEND\n";
    return 1;
  });
  const LavFileScope scope;
  QCut cut(bar.get());
  ASSERT_EQ(cut.ParseLav(target), 1);
  EXPECT_EQ(cut.Lav.name, "OLD");
  // Asking for the shape runs the compiler, which overwrites the file the scope has already read
  // as OLD.
  ASSERT_EQ(cut.ParseLav((dir / "Lav").string() + "/SHAPE1.SHP"), 1);
  EXPECT_EQ(cut.Lav.name, "NEW");
  // Asking for the LAV path directly must give the new text as well, so the kept entry itself has
  // been renewed.
  ASSERT_EQ(cut.ParseLav(target), 1);
  EXPECT_EQ(cut.Lav.name, "NEW");
  // The compiler hook outlives the test, and the lookup test above counts on there being none.
  SetLavShapeCompiler(nullptr);
}

TEST_F(LavFilesTest, StandardFilesGetTheirTypeCodes) {
  std::string text = "NAME STD\nINPUT A a 1 0 9\nINPUT B b 1 0 9\nINPUT C c 1 0 9\nINPUT D d 1 0 9\n"
                     "INSERT 0 0\nSTART 0 0 0\nEND\n";
  std::ofstream(dir / "Lav" / "F31.LAV") << text;
  QCut cut(bar.get(), (dir / "Lav").string() + "/F31.LAV");
  // The four INPUT lines are alike, so the differing codes can only come from the file's name,
  // F31.
  const int expected[4] = {0, 1, 0, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ((*cut.Lav.params)[i].type, expected[i]) << i;

  // Turned into a blade cut, the machining takes the blade table's codes, not its old file's.
  std::ofstream(dir / "Lav" / "F02.LAV") << text;
  QCut blade(bar.get(), (dir / "Lav").string() + "/F02.LAV");
  // The same text under F02 first; the codes checked afterwards are those of the blade table.
  blade.InitBladeCut(0);
  const int bladeTypes[4] = {1, 1, 0, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ((*blade.Lav.params)[i].type, bladeTypes[i]) << i;
}

}  // namespace
