#pragma once
// Helpers shared by the toolkit's sources.
#include <Standard_Failure.hxx>

#include <exception>
#include <utility>

namespace geom3d::detail {

// Runs f; a kernel or library exception gives `failure` instead.
template <class R, class F>
R Guard(R failure, F&& f) noexcept {
  try {
    return std::forward<F>(f)();
  } catch (const Standard_Failure&) {
    return failure;
  } catch (const std::exception&) {
    return failure;
  }
}

template <class F>
void GuardVoid(F&& f) noexcept {
  try {
    std::forward<F>(f)();
  } catch (const Standard_Failure&) {
  } catch (const std::exception&) {
  }
}

inline constexpr int kHashBound = 1318699;
inline constexpr double kUndefined = -9876543210.123;
inline constexpr double kNoValue = 1000000.0;

}  // namespace geom3d::detail
