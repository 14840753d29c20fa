#pragma once
// The checks take their arguments by reference, which a field of a packed record cannot give (it
// may lie at any address): they get a copy of it.
namespace test_support {

template <class T>
constexpr T Field(T value) {
  return value;
}

}  // namespace test_support
