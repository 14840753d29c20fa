#pragma once
// The standalone RS-274 interpreter of the test machine: running it on a program and reading
// back the canonical moves it made.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/numbers.h"

extern char** environ;

namespace rs274_test {

namespace fs = std::filesystem;

// Runs the standalone RS-274 interpreter on a program and its tool table; its exit status and
// what it printed.
inline int RunInterpreter(const std::string& program, const std::string& table, const std::string& out,
                   const std::string& err) {
  std::vector<std::string> args = {"rs274", "-g", "-t", table, program, out};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "rs274", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Canon {
  bool feed;
  double v[6];  // x y z a b c
};

// The interpreter's straight moves, in order.
inline std::vector<Canon> CanonicalMoves(const std::string& text) {
  std::vector<Canon> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const bool feed = line.find("STRAIGHT_FEED(") != std::string::npos;
    const bool rapid = line.find("STRAIGHT_TRAVERSE(") != std::string::npos;
    if (!feed && !rapid) continue;
    std::string args = line.substr(line.find('(') + 1);
    args = args.substr(0, args.find(')'));
    Canon c{feed, {}};
    size_t at = 0;
    for (double& v : c.v) {
      const size_t end = args.find(',', at);
      std::string item = args.substr(at, end == std::string::npos ? std::string::npos : end - at);
      item.erase(0, item.find_first_not_of(' '));
      EXPECT_TRUE(platform::ParseWholeReal(item, v)) << item;
      at = end == std::string::npos ? args.size() : end + 1;
    }
    out.push_back(c);
  }
  return out;
}

// What the interpreter said beyond its progress line.
inline std::string Diagnostics(const std::string& err) {
  std::string out;
  std::istringstream in(err);
  std::string line;
  while (std::getline(in, line))
    if (line != "executing") out += line + "\n";
  return out;
}

inline bool HaveInterpreter() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"})
    if (fs::exists(fs::path(dir) / "rs274")) return true;
  return false;
}

}  // namespace rs274_test
