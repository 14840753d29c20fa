#include "platform/poll_ring.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if __has_include(<linux/io_uring.h>)
#include <linux/io_uring.h>
#endif

namespace platform {

#if defined(__NR_io_uring_setup) && defined(IORING_SETUP_DEFER_TASKRUN)

namespace {

constexpr uint64_t kPollTag = 1;

template <class T>
T* At(void* base, unsigned offset) {
  return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}
unsigned Load(const unsigned* p) { return __atomic_load_n(p, __ATOMIC_ACQUIRE); }
void Store(unsigned* p, unsigned v) { __atomic_store_n(p, v, __ATOMIC_RELEASE); }
int Enter(int ring, unsigned submit, unsigned flags) {
  return static_cast<int>(::syscall(__NR_io_uring_enter, ring, submit, 0u, flags, nullptr, size_t{0}));
}

}  // namespace

std::unique_ptr<PollRing> PollRing::Open(int fd) {
  io_uring_params p{};
  // The marks are taken only when this thread asks (deferred work), and the kernel sets
  // IORING_SQ_TASKRUN in shared memory as it queues them: no signal, no wake of this thread.
  p.flags = IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN | IORING_SETUP_TASKRUN_FLAG;
  std::unique_ptr<PollRing> r(new PollRing);
  r->ring_ = static_cast<int>(::syscall(__NR_io_uring_setup, 2u, &p));
  if (r->ring_ < 0 || !(p.features & IORING_FEAT_SINGLE_MMAP)) return nullptr;
  r->fd_ = fd;
  const size_t sq = p.sq_off.array + p.sq_entries * sizeof(unsigned);
  const size_t cq = p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe);
  r->mapSize_ = sq > cq ? sq : cq;
  void* map = ::mmap(nullptr, r->mapSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, r->ring_,
                     IORING_OFF_SQ_RING);
  if (map == MAP_FAILED) return nullptr;
  r->map_ = map;
  r->sqesSize_ = p.sq_entries * sizeof(io_uring_sqe);
  void* sqes = ::mmap(nullptr, r->sqesSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, r->ring_,
                      IORING_OFF_SQES);
  if (sqes == MAP_FAILED) return nullptr;
  r->sqes_ = sqes;
  r->sqFlags_ = At<unsigned>(map, p.sq_off.flags);
  r->sqTail_ = At<unsigned>(map, p.sq_off.tail);
  r->sqMask_ = At<unsigned>(map, p.sq_off.ring_mask);
  r->sqArray_ = At<unsigned>(map, p.sq_off.array);
  r->cqHead_ = At<unsigned>(map, p.cq_off.head);
  r->cqTail_ = At<unsigned>(map, p.cq_off.tail);
  r->cqMask_ = At<unsigned>(map, p.cq_off.ring_mask);
  r->cqes_ = At<io_uring_cqe>(map, p.cq_off.cqes);
  if (!r->Arm()) return nullptr;
  return r;
}

PollRing::~PollRing() {
  if (sqes_) ::munmap(sqes_, sqesSize_);
  if (map_) ::munmap(map_, mapSize_);
  if (ring_ >= 0) ::close(ring_);
}

bool PollRing::Arm() {
  const unsigned tail = *sqTail_;
  const unsigned slot = tail & *sqMask_;
  auto* sqe = static_cast<io_uring_sqe*>(sqes_) + slot;
  std::memset(sqe, 0, sizeof *sqe);
  sqe->opcode = IORING_OP_POLL_ADD;
  sqe->fd = fd_;
  sqe->poll32_events = POLLIN;
  sqe->len = IORING_POLL_ADD_MULTI;
  sqe->user_data = kPollTag;
  sqArray_[slot] = slot;
  Store(sqTail_, tail + 1);
  armed_ = Enter(ring_, 1, 0) == 1;
  return armed_;
}

bool PollRing::Quiet() const {
  return armed_ && (Load(sqFlags_) & (IORING_SQ_TASKRUN | IORING_SQ_CQ_OVERFLOW)) == 0 &&
         Load(cqTail_) == *cqHead_;
}

bool PollRing::Refresh() {
  // Runs the queued work, which posts the poll's completions (an interrupted call leaves the
  // mark in place: the ring stays unquiet and the next call takes it).
  if (Enter(ring_, 0, IORING_ENTER_GETEVENTS) < 0 && errno != EINTR) return false;
  unsigned head = *cqHead_;
  const unsigned tail = Load(cqTail_);
  for (; head != tail; ++head) {
    const auto& cqe = static_cast<const io_uring_cqe*>(cqes_)[head & *cqMask_];
    if (cqe.user_data != kPollTag) continue;
    // The poll ended (it is armed again below) or was refused (the ring is given up).
    if (cqe.res < 0 || !(cqe.flags & IORING_CQE_F_MORE)) armed_ = false;
    if (cqe.res < 0 && cqe.res != -ECANCELED) {
      Store(cqHead_, head + 1);
      return false;
    }
  }
  Store(cqHead_, head);
  return armed_ || Arm();
}

#else

std::unique_ptr<PollRing> PollRing::Open(int) { return nullptr; }
PollRing::~PollRing() = default;
bool PollRing::Arm() { return false; }
bool PollRing::Quiet() const { return false; }
bool PollRing::Refresh() { return false; }

#endif

}  // namespace platform
