#include "tools/fentrow/fentrow_client.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/named_lock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "tools/fentrow/fentrow_protocol.h"

namespace fentrow {

namespace {

constexpr int kCancelButtonShown = 1;

// Argument texts are host text: the 8-bit texts of the suite travel as UTF-8.
std::string ToArgument(std::string_view text) {
  return platform::IsValidUtf8(text) ? std::string(text) : platform::Cp1252ToUtf8(text);
}

// A socket file that a live window listens on, or that another user owns, keeps its id busy.
bool SocketBusy(const std::filesystem::path& socket) {
  struct stat st{};
  if (::lstat(socket.c_str(), &st) != 0) return false;
  return st.st_uid != ::geteuid() || ChannelIsLive(socket);
}

}  // namespace

CFentrowClient::CFentrowClient(std::string_view text, int range, FentrowClientOptions options)
    : options_(std::move(options)), ini_(SharedIniPath()), firstText_(text), range_(range) {
  if (options_.program.empty()) options_.program = platform::ProgramFolder() / "Fentrow";
  PickSessionId();
  if (!ini_.Write(AbortSection(progressText_), kPressedKey, "0"))
    error_ = "cannot write the shared INI file " + ini_.File().string();
}

// Ids come from a random start and are checked: a held session lock means a running client,
// a live socket a window still open. The lock is kept for the whole session, so two clients
// starting at the same moment cannot both take one id.
void CFentrowClient::PickSessionId() {
  std::random_device rd;
  const uint32_t start = std::uniform_int_distribution<uint32_t>(0, 0x7FFF)(rd);
  for (uint32_t k = 0; k <= 0x7FFF; ++k) {
    const int32_t id = int32_t(((start + k) & 0x7FFF) << 16);
    auto lock = std::make_unique<platform::NamedLock>(SessionLockName(id));
    if (!lock->Held() || SocketBusy(ChannelPath(id))) continue;
    progressId_ = id;
    sessionLock_ = std::move(lock);
    break;
  }
  if (!sessionLock_) progressId_ = int32_t((start & 0x7FFF) << 16);  // every id in use
  progressText_ = std::to_string(progressId_);
  channel_ = std::make_unique<ManageChannel>(ChannelPath(progressId_));
}

CFentrowClient::~CFentrowClient() {
  if (window_) Stop();
  ini_.DeleteSection(AbortSection(progressText_));
  ini_.DeleteSection(MessageSection(progressText_));
  // The lock file goes with the session, so that the runtime folder does not fill with them.
  if (sessionLock_) {
    std::error_code ec;
    std::filesystem::remove(sessionLock_->File(), ec);
  }
}

bool CFentrowClient::Start() {
  if (window_ && window_->Running()) return true;
  if (!sessionLock_) {
    error_ = "no free progress session id";
    return false;
  }
  std::vector<std::string> argv{options_.program.string()};
  for (std::string& a : BuildArguments(progressId_, ToArgument(options_.title), ToArgument(firstText_)))
    argv.push_back(std::move(a));
  platform::SpawnOptions spawn;
  spawn.searchPath = false;
  std::string why;
  window_ = platform::Process::Start(argv, spawn, &why);
  if (!window_) {
    error_ = "cannot start the progress window " + options_.program.string() + ": " + why;
    return false;
  }
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.startTimeoutMs);
  while (!channel_->Connect()) {
    if (!window_->Running()) {
      error_ = "the progress window ended at start";
      return false;
    }
    if (std::chrono::steady_clock::now() > until) {
      error_ = "the progress window did not answer in time: " + channel_->LastError();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const bool ok = Post(kSetRange, range_);
  return Post(kShowCancel, kCancelButtonShown) && ok;
}

bool CFentrowClient::Post(uint32_t command, int64_t value) {
  if (!window_) {
    error_ = "the progress window was not started";
    return false;
  }
  if (channel_->Post(command, PackParam(progressId_, value))) return true;
  error_ = channel_->LastError();
  return false;
}

bool CFentrowClient::Update(int position, std::string_view text) {
  bool ok = Post(kShowCancel, kCancelButtonShown);
  ok = Post(kSetPosition, position) && ok;
  const auto now = std::chrono::steady_clock::now();
  if (anyTextShown_ && now - textShown_ < std::chrono::milliseconds(options_.textIntervalMs)) return ok;
  anyTextShown_ = true;
  textShown_ = now;
  if (!ini_.Write(MessageSection(progressText_), kTextKey, text)) {
    error_ = "cannot write the shared INI file " + ini_.File().string();
    ok = false;
  }
  return Post(kReloadText, 0) && ok;
}

int CFentrowClient::IsAborted() const { return ini_.ReadInt(AbortSection(progressText_), kPressedKey, 0); }

void CFentrowClient::Stop() {
  if (!window_) return;
  if (window_->Running()) {
    // A window that got command 1 closes by itself; one that cannot be reached is ended.
    const bool told = channel_->Post(kClose, PackParam(progressId_, 0));
    if (!told || !window_->Wait(options_.stopTimeoutMs)) window_->Stop(500);
  }
  window_->Wait(0);
  channel_->Close();
  window_.reset();
}

bool CFentrowClient::WindowRunning() const { return window_ && window_->Running(); }

pid_t CFentrowClient::WindowPid() const { return window_ ? window_->Pid() : -1; }

}  // namespace fentrow
