// Reference analysis of a piece: parameter chains, machinings and guide lines bound to
// parameters, cycles, and the split of a piece's parameters by usage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "model/params/param_references.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"

using namespace CAMParam;

namespace {

// The piece holds A, B = A*2 and C = B+A, so C reaches A both directly and through B. Ids are
// generated on each run, hence the map from names to Ids that the expectations go through.
class ParamReferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto [name, formula] : {std::pair{"A", "10"}, {"B", "A*2"}, {"C", "B+A"}})
      ids[name] = AppendNewParameter(bar.params, name, formula)->Id;
  }
  // Cuts and guide lines are made with new and handed to the piece; they are cleared here while
  // the fixture's members still exist.
  void TearDown() override { bar.ClearCutsAndObjects(); }
  // At most two bindings: times indexes the two-element array below, and a larger value would run
  // past it. A binding needs both paramId and denominator set.
  QCut* CutBoundTo(const std::string& id, int times = 1) {
    auto* cut = new QCut(&bar);
    Vector* values[] = {&cut->position.start, &cut->offsetW};
    for (int i = 0; i < times; ++i) values[i]->paramId = id, values[i]->denominator = -1;
    bar.AddCut(cut);
    return cut;
  }
  // Looks each Id up by value in the fixture's map. An unknown Id is left out, so it shows as a
  // path shorter than expected.
  std::vector<std::string> Names(const RefPath& path) {
    std::vector<std::string> names;
    for (const auto& id : path)
      for (const auto& [n, i] : ids)
        if (i == id) names.push_back(n);
    return names;
  }
  QBar bar;
  std::map<std::string, std::string> ids;
  CParamReferences refs{&bar};
};

}  // namespace

TEST_F(ParamReferencesTest, ParameterPathsAndReferencingParams) {
  RefPaths paths;
  ASSERT_TRUE(refs.GetParamPaths(true, paths));
  std::vector<std::vector<std::string>> names;
  for (const RefPath& p : paths) names.push_back(Names(p));
  // Edges follow the table order of the referenced parameters.
  EXPECT_EQ(names, (std::vector<std::vector<std::string>>{{"A"}, {"B", "A"}, {"C", "A"}, {"C", "B", "A"}}));
  std::vector<std::string> users;
  // C uses A directly and again through B, but is listed once.
  ASSERT_TRUE(refs.GetReferencingParams(ids["A"], false, users));
  EXPECT_EQ(users, (std::vector<std::string>{ids["B"], ids["C"]}));
  EXPECT_EQ(ParamPathsToText(paths, bar.params)[3], (RefPath{"C", "B", "A"}));
}

TEST_F(ParamReferencesTest, MachiningsAndGuidesUseThroughChains) {
  QCut* cut = CutBoundTo(ids["B"], 2);  // bound twice: one edge
  RefPaths paths;
  ASSERT_TRUE(refs.GetCutPaths(true, paths));
  const std::string key = std::to_string(cut->GetId());
  // A path starts with the cut's id as text, followed by parameter Ids from the one bound down to
  // the one that uses no other.
  EXPECT_EQ(paths, (RefPaths{{key, ids["B"], ids["A"]}}));
  EXPECT_EQ(CutPathsToText(paths, bar), (RefPaths{{"1", "B", "A"}}));
  // No cut names A; it counts as used because B, which the cut is bound to, needs it. C uses B but
  // nothing uses C, so it gives 0.
  EXPECT_EQ(refs.IsParameterUsed(ids["A"], true), 1);
  EXPECT_EQ(refs.IsParameterUsed(ids["C"], true), 0);
  EXPECT_EQ(refs.IsUsedByGuides(ids["A"], false), 0);

  auto* guide = new QRLine(&bar);
  guide->position.start.paramId = ids["C"];
  guide->position.start.denominator = -1;
  bar.AddObject(guide);
  // The same query gave 0 before the guide line was added, so the answer follows the piece's
  // present state without an explicit rebuild.
  EXPECT_EQ(refs.IsParameterUsed(ids["C"], true), 1);
  ASSERT_TRUE(refs.GetGuidePaths(false, paths));
  EXPECT_EQ(GuidePathsToText(paths, bar).front(), (RefPath{"1", "C", "A"}));
}

TEST_F(ParamReferencesTest, CyclesMakeEveryQueryFail) {
  bar.params.At(0).Formula = "A+1";  // names itself
  // The comma operator makes BuildAll run before the graph is asked for a cycle.
  EXPECT_TRUE((refs.BuildAll(), refs.ParamGraph().HasCycle()));
  // C is not part of the loop, yet the answer is -1 and not 0: callers must tell "cannot say" from
  // "unused".
  EXPECT_EQ(refs.IsParameterUsed(ids["C"], true), -1);
  bar.params.At(0).Formula = "B";  // A and B use each other
  EXPECT_EQ(refs.IsParameterUsed(ids["C"], true), -1);
  // Without a piece to look at, the query fails with the same -1.
  CParamReferences none;
  EXPECT_EQ(none.IsParameterUsed(ids["A"], true), -1);
}

TEST_F(ParamReferencesTest, SplitByUsageKeepsUsedIds) {
  CutBoundTo(ids["B"]);
  CParamTable loaded;
  // "b" matches B without regard to case, so the result has B's old Id with the loaded formula,
  // and replaced keeps the old A*2. C is neither used nor loaded and drops out of the result.
  AppendNewParameter(loaded, "b", "A*3");
  AppendNewParameter(loaded, "New", "1");
  CParamTable replaced, missing, result;
  ASSERT_TRUE(refs.SplitByUsage(loaded.Parameters, &replaced, &missing, &result));
  // A and B are used (B by the machining, A through B); A is missing from the loaded table.
  ASSERT_EQ(missing.Size(), 1u);
  EXPECT_EQ(missing.At(0).Name, "A");
  ASSERT_EQ(result.Size(), 3u);
  EXPECT_EQ(result.At(0).Id, ids["A"]);
  EXPECT_EQ(result.At(1).Id, ids["B"]);
  EXPECT_EQ(result.At(1).Formula, "A*3");
  EXPECT_EQ(result.At(2).Name, "New");
  // A parameter new to the piece gets an Id of its own instead of the loaded one.
  EXPECT_NE(result.At(2).Id, loaded.At(1).Id);
  ASSERT_EQ(replaced.Size(), 1u);
  EXPECT_EQ(replaced.At(0).Formula, "A*2");
}

TEST_F(ParamReferencesTest, PathsFileAppendsSections) {
  const std::string file = (std::filesystem::temp_directory_path() / "param_paths_test.txt").string();
  // The writer appends, so a file left by an earlier run would mix its text into the checks.
  std::filesystem::remove(file);
  ASSERT_TRUE(WritePathsFile({{"C", "B", "A"}, {"A"}}, file, "ParamRefPaths"));
  // An empty path list still writes its header.
  ASSERT_TRUE(WritePathsFile({}, file, "CutRefPaths"));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  EXPECT_NE(s.find("ParamRefPaths\n\nC-B-A\nA"), std::string::npos) << s;
  // No line break after the last path: the next header continues its line.
  EXPECT_EQ(s.find("\nA\n"), std::string::npos) << s;
  EXPECT_NE(s.find("CutRefPaths\n"), std::string::npos) << s;
  std::filesystem::remove(file);
}
