// The parameter table file: its exact bytes, and what the reader keeps of damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/params/param_table_file.h"
#include "platform/paths.h"

using namespace CAMParam;
namespace fs = std::filesystem;

namespace {

// Gives each test a scratch directory in the system's temporary folder. The process id in its name
// keeps test processes running at the same time apart, and tests in one process reuse the path
// after TearDown has removed it.
class ParamFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("param_file_" + std::to_string(::getpid()));
    // A directory that already exists is not an error here, but files left in it would stay.
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps the bytes exactly as given on every platform. The stream is a temporary, so
  // it is closed at the end of its statement and the file is complete before the path is returned.
  // An existing file of the same name is replaced.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The inner text goes in unescaped, so a test can place any markup, damaged or not, inside an
  // otherwise valid table.
  static std::string ParameterXml(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ParametersTable><FileVersion>0</FileVersion><Parameters>" +
           inner + "</Parameters></ParametersTable>";
  }
  // Builds one parameter element whose Id is "id-" plus the name. The content is raw markup, and
  // the type is passed separately so that the two can disagree. Only "MaxValue" has an effect as
  // skip; any other text leaves nothing out.
  static std::string Param(const std::string& name, const std::string& content, const std::string& type = "0",
                           const std::string& skip = "") {
    // The lower-case "true" with spaces around it differs from the "True" the writer produces, so
    // the reader has to accept both forms.
    std::string s = "<Parameter><Id>id-" + name + "</Id><Name>" + name +
                    "</Name><ConstraintsEnabled> true </ConstraintsEnabled><MinValue>1.5</MinValue>";
    if (skip != "MaxValue") s += "<MaxValue>9</MaxValue>";
    return s + "<DefaultValue>2</DefaultValue><ContentType>" + type + "</ContentType><Content>" + content +
           "</Content></Parameter>";
  }
  fs::path dir_;
};

}  // namespace

TEST_F(ParamFileTest, WritesTheTableByteForByte) {
  CParamTable t;
  CParameter* w = AppendNewParameter(t, "Width", "MAX/2 + 10");
  // The Ids are set by hand because they are part of the expected text.
  w->Id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  w->ConstraintsEnabled = true;
  // Too small for three decimals: it is written as 0.000 and read back as exactly 0.
  w->MinValue = 0.0004;
  w->MaxValue = 1000;
  w->DefaultValue = 2.5;
  // The first pointer is still used after this second append, which works because the table holds
  // pointers to its parameters.
  CParameter* list = AppendNewParameter(t, "Holes<&>", "");
  list->Id = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
  // Setting values turns the parameter into a list, so it is written with content type 1 and
  // ParamValues in place of a Formula.
  list->SetValues({1, 2.5});
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
      "<ParametersTable>\n"
      "\n"
      "  <FileVersion>0</FileVersion>\n"
      "\n"
      "  <Parameters>\n"
      "    <Parameter>\n"
      "      <Id>0f8fad5b-d9cb-469f-a165-70867728950e</Id>\n"
      "      <Name>Width</Name>\n"
      "      <ConstraintsEnabled>True</ConstraintsEnabled>\n"
      "      <MinValue>0.000</MinValue>\n"
      "      <MaxValue>1000.000</MaxValue>\n"
      "      <DefaultValue>2.500</DefaultValue>\n"
      "      <ContentType>0</ContentType>\n"
      "      <Content>\n"
      "        <Formula>MAX/2 + 10</Formula>\n"
      "      </Content>\n"
      "    </Parameter>\n"
      "    <Parameter>\n"
      "      <Id>7c9e6679-7425-40de-944b-e07fc1f90ae7</Id>\n"
      "      <Name>Holes&lt;&amp;&gt;</Name>\n"
      "      <ConstraintsEnabled>False</ConstraintsEnabled>\n"
      "      <MinValue>0.000</MinValue>\n"
      "      <MaxValue>0.000</MaxValue>\n"
      "      <DefaultValue>0.000</DefaultValue>\n"
      "      <ContentType>1</ContentType>\n"
      "      <Content>\n"
      "        <ParamValues>\n"
      "          <ParamValue>1.000</ParamValue>\n"
      "          <ParamValue>2.500</ParamValue>\n"
      "        </ParamValues>\n"
      "      </Content>\n"
      "    </Parameter>\n"
      "  </Parameters>\n"
      "\n"
      "</ParametersTable>\n";
  EXPECT_EQ(ParamTableXmlText(t.Parameters), expected);

  // Saved and read back: same Ids and contents, numbers rounded to three decimals.
  const std::string path = (dir_ / "t.xml").string();
  ASSERT_TRUE(SaveParamTableFile(t, path));
  CParamTable back;
  ASSERT_TRUE(LoadParamTableFile(back, path, false));
  ASSERT_EQ(back.Size(), 2u);
  EXPECT_EQ(back.At(0).Id, w->Id);
  EXPECT_EQ(back.At(0).Formula, "MAX/2 + 10");
  EXPECT_EQ(back.At(0).MinValue, 0);
  EXPECT_TRUE(back.At(0).ConstraintsEnabled);
  EXPECT_EQ(back.At(1).Name, "Holes<&>");
  EXPECT_EQ(back.At(1).Values, (std::vector<double>{1, 2.5}));
  // Writing the table that was read gives the same bytes, although MinValue went from 0.0004 to 0.
  // The rounding happens once and further round trips change nothing.
  EXPECT_EQ(ParamTableXmlText(back.Parameters), expected);
}

TEST_F(ParamFileTest, ReaderKeepsWholeParametersOnly) {
  // The two expectations are separate: ok is about the file as a whole, names lists the parameters
  // that survive, in file order. A damaged parameter is dropped while the load still succeeds,
  // whereas a wrong root, a missing version or broken XML fails the load.
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    std::vector<std::string> names;
  } cases[] = {
      {"missing MaxValue drops that parameter", ParameterXml(Param("A", "<Formula>1</Formula>") +
                                                             Param("B", "<Formula>2</Formula>", "0", "MaxValue") +
                                                             Param("C", "<Formula>3</Formula>")),
       true, {"A", "C"}},
      {"comment before the values", ParameterXml(Param("L", "<!-- x --><ParamValues><ParamValue>1</ParamValue></ParamValues>", "1")),
       true, {"L"}},
      {"element after the values", ParameterXml(Param("L", "<ParamValues><ParamValue>1</ParamValue></ParamValues><X/>", "1")),
       true, {}},
      {"foreign value element", ParameterXml(Param("L", "<ParamValues><ParamValue>1</ParamValue><V>2</V></ParamValues>", "1")),
       true, {}},
      {"formula missing", ParameterXml(Param("F", "")), true, {}},
      {"other content type", ParameterXml(Param("O", "", "7")), true, {"O"}},
      {"root in another case", "<parameterstable><FileVersion>0</FileVersion><Parameters/></parameterstable>", false, {}},
      {"no version", "<ParametersTable><Parameters/></ParametersTable>", false, {}},
      {"not XML", "<ParametersTable>", false, {}},
  };
  for (const Case& c : cases) {
    CParamTable t;
    // Every case overwrites the same file and loads it into a new table, so nothing carries over
    // from the case before.
    EXPECT_EQ(LoadParamTableFile(t, Write("c.xml", c.text), false), c.ok) << c.what;
    std::vector<std::string> names;
    for (const CParameter* p : t.Parameters) names.push_back(p->Name);
    EXPECT_EQ(names, c.names) << c.what;
  }
  CParamTable t;
  ASSERT_TRUE(LoadParamTableFile(t, Write("one.xml", ParameterXml(Param("A", "<Formula>1</Formula>"))), false));
  EXPECT_TRUE(t.At(0).ConstraintsEnabled);
  EXPECT_EQ(t.At(0).MinValue, 1.5);
  EXPECT_EQ(t.At(0).Id, "id-A");
  // The table still holds A from the load above, which is what gives the check for emptiness its
  // meaning.
  EXPECT_FALSE(LoadParamTableFile(t, (dir_ / "absent.xml").string(), false));
  EXPECT_TRUE(t.Empty());  // emptied before the file failed
}

// The name is derived from the path text alone, as neither of the first two paths has to exist.
// Both kinds of separator work, the extension is dropped in either case, and the dot in the folder
// b.c is not taken for one.
TEST_F(ParamFileTest, TableBesideAPieceFile) {
  EXPECT_EQ(TableFileBesidePiece("D:\\Ldt\\JAMB.ldt"), "D:\\Ldt\\JAMB_Params.xml");
  EXPECT_EQ(TableFileBesidePiece("/a/b.c/piece.LDT"), "/a/b.c/piece_Params.xml");
  const std::string piece = (dir_ / "P.ldt").string();
  CParamTable empty;
  // Saving an empty table where no table file exists counts as success and creates none.
  ASSERT_TRUE(SaveTableBesidePiece(empty, piece));
  EXPECT_FALSE(fs::exists(dir_ / "P_Params.xml"));
  CParamTable one;
  AppendNewParameter(one, "A", "1");
  ASSERT_TRUE(SaveTableBesidePiece(one, piece));
  // With a table file already there, the empty table is written over it. The load below succeeds
  // and finds no parameters, whereas an absent file would make it fail.
  ASSERT_TRUE(SaveTableBesidePiece(empty, piece));  // the old table does not come back
  CParamTable back;
  ASSERT_TRUE(LoadParamTableFile(back, (dir_ / "P_Params.xml").string(), false));
  EXPECT_TRUE(back.Empty());
}
