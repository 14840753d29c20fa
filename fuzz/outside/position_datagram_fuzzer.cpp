// Datagrams on the live machine-position port. The input is a series of datagrams, each a length
// byte (its low bit: sent by the configured sender or by a stranger) and its bytes; after each
// series the plug-in is polled and the link ticks. Nothing a stranger sends moves the head, and
// the head never leaves the machine's ranges.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <thread>

#include "fuzz/outside/outside_fuzz.h"
#include "machine/position_link.h"

namespace {

int BoundSocket() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) std::abort();
  return fd;
}

uint16_t PortOf(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

struct Link {
  int sender = BoundSocket(), stranger = BoundSocket();
  machine::UdpPositionPlugin plugin{0, {"127.0.0.1", PortOf(sender)}};
  machine::LinkSettings settings;
  std::unique_ptr<machine::PositionLink> link;
  Link() {
    outside_fuzz::Scratch();
    if (plugin.Init() != 0) std::abort();
    settings.clampCount = 12;
    settings.idMachine = 2;
    link = std::make_unique<machine::PositionLink>(settings);
    link->SetPlugin(&plugin);
    // The first tick takes the empty block as the machine's first news.
    machine::LinkUpdate first;
    link->Tick(first);
  }
  void Send(int fd, std::string_view bytes) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(plugin.Port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Link l;
  std::string_view rest = outside_fuzz::Bytes(data, size);
  bool fromSender = false;
  while (!rest.empty()) {
    const auto head = static_cast<unsigned char>(rest[0]);
    rest.remove_prefix(1);
    // Lengths 0..254, and 255 for a whole block.
    const size_t length = std::min(rest.size(), head >> 1 == 127 ? machine::kMachineBlockBytes : static_cast<size_t>(head >> 1));
    fromSender |= (head & 1) == 0;
    l.Send((head & 1) == 0 ? l.sender : l.stranger, rest.substr(0, length));
    rest.remove_prefix(length);
  }
  machine::LinkUpdate u;
  // Loopback delivers at once; a tick without news moves nothing.
  const bool moved = l.link->Tick(u);
  if (moved && !fromSender) std::abort();
  if (moved && !(std::abs(u.x) < 1e6 && std::abs(u.y) < 1e6 && std::abs(u.z) < 1e6)) std::abort();
  return 0;
}
