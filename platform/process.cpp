#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/paths.h"

extern char** environ;

namespace platform {
namespace {

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::vector<std::string> MergedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    const std::string key = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [k, v] : extra)
      if (k == key) replaced = true;
    if (!replaced) env.push_back(std::move(entry));
  }
  for (const auto& [k, v] : extra) env.push_back(k + "=" + v);
  return env;
}

}  // namespace

std::unique_ptr<Process> Process::Start(const std::vector<std::string>& argv,
                                        const SpawnOptions& options, std::string* error) {
  if (argv.empty()) {
    if (error) *error = "no program given";
    return nullptr;
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  std::vector<std::string> envStore = MergedEnvironment(options.env);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::unique_ptr<Process> p(new Process());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.captureOutput) {
    std::string tmpl = (TempFolder() / "tornix-out-XXXXXX").string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
      if (error) *error = std::string("cannot create an output file: ") + std::strerror(errno);
      posix_spawn_file_actions_destroy(&actions);
      return nullptr;
    }
    ::close(fd);
    p->outputFile_ = tmpl;
    posix_spawn_file_actions_addopen(&actions, 1, tmpl.c_str(), O_WRONLY | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  if (!options.workingDirectory.empty()) {
    // posix_spawn has no portable chdir before glibc 2.29's addchdir_np; this glibc has it.
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }
  pid_t pid = -1;
  const int rc = options.searchPath
                     ? ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data())
                     : ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (error) *error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    if (!p->outputFile_.empty()) ::unlink(p->outputFile_.c_str());
    return nullptr;
  }
  p->pid_ = pid;
  return p;
}

Process::~Process() {
  if (pid_ > 0 && !exitCode_) {
    // Reap it if it already ended, so that no zombie stays behind.
    int status;
    ::waitpid(pid_, &status, WNOHANG);
  }
  if (!outputFile_.empty()) ::unlink(outputFile_.c_str());
}

std::optional<int> Process::Wait(int timeoutMs) {
  if (exitCode_) return exitCode_;
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, timeoutMs < 0 ? 0 : WNOHANG);
    if (r == pid_) {
      exitCode_ = DecodeStatus(status);
      return exitCode_;
    }
    if (r < 0 && errno != EINTR) {
      exitCode_ = -1;
      return exitCode_;
    }
    if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    if (timeoutMs >= 0) {
      std::this_thread::sleep_for(pause);
      if (pause < std::chrono::milliseconds(20)) pause *= 2;
    }
  }
}

bool Process::Running() { return !Wait(0).has_value(); }

void Process::Stop(int graceMs) {
  if (pid_ <= 0 || exitCode_) return;
  ::kill(pid_, SIGTERM);
  if (!Wait(graceMs)) {
    ::kill(pid_, SIGKILL);
    Wait(-1);
  }
}

std::string Process::Output() const {
  std::string out;
  if (!outputFile_.empty()) ReadFileBytes(outputFile_, out);
  return out;
}

RunResult Run(const std::vector<std::string>& argv, int timeoutMs, const SpawnOptions& options) {
  RunResult result;
  auto p = Process::Start(argv, options, &result.error);
  if (!p) return result;
  result.started = true;
  auto code = p->Wait(timeoutMs);
  if (!code) {
    result.timedOut = true;
    p->Stop(500);
    code = p->ExitCode();
  }
  result.exitCode = code.value_or(-1);
  result.output = p->Output();
  return result;
}

bool OpenWithAssociatedProgram(const std::string& fileOrUrl) {
  std::string error;
  auto p = Process::Start({"xdg-open", fileOrUrl}, {}, &error);
  return p != nullptr;
}

bool ProcessExists(pid_t pid) {
  if (pid <= 0) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace platform
