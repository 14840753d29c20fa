/*
 * Sends protocol frames to a progress window over a Unix stream socket. Post uses the open
 * connection or makes one through Connect and ConnectTo, and a failed Send closes the descriptor
 * so that the next attempt starts afresh. fd_ is -1 whenever there is no connection, and error_
 * keeps the text of the latest failure.
 */
#include "tools/fentrow/manage_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/fentrow/fentrow_protocol.h"

namespace fentrow {

namespace {

// A connected socket to `path`, or -1 with `error` set. The peer must run as this user: the
// runtime folder may be /tmp, where anybody can create a socket with the expected name.
int ConnectTo(const std::filesystem::path& path, std::string& error) {
  const std::string p = path.string();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The equal case is refused too, because the terminating zero copied below needs a byte of its
  // own.
  if (p.size() >= sizeof(addr.sun_path)) {
    error = "socket path too long: " + p;
    return -1;
  }
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    error = "no progress window at " + p + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  ucred cred{};
  socklen_t len = sizeof(cred);
  // Checked before the descriptor is handed out, so no frame reaches a process of another user.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) {
    error = "the progress window socket " + p + " belongs to another user";
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

ManageChannel::ManageChannel(std::filesystem::path socketPath) : path_(std::move(socketPath)) {}

ManageChannel::~ManageChannel() { Close(); }

bool ManageChannel::Connect() {
  if (fd_ >= 0) return true;
  fd_ = ConnectTo(path_, error_);
  return fd_ >= 0;
}

void ManageChannel::Close() {
  // Resetting fd_ makes a second Close harmless, which the destructor relies on.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool ManageChannel::Send(uint32_t command, uint32_t param) {
  unsigned char frame[kFrameSize];
  EncodeFrame({command, param}, frame);
  // MSG_NOSIGNAL turns a vanished reader into an error return instead of a SIGPIPE that would end
  // the client; MSG_DONTWAIT makes a full buffer fail with EAGAIN.
  const ssize_t n = ::send(fd_, frame, sizeof(frame), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (n == ssize_t(sizeof(frame))) return true;
  // errno is read before Close, which could overwrite it.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    error_ = "the progress window does not read its messages";
  } else {
    error_ = std::string("the progress window is gone: ") + (n < 0 ? std::strerror(errno) : "short write");
  }
  // A partial frame would shift every later one: start a new connection.
  Close();
  return false;
}

bool ManageChannel::Post(uint32_t command, uint32_t param) {
  // A failed Send has already closed the socket, so Connect opens a new one and the same message
  // is tried once more.
  if (fd_ >= 0 && Send(command, param)) return true;
  if (!Connect()) return false;
  return Send(command, param);
}

// The probe reaches the window as a connection without frames. A socket of another user counts as
// not live.
bool ChannelIsLive(const std::filesystem::path& socketPath) {
  std::string error;
  const int fd = ConnectTo(socketPath, error);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace fentrow
