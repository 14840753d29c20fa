#pragma once
// The document's commands on the solid of a piece made from a 3D model: export it as STEP, drop
// the loose solids (scraps) the machinings cut off, and rebuild the machined solid. Reached from
// the 3D view's menu through the document's command table.
#include <TopoDS_Shape.hxx>

#include <functional>

class CCAMDoc;
class QBar;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

enum : int { ID_3D_PIECE_EXPORT = 32925, ID_DROP_SCRAPS = 32924, ID_REBUILD_PIECE = 32922 };

// The piece's solid less its machinings once rebuilt, else the model's solid.
const TopoDS_Shape& MachinedModelSolid(const CCAMDoc& doc, const QBar& bar);

// Adds the commands to the document's table; `view` is the 3D view that shows each scrap while
// the user is asked about it.
void InstallModel3dSolidCommands(std::function<view3d::CCAMOpenCascadeView*()> view);

}  // namespace ui
