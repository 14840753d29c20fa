#pragma once
// One step of a machine path and its 112-byte record in .machpath files.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class BinaryReader;
class BinaryWriter;
}  // namespace platform

constexpr size_t kToolMoveRecordSize = 112;

struct ToolMoveCoordinates {
  int32_t moveCode = 0;
  double x = 0, y = 0, z = 0;
  double xv = 0, yv = 0, zv = 0;
  double b = 0, c = 0;
  double speed = 0;
  int16_t firstCode = 0, secondCode = 0;
};

struct ToolMoveCommand {
  std::string text;  // at most 9 characters
  int16_t value = 0;
};

struct ToolMoveIndexPair {
  int16_t first = 0;
  int32_t second = 0;
};

class CToolMove {
 public:
  enum Kind : uint16_t { kPosition0 = 0, kPathPoint = 1, kCommand = 2, kIndexPair = 3, kPosition4 = 4 };

  CToolMove() = default;
  // A position: direction zero, first code 0.
  CToolMove(uint16_t kind, int32_t index, int32_t moveCode, double x, double y, double z, double b,
            double c, double speed, int16_t secondCode);
  // A plain path point: kind 1, move code 3, B and C zero.
  CToolMove(double x, double y, double z, double xv, double yv, double zv, double speed);
  // A named command: kind 2, value 0; the text is cut to 9 characters.
  CToolMove(int32_t index, std::string_view text);
  // A named command with its value (a tool change and its tool number).
  CToolMove(int32_t index, std::string_view text, int16_t value);
  // A clamp move: clamp `clamp` to `position` (thousandths of a mm).
  static CToolMove ClampMove(int32_t index, int16_t clamp, int32_t position);
  // Copies kind, index and only the part of the payload the kind uses.
  CToolMove(const CToolMove& other);
  CToolMove& operator=(const CToolMove& other);
  // Moved the same way (long move lists grow without copying every command text).
  CToolMove(CToolMove&& other) noexcept;
  CToolMove& operator=(CToolMove&& other) noexcept;

  // One record; 1 when written, else 0.
  int WriteRecord(platform::BinaryWriter& out) const;
  // One record; 0 when no complete record could be read, else 1.
  int ReadRecord(platform::BinaryReader& in);
  // The move's values as one line of the debug log.
  void LogMove() const;

  uint16_t Kind() const { return kind_; }
  int32_t Index() const { return index_; }
  bool IsPosition() const { return kind_ == 0 || kind_ == 1 || kind_ == 4; }
  // The payload of the kind (zeros for the others).
  ToolMoveCoordinates GetCoordinates() const { return IsPosition() ? pos_ : ToolMoveCoordinates{}; }
  ToolMoveCommand GetCommand() const { return kind_ == kCommand ? cmd_ : ToolMoveCommand{}; }
  ToolMoveIndexPair GetIndexPair() const { return kind_ == kIndexPair ? pair_ : ToolMoveIndexPair{}; }

 private:
  void CopyPayload(const CToolMove& other);
  uint16_t kind_ = 0;
  int32_t index_ = 0;
  ToolMoveCoordinates pos_;
  ToolMoveCommand cmd_;
  ToolMoveIndexPair pair_;
};
