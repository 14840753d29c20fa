#pragma once
// Opening DXF files the way every reader and the writer share: mapped to the host, locked on the
// first byte with retries, a Retry/Cancel box when the lock cannot be had.
#include <chrono>
#include <string>

namespace mdxf {

class DxfFile {
 public:
  enum class Mode { Read, Update };  // Update: read-write, created when missing

  DxfFile() = default;
  ~DxfFile();
  DxfFile(const DxfFile&) = delete;
  DxfFile& operator=(const DxfFile&) = delete;

  // False when the file cannot be opened, or the lock was refused and the user cancelled.
  bool Open(const char* path, Mode mode);
  void Close();
  int Fd() const { return fd_; }
  const std::string& HostPath() const { return hostPath_; }

 private:
  int fd_ = -1;
  std::string hostPath_;
};

// The wait between two lock attempts (one second; tests shorten it).
void SetLockRetryWait(std::chrono::milliseconds wait);

// Reads a file one line at a time as a Windows text-mode stream would hand it over: CR LF
// becomes LF. A line comes whole whatever its length: the readers take strict code/value
// pairs, and a line handed over in pieces would shift every later pair.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  // The next line without its newline; false at the end of the file.
  bool Next(std::string& out);

 private:
  int Get() { return pos_ < size_ ? buffer_[pos_++] : Refill(); }
  int Peek() { return pos_ < size_ ? buffer_[pos_] : PeekRefill(); }
  int Refill();
  int PeekRefill();
  int fd_;
  unsigned char buffer_[1 << 16];
  size_t pos_ = 0, size_ = 0;
  bool eof_ = false;
};

}  // namespace mdxf
