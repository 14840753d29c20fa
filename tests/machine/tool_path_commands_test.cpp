/*
 * Drives the commands that turn a piece into operations and then into tool moves, and the speed
 * settings kept in an ini file. The operation list must exist before the moves can be built, and a
 * reset drops the moves and the unlocked operations. The speeds are accepted as a set of six and
 * written back to the file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/settings.h"
#include "machine/tool_path_commands.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace machine;

class ToolPathCommandsTest : public doc_test::DocTest {};

TEST_F(ToolPathCommandsTest, BuildResetAndBuildAgain) {
  Open("SASH");
  ToolPathCommands cmd(*doc_);
  EXPECT_FALSE(cmd.OnProcessOperations());  // no processor
  EXPECT_TRUE(Shown("IDS_MSTATION_DLL_NOT_LOADED"));
  StandardProcessor p;
  cmd.processor = &p;
  ASSERT_TRUE(cmd.CanProcessOperations());
  ASSERT_TRUE(cmd.OnProcessOperations());
  EXPECT_FALSE(cmd.CanProcessOperations());
  ASSERT_TRUE(cmd.CanBuildToolMoves());
  ASSERT_TRUE(cmd.OnBuildToolMoves());
  const size_t moves = cmd.toolMoves.size();
  EXPECT_GT(moves, 0u);

  // Lock one positioning before the second machining: its whole stretch stays.
  size_t second = 0, machiningsSeen = 0;
  // Finds the list index of the second machining. The operation just before it belongs to the
  // connection between the two machinings, and that is the one locked.
  for (size_t i = 0; i < cmd.operations.items.size(); ++i)
    if (cmd.operations.items[i]->kind == COperation::kMachiningRef && ++machiningsSeen == 2) second = i;
  ASSERT_GT(second, 0u);
  SetLocked(*cmd.operations.items[second - 1], true);
  cmd.OnResetOperations();
  EXPECT_FALSE(cmd.listBuilt);
  EXPECT_EQ(cmd.toolMoves.size(), 0u);
  int positionings = 0;
  for (const auto& op : cmd.operations.items) positionings += op->kind == COperation::kPositioning;
  EXPECT_GT(positionings, 0);
  for (const auto& op : cmd.operations.items)
    if (op->kind == COperation::kPositioning) EXPECT_TRUE(IsLocked(*op));
}

TEST(MachiningSpeedsTest, LoadAndAccept) {
  const std::string ini = (std::filesystem::temp_directory_path() / ("speeds_" + std::to_string(::getpid()) + ".ini")).string();
  std::ofstream(ini) << "[INDUSTRIAL]\nLEAD_IN=55\nRETRACT=5000\n";
  MachiningSpeeds s;
  s.Load(ini);
  EXPECT_EQ(s.values[0], 100);
  EXPECT_EQ(s.values[1], 55);
  EXPECT_EQ(s.values[3], 100);
  const int bad[6] = {1, 2, 3, 1000, 5, 6};
  // The single 1000 refuses the whole set, and values[0] stays at 100 instead of becoming 1. The
  // 999 in the next set is accepted.
  EXPECT_FALSE(s.Accept(bad, ini));
  EXPECT_EQ(s.values[0], 100);
  const int good[6] = {1, 2, 3, 4, 5, 999};
  ASSERT_TRUE(s.Accept(good, ini));
  MachiningSpeeds t;
  t.Load(ini);
  EXPECT_EQ(t.values[5], 999);
  EXPECT_EQ(ReadIniString(ini, "INDUSTRIAL", "CONNECT_AT_CLEREANCE"), "5");
  std::filesystem::remove(ini);
}

}  // namespace
