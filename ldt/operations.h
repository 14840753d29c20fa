#pragma once
// The operations list that the machining processor works through, and its .ops file.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class COperation {
 public:
  enum Kind : int16_t { kPositioning = 0, kNamedStep = 1, kStart = 2, kMachiningRef = 3 };
  static constexpr size_t kBlockSize = 64;
  using Block = std::array<uint8_t, kBlockSize>;

  COperation() = default;
  // A positioning step from five doubles.
  explicit COperation(const std::array<double, 5>& values);
  // A named step: the text is cut to 9 characters.
  COperation(std::string_view text, int16_t value1, int16_t value2);
  // A reference to machining `cutIndex` of piece `barIndex`.
  COperation(int16_t barIndex, int16_t cutIndex);
  static COperation Start();

  // 1 when the kinds and the first data blocks are equal byte for byte.
  int IsEqual(const COperation& other) const;

  int16_t kind = kPositioning;
  Block data1{};
  Block data2{};
  int32_t state = 0;  // set by the processing; never stored

  std::array<double, 5> Values() const;
  std::string Text() const;
  int16_t Value1() const;
  int16_t Value2() const;
  int16_t BarIndex() const;
  int16_t CutIndex() const;
};

struct COperationList {
  std::vector<std::unique_ptr<COperation>> items;
  int32_t listValue = 0;
};

// Reads a .ops file into `list` (its records are replaced). 1 on success, 0 when the file cannot
// be opened, its version is 0 or less ("Versone non compatibile" is shown) or a record is
// incomplete (the complete ones stay). A start record is put in front when the first is not one.
int LoadOperations(COperationList& list, std::string_view path);
// Writes the list in version 2; 1 on success, 0 when the file cannot be written.
int SaveOperations(const COperationList& list, std::string_view path);
int CountMarkedOperations(const COperationList& list);
void ResetOperationStates(COperationList& list);
