/*
 * Checks an XML document class that is steered by a cursor, along with the text conversion and
 * node list helpers beside it. The tests load a small sample or build a document in memory, move
 * the cursor by name or index, then read or change what it found. A search can succeed without
 * moving the cursor, because a text-only child becomes the current item while the cursor stays on
 * its parent. Status results are 0 for success and negative for failure, so tests assert a search
 * before they use its result. Saved files are compared as bytes, since encoding and line ends are
 * part of what is kept.
 */
#include "libs/xmldoc/mxmldocx.h"

#include <gtest/gtest.h>

#include "libs/xmldoc/xml_text.h"
#include "tests/platform/test_support.h"

using platform_test::ReadFile;
using platform_test::TempDir;
using platform_test::WriteFile;
using xmldoc::MXmlDocX;

namespace {

// The byte E8 is a letter in windows-1252 but not valid UTF-8 where it stands, so the sample loads
// only if the declared encoding is followed.
const char kSample[] =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
    "<root>\r\n"
    "  <configuration>\r\n"
    "    <name>M1</name>\r\n"
    "    <work_path>C:\\Work\\</work_path>\r\n"
    "    <empty/>\r\n"
    "    <attr a=\"1\">x</attr>\r\n"
    "  </configuration>\r\n"
    "  <configuration_line>\r\n"
    "    <name>L1</name>\r\n"
    "    <machine><name>M1</name></machine>\r\n"
    "    <machine><name>M\xE8</name></machine>\r\n"
    "  </configuration_line>\r\n"
    "</root>\r\n";

class XmlDocTest : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves only this helper; the calling test goes on with an unloaded
  // document.
  void LoadSample() {
    WriteFile(dir_ / "a.xml", kSample);
    ASSERT_EQ(doc_.Load((dir_ / "a.xml").string()), 0) << doc_.LastError();
  }
  TempDir dir_;
  MXmlDocX doc_;
};

TEST_F(XmlDocTest, FindChildDescendsOnlyIntoStructuredElements) {
  LoadSample();
  ASSERT_EQ(doc_.FindElement(doc_.Root(), "configuration", 0), 0);
  auto* config = doc_.Cursor();
  struct Case {
    const char* name;
    int result;
    bool descends;
  } cases[] = {
      {"work_path", 0, false},  // text only: the cursor stays
      {"empty", 0, false},      // an empty leaf is still found
      {"attr", 0, true},        // attributes make it structured
      {"missing", -1, false},
  };
  for (const auto& c : cases) {
    // The previous case may have moved the cursor into its child, and the next name must be sought
    // under `config` again.
    doc_.SetCursor(config);
    EXPECT_EQ(doc_.FindChild(c.name, 0), c.result) << c.name;
    EXPECT_EQ(doc_.Cursor() != config, c.descends) << c.name;
  }
  doc_.SetCursor(config);
  // Unlike FindChild, this search passes over an element without text.
  EXPECT_EQ(doc_.FindChildWithContent("empty", 0), -1);
  EXPECT_EQ(doc_.FindChildWithContent("work_path", 0), 0);
  // Reads the child found just before, although the cursor is still on `config`.
  ASSERT_EQ(doc_.ReadItem(), 0);
  EXPECT_EQ(doc_.ItemName(), "work_path");
  EXPECT_EQ(doc_.ItemValue(), "C:\\Work\\");
  EXPECT_EQ(doc_.ItemType(), 1);
}

TEST_F(XmlDocTest, WalksLinesWithDescentAndUp) {
  LoadSample();
  ASSERT_EQ(doc_.FindElement(doc_.Root(), "configuration_line", 0), 0);
  std::vector<std::string> machines;
  for (int m = 0; doc_.FindChild("machine", m) >= 0; ++m) {
    ASSERT_EQ(doc_.FindChild("name", 0), 0);
    doc_.ReadItem();
    machines.push_back(doc_.ItemValue());
    // Finding the machine moved the cursor into it, while its text-only name did not move it
    // further. One step up therefore returns to the line; without it the next search would look
    // inside the machine.
    ASSERT_EQ(doc_.Up(), 0);
  }
  EXPECT_EQ(machines, (std::vector<std::string>{"M1", "M\xE8"}));
  // ChildAt does not descend into an element that merely has children.
  auto* line = doc_.Cursor();
  // Indexes count elements and not the white space between them: name is 0 and the machines are 1
  // and 2, so 3 is past the end.
  ASSERT_EQ(doc_.ChildAt(1), 0);
  EXPECT_EQ(doc_.Cursor(), line);
  EXPECT_EQ(doc_.ChildAt(3), -1);
}

TEST_F(XmlDocTest, SaveWritesWindows1252WithCrLfAndRoundTripsByteForByte) {
  LoadSample();
  ASSERT_EQ(doc_.FindElement(doc_.Root(), "configuration", 0), 0);
  ASSERT_EQ(doc_.FindChild("work_path", 0), 0);
  // Changes the found work_path, not the configuration element on which the cursor stands.
  ASSERT_EQ(doc_.SetItemText("D:\\L\xE0v\\"), 0);
  const auto out = (dir_ / "b.xml").string();
  ASSERT_EQ(doc_.Save(out), 0) << doc_.LastError();
  const std::string first = ReadFile(out);
  EXPECT_NE(first.find("encoding=\"windows-1252\""), std::string::npos);
  EXPECT_NE(first.find("<work_path>D:\\L\xE0v\\</work_path>\r\n"), std::string::npos);
  EXPECT_EQ(first.find("\n\r\n"), std::string::npos) << "no blank lines";
  for (size_t i = 0; i < first.size(); ++i) {
    if (first[i] == '\n') ASSERT_TRUE(i > 0 && first[i - 1] == '\r') << "bare LF at " << i;
  }
  // Loading and saving the result once more must change nothing, which would fail if each save
  // added its own indentation to what was read.
  MXmlDocX again;
  ASSERT_EQ(again.Load(out), 0);
  ASSERT_EQ(again.Save(out), 0);
  EXPECT_EQ(ReadFile(out), first);
}

TEST_F(XmlDocTest, BadFilesFailToLoadWithAReason) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated", std::string(kSample).substr(0, 120)},
      {"mismatched tags", "<a><b></a>"},
      {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]><a>&e;</a>"},
      {"entity bomb",
       "<!DOCTYPE a [<!ENTITY a \"xxxxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
       "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><a>&e;&e;&e;</a>"},
  };
  for (const auto& c : cases) {
    WriteFile(dir_ / "bad.xml", c.bytes);
    MXmlDocX doc;
    EXPECT_EQ(doc.Load((dir_ / "bad.xml").string()), -1) << c.what;
    EXPECT_FALSE(doc.IsLoaded()) << c.what;
    EXPECT_FALSE(doc.LastError().empty()) << c.what;
    // After a failed load, Root() can still be passed to a search, which finds nothing.
    EXPECT_EQ(doc.FindElement(doc.Root(), "a", 0), -1) << c.what;
  }
  EXPECT_EQ(doc_.Load((dir_ / "none.xml").string()), -1);
}

TEST_F(XmlDocTest, RootIsFirstChildUnlessTheDocumentElementIsAsked) {
  // The comment comes before the root element, so by default it is the first child that Root()
  // gives, and it has no configuration below it.
  WriteFile(dir_ / "c.xml", "<!-- note --><root><configuration/></root>");
  ASSERT_EQ(doc_.Load((dir_ / "c.xml").string()), 0);
  EXPECT_EQ(doc_.FindElement(doc_.Root(), "configuration", 0), -1);
  doc_.SetRootRule(MXmlDocX::RootRule::DocumentElement);
  ASSERT_EQ(doc_.Load((dir_ / "c.xml").string()), 0);
  EXPECT_EQ(doc_.FindElement(doc_.Root(), "configuration", 0), 0);
}

TEST_F(XmlDocTest, FailedSaveReportsAndLeavesWhatWasThere) {
  LoadSample();
  // A folder in the place of the file: the write cannot replace it.
  WriteFile(dir_ / "taken.xml" / "keep", "old");
  EXPECT_EQ(doc_.Save((dir_ / "taken.xml").string()), -1);
  EXPECT_FALSE(doc_.LastError().empty());
  EXPECT_EQ(ReadFile(dir_ / "taken.xml" / "keep"), "old");
  // A failed save keeps the document in memory, so it can be saved elsewhere. Without a document,
  // Save returns -2 rather than -1.
  EXPECT_TRUE(doc_.HasDocument());
  MXmlDocX none;
  EXPECT_EQ(none.Save((dir_ / "x.xml").string()), -2);
}

TEST_F(XmlDocTest, CursorEditsActOnTheRootsChildren) {
  ASSERT_EQ(doc_.CreateDocument("brevanta_configurator"), 0);
  auto* a = doc_.AppendElement(doc_.Root(), "configuration", "a");
  doc_.AppendElement(doc_.Root(), "configuration", "b");
  ASSERT_EQ(doc_.FindElement(doc_.Root(), "configuration", 0), 0);
  EXPECT_EQ(doc_.Cursor(), a);
  // CreateElement only makes the element, whereas AppendElement also attaches it. It enters the
  // document when it replaces the one at the cursor.
  auto* c = doc_.CreateElement("configuration", "c");
  ASSERT_EQ(doc_.ReplaceCursor(c), 0);
  ASSERT_EQ(doc_.FindElement(doc_.Root(), "configuration", 0), 0);
  EXPECT_EQ(xmldoc::NodeText(doc_.Cursor()), "c");
  ASSERT_EQ(doc_.FindElement(doc_.Root(), "configuration", 1), 0);
  ASSERT_EQ(doc_.RemoveCursor(), 0);
  EXPECT_EQ(doc_.FindElement(doc_.Root(), "configuration", 1), -1);
  EXPECT_EQ(doc_.RemoveCursor(), -1);
  // A space is not allowed in an XML name, so no element is made.
  EXPECT_EQ(doc_.CreateElement("bad name"), nullptr);
}

TEST(XmlTextTest, Windows1252RoundTripsThroughTheParsersText) {
  // The bytes 80 and 9F are printable in windows-1252 but control codes in Latin-1, so mixing up
  // the two would show here.
  const std::string ansi = "Perch\xE9 \x80 \x9F";
  EXPECT_EQ(xmldoc::ToAnsi(xmldoc::ToXml(ansi).c_str()), ansi);
  xmldoc::XmlTranscodedString s;
  s = "\xE8";
  EXPECT_EQ(std::u16string(s.Xml()), u"\u00E8");
  // The euro sign has the byte 80; the second character has none in windows-1252 and becomes a
  // question mark.
  s = u"\u20AC\u4E00";
  EXPECT_STREQ(s.Ansi(), "\x80?");
}

// A library unloaded and loaded again releases and makes the kept initialisation anew.
TEST(XmlTextTest, ReleasedPlatformIsMadeAgainOnItsNextUse) {
  xmldoc::ReleaseXmlPlatform();
  xmldoc::ReleaseXmlPlatform();  // nothing kept: nothing to undo
  EXPECT_EQ(xmldoc::ToAnsi(xmldoc::ToXml("abc").c_str()), "abc");
  xmldoc::ReleaseXmlPlatform();
  TempDir dir;
  WriteFile(dir / "a.xml", kSample);
  MXmlDocX doc;
  EXPECT_EQ(doc.Load((dir / "a.xml").string()), 0) << doc.LastError();
  EXPECT_EQ(xmldoc::ToAnsi(xmldoc::ToXml("\xE8").c_str()), "\xE8");
}

// Names are matched by case unless the last argument is true. Index 1 of "a" is then the third
// element, counting "A" as the first match; by case there is only one "a" and the result is null.
TEST(XmlNodeListTest, FindsElementsInNodeLists) {
  MXmlDocX doc;
  ASSERT_EQ(doc.CreateDocument("r"), 0);
  doc.AppendElement(doc.Root(), "A", "1");
  doc.AppendElement(doc.Root(), "b", "2");
  doc.AppendElement(doc.Root(), "a", "3");
  auto* list = doc.Root()->getChildNodes();
  EXPECT_EQ(xmldoc::NodeText(xmldoc::GetLastChildElement(list)), "3");
  EXPECT_EQ(xmldoc::NodeText(xmldoc::FindChildElement(list, "a")), "3");
  EXPECT_EQ(xmldoc::NodeText(xmldoc::FindChildElement(list, "a", 1, true)), "3");
  EXPECT_EQ(xmldoc::FindChildElement(list, "a", 1), nullptr);
  EXPECT_EQ(xmldoc::GetLastChildElement(nullptr), nullptr);
}

}  // namespace
