#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/stream_cipher.h"
#include "ldt/clamp_file.h"
#include "ldt/machpath_file.h"
#include "model/cmachpath.h"
#include "ldt_fixture.h"
#include "platform/binary.h"
#include "platform/ui_service.h"
#include "sample_pieces.h"

namespace {

using namespace ldt;
using namespace ldt_test;

TEST_F(LdtReaderWriter, SmallPieceIs908BytesAndCodsFollowsAt908) {
  std::unique_ptr<QBar> bar(SmallPiece());
  std::string b = Encode(*bar);
  ASSERT_EQ(b.size(), 908u);
  EXPECT_EQ(U16At(b, 90), 6);
  EXPECT_EQ(U16At(b, 94), 0);
  EXPECT_EQ(U16At(b, 96), 0);
  EXPECT_EQ(I32At(b, 6), 0);
  EXPECT_EQ(b[5], 105);
  EXPECT_EQ(std::string(b.data() + 50, 6), "SAMPLE");
  EXPECT_EQ(F64At(b, 332), 1000.0);
  EXPECT_EQ(F64At(b, 360), 60.0);  // maximum X
  EXPECT_EQ(F64At(b, 368), 80.0);  // maximum Y
  // First unit: a Float, 10-byte head and 8-byte body with the value.
  EXPECT_EQ(U16At(b, 512 + 4), 257);
  EXPECT_EQ(U16At(b, 512 + 8), 8);
  EXPECT_EQ(F64At(b, 522), 1.5);
  // The line refers to the first point by its id.
  const size_t line = 512 + 3 * 18 + 2 * 34;
  EXPECT_EQ(U16At(b, line + 4), 266);
  EXPECT_EQ(I32At(b, line + 10 + 2), bar->objects[3]->id);

  bar->customProfiles = {{"ABC", "12345"}, {"XY", "Z9"}};
  b = Encode(*bar);
  ASSERT_EQ(b.size(), 908u + 12 + 80);
  EXPECT_EQ(I32At(b, 6), 908);
  EXPECT_EQ(std::string(b.data() + 908, 4), "CODS");
  EXPECT_EQ(I32At(b, 912), 0);
  EXPECT_EQ(I32At(b, 916), 80);
  EXPECT_EQ(std::string(b.data() + 920, 16), std::string("ABC 12345\nXY Z9\n"));
}

TEST_F(LdtReaderWriter, MachiningRecordEncodings) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1500));
  QCut* hole = AddLavCut(bar.get(), "HOLE.LAV", 100, 20, 90, "D8");
  hole->speedAsp = EncodeFeedMmPerMin(1500);
  hole->freqRefr = -1;
  hole->sideCode = 1;
  QCut* slot = AddLavCut(bar.get(), "SLOT.LAV", 200, 20, 90, "");
  slot->speedAsp = EncodeFeedPerRevolution(12);
  slot->toolCount = 3, slot->noToolFlag = 1;
  for (int i = 0; i < 3; ++i) slot->tools[i].name = "T" + std::to_string(i);
  QCut* probe = AddLavCut(bar.get(), "HOLE.LAV", 300, 20, 90, "D8");
  probe->Lav.kind = 28;
  probe->probeSlots[0] = 7;
  probe->probeLinks[3] = 99;  // averaged links are not stored for probings
  hole->probeLinks[0] = 11, hole->probeLinks[3] = 12;

  const std::string b = Encode(*bar);
  // Each machining's two offset points are units of their own.
  ASSERT_EQ(b.size(), 512u + 6 * 34 + 3 * 3858);
  EXPECT_EQ(U16At(b, 94), 3);
  EXPECT_EQ(U16At(b, 96), 3858);
  const size_t r0 = 512 + 6 * 34, r1 = r0 + 3858, r2 = r1 + 3858;
  EXPECT_EQ(b[r0 + 6], 2);                              // front side + 1
  EXPECT_EQ(F64At(b, r0 + 1082), 1073741824.0 + 1500);  // mm/min with bit 30
  EXPECT_EQ(F64At(b, r1 + 1082), 120.0);
  EXPECT_EQ(static_cast<uint8_t>(b[r0 + 1158]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(b[r0 + 1159]), 0xFF);
  EXPECT_EQ(I16At(b, r0 + 2048), 1);
  EXPECT_EQ(I16At(b, r1 + 2048), -3);
  EXPECT_EQ(std::string(b.data() + r0 + 1094, 8), "HOLE.LAV");
  EXPECT_EQ(I32At(b, r0 + 1926), 11);
  EXPECT_EQ(I32At(b, r0 + 848), 12);
  EXPECT_EQ(I32At(b, r2 + 1926), 7);
  EXPECT_EQ(I32At(b, r2 + 848), 0);
  EXPECT_EQ(I16At(b, r2 + 4), 28);
  EXPECT_EQ(std::memcmp(b.data() + r0 + 2048 + 786, hole->guid1.Bytes().data(), 16), 0);
}

TEST_F(LdtReaderWriter, EverySamplePieceRoundTripsByteForByte) {
  for (const auto& sample : SamplePieces()) {
    SCOPED_TRACE(sample.name);
    std::unique_ptr<QBar> built(sample.build());
    const std::string first = Encode(*built);
    QBar* read = nullptr;
    ASSERT_EQ(Load(first, &read, sample.name + ".ldt"), kLoadOk) << info_.failedLav;
    std::unique_ptr<QBar> owner(read);
    EXPECT_EQ(FirstDifference(Encode(*read), first), -1);
    // The checked-in fixture is the writer's output for the same piece.
    const std::string file = SamplesDir() + "/pieces/" + sample.name + ".ldt";
    if (std::getenv("TORNIX_WRITE_SAMPLES")) ASSERT_EQ(SaveLDTFile(built.get(), file), 1);
    std::string stored;
    ASSERT_TRUE(platform::ReadFileBytes(file, stored));
    EXPECT_EQ(FirstDifference(stored, first), -1);
    // Object for object.
    ASSERT_EQ(read->objects.size(), built->objects.size());
    ASSERT_EQ(read->cuts.size(), built->cuts.size());
    for (size_t i = 0; i < read->cuts.size(); ++i) {
      const QCut& a = *built->cuts[i];
      const QCut& c = *read->cuts[i];
      EXPECT_EQ(c.label, a.label);
      EXPECT_EQ(c.Lav.fileName, a.Lav.fileName);
      EXPECT_EQ(c.alpha, a.alpha);
      EXPECT_EQ(c.beta, a.beta);
      EXPECT_TRUE(SamePosition(c.position, a.position));
      EXPECT_TRUE(SamePosition(c.sectionRepeat, a.sectionRepeat));
      EXPECT_EQ(c.guid1, a.guid1);
      EXPECT_EQ(c.Lav.valueCount, a.Lav.valueCount);
      EXPECT_EQ(c.toolCount, a.toolCount);
      EXPECT_EQ(c.priorityLevel, a.priorityLevel);
      EXPECT_EQ(c.machineStopCode, a.machineStopCode);
      EXPECT_EQ(c.machiningNote, a.machiningNote);
    }
    EXPECT_EQ(read->length, built->length);
    EXPECT_EQ(read->endAngle1, built->endAngle1);
    EXPECT_EQ(read->endAngle2, built->endAngle2);
    EXPECT_EQ(read->description, built->description);
    EXPECT_EQ(read->customProfiles.size(), built->customProfiles.size());
  }
}

TEST_F(LdtReaderWriter, Version104IsWrittenOnRequestAndReadsBack) {
  auto s = SampleSettings();
  s->oldLdtFormat = 104;
  SetSettingsOverride(std::move(s));
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 900));
  AddLavCut(bar.get(), "HOLE.LAV", 50, 20, 90, "D8");
  const std::string b = Encode(*bar);
  EXPECT_EQ(b[5], 104);
  EXPECT_EQ(U16At(b, 96), 3858);
  EXPECT_EQ(std::string(b.data() + 512 + 2048 + 786, 16), std::string(16, '\0'));
  QBar* read = nullptr;
  ASSERT_EQ(Load(b, &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  ASSERT_EQ(read->cuts.size(), 1u);
  EXPECT_EQ(read->cuts[0]->position.start.offset, 50);
  // Long specific codes keep the full format, decided for the piece written.
  bar->customProfiles = {{"LONGSERIES1", "LONGCODE123"}};
  s = SampleSettings();
  s->oldLdtFormat = 104;
  s->enableLongDxfName = 1;
  SetSettingsOverride(std::move(s));
  EXPECT_EQ(Encode(*bar)[5], 105);
}

// An old (version < 40) file of one point and one hole referring to it, built by hand.
std::string OldFile(int version) {
  platform::BinaryWriter w;
  w.Zeros(512);
  w.Seek(0);
  w.Bytes("LDT\x1A", 4);
  w.U8(1);
  w.U8(static_cast<uint8_t>(version));
  w.Seek(50);
  w.FixedText("SAMPLE", 20);
  w.FixedText("RECT60X80", 20);
  w.U16(1);        // units
  w.Seek(94);
  w.U16(1);        // machinings
  w.U16(1024);     // record size
  w.Seek(332);
  w.F64(800);
  w.Seek(512);
  w.I32(41);       // point id
  w.U16(259);
  w.U16(0);
  w.U16(24);
  w.F64(0), w.F64(20), w.F64(30);
  const size_t rec = 512 + 34;
  w.Zeros(1024);
  w.Seek(rec);
  w.I32(42);
  w.Seek(rec + 6);
  w.U8(1);  // side 0 + 1
  if (version < 35) {
    w.Seek(rec + 7);
    w.FixedText("HOLE.LAV", 13);
  }
  w.Seek(rec + 60);
  w.FixedText("OLDHOLE", 40);
  w.Seek(rec + 100);
  w.F64(90);
  // X repetition: mode 1, start at 75 along X.
  w.Seek(rec + 108);
  w.U16(1);
  w.Seek(rec + 108 + 10 + 4);
  w.F64(75);
  w.F64(0);
  w.F64(1);
  // Y repetition: start 20 from the point.
  w.Seek(rec + 266);
  w.U16(1);
  w.Seek(rec + 266 + 10);
  w.I32(41);
  w.F64(20);
  w.F64(0);
  w.F64(1);
  w.Seek(rec + 594);
  w.FixedText("D8", 40);
  w.Seek(rec + 704);
  w.I16(1);
  w.F64(12);  // D
  if (version >= 35) {
    w.Seek(rec + 926);
    w.FixedText("HOLE.LAV", 64);
  }
  return w.Data().substr(0, rec + 1024);
}

TEST_F(LdtReaderWriter, OldVersionsReadIntoTheSamePiece) {
  for (int version : {24, 39}) {
    SCOPED_TRACE(version);
    QBar* read = nullptr;
    ASSERT_EQ(Load(OldFile(version), &read), kLoadOk) << info_.failedLav;
    std::unique_ptr<QBar> owner(read);
    ASSERT_EQ(read->cuts.size(), 1u);
    const QCut& c = *read->cuts[0];
    EXPECT_EQ(c.label, "OLDHOLE");
    EXPECT_EQ(c.position.start.offset, 75);
    EXPECT_EQ(c.sectionRepeat.start.offset, 20);
    ASSERT_NE(c.sectionRepeat.start.reference, nullptr);
    EXPECT_EQ(c.sectionRepeat.start.reference->GetType(), OT_QPOINT3D);
    EXPECT_EQ(c.tools[0].name, "D8");
    ASSERT_TRUE(c.Lav.params);
    EXPECT_EQ((*c.Lav.params)[0].value, 12);
    EXPECT_EQ(read->length, 800);
    // Written again (as 105) and read back: the same piece.
    const std::string again = Encode(*read);
    QBar* second = nullptr;
    ASSERT_EQ(Load(again, &second), kLoadOk);
    std::unique_ptr<QBar> owner2(second);
    EXPECT_TRUE(SamePosition(second->cuts[0]->position, c.position));
    EXPECT_EQ(FirstDifference(Encode(*second), again), -1)
        << read->objects.size() << " " << second->objects.size() << " " << U16At(again, 90);
  }
}

TEST_F(LdtReaderWriter, ResultCodes) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1000));
  QPoint3d* p = new QPoint3d(bar.get(), 0, 5, 5);
  bar->AddObject(p);
  for (int i = 0; i < 3; ++i) {
    QCut* c = AddLavCut(bar.get(), "HOLE.LAV", 100.0 * (i + 1), 10, 90, "D8");
    c->sectionRepeat.start.SetReference(p);
  }
  const std::string good = Encode(*bar);
  const size_t firstRecord = good.size() - 3 * 3858;
  const size_t thirdRecord = firstRecord + 2 * 3858;

  std::string badSig = good;
  badSig[0] = 'X';
  std::string v19 = good, v106 = good;
  v19[5] = 19, v106[5] = 106;
  std::string brokenLink = good;
  std::memset(&brokenLink[512], 0x7F, 4);  // the point's id no longer matches
  std::string generic99 = good;
  generic99[5] = 99;
  generic99[378] = 1;
  std::string missingDxf = good;
  std::memcpy(&missingDxf[70], "NOSUCHCODE\0", 11);
  std::string missingLav = good;
  std::memcpy(&missingLav[firstRecord + 1094], "NOSUCH.LAV\0", 11);

  struct Case {
    const char* name;
    std::string bytes;
    int code;
  } cases[] = {
      {"bad signature", badSig, kLoadNotCompatible},
      {"version 19", v19, kLoadNotCompatible},
      {"version 106", v106, kLoadNotCompatible},
      {"header truncated", good.substr(0, 300), kLoadUnreadable},
      {"inside the third machining", good.substr(0, thirdRecord + 1000), kLoadUnreadable},
      {"generic below 100", generic99, kLoadOldGeneric},
      {"missing link", brokenLink, kLoadLinks},
      {"missing profile DXF", missingDxf, kLoadCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QBar* read = nullptr;
    if (c.code == kLoadLinks) ui_->QueueAnswer(platform::IDNO);  // drop unlinkable machinings? no
    if (c.code == kLoadCancelled) ui_->QueueFile(std::nullopt);  // the profile choice is cancelled
    EXPECT_EQ(Load(c.bytes, &read), c.code);
    EXPECT_EQ(read, nullptr);  // a failed read never leaves a piece that looks opened
  }
  // A missing LAV drops that machining with a message, or stops the load on request.
  QBar* read = nullptr;
  ASSERT_EQ(Load(missingLav, &read), kLoadOk);
  EXPECT_EQ(read->cuts.size(), 2u);
  delete read;
  auto s = SampleSettings();
  s->stopLoadingOnNotFoundShapeLav = 1;
  SetSettingsOverride(std::move(s));
  read = nullptr;
  EXPECT_EQ(Load(missingLav, &read), kLoadLav);
  EXPECT_EQ(read, nullptr);
  EXPECT_NE(info_.failedLav.find("NOSUCH.LAV"), std::string::npos);
  // A LAV named by a path outside the work folders is never opened.
  std::string traversal = good;
  std::memcpy(&traversal[firstRecord + 1094], "../../HOLE.LAV\0", 15);
  read = nullptr;
  EXPECT_EQ(Load(traversal, &read), kLoadLav);
  EXPECT_EQ(info_.failedLav, "../../HOLE.LAV");
  // A DXF chosen by hand that cannot be read.
  read = nullptr;
  ui_->QueueFile((dir_ / "missing.dxf").string());
  EXPECT_EQ(Load(missingDxf, &read), kLoadProfile);
}

// A machine-path machining (kind -1) has no LAV: the rotation and input values its record
// holds are not applied to it.
TEST_F(LdtReaderWriter, MachinePathTakesNoLavRotationOrInputs) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1000));
  AddLavCut(bar.get(), "HOLE.LAV", 300, 12, 90, "D8");
  std::string b = Encode(*bar);
  const size_t record = b.size() - 3858;
  const int16_t kind = -1, count = 2;
  const double rotation = 30;
  std::memcpy(&b[record + 4], &kind, 2);
  std::memcpy(&b[record + 864], &rotation, 8);
  std::memcpy(&b[record + 872], &count, 2);
  std::memcpy(&b[record + 1094], "PATH1\0", 6);
  QBar* read = nullptr;
  ASSERT_EQ(Load(b, &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  ASSERT_EQ(read->cuts.size(), 1u);
  const QCut& c = *read->cuts[0];
  EXPECT_EQ(c.Lav.kind, -1);
  EXPECT_EQ(c.Lav.name, "3DMACHPATH");
  EXPECT_EQ(c.Lav.fileName, "PATH1");
  EXPECT_EQ(c.Lav.headAngle, 0);
  EXPECT_EQ(c.Lav.valueCount, 0);
}

// A silent reload into an existing piece still takes the file's automatic-processing state.
TEST_F(LdtReaderWriter, ReloadTakesTheAutomaticProcessingState) {
  std::unique_ptr<QBar> saved(SmallPiece());
  saved->autoProcessingState = 3;
  const std::string b = Encode(*saved);
  std::unique_ptr<QBar> existing(NewBar("RECT60X80", 1000));
  QBar* target = existing.get();
  LdtArchive ar{(dir_ / "reload.ldt").string(), b, nullptr};
  ASSERT_EQ(LoadLDT(ar, nullptr, &target, tools_, 0), kLoadOk);
  EXPECT_EQ(target, existing.get());
  EXPECT_EQ(existing->autoProcessingState, 3);
  EXPECT_EQ(existing->objects.size(), saved->objects.size());
}

// A tagged block cut short loses only the specific codes: the piece loads (code -1, a success)
// and the loss is told to the user and traced.
TEST_F(LdtReaderWriter, ShortTaggedBlockIsReportedNotSilentlyLost) {
  std::unique_ptr<QBar> bar(SmallPiece());
  bar->customProfiles = {{"ABC", "12345"}, {"XY", "Z9"}};
  const std::string b = Encode(*bar);
  QBar* read = nullptr;
  const size_t boxes = ui_->Boxes().size();
  ASSERT_EQ(Load(b.substr(0, b.size() - 20), &read), kLoadBlocksLost);
  std::unique_ptr<QBar> cut(read);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->objects.size(), bar->objects.size());
  EXPECT_TRUE(read->customProfiles.empty());
  EXPECT_FALSE(info_.blocksLost.empty());
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_NE(ui_->Boxes().back().text.find(info_.blocksLost), std::string::npos);
  read = nullptr;
  ASSERT_EQ(Load(b, &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  ASSERT_EQ(read->customProfiles.size(), 2u);
  EXPECT_EQ(read->customProfiles[1].first, "XY");
  EXPECT_EQ(read->customProfiles[1].second, "Z9");
}

TEST_F(LdtReaderWriter, AnglesFoldAndNormalise) {
  struct Case {
    double b, c, wantB, wantC;
    bool turned;
  } cases[] = {
      {200, 120, 340, -60, false}, {180, 90, 0, -90, true}, {180, -90, 0, 90, true},
      {30, 180, 150, 0, false},    {200, 180, 340, 0, false}, {45, 45, 45, 45, false},
  };
  for (const Case& k : cases) {
    double b = k.b, c = k.c;
    bool warn = false;
    EXPECT_EQ(FoldAngles(b, c, warn), k.turned);
    EXPECT_EQ(b, k.wantB);
    EXPECT_EQ(c, k.wantC);
  }
  double b = -10, c = 120;
  bool warn = false;
  FoldAngles(b, c, warn);
  EXPECT_TRUE(warn);
  // B into [-90, 360); a huge stored angle from a damaged file ends too.
  for (auto [in, want] : {std::pair{370.0, 10.0}, {-100.0, 260.0}, {-90.0, -90.0}, {720.0, 0.0}, {-460.0, 260.0}})
    EXPECT_EQ(NormaliseAngleB(in), want) << in;
  EXPECT_TRUE(std::isfinite(NormaliseAngleB(1e300)));
}

TEST_F(LdtReaderWriter, MachiningWithoutAWorkingSideSurvivesTheSave) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1500));
  QCut* hole = AddLavCut(bar.get(), "HOLE.LAV", 100, 20, 90, "D8");
  hole->sideCode = -1;
  const std::string b = Encode(*bar);
  EXPECT_EQ(b[512 + 2 * 34 + 6], 1);  // stored as side 0, not as an empty record
  QBar* read = nullptr;
  ASSERT_EQ(Load(b, &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  EXPECT_EQ(read->cuts.size(), 1u);
}

TEST_F(LdtReaderWriter, HugeStoredAngleIsNormalisedWithoutLooping) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1500));
  AddLavCut(bar.get(), "HOLE.LAV", 100, 20, 90, "D8");
  std::string b = Encode(*bar);
  const size_t r0 = 512 + 2 * 34;
  const double huge = 1e300;
  std::memcpy(b.data() + r0 + 100, &huge, 8);  // angle B
  QBar* read = nullptr;
  ASSERT_EQ(Load(b, &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  ASSERT_EQ(read->cuts.size(), 1u);
  const double alpha = read->cuts.front()->alpha;
  EXPECT_TRUE(alpha >= -90 && alpha < 360) << alpha;
}

TEST_F(LdtReaderWriter, PasswordWithAZeroByteInItsCiphertextSurvives) {
  // The key stream is fixed by the key: a character equal to its key-stream byte enciphers to 0.
  std::array<uint8_t, 11> stream{};
  Rc4Crypt(stream.data(), 11);
  std::string password = "abcdef";
  for (size_t i = 1; i + 1 < password.size(); ++i)
    if (stream[i] != 0) {
      password[i] = static_cast<char>(stream[i]);
      break;
    }
  const auto cipher = EncipherPassword(password);
  ASSERT_EQ(std::count(cipher.begin(), cipher.begin() + 5, 0), 1);
  ASSERT_FALSE(password.empty());
  EXPECT_EQ(DecipherPassword(EncipherPassword(password)), password);
  std::unique_ptr<QBar> bar(SmallPiece());
  bar->editPassword = password;
  QBar* read = nullptr;
  ASSERT_EQ(Load(Encode(*bar), &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  EXPECT_EQ(read->editPassword, password);
  // The key is the setting, not a built-in text.
  SetStoredTextKey("anotherkey");
  const auto other = EncipherPassword("secret");
  SetStoredTextKey("");
  EXPECT_NE(other, EncipherPassword("secret"));
}

TEST_F(LdtReaderWriter, SaveReplacesTheFileOnlyWhenTheNewOneIsComplete) {
  std::unique_ptr<QBar> bar(SmallPiece());
  const std::string path = (dir_ / "kept.ldt").string();
  ASSERT_EQ(SaveLDTFile(bar.get(), path), 1);
  std::string before;
  ASSERT_TRUE(platform::ReadFileBytes(path, before));
  // A piece without profile writes nothing and leaves the old file.
  QBar empty(nullptr);
  std::string error;
  EXPECT_EQ(SaveLDTFile(&empty, path, &error), 0);
  std::string after;
  ASSERT_TRUE(platform::ReadFileBytes(path, after));
  EXPECT_EQ(after, before);
  // A target in a folder that cannot be written fails without touching anything.
  EXPECT_EQ(SaveLDTFile(bar.get(), (dir_ / "no" / "such" / "x.ldt").string(), &error), 0);
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_TRUE(e.path().filename() == "kept.ldt") << e.path();
}

// A clamp file holds a few steps of a few clamps: millions of lines keep no more than the
// bounds, and a file larger than any clamp file is not read at all.
TEST_F(LdtReaderWriter, ClampFilesAreBounded) {
  std::string text;
  for (int s = 0; s < 300; ++s) {
    text += "S|0\n";
    for (int q = 0; q < 300; ++q) text += "Q|1000\n";
  }
  const ClampFile c = ParseClampFile(text);
  ASSERT_EQ(c.steps.size(), kMaxClampSteps);
  for (const auto& step : c.steps) EXPECT_LE(step.size(), kMaxClampsPerStep);
  ClampFile big;
  { std::ofstream(dir_ / "big.cmj") << "F|a.xml|b.xml\n" << std::string(kMaxClampFileBytes, '\n'); }
  EXPECT_FALSE(ReadClampFile((dir_ / "big.cmj").string(), big));
  EXPECT_TRUE(big.clampXml.empty());
}

TEST_F(LdtReaderWriter, ClampFileKeepsPathsWithBlanksPerPiece) {
  const std::string text =
      "F|C:\\My Clamps\\clamp layout.xml|C:\\My Clamps\\blocks.xml\nP|a|b|1|2|3\nS|0\nQ|1500\nQ|2500\nS|1\nQ|800\n";
  ClampFile c = ParseClampFile(text);
  EXPECT_EQ(c.clampXml, "C:\\My Clamps\\clamp layout.xml");
  EXPECT_EQ(c.blockXml, "C:\\My Clamps\\blocks.xml");
  ASSERT_EQ(c.steps.size(), 2u);
  EXPECT_EQ(c.steps[0], (std::vector<int>{1500, 2500}));
  EXPECT_EQ(ParseClampFile(FormatClampFile(c, "piece")), c);
  // Beside a piece: read into the load's own record.
  std::unique_ptr<QBar> bar(SmallPiece());
  const std::string bytes = Encode(*bar);
  { std::ofstream(dir_ / "clamped.cmj") << text; }
  QBar* read = nullptr;
  ASSERT_EQ(Load(bytes, &read, "clamped.ldt"), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  EXPECT_TRUE(info_.hasClampFile);
  EXPECT_EQ(info_.clamps, c);
}

}  // namespace

namespace {

using namespace ldt;
using namespace ldt_test;

// A machine path's stored name becomes a file of the machine-path folder when the piece is saved:
// only a bare file name is taken; the machining is dropped like one whose LAV cannot be loaded.
TEST_F(LdtReaderWriter, MachinePathNamesAreBareFileNames) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1000));
  AddLavCut(bar.get(), "HOLE.LAV", 300, 12, 90, "D8");
  LdtFile f = ReadLdtBytes(Encode(*bar)).file;
  f.cuts[0].kind = -1;
  f.cuts[0].lavCount = 0;
  for (const char* name : {"..\\..\\..\\x", "", "..", "sub/x", "C:x"}) {
    SCOPED_TRACE(name);
    f.cuts[0].lavFile = name;
    const size_t boxes = ui_->Boxes().size();
    QBar* read = nullptr;
    ASSERT_EQ(Load(WriteLdtBytes(f), &read), kLoadOk);
    std::unique_ptr<QBar> owner(read);
    EXPECT_TRUE(read->cuts.empty());
    EXPECT_EQ(ui_->Boxes().size(), boxes + 1);
  }
  // Nor does the writer make a file of such a name.
  fs::create_directories(dir_ / "paths");
  for (const char* name : {"..\\x", "../x", ""}) {
    CMachPath path(name);
    path.moves.resize(1);
    EXPECT_FALSE(WriteMachPath((dir_ / "paths").string(), path)) << name;
    EXPECT_FALSE(ReadMachPath((dir_ / "paths").string(), path)) << name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "x.machpath"));
  EXPECT_FALSE(fs::exists(dir_ / "paths" / ".machpath"));
}

// The stored GUID of a machining is kept as it is, a zero one too: load and save give the file.
TEST_F(LdtReaderWriter, ZeroGuidOfAMachiningIsKept) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1000));
  AddLavCut(bar.get(), "HOLE.LAV", 300, 12, 90, "D8");
  const uint8_t zero[16] = {};
  bar->cuts[0]->guid1 = CMGuid::FromBytes(zero);
  const std::string first = Encode(*bar);
  QBar* read = nullptr;
  ASSERT_EQ(Load(first, &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  EXPECT_EQ(read->cuts[0]->guid1, CMGuid::FromBytes(zero));
  EXPECT_EQ(FirstDifference(Encode(*read), first), -1);
}

// The hole fields of files of writer 5.0.0 are discarded; this writer names itself otherwise,
// so its own files keep them.
TEST_F(LdtReaderWriter, HoleFieldsOfWriterFiveAreDiscardedOnly) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1000));
  QCut* hole = AddLavCut(bar.get(), "HOLE.LAV", 300, 12, 90, "D8");
  hole->subKind = 11;
  hole->holeSize = 6;
  const std::string own = Encode(*bar);
  EXPECT_FALSE(U16At(own, 442) == 5 && U16At(own, 444) == 0 && U16At(own, 446) == 0);
  std::string old = own;
  for (int i = 0; i < 4; ++i) old[442 + 2 * i] = static_cast<char>(i == 0 ? 5 : 0), old[443 + 2 * i] = 0;
  const struct {
    const std::string* bytes;
    uint8_t subKind, size;
  } cases[] = {{&own, 11, 6}, {&old, 0, 0}};
  for (const auto& k : cases) {
    QBar* read = nullptr;
    ASSERT_EQ(Load(*k.bytes, &read), kLoadOk);
    std::unique_ptr<QBar> owner(read);
    EXPECT_EQ(read->cuts[0]->subKind, k.subKind);
    EXPECT_EQ(read->cuts[0]->holeSize, k.size);
  }
}

// A piece whose 3D model file is found keeps the model's name: saved again it names it.
TEST_F(LdtReaderWriter, ModelNameSurvivesLoadAndSave) {
  auto settings = SampleSettings();
  settings->tmpFolder = dir_.string() + "/";
  SetSettingsOverride(std::move(settings));
  { std::ofstream(dir_ / "frame.stp") << "ISO-10303-21;"; }
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1000));
  bar->isSolid = 1;
  bar->stepFile = "frame.stp";
  const std::string first = Encode(*bar);
  ASSERT_EQ(std::string(first.data() + 102), "frame.stp");
  QBar* read = nullptr;
  ASSERT_EQ(Load(first, &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  EXPECT_EQ(info_.modelKind, 1);
  EXPECT_EQ(read->stepFile, "frame.stp");
  EXPECT_EQ(FirstDifference(Encode(*read), first), -1);
}

}  // namespace

namespace {

using namespace ldt;
using namespace ldt_test;

// Reading a file changes no option of the program: what the file asks for comes back with the
// load, and ApplyLoadEffects makes the changes.
TEST_F(LdtReaderWriter, ReadingWritesNoGlobalState) {
  std::unique_ptr<QBar> bar(SmallPiece());
  bar->lavOrdinateMode = 1;
  std::string bytes = Encode(*bar);
  bytes[330] = 1;  // PARAM_YZ
  { std::ofstream(dir_ / "effects.cmj") << "S|0\nQ|100\nQ|200\nQ|300\n"; }
  ModelEnv& env = ModelEnv::Get();
  const ModelEnv before = env;
  const CTornixRuntimeData* data = cpdata;
  const int16_t clamps = data->MachineDescription.ClampsNumber;
  const int ordinate = data->ModLavOrdinate, paramYZ = data->ParamYZ;
  QBar* read = nullptr;
  ASSERT_EQ(Load(bytes, &read, "effects.ldt"), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  EXPECT_EQ(env.modLavOrdinate, before.modLavOrdinate);
  EXPECT_EQ(env.paramYZ, before.paramYZ);
  EXPECT_EQ(env.headAngleA, before.headAngleA);
  EXPECT_EQ(data->MachineDescription.ClampsNumber, clamps);
  EXPECT_EQ(data->ModLavOrdinate, ordinate);
  EXPECT_EQ(data->ParamYZ, paramYZ);
  LoadEffects want;
  want.lavOrdinate = 1, want.paramYZ = true, want.clampCount = 3;
  EXPECT_EQ(info_.effects, want);

  ApplyLoadEffects(info_.effects);
  EXPECT_EQ(env.modLavOrdinate, 1);
  EXPECT_EQ(env.paramYZ, 1);
  EXPECT_EQ(cpdata->MachineDescription.ClampsNumber, 3);
  EXPECT_EQ(cpdata->ModLavOrdinate, 1);
  env = before;
}

}  // namespace
