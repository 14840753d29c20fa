#pragma once
// Helpers shared by the toolkit's sources.
#include <Standard_Failure.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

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

// A copy of the edge on its own curve with the range [f, l]; the input keeps its range.
TopoDS_Edge RangedCopy(const TopoDS_Edge& e, double f, double l);

// The edge moved by the translation from `from` to `to`.
TopoDS_Edge Translated(const TopoDS_Edge& e, const gp_Pnt& from, const gp_Pnt& to);

inline constexpr int kHashBound = 1318699;
inline constexpr double kUndefined = -9876543210.123;
inline constexpr double kNoValue = 1000000.0;

}  // namespace geom3d::detail
