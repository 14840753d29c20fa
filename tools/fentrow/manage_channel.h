#pragma once
// The client's end of a session's socket: it stands in for posting the registered message to the
// window. Posting never blocks: a window that is gone or does not read fails the post at once.
#include <cstdint>
#include <filesystem>
#include <string>

namespace fentrow {

class ManageChannel {
 public:
  explicit ManageChannel(std::filesystem::path socketPath);
  ~ManageChannel();
  ManageChannel(const ManageChannel&) = delete;
  ManageChannel& operator=(const ManageChannel&) = delete;

  // Connects when not connected (no waiting). True when connected to a window of this user.
  bool Connect();
  bool Connected() const { return fd_ >= 0; }
  // Sends one command; on a broken connection it reconnects once. False when the window did
  // not get it.
  bool Post(uint32_t command, uint32_t param);
  void Close();
  const std::string& LastError() const { return error_; }

 private:
  bool Send(uint32_t command, uint32_t param);
  std::filesystem::path path_;
  int fd_ = -1;
  std::string error_;
};

// True when a window listens on the socket (a connection is accepted).
bool ChannelIsLive(const std::filesystem::path& socketPath);

}  // namespace fentrow
