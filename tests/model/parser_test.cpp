/*
 * Runs macro texts through the word splitter and through QCut's parser, and checks the words,
 * statement codes, parameters or error key that come out. Parse gives 1 for an accepted text and 0
 * for a refused one, after which lastErrorKey and the last message box tell why. Several tests
 * parse repeatedly with the same QCut, so each result has to replace the one before.
 */
#include <gtest/gtest.h>

#include "model/lav_language.h"
#include "model_fixture.h"

namespace {

class ParserTest : public ::testing::Test, public ModelFixtureBase {
 protected:
  int Parse(const std::string& text) { return cut.ParseLavText(text, "T.LAV"); }
  // Members are built after the base classes, so bar already exists here, and cut is destroyed
  // before it.
  QCut cut{bar.get()};
};

// A complete macro to which error cases append lines. Text after END is still parsed, so an added
// MOVE 10 fails for its missing operand.
const char* const kMinimal = "NAME T\nINSERT 0 0\nSTART 0 0 0\nEND\n";

TEST(LavWords, SeparatorsQuotesCommentsAndLimits) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  // The literals are split after \x06 and \xff because a hex escape takes in the hex digits that
  // follow, so d and C would become part of it. The byte 0xFF discards the word it touches and the
  // rest of its line: B, C and D vanish and reading resumes at E.
  const Case cases[] = {
      {"MOVE 10,20\n", {"MOVE", "10", "20"}},
      {"a\tb\rc\x06" "d\n", {"a", "b", "c", "d"}},
      {"INPUT A \"two words\" 1\n", {"INPUT", "A", "two words", "1"}},
      {"& a comment\nEND\n", {"END"}},
      {"\n\nEND\n", {"END"}},
      {"A B\xff" "C D\nE\n", {"A", "E"}},
      {"END", {"END"}},                        // last word without line break
      {"INPUT A \"\" 1\n", {"INPUT", "A", "1"}},  // an empty quoted text is no word
      {"a\"\"b \"\"\n", {"ab"}},
      {"\"\"", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitLavWords(c.text), c.words);
  }
  // A word of 128 characters drops the rest of its line.
  std::string longWord = "A " + std::string(128, 'x') + " B\nC\n";
  EXPECT_EQ(SplitLavWords(longWord), (std::vector<std::string>{"A", "C"}));
  std::string word127 = std::string(127, 'y');
  EXPECT_EQ(SplitLavWords(word127 + "\n"), (std::vector<std::string>{word127}));
}

TEST_F(ParserTest, EveryKeywordBecomesItsStatement) {
  const char* text =
      "NAME ALL\n"
      "INPUT P1 Desc 1 0 10\n"
      "INPUT P2 \"Length of it\" 2 0 20 LENGTH\n"
      "INSERT 1 2\nSTART 0 0 2\nMOVE 1 1\nLINE 2 2\nARC 3 3 90\nARC_C 0 0 45\n"
      "REL\nABS\nCUT\nDRILL\nMAX_DRILL 8\nSET V 3\nSET_MINMAX W 1 0 5\nSET_VAR 7\n"
      "CALL_ISO 12 3\nDIAM_DRILL 6\nBOUNDARY 0 1 0 1\nSHP_SIDE 1\nEND\n";
  ASSERT_EQ(Parse(text), 1) << LastBox();
  // NAME and INPUT leave no token; they fill Lav.name and Lav.params. The other 19 statements
  // follow in text order, END with code 8 last.
  const int codes[] = {3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 20, 21, 22, 23, 24, 25, 26, 27, 8};
  ASSERT_EQ(cut.Lav.tokens.size(), std::size(codes));
  for (size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(cut.Lav.tokens[i]->code, codes[i]) << i;
  EXPECT_EQ(cut.Lav.tokens[4]->operands[2], "90");
  EXPECT_EQ(cut.Lav.tokens[12]->operands[2], "0");
  EXPECT_EQ(cut.Lav.name, "ALL");
  EXPECT_EQ(cut.Lav.fileName, "T.LAV");
  ASSERT_EQ(cut.Lav.paramCount, 2);
  const LavParam& p2 = (*cut.Lav.params)[1];
  EXPECT_EQ(p2.name, "P2");
  EXPECT_EQ(p2.description, "Length of it");
  EXPECT_EQ(p2.value, 2);
  EXPECT_EQ(p2.maximum, 20);
  EXPECT_EQ(p2.type, 1);
  EXPECT_EQ((*cut.Lav.params)[0].type, 0);
  EXPECT_EQ(BoxCount(), 0u);
}

// The empty description is no word: the default is read as the description and the later
// operands shift, so the parameter stays visible and takes the values handed in.
TEST_F(ParserTest, EmptyQuotedDescriptionShiftsTheOperands) {
  // After the name A come 5, 0, 9 and 1, read as description, default, minimum and maximum. That
  // range is reversed, yet 7 is stored below as handed in.
  ASSERT_EQ(Parse("NAME T\nINPUT A \"\" 5 0 9 1\nINSERT 0 0\nSTART 0 0 0\nEND\n"), 1) << LastBox();
  ASSERT_EQ(cut.Lav.paramCount, 1);
  const LavParam& p = (*cut.Lav.params)[0];
  EXPECT_EQ(p.description, "5");
  EXPECT_EQ(p.value, 0);
  EXPECT_EQ(p.minimum, 9);
  EXPECT_EQ(p.maximum, 1);
  const double values[] = {7};
  cut.SetInputValues(values, 1, 0, 0);
  EXPECT_EQ(p.value, 7);
}

TEST_F(ParserTest, KeywordsAndNamesIgnoreCase) {
  ASSERT_EQ(Parse("name t\ninput depth d 1 0 2\ninsert 0 0\nstart 0 0 0\nend\n"), 1);
  EXPECT_EQ((*cut.Lav.params)[0].name, "DEPTH");
  EXPECT_EQ(Parse("NAME T\nINPUT Depth d 1 0 2\nINPUT DEPTH d 1 0 2\nINSERT 0 0\nSTART 0 0 0\nEND\n"), 0);
  EXPECT_EQ(cut.lastErrorKey, "ERR_VAR_DUPLICATA");
}

TEST_F(ParserTest, EachErrorKeyFromAMinimalBadMacro) {
  std::string fifty;
  // 51 declarations without a NAME line: the excess is reported, not the missing NAME.
  for (int i = 0; i < 51; ++i) fifty += "INPUT P" + std::to_string(i) + " d 0 0 1\n";
  struct Case {
    std::string text;
    const char* key;
  };
  // LONGNAME01A and LONGNAME01B count as duplicates although they differ in the eleventh
  // character. SET_VAR and CALL_ISO each leave the macro incomplete without the other; the parse
  // after the loop has both and passes.
  const Case cases[] = {
      {"NAME T\nFOO\n", "ERR_SINTASSI"},
      {"NAME T\n.\n", "ERR_SINTASSI"},
      {"NAME T\nINPUT SIN d 0 0 1\n", "ERR_VAR_RISERVATA"},
      {"NAME T\nINPUT wext d 0 0 1\n", "ERR_VAR_RISERVATA"},
      {"NAME T\nINPUT LONGNAME01A d 0 0 1\nINPUT LONGNAME01B d 0 0 1\n", "ERR_VAR_DUPLICATA"},
      {"NAME T\nINPUT A d X 0 1\n", "ERR_PAR_DEFAULT"},
      {"NAME T\nINPUT A d 0 0 (1\n", "ERR_PAR_DEFAULT"},
      {fifty, "ERR_VAR_ECCESSO"},
      {std::string(kMinimal) + "MOVE 10\n", "ERR_PAR_INSUFF"},
      {"NAME\n", "ERR_PAR_INSUFF"},
      {"NAME T\nINPUT A d 0 0\n", "ERR_PAR_INSUFF"},
      {"NAME T\nINSERT 0 0\nSTART 0 0 0\n", "ERR_LAV_INCOMPLETA"},
      {"INSERT 0 0\nSTART 0 0 0\nEND\n", "ERR_LAV_INCOMPLETA"},
      {std::string(kMinimal) + "SET_VAR 1\n", "ERR_LAV_INCOMPLETA"},
      {std::string(kMinimal) + "CALL_ISO 1 2\n", "ERR_LAV_INCOMPLETA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(Parse(c.text), 0);
    EXPECT_EQ(cut.lastErrorKey, c.key);
    EXPECT_EQ(LastBox(), c.key);
    EXPECT_EQ(boxes->Boxes().back().caption, "ERR_FILE_LAV");
  }
  EXPECT_EQ(Parse(std::string(kMinimal) + "SET_VAR 1\nCALL_ISO 1 2\n"), 1);
}

TEST_F(ParserTest, DefaultsMayUseEarlierParametersAndTheBar) {
  // With the bar 1000 long, A defaults to 1000 - 20 = 980; B then gets 980 / 2 = 490 and the
  // maximum 980.
  ASSERT_EQ(Parse("NAME T\nINPUT A d XMAX-20 0 XMAX\nINPUT B d A/2 0 A\nINSERT 0 0\n"
                  "START 0 0 0\nEND\n"),
            1);
  EXPECT_EQ((*cut.Lav.params)[0].value, 980);
  EXPECT_EQ((*cut.Lav.params)[1].value, 490);
  EXPECT_EQ((*cut.Lav.params)[1].maximum, 980);
}

TEST_F(ParserTest, FileLookupAndLostFile) {
  QCut missing(bar.get(), "Z:\\nowhere\\NOPE.LAV");
  EXPECT_EQ(missing.noteText, "LAV_ERROR!");
  EXPECT_EQ(BoxCount(), 0u);  // a file that cannot be opened fails silently
  QCut path(bar.get(), "");
  EXPECT_EQ(path.Lav.kind, -1);
  EXPECT_EQ(path.noteText, "MACHPATH");
}

TEST_F(ParserTest, HugeLinesAndBinaryGarbageGiveAnErrorKey) {
  std::string big(1 << 20, 'A');
  EXPECT_EQ(Parse(big), 0);
  EXPECT_FALSE(cut.lastErrorKey.empty());
  std::string garbage;
  // 7919 is odd, so the low byte runs through all 256 values, NUL included, in every 256 steps: 16
  // reproducible rounds in 4096 bytes.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) & 0xFF);
  EXPECT_EQ(Parse(garbage), 0);
  EXPECT_FALSE(cut.lastErrorKey.empty());
  EXPECT_EQ(Parse("NAME T\nINSERT 0 0\nSTART 0 0 0\nEND\n\x01\x02"), 0);
  EXPECT_EQ(cut.lastErrorKey, "ERR_SINTASSI");
}

}  // namespace
