#pragma once
// The one kind of failure that the engine raises inside an export: a code in the form the design
// product's reports have always shown (a 32-bit HRESULT-style value) and a description. Every export
// catches it, reports it and returns its failure result; none lets it out.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qvpdal {

enum : uint32_t {
  kErrorFail = 0x80004005,           // a failure reported by the database driver
  kErrorPointer = 0x80004003,        // an empty connection or reader slot was used
  kErrorTypeMismatch = 0x80020005,   // a value that does not convert
  kErrorOverflow = 0x8002000A,       // a value that does not fit
  kErrorItemNotFound = 0x800A0CC1,   // a column name the result lacks
  kErrorEof = 0x800A0BCD,            // a row read at the end of the result
  kErrorObjectClosed = 0x800A0E78,   // a reader slot holding a result that was never opened
  kErrorConnection = 0x800A0E7D,     // no open connection for the statement
};

class DalError : public std::runtime_error {
 public:
  DalError(uint32_t code, const std::string& description) : std::runtime_error(description), code_(code) {}
  uint32_t Code() const { return code_; }

 private:
  uint32_t code_;
};

}  // namespace qvpdal
