// Setup files byte for byte and program archives: saved and reopened, member order, members
// that would land outside their folder, and setups of another configuration.
#include <cstring>

#include "doc_fixture.h"
#include "document/ldt_package_zip.h"
#include "document/prg_archive.h"
#include "document/setup_file.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "ldt/operations.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"

namespace doc_test {
namespace {

class ProgramFiles : public DocTest {
 protected:
  // The three sample pieces in one document, placed one after the other on the table.
  void OpenThree() {
    // A failed assertion in this helper ends the helper only, not the test that called it.
    Open("JAMB");
    for (const char* name : {"SASH", "MULLION"}) {
      QBar* bar = nullptr;
      ASSERT_EQ(ldt::LoadLDTFile(SamplePath(name), &bar, doc_->m_tools, 1, doc_.get()), 0) << name;
      doc_->AddBar(bar);
    }
    // Gives offsets 0, 100 and 200, which the tests look for after loading to see that each bar
    // kept its place.
    for (int i = 0; i < 3; ++i) doc_->m_vBar[i]->shapeOffset[1] = 100.0 * i;
    // The configuration name that goes into the setup. It has to match on loading, unless the
    // configuration switch accepts another one.
    doc_->settings.machineName = "SAMPLE";
  }
  std::vector<std::string> PieceBytes() {
    std::vector<std::string> out;
    for (const QBar* b : doc_->m_vBar) {
      std::string bytes;
      ldt::EncodeLDT(*b, bytes);
      out.push_back(bytes);
    }
    return out;
  }
};

TEST(SetupHeader, IsLaidOutByteForByte) {
  document::SetupHeader h;
  h.when = "10:20:30 19/12/2026";
  h.user = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 20 kept, no terminator
  h.computer = "WORKSHOP-PC-NUMBER-ONE";     // 15 kept
  h.machineType = 16;
  h.configuration = "A-CONFIGURATION-NAME-LONG";
  h.barCount = 3;
  // Starts as 172 zero bytes, so the comparison also requires zeros in the gaps: byte 40 behind
  // the user, 56 to 59 behind the computer, 83 behind the configuration, and everything from 92
  // on.
  std::string expected(172, '\0');
  std::memcpy(expected.data(), "10:20:30 19/12/2026", 19);
  std::memcpy(expected.data() + 20, "ABCDEFGHIJKLMNOPQRST", 20);
  std::memcpy(expected.data() + 41, "WORKSHOP-PC-NUM", 15);
  // Version 100 is not set on h above, yet it is expected in the bytes.
  const int32_t type = 16, bars = 3, version = 100;
  std::memcpy(expected.data() + 60, &type, 4);
  std::memcpy(expected.data() + 64, "A-CONFIGURATION-NAM", 19);
  std::memcpy(expected.data() + 84, &bars, 4);
  std::memcpy(expected.data() + 88, &version, 4);
  EXPECT_EQ(document::EncodeSetupHeader(h), expected);

  // The reader keeps within the user field although it has no terminator.
  document::SetupHeader read;
  ASSERT_TRUE(document::DecodeSetupHeader(expected, read));
  EXPECT_EQ(read.user, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(read.computer, "WORKSHOP-PC-NUM");
  EXPECT_EQ(read.configuration, "A-CONFIGURATION-NAM");
  EXPECT_EQ(read.barCount, 3);
  // One byte less than a full header is refused.
  EXPECT_FALSE(document::DecodeSetupHeader(expected.substr(0, 171), read));
}

TEST_F(ProgramFiles, ASetupOfThreeBarsIsHeaderAndThreeRecords) {
  OpenThree();
  const std::string path = Scratch("three.setup");
  ASSERT_EQ(document::SaveSetup(*doc_, path), 1);
  const std::string bytes = ReadAll(path);
  // 172 bytes of header and 3 * 296 = 888 bytes of records.
  ASSERT_EQ(bytes.size(), 1060u);
  int32_t count = 0;
  std::memcpy(&count, bytes.data() + 84, 4);
  EXPECT_EQ(count, 3);
  // The records stand at 172, 468 and 764, in the order of the bars.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bytes.substr(172 + 296 * i, 296), doc_->m_vBar[i]->EncodeSetupRecord());

  // Read back: three bars at their places, in an operation list that starts with its station record.
  doc_->app.programMode = false;
  ASSERT_EQ(document::LoadSetup(*doc_, path), 1);
  ASSERT_EQ(doc_->BarCount(), 3);
  EXPECT_EQ(doc_->m_vBar[2]->shapeOffset[1], 200);
  EXPECT_TRUE(doc_->app.programMode);
  const COperationList& ops = document::OperationsOf(*doc_);
  // Stops the test before items[0] is read. Loading a setup alone adds no machining to the list.
  ASSERT_EQ(ops.items.size(), 1u);
  EXPECT_EQ(ops.items[0]->kind, COperation::kStart);
}

TEST_F(ProgramFiles, ASetupIsCheckedBeforeTheConfigurationChanges) {
  OpenThree();
  const std::string path = Scratch("other.setup");
  ASSERT_EQ(document::SaveSetup(*doc_, path), 1);
  std::string bytes = ReadAll(path);
  QBar* first = doc_->m_vBar[0];
  // Each patch overwrites one header field: version 99 in place of 100, a count of 4 with three
  // records present, and "OTHER" over "SAMPLE". The lengths are given explicitly because the
  // patches contain zero bytes, at which a plain literal would end.
  struct Case {
    const char* what;
    size_t at;
    std::string patch;
  } cases[] = {
      {"other version", 88, std::string("\x63\0\0\0", 4)},
      {"more bars than records", 84, std::string("\x04\0\0\0", 4)},
      {"unknown configuration", 64, std::string("OTHER\0", 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass patches the untouched bytes. The last one leaves the file with "OTHER" on disk,
    // and the switch test below relies on it, so the order of the cases matters.
    std::string patched = bytes;
    patched.replace(c.at, c.patch.size(), c.patch);
    platform::WriteFileAtomic(path, patched);
    EXPECT_EQ(document::LoadSetup(*doc_, path), 0);
    EXPECT_EQ(doc_->settings.machineName, "SAMPLE");
    ASSERT_EQ(doc_->BarCount(), 3);
    // The same pointer shows that the bars were not replaced, not even by equal ones.
    EXPECT_EQ(doc_->m_vBar[0], first);
  }
  // The program's switch decides about another configuration; refused, nothing changes.
  std::vector<std::string> asked;
  // The lambda holds a reference to asked, so the switch is taken out again before this test ends.
  document::SetConfigurationSwitch([&](const std::string& name, int) {
    asked.push_back(name);
    return false;
  });
  EXPECT_EQ(document::LoadSetup(*doc_, path), 0);
  document::SetConfigurationSwitch(nullptr);
  // Exactly one entry: the switch was asked once, with the name from the file.
  EXPECT_EQ(asked, std::vector<std::string>{"OTHER"});
  EXPECT_EQ(doc_->m_vBar[0], first);
}

TEST_F(ProgramFiles, AProgramOfThreePiecesIsReopenedWithTheSamePieces) {
  OpenThree();
  const std::vector<std::string> before = PieceBytes();
  const std::string path = Scratch("three.prg");
  const std::vector<std::string> names = document::ProgramMemberNames(*doc_, path);
  // The checks below read entries 1 and 2 as well as both ends of the list.
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(names.front(), "three.setup");
  EXPECT_EQ(names[1], "three_0.ldt");
  EXPECT_EQ(names[2], "FRAMES/W7058.dxf");  // each bar's piece file, then its profile drawing
  EXPECT_EQ(names.back(), "three.ops");
  ASSERT_TRUE(document::SaveProgramTo(*doc_, path));
  EXPECT_EQ(doc_->GetPathName(), path);

  // Clears the bars and the program mode, so that what is compared afterwards comes from the
  // archive.
  doc_->OnNewDocument(false);
  doc_->app.programMode = false;
  ASSERT_EQ(document::LoadProgram(*doc_, path), 1);
  ASSERT_EQ(doc_->BarCount(), 3);
  // Compared inside EXPECT_TRUE so that a failure does not print the binary contents.
  EXPECT_TRUE(PieceBytes() == before);  // each piece file as it was written
  EXPECT_EQ(doc_->m_vBar[1]->shapeOffset[1], 100);
  // The list named no machining: every enabled one of every bar joins it.
  size_t enabled = 0;
  for (const QBar* b : doc_->m_vBar)
    for (const QCut* c : b->cuts) enabled += !c->IsMuted();
  // The 1 is the start record that opens the list; muted machinings are left out of the count.
  EXPECT_EQ(document::OperationsOf(*doc_).items.size(), 1 + enabled);
}

// A member name may have one folder at most, separated by a forward slash, which is the form of
// the profile drawings such as "FRAMES/W7058.dxf". A backslash, a leading slash, a drive letter,
// ".." or an empty name is refused.
TEST_F(ProgramFiles, MembersThatLeaveTheirFolderAreNotUnpacked) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {{"a.ldt", true},       {"S60/W.dxf", true},  {"..\\x", false},  {"/abs", false},
               {"C:\\x", false},      {"C:x.dxf", false},   {"../y.dxf", false}, {"S/../z.dxf", false},
               {"S/T/u.dxf", false},  {"..", false},        {"", false},       {"S\\u.dxf", false}};
  for (const Case& c : cases) EXPECT_EQ(document::IsSafeProgramMember(c.name), c.safe) << c.name;

  OpenThree();
  const std::string path = Scratch("evil.prg");
  // The process id keeps parallel runs apart, and clearing the path first means that anything
  // found there later was written by this test.
  const fs::path outside = dir_.parent_path() / ("evil_" + std::to_string(::getpid()));
  fs::remove_all(outside);
  std::string why;
  ASSERT_TRUE(document::WriteArchive(path, 0, why, [&](document::PackageZipWriter& zip) {
    const std::string relative = "../evil_" + std::to_string(::getpid());
    // The substr(3) drops the "../", so for process 123 the first name becomes "..\evil_123.x".
    // The other names cover an absolute path, a drive, a file in an outside folder and a file
    // beside it.
    for (const std::string& n : {"..\\" + relative.substr(3) + ".x", "/abs" + std::to_string(::getpid()), std::string("C:\\x"),
                                 relative + "/y.dxf", relative + ".lav"})
      zip.Add(n, "evil");
  }));
  // Loading still returns 1 although none of these members may be unpacked.
  ASSERT_EQ(document::LoadProgram(*doc_, path), 1);
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(outside.string() + ".lav"));
  EXPECT_FALSE(fs::exists("/abs" + std::to_string(::getpid())));
  EXPECT_FALSE(fs::exists(outside.string() + ".x"));
  EXPECT_EQ(doc_->BarCount(), 3);  // nothing in it was a setup
}

}  // namespace
}  // namespace doc_test
