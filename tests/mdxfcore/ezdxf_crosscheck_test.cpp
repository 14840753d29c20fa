// Files written by WriteDXF must open in an independent DXF reader with the same content.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/process.h"
#include "test_util.h"

using namespace mdxftest;

namespace {

// The system Python carries ezdxf; another python3 may come first on the PATH.
constexpr const char* kPython = "/usr/bin/python3";

// Runs the bare import in a child process; a child that fails to start, runs past its time limit
// or exits with a non-zero code all count as a missing ezdxf.
bool HaveEzdxf() {
  platform::SpawnOptions options;
  options.captureOutput = true;
  options.searchPath = false;
  platform::RunResult r = platform::Run({kPython, "-c", "import ezdxf"}, 30000, options);
  return r.started && !r.timedOut && r.exitCode == 0;
}

// Each non-blank output line becomes one row of words split at white space, so a layer or text
// containing a blank would shift the columns after it. The names used below have none.
std::vector<std::vector<std::string>> Dump(const std::string& path) {
  platform::SpawnOptions options;
  options.captureOutput = true;
  options.searchPath = false;
  std::string script = std::string(TORNIX_SOURCE_DIR) + "/tests/mdxfcore/ezdxf_dump.py";
  platform::RunResult r = platform::Run({kPython, script, path}, 60000, options);
  // EXPECT rather than ASSERT, because a fatal assertion may only stand in a function returning
  // void. After a failure the rows are still returned, and the caller's row count check stops the
  // test.
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(r.output);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    std::string w;
    while (words >> w) row.push_back(w);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

// Direction from centre to point in degrees within 0 to 360. atan2 gives -180 to 180, so a point
// straight below the centre comes out as -90 and is returned as 270.
double Angle(double cx, double cy, double x, double y) {
  double a = std::atan2(y - cy, x - cx) * 180 / M_PI;
  return a < 0 ? a + 360 : a;
}

TEST(EzdxfCrossCheck, WrittenFilesReadTheSame) {
  if (!HaveEzdxf()) GTEST_SKIP() << kPython << " cannot import ezdxf";
  TempDir dir;
  MEntitiesList list;
  AddLine(list, 0, 0, 100, 0, "PROFILE");
  AddLine(list, 100, 0, 100, 40.25, "PROFILE");
  AddArc(list, 100, 40.25, 80, 60.25, 80, 40.25, 20, 1, "PROFILE");
  // Runs from 90 to 180 degrees about (20, 40.25) but is stored with direction -1. The checks
  // below still expect the first point as start angle and the second as end angle.
  AddArc(list, 20, 60.25, 0, 40.25, 20, 40.25, 20, -1, "PROFILE");
  AddLine(list, 80, 60.25, 20, 60.25, "PROFILE");
  AddLine(list, 0, 40.25, 0, 0, "PROFILE");
  AddTyped(list, MENTITY_TEXT, 10, 10, "LABEL", "TEXTS");
  AddTyped(list, MENTITY_ATTDEF, 0, 0, "QV_LCS_ORIG", "PROFILE");
  list.AddEntity(MENTITY_CIRCLE, 40, 20, 60, 20, 50, 20, 1, 10.0, "", "HOLE", 0, 0, 0, 0, 0, 0.0, 0, 0);
  std::string path = dir.File("profile.dxf");
  ASSERT_EQ(WriteDXF(path.c_str(), &list, nullptr, 1, 0, 0, nullptr), 0);
  // Appending keeps the file readable by others as well.
  MEntitiesList more;
  AddLine(more, 0, 0, 100, 60.25, "DIAGONAL");
  ASSERT_EQ(WriteDXF(path.c_str(), &more, nullptr, 1, 0, 0, nullptr), 0);

  auto rows = Dump(path);
  std::vector<MEntity*> written;
  for (MEntity* e : Entities(list))
    if (e->type != MENTITY_CIRCLE) written.push_back(e);
  written.push_back(more.first);
  // Fatal on a mismatch, since the loop indexes both sequences with the same i.
  ASSERT_EQ(rows.size(), written.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& row = rows[i];
    MEntity* e = written[i];
    ASSERT_GE(row.size(), 4u);
    EXPECT_EQ(row[1], e->layer);
    // at() throws on a short row, which fails the test instead of reading past its end.
    auto num = [&](size_t k) { return std::stod(row.at(k)); };
    switch (e->type) {
      case MENTITY_LINE:
        ASSERT_EQ(row[0], "LINE");
        EXPECT_NEAR(num(2), e->x1, 1e-6);
        EXPECT_NEAR(num(3), e->y1, 1e-6);
        EXPECT_NEAR(num(4), e->x2, 1e-6);
        EXPECT_NEAR(num(5), e->y2, 1e-6);
        break;
      case MENTITY_ARC:
        ASSERT_EQ(row[0], "ARC");
        EXPECT_NEAR(num(2), e->xc, 1e-6);
        EXPECT_NEAR(num(3), e->yc, 1e-6);
        EXPECT_NEAR(num(4), e->value, 1e-6);
        EXPECT_NEAR(num(5), Angle(e->xc, e->yc, e->x1, e->y1), 1e-5);
        EXPECT_NEAR(num(6), Angle(e->xc, e->yc, e->x2, e->y2), 1e-5);
        break;
      case MENTITY_TEXT:
        ASSERT_EQ(row[0], "TEXT");
        EXPECT_NEAR(num(2), e->x1, 1e-6);
        EXPECT_EQ(row.at(4), e->text);
        break;
      case MENTITY_ATTDEF:
        ASSERT_EQ(row[0], "ATTDEF");
        EXPECT_EQ(row.at(4), e->text);
        break;
    }
  }
}

}  // namespace
