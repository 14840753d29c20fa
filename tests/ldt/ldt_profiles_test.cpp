// Pieces on the sample profiles: the profile DXF search, the section the piece takes from it,
// the reconciliation of a saved placement with the current one, and the profile result codes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "core/messages.h"
#include "ldt_fixture.h"
#include "profiles/qprofile.h"
#include "sample_pieces.h"

namespace {

using namespace ldt;
using namespace ldt_test;

constexpr double kPi = 3.14159265358979323846;

const profiles::QProfile& Section(const QBar& bar) {
  return dynamic_cast<const profiles::QProfile&>(*bar.profile);
}

bool Shown(const platform::ScriptedUi& ui, const std::string& key) {
  const std::string text = GetMessageText(key);
  for (const auto& b : ui.Boxes())
    if (b.text.find(text) != std::string::npos) return true;
  return false;
}

// Header series and code of an encoded piece replaced.
std::string WithProfile(std::string bytes, const std::string& series, const std::string& code) {
  std::memset(&bytes[50], 0, 40);
  std::memcpy(&bytes[50], series.data(), series.size());
  std::memcpy(&bytes[70], code.data(), code.size());
  return bytes;
}

using LdtProfiles = LdtReaderWriter;

TEST_F(LdtProfiles, SamplePiecesOpenOnTheirSampleProfiles) {
  struct Case {
    const char* piece;
    const char* series;
    const char* code;
    double placeRot;
    bool referencePoints;
  } cases[] = {
      {"JAMB", "FRAMES", "W7058", 0, false},
      {"SASH", "TUBES", "RT6040", 0, true},
      {"MULLION", "ANGLES", "L5030", 90, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.piece);
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(SamplesDir() + "/pieces/" + k.piece + ".ldt", bytes));
    QBar* read = nullptr;
    ASSERT_EQ(Load(bytes, &read, std::string(k.piece) + ".ldt"), kLoadOk) << info_.failedLav;
    std::unique_ptr<QBar> owner(read);
    const profiles::QProfile& p = Section(*read);
    EXPECT_EQ(p.profileSeries, k.series);
    EXPECT_EQ(p.profileCode, k.code);
    EXPECT_EQ(p.dxfFilePath, env_->DxfFolder() + k.series + "\\" + k.code + ".DXF");
    EXPECT_EQ(p.placementRotation, k.placeRot);
    EXPECT_EQ(F64At(bytes, 388), k.placeRot);
    EXPECT_EQ(p.fromQvPro != 0, k.referencePoints);
    // Width along the section's x, height along its y; the file keeps the saved maxima.
    EXPECT_DOUBLE_EQ(read->width, p.extentMaxX - p.extentMinX);
    EXPECT_DOUBLE_EQ(read->height, p.extentMaxY - p.extentMinY);
    EXPECT_EQ(F64At(bytes, 344), p.extentMinX);
    EXPECT_EQ(F64At(bytes, 368), p.extentMaxY);
    EXPECT_EQ(p.ldtWidth, p.extentMaxX);
    EXPECT_EQ(p.ldtHalfHeight, p.extentMaxY / 2);
    EXPECT_FALSE(p.Solids().profileSolid.IsNull());
    EXPECT_GT(p.solidEntities3D.count, 0);
  }
  // The rotated angle: its 50 x 30 drawing stands on end about its centre.
  QBar* read = nullptr;
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(SamplesDir() + "/pieces/MULLION.ldt", bytes));
  ASSERT_EQ(Load(bytes, &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  EXPECT_NEAR(read->width, 30, 1e-9);
  EXPECT_NEAR(read->height, 50, 1e-9);
}

TEST_F(LdtProfiles, DrainHoleFollowsTheTubesReferencePoint) {
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(SamplesDir() + "/pieces/SASH.ldt", bytes));
  QBar* read = nullptr;
  ASSERT_EQ(Load(bytes, &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  const QCut* drain = nullptr;
  for (const QCut* c : read->cuts)
    if (c->profilePointIndex == 2) drain = c;
  ASSERT_NE(drain, nullptr);
  EXPECT_EQ(drain->offsetW.reference, read->profile->GetReferencePoint(2));
  EXPECT_EQ(drain->offsetH.reference, read->profile->GetReferencePoint(2));
}

TEST_F(LdtProfiles, ProfileDrawingIsFoundWhateverTheCaseAndChosenWhenMissing) {
  std::unique_ptr<QBar> bar(NewProfileBar("TUBES", "RT6040", 1000));
  const std::string good = Encode(*bar);
  QBar* read = nullptr;
  ASSERT_EQ(Load(WithProfile(good, "tubes", "rt6040"), &read), kLoadOk);
  EXPECT_EQ(Section(*read).profileCode, "RT6040");
  EXPECT_TRUE(ui_->Boxes().empty());
  delete read;

  // Missing: the user is told and picks a drawing in the DXF folder.
  read = nullptr;
  ui_->QueueFile(env_->DxfFolder() + "ANGLES/L5030.DXF");
  ASSERT_EQ(Load(WithProfile(good, "TUBES", "RT9999"), &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  EXPECT_TRUE(Shown(*ui_, "IDS_PROFILO_NON_ESISTE"));
  ASSERT_EQ(ui_->FileChoices().size(), 1u);
  EXPECT_EQ(ui_->FileChoices()[0].initialPath, env_->DxfFolder());
  EXPECT_EQ(Section(*read).profileCode, "L5030");
  EXPECT_EQ(read->profileChosenByHand, 1);
}

TEST_F(LdtProfiles, UnreadableDrawingAndMissingReferencePoints) {
  // A drawing that exists but holds no outline is unreadable: code 6, no piece.
  fs::create_directories(env_->DxfFolder() + "JUNK");
  { std::ofstream(env_->DxfFolder() + "JUNK/NOTADXF.DXF") << "this is not a drawing\n"; }
  std::unique_ptr<QBar> tube(BuildSash());
  const std::string sash = Encode(*tube);
  QBar* read = nullptr;
  EXPECT_EQ(Load(WithProfile(sash, "JUNK", "NOTADXF"), &read), kLoadProfile);
  EXPECT_EQ(read, nullptr);
  EXPECT_TRUE(Shown(*ui_, "ERR_PROFILO_NON_LEGGIBILE"));

  // The drain hole wants reference point 2; the angle has no reference marks.
  EXPECT_EQ(Load(WithProfile(sash, "ANGLES", "L5030"), &read), kLoadNoReferencePoints);
  EXPECT_EQ(read, nullptr);
  EXPECT_TRUE(Shown(*ui_, "ERR_PROFILO_NON_DI_QVPRO"));
  // Also reported on a silent reload into an existing piece.
  std::unique_ptr<QBar> angle(NewProfileBar("ANGLES", "L5030", 1200));
  QBar* existing = angle.get();
  const size_t before = ui_->Boxes().size();
  LdtArchive ar{(dir_ / "reload.ldt").string(), sash, nullptr};
  EXPECT_EQ(LoadLDT(ar, nullptr, &existing, tools_, 0), kLoadNoReferencePoints);
  EXPECT_EQ(ui_->Boxes().size(), before + 1);
}

// The stored kind holds over the kind the macro's START line gives: probings keep their own
// probe ids, a special-folder macro stays one.
TEST_F(LdtProfiles, StoredKindSurvivesTheLavCompile) {
  std::unique_ptr<QBar> bar(NewProfileBar("TUBES", "RT6040", 1000));
  for (int kind : {27, 28, 29, 0}) {
    QCut* c = AddLavCut(bar.get(), "HOLE.LAV", 100.0 + kind, 20, 90, "D8");
    c->Lav.kind = kind;
    if (kind) c->probeSlots[kind - 27] = 500 + kind;
  }
  const std::string first = Encode(*bar);
  QBar* read = nullptr;
  ASSERT_EQ(Load(first, &read), kLoadOk) << info_.failedLav;
  std::unique_ptr<QBar> owner(read);
  ASSERT_EQ(read->cuts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const QCut& c = *read->cuts[i];
    EXPECT_EQ(c.Lav.kind, bar->cuts[i]->Lav.kind);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.probeSlots[k], bar->cuts[i]->probeSlots[k]);
    EXPECT_GT(c.Lav.paramCount, 0);  // compiled all the same
  }
  EXPECT_EQ(FirstDifference(Encode(*read), first), -1);
}

// A saved placement that differs from the current DPROFILE record: the anchored objects and the
// machinings follow the section.
TEST_F(LdtProfiles, SavedPlacementIsReconciledWithTheCurrentOne) {
  // Saved with the angle's record "90 0 0 0": a length-anchored point and a hole.
  std::unique_ptr<QBar> bar(NewProfileBar("ANGLES", "L5030", 1200));
  auto* point = new QPoint3d(bar.get(), 100, 20, 30);
  point->flags |= PT_REL_L;
  bar->AddObject(point);
  QCut* hole = AddLavCut(bar.get(), "HOLE.LAV", 300, 12, 90, "D8");
  const std::string bytes = Encode(*bar);
  const double cz = 25, cy = 15;  // centre of the drawing before its placement

  struct Case {
    const char* record;
    int orientation;
    double turn;  // degrees the saved objects turn by
    int mirror;
    double dz, dy;
    bool warned;
    uint16_t validity = 1;  // header offset 376
  } cases[] = {
      {"90 0 0 0", 0, 0, 0, 0, 0, false},
      {"180 0 0 0", 0, 90, 0, 0, 0, false},
      {"0 0 0 0", 0, -90, 0, 0, 0, false},
      {"90 0 0 0", 1, 90, 0, 0, 0, false},  // a requested quarter turn
      {"135 0 5 -2", 0, 45, 0, 5, -2, true},
      {"90 1 0 0", 0, 0, 1, 0, 0, false},
      // Valid for all codes: the saved placement stays, but a requested turn is still made.
      {"180 0 0 0", 0, 0, 0, 0, 0, false, 0},
      {"90 0 0 0", 1, 90, 0, 0, 0, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.record) + " orientation " + std::to_string(k.orientation));
    env_->WriteDprofile(std::string("[ANGLES]\nL5030=") + k.record + "\n");
    const size_t boxes = ui_->Boxes().size();
    QBar* read = nullptr;
    path_ = (dir_ / "angle.ldt").string();
    std::string stored = bytes;
    std::memcpy(&stored[376], &k.validity, 2);
    LdtArchive ar{path_, stored, nullptr};
    ASSERT_EQ(LoadLDT(ar, nullptr, &read, tools_, 1, 0, {}, k.orientation, &info_), kLoadOk);
    std::unique_ptr<QBar> owner(read);
    EXPECT_EQ(ui_->Boxes().size() > boxes, k.warned);
    const QPoint3d* p = nullptr;
    for (CyberSpace* o : read->objects)
      if (o->id == point->id) p = static_cast<const QPoint3d*>(o);
    ASSERT_NE(p, nullptr);
    double z = point->z, y = point->y;
    // The drawing's mirror in x, turned on end by the record's 90 degrees, is a mirror in y.
    if (k.mirror) y = 2 * cy - y;
    const double a = k.turn * kPi / 180;
    const double rz = cz + (z - cz) * std::cos(a) - (y - cy) * std::sin(a);
    const double ry = cy + (y - cy) * std::cos(a) + (z - cz) * std::sin(a);
    EXPECT_NEAR(p->z, rz + k.dz, 1e-9);
    EXPECT_NEAR(p->y, ry + k.dy, 1e-9);
    EXPECT_EQ(p->x, 100);
    ASSERT_EQ(read->cuts.size(), 1u);
    // Mirrored in y, the hole drilled from the top (90) is drilled from the bottom.
    EXPECT_NEAR(read->cuts[0]->alpha, k.mirror ? 270 : hole->alpha + k.turn, 1e-9);
  }

  // Reloaded silently into an existing piece, a turn that is not a quarter one needs a drawing.
  env_->WriteDprofile("[ANGLES]\nL5030=135 0 0 0\n");
  std::unique_ptr<QBar> existing(NewProfileBar("ANGLES", "L5030", 1200));
  QBar* target = existing.get();
  const size_t boxes = ui_->Boxes().size();
  LdtArchive ar{(dir_ / "angle.ldt").string(), bytes, nullptr};
  EXPECT_EQ(LoadLDT(ar, nullptr, &target, tools_, 0), kLoadNeedsDxf);
  EXPECT_EQ(ui_->Boxes().size(), boxes);
}

// Without anchored objects the piece turns all the same; only the warning about a turn that is
// no quarter one, and the silent reload's need of a drawing, come with anchored objects.
TEST_F(LdtProfiles, PlacementTurnDoesNotNeedAnchoredObjects) {
  std::unique_ptr<QBar> bar(NewProfileBar("ANGLES", "L5030", 1200));
  bar->AddObject(new QPoint3d(bar.get(), 100, 20, 30));
  QCut* hole = AddLavCut(bar.get(), "HOLE.LAV", 300, 12, 90, "D8");
  const std::string bytes = Encode(*bar);
  const struct {
    const char* record;
    double turn;
  } cases[] = {{"90 0 0 0", 0}, {"180 0 0 0", 90}, {"135 0 0 0", 45}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.record);
    env_->WriteDprofile(std::string("[ANGLES]\nL5030=") + k.record + "\n");
    const size_t boxes = ui_->Boxes().size();
    QBar* read = nullptr;
    ASSERT_EQ(Load(bytes, &read, "angle.ldt"), kLoadOk);
    std::unique_ptr<QBar> owner(read);
    EXPECT_EQ(ui_->Boxes().size(), boxes);
    ASSERT_EQ(read->cuts.size(), 1u);
    EXPECT_NEAR(read->cuts[0]->alpha, hole->alpha + k.turn, 1e-9);
  }
  std::unique_ptr<QBar> existing(NewProfileBar("ANGLES", "L5030", 1200));
  QBar* target = existing.get();
  LdtArchive ar{(dir_ / "angle.ldt").string(), bytes, nullptr};
  EXPECT_EQ(LoadLDT(ar, nullptr, &target, tools_, 0), kLoadOk);
}

// A machining that cannot be turned with the section (a blade cut fixed to its side) is dropped
// when the saved placement is turned: code 8, the rest of the piece kept. A machining placed
// from the dropped one goes with it.
TEST_F(LdtProfiles, TurnedPlacementDropsMachiningsThatCannotFollow) {
  std::unique_ptr<QBar> bar(NewProfileBar("ANGLES", "L5030", 1200));
  auto* point = new QPoint3d(bar.get(), 100, 20, 30);
  point->flags |= PT_REL_L;
  bar->AddObject(point);
  QCut* fixed = AddLavCut(bar.get(), "HOLE.LAV", 300, 12, 90, "D8");
  fixed->cutFlags |= CUT_BLADE_SIDE_FIXED;
  AddLavCut(bar.get(), "HOLE.LAV", 500, 12, 90, "D8");
  AddLavCut(bar.get(), "HOLE.LAV", 50, 12, 90, "D8")->position.start.SetReference(fixed);
  const std::string bytes = Encode(*bar);
  struct Case {
    const char* record;
    int code;
    size_t cuts;
  } cases[] = {{"90 0 0 0", kLoadOk, 3}, {"180 0 0 0", kLoadSkipped, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.record);
    env_->WriteDprofile(std::string("[ANGLES]\nL5030=") + k.record + "\n");
    QBar* read = nullptr;
    ASSERT_EQ(Load(bytes, &read, "angle.ldt"), k.code);
    std::unique_ptr<QBar> owner(read);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->cuts.size(), k.cuts);
    EXPECT_EQ(read->objects.size(), bar->objects.size());
    for (const QCut* c : read->cuts)
      EXPECT_TRUE(!c->position.start.reference || c->position.start.reference == read->cuts[0]);
  }
  EXPECT_TRUE(Shown(*ui_, "IDS_LAVOR_SALTATA"));
}

}  // namespace
