#pragma once
// The pictures of the command bar, drawn rather than loaded: each command has a small glyph
// (document, folder, disk, arrows, drill, saw blade, ...) painted at whatever size and pixel
// density the button asks for, so the icons stay sharp on high-density screens. A command
// without a glyph of its own gets a tile with its label's initials in its category's colour.
#include <QIcon>
#include <QString>

namespace ui {

enum class Glyph {
  kNone, kNewDocument, kOpen, kSave, kSaveAs, kSaveAll, kUndo, kRedo, kPrint, kPrinterSetup, kTools, kSettings,
  kAttachment, kWindow, kDelete, kEdit, kDrill, kCountersink, kTapping, kPocket, kSlot, kArc, kBlade, kProbe,
  kGuide, kPointer, kSnap, kZoomIn, kZoomOut, kZoomAll, kView3d, kViewTop, kViewSide, kPlay, kPause, kStop,
  kMeasure, kMirror, kKeyboard, kInfo, kLine, kSketch, kFinish, kAbort, kCube, kRotate, kSide, kExport,
  kImport, kDatabase, kRules, kProfile, kSupport, kClamp, kJoin, kCopy, kMove, kSimulate, kExit, kRecent,
  kFolder3d, kList, kParameters, kCompile
};

// The glyph of a command (kNone when it has none).
Glyph GlyphOf(int commandId);

// The icon of a command. `strip` (the resource id of the image strip) and `index` pick the
// tile colour and give commands without a glyph a picture of their own; `label` gives the
// initials of such a tile.
QIcon RibbonIcon(int commandId, int strip, int index, const QString& label);
// The application button's picture.
QIcon ApplicationButtonIcon();

}  // namespace ui
