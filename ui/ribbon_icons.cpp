/*
 * Draws the command icons with QPainter at the moment Qt asks for them, so no image files are
 * needed. RibbonIcon looks the command id up in a table of glyphs and wraps the result, a tile
 * colour and the label's initials in a GlyphEngine, which the QIcon then owns. When painted, the
 * engine scales the target rectangle to a space of 16 by 16 units; DrawGlyph and its helpers work
 * in those units alone. A command without a glyph gets a coloured tile with its initials instead.
 * The helpers change the painter's pen and brush freely, and the engine's save and restore around
 * the whole picture keep that from the caller.
 */
#include "ui/ribbon_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <map>

namespace ui {

namespace {

// The shared palette: kInk is the usual outline, and the others serve as fills or as coloured
// strokes laid over them.
const QColor kInk(40, 60, 90);
const QColor kPaper(250, 250, 245);
const QColor kBlue(40, 110, 200);
const QColor kGreen(40, 150, 70);
const QColor kRed(200, 50, 40);
const QColor kOrange(230, 140, 30);
const QColor kSteel(130, 140, 155);

// Several ids may lead to one glyph, but an id can have just one: of two entries with the same id,
// the map would keep a single one without any error. The table is built at the first call and then
// shared by all icons.
const std::map<int, Glyph>& Glyphs() {
  using G = Glyph;
  static const std::map<int, Glyph> glyphs = {
      {57600, G::kNewDocument}, {32935, G::kNewDocument}, {32936, G::kNewDocument}, {32855, G::kNewDocument},
      {57601, G::kOpen}, {33028, G::kOpen}, {57603, G::kSave}, {33029, G::kSave}, {57604, G::kSaveAs},
      {32991, G::kSaveAll}, {57643, G::kUndo}, {57644, G::kRedo}, {57607, G::kPrint}, {57606, G::kPrinterSetup},
      {1818, G::kTools}, {1287, G::kTools}, {1557, G::kTools}, {32841, G::kSettings}, {32836, G::kSettings},
      {32974, G::kAttachment}, {32833, G::kWindow}, {57632, G::kDelete}, {32809, G::kEdit}, {32832, G::kDrill},
      {32788, G::kDrill}, {33042, G::kDrill}, {34043, G::kCountersink}, {34044, G::kTapping},
      {32789, G::kPocket}, {32790, G::kSlot}, {32793, G::kSlot}, {32795, G::kArc}, {32822, G::kBlade},
      {32823, G::kBlade}, {32939, G::kBlade}, {32882, G::kProbe}, {32890, G::kProbe}, {32931, G::kProbe},
      {32930, G::kProbe}, {32803, G::kGuide}, {32802, G::kGuide}, {32804, G::kGuide}, {32801, G::kPointer},
      {32781, G::kSnap}, {32782, G::kSnap}, {32784, G::kSnap}, {32837, G::kSnap}, {32786, G::kSnap},
      {32787, G::kSnap}, {32862, G::kSnap}, {32778, G::kZoomIn}, {32779, G::kZoomOut}, {32777, G::kZoomAll},
      {32849, G::kView3d}, {32824, G::kViewSide}, {32825, G::kViewTop}, {1390, G::kPlay}, {1480, G::kPause},
      {1479, G::kStop}, {32818, G::kMeasure}, {32865, G::kMirror}, {32842, G::kKeyboard}, {57664, G::kInfo},
      {32995, G::kLine}, {32988, G::kSketch}, {32996, G::kFinish}, {33020, G::kAbort}, {32904, G::kCube},
      {32905, G::kCube}, {32906, G::kCube}, {32975, G::kFolder3d}, {1246, G::kRotate}, {1182, G::kRotate},
      {1126, G::kSide}, {1127, G::kSide}, {1128, G::kSide}, {1129, G::kSide}, {32810, G::kSide},
      {32811, G::kSide}, {32812, G::kSide}, {32923, G::kExport}, {1418, G::kExport}, {1417, G::kImport},
      {33019, G::kImport}, {1988, G::kDatabase}, {1987, G::kRules}, {5200, G::kRules}, {5202, G::kRules},
      {5201, G::kList}, {32774, G::kProfile}, {32903, G::kProfile}, {1286, G::kSupport}, {1825, G::kClamp},
      {1854, G::kClamp}, {32918, G::kJoin}, {32856, G::kCopy}, {32857, G::kCopy}, {32858, G::kMove},
      {1208, G::kSimulate}, {32878, G::kSimulate}, {32949, G::kSimulate}, {57665, G::kExit},
      {33014, G::kParameters}, {32977, G::kParameters}, {1235, G::kCompile},
  };
  return glyphs;
}

// A page with a folded corner.
void Page(QPainter& p, QColor fill = kPaper) {
  // The outline cuts the top right corner from (10, 1.5) to (13, 4.5). Outline and fold use the
  // pen the caller has set, and the brush is left at the fill colour.
  QPainterPath path;
  path.moveTo(3, 1.5);
  path.lineTo(10, 1.5);
  path.lineTo(13, 4.5);
  path.lineTo(13, 14.5);
  path.lineTo(3, 14.5);
  path.closeSubpath();
  p.setBrush(fill);
  p.drawPath(path);
  // These two lines run back to the corner of the cut and close it to a small triangle, which
  // reads as the folded flap.
  p.drawLine(QPointF(10, 1.5), QPointF(10, 4.5));
  p.drawLine(QPointF(10, 4.5), QPointF(13, 4.5));
}

// Draws a square of 12 units with its top left corner at the given point, so (2, 2) fills 2..14 on
// both axes. The offset is undone at the end, which lets two disks be placed one after the other
// without their positions adding up.
void Disk(QPainter& p, QPointF at, QColor fill) {
  p.save();
  p.translate(at);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0, 0, 12, 12), 1.5, 1.5);
  p.setBrush(kPaper);
  p.drawRect(QRectF(3, 0, 6, 4));
  p.drawRect(QRectF(2.5, 7, 7, 5));
  p.restore();
}

void Arrow(QPainter& p, bool back, QColor colour) {
  p.save();
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (back) {
    // Mirrors the arrow within the 16 units: x becomes 16 - x, so the tip at 14.5 lands at 1.5.
    // The translation has to come first, or the mirrored drawing would fall left of the icon.
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  QPainterPath arc;
  arc.moveTo(4, 11);
  arc.cubicTo(4, 5, 11, 4, 12.5, 8);
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);
  p.setBrush(colour);
  p.drawPolygon(QPolygonF({QPointF(14.5, 6), QPointF(13, 10.5), QPointF(9.5, 8)}));
  p.restore();
}

// The sign picks what is in the lens: 0 nothing, -1 a minus, 1 a plus, 2 a frame. For 2 the plus
// is drawn as well, but the rectangle is still filled with the lens colour and covers it.
void Magnifier(QPainter& p, int sign) {
  p.setBrush(QColor(220, 235, 250));
  p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
  p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10, 10), QPointF(14, 14));
  p.setPen(QPen(kInk, 1.3));
  if (sign != 0) p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
  if (sign > 0) p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
  if (sign == 2) p.drawRect(QRectF(4.5, 4.5, 4, 4));
}

// A bar of profile seen from its end.
void Bar(QPainter& p, QColor fill = kSteel) {
  // The bar spans 1.5..14.5 across and 5.5..11.5 down, and the glyphs that place holes, slots or
  // marks on it rely on these limits. Its fill stays set as the brush, so callers choose a new one
  // before the next shape.
  p.setBrush(fill);
  p.drawRect(QRectF(1.5, 5.5, 13, 6));
}

// Expects a painter already scaled to 16 by 16 units and starts from a thin ink pen with round
// caps. Shapes cover what was drawn before them, so the order within a case matters. Pen, brush
// and in one case the translation are left changed, so the caller must save and restore the
// painter. A new glyph needs its own case here, or it draws nothing.
void DrawGlyph(QPainter& p, Glyph g) {
  using G = Glyph;
  p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  switch (g) {
    case G::kNone: break;
    case G::kNewDocument:
      Page(p);
      p.setPen(QPen(kOrange, 1.6));
      p.drawLine(QPointF(11, 9), QPointF(11, 15));
      p.drawLine(QPointF(8, 12), QPointF(14, 12));
      break;
    case G::kOpen:
    case G::kFolder3d:
      p.setBrush(QColor(240, 200, 90));
      p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14, 5),
                               QPointF(14, 13.5), QPointF(1.5, 13.5)}));
      p.setBrush(QColor(250, 220, 120));
      p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
      // Both folders share the drawing above; the blue block on the front is what tells this one
      // apart.
      if (g == G::kFolder3d) {
        p.setBrush(kBlue);
        p.drawRect(QRectF(7, 9, 4, 3));
      }
      break;
    case G::kSave: Disk(p, {2, 2}, kBlue); break;
    case G::kSaveAs:
      Disk(p, {1, 1}, kBlue);
      p.setPen(QPen(kOrange, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(9, 14), QPointF(14.5, 8.5));
      break;
    case G::kSaveAll:
      // The grey disk comes first, so that the blue one in front hides part of it and the two look
      // stacked.
      Disk(p, {4, 0.5}, kSteel);
      Disk(p, {1, 3.5}, kBlue);
      break;
    case G::kUndo: Arrow(p, true, kBlue); break;
    case G::kRedo: Arrow(p, false, kBlue); break;
    case G::kPrint:
    case G::kPrinterSetup:
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.setBrush(kSteel);
      p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.5, 1.5);
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 10, 7, 4.5));
      if (g == G::kPrinterSetup) {
        p.setBrush(kOrange);
        p.drawEllipse(QPointF(12.5, 12.5), 2.5, 2.5);
      }
      break;
    case G::kTools:
      p.setPen(QPen(kSteel.darker(130), 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(3, 13), QPointF(10, 6));
      p.setPen(QPen(kInk, 1.0));
      p.setBrush(kSteel);
      p.drawEllipse(QPointF(11, 5), 3, 3);
      p.setBrush(kPaper);
      p.drawEllipse(QPointF(11.8, 4.2), 1.2, 1.2);
      break;
    case G::kSettings:
      p.setBrush(kSteel);
      // Eight teeth at steps of 45 degrees. Each turn starts from the saved state, so the angles
      // do not add up: i = 2 gives 90 degrees, not 0 + 45 + 90.
      for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(i * 45);
        p.drawRect(QRectF(-1.2, -7, 2.4, 3));
        p.restore();
      }
      // The teeth reach in to 4 units from the centre and this disc out to 4.5, so it covers their
      // inner ends and joins them to the wheel.
      p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
      p.setBrush(kPaper);
      p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
      break;
    case G::kAttachment:
      p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(5, 1.5, 6, 13), 3, 3);
      p.drawLine(QPointF(8, 4.5), QPointF(8, 11));
      break;
    case G::kWindow:
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      p.setBrush(kBlue);
      p.drawRect(QRectF(1.5, 2.5, 13, 3));
      break;
    case G::kDelete:
      p.setPen(QPen(kRed, 2.6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 4), QPointF(12, 12));
      p.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
    case G::kEdit:
      Page(p);
      p.setPen(QPen(kOrange, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(6, 12), QPointF(13, 5));
      break;
    case G::kDrill:
    case G::kCountersink:
    case G::kTapping:
      // The three hole glyphs share the bar, the hole and the tool above it, whose point ends at
      // (8, 6), just over the hole's centre. What follows adds the marks of the two variants.
      Bar(p);
      p.setBrush(kPaper);
      p.drawEllipse(QPointF(8, 8.5), 2.2, 2.2);
      p.setPen(QPen(kInk, 1.0));
      p.setBrush(kBlue);
      p.drawPolygon(QPolygonF({QPointF(6.5, 0.5), QPointF(9.5, 0.5), QPointF(9.5, 4), QPointF(8, 6), QPointF(6.5, 4)}));
      // The comma joins both strokes into one statement, so the condition governs the two of them.
      if (g == G::kCountersink) p.drawLine(QPointF(4.5, 5.5), QPointF(6.2, 7.5)), p.drawLine(QPointF(11.5, 5.5), QPointF(9.8, 7.5));
      // The loop gives three slanted thread lines, at y = 1.5, 2.7 and 3.9; the next, at 5.1,
      // would lie on the tool's point.
      if (g == G::kTapping)
        for (double y = 1.5; y < 4; y += 1.2) p.drawLine(QPointF(6.5, y), QPointF(9.5, y + 0.6));
      break;
    case G::kPocket:
      Bar(p);
      p.setBrush(kPaper);
      p.drawRoundedRect(QRectF(4, 7, 8, 3), 1, 1);
      break;
    case G::kSlot:
      Bar(p);
      p.setBrush(kPaper);
      p.drawRoundedRect(QRectF(3.5, 7, 9, 3), 1.5, 1.5);
      break;
    case G::kArc:
      Bar(p);
      p.setPen(QPen(kPaper, 1.8));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half turn. From 0, at the
      // right, it runs over the top of the ellipse, which lies at y = 6.5 and so inside the bar.
      p.drawArc(QRectF(3, 6.5, 10, 8), 0, 180 * 16);
      break;
    case G::kBlade:
      p.setBrush(kSteel);
      // Twelve teeth at steps of 30 degrees. The triangle is lopsided, which makes the teeth lean
      // one way, and the disc of radius 5.5 drawn next hides their bases, the farthest of which
      // lies about 5.4 from the centre.
      for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(i * 30);
        p.drawPolygon(QPolygonF({QPointF(0, -7.5), QPointF(2, -5), QPointF(-1, -5)}));
        p.restore();
      }
      p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
      p.setBrush(kPaper);
      p.drawEllipse(QPointF(8, 8), 1.5, 1.5);
      break;
    case G::kProbe:
      Bar(p, kSteel.lighter(120));
      p.setPen(QPen(kInk, 1.4));
      p.drawLine(QPointF(8, 0.5), QPointF(8, 4));
      p.setBrush(kRed);
      p.drawEllipse(QPointF(8, 4.5), 1.5, 1.5);
      break;
    case G::kGuide:
      Bar(p, kSteel.lighter(120));
      p.setPen(QPen(kGreen, 1.4, Qt::DashLine));
      p.drawLine(QPointF(0.5, 8.5), QPointF(15.5, 8.5));
      break;
    case G::kPointer:
      p.setBrush(kPaper);
      p.drawPolygon(QPolygonF({QPointF(4, 1.5), QPointF(12, 9.5), QPointF(8.5, 9.5), QPointF(10.5, 14),
                               QPointF(8.5, 15), QPointF(6.5, 10.5), QPointF(4, 13)}));
      break;
    case G::kSnap:
      p.setPen(QPen(kInk, 1.2));
      p.drawLine(QPointF(1.5, 13), QPointF(14.5, 3));
      p.setBrush(kOrange);
      p.drawRect(QRectF(5.5, 6, 4, 4));
      break;
    case G::kZoomIn: Magnifier(p, 1); break;
    case G::kZoomOut: Magnifier(p, -1); break;
    case G::kZoomAll: Magnifier(p, 2); break;
    case G::kView3d:
    case G::kCube:
      // The three faces meet at (8, 7.5); light on top, medium at the left and dark at the right
      // give the depth.
      p.setBrush(QColor(120, 170, 230));
      p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 4.5), QPointF(8, 7.5), QPointF(1.5, 4.5)}));
      p.setBrush(kBlue);
      p.drawPolygon(QPolygonF({QPointF(1.5, 4.5), QPointF(8, 7.5), QPointF(8, 14.5), QPointF(1.5, 11.5)}));
      p.setBrush(kBlue.darker(140));
      p.drawPolygon(QPolygonF({QPointF(14.5, 4.5), QPointF(8, 7.5), QPointF(8, 14.5), QPointF(14.5, 11.5)}));
      break;
    case G::kViewTop:
      p.setBrush(kBlue);
      p.drawRect(QRectF(2.5, 2.5, 11, 11));
      p.setPen(QPen(kPaper, 1.2));
      p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
      break;
    case G::kViewSide:
      p.setBrush(kBlue);
      p.drawRect(QRectF(1.5, 5.5, 13, 5));
      break;
    case G::kPlay:
      p.setBrush(kGreen);
      p.drawPolygon(QPolygonF({QPointF(4, 2.5), QPointF(13, 8), QPointF(4, 13.5)}));
      break;
    case G::kPause:
      p.setBrush(kOrange);
      p.drawRect(QRectF(4, 3, 3, 10));
      p.drawRect(QRectF(9, 3, 3, 10));
      break;
    case G::kStop:
      p.setBrush(kRed);
      p.drawRect(QRectF(3.5, 3.5, 9, 9));
      break;
    case G::kMeasure:
      p.setBrush(QColor(240, 210, 110));
      p.save();
      // The origin moves to the icon's centre first, so the ruler turns about its own middle and
      // the ticks can be placed symmetrically around 0.
      p.translate(8, 8);
      p.rotate(-35);
      p.drawRect(QRectF(-7.5, -2.5, 15, 5));
      // Seven ticks from -6 to 6. Those at -4, 0 and 4 are 3 units long, the others 2; the
      // remainder test also holds for the negative positions, since -4 % 4 is 0 and -6 % 4 is -2.
      for (int i = -6; i <= 6; i += 2) p.drawLine(QPointF(i, -2.5), QPointF(i, i % 4 == 0 ? 0.5 : -0.5));
      p.restore();
      break;
    case G::kMirror:
      p.setBrush(kBlue);
      p.drawPolygon(QPolygonF({QPointF(1.5, 13), QPointF(6.5, 3), QPointF(6.5, 13)}));
      p.setBrush(kPaper);
      p.drawPolygon(QPolygonF({QPointF(14.5, 13), QPointF(9.5, 3), QPointF(9.5, 13)}));
      p.setPen(QPen(kInk, 1.0, Qt::DashLine));
      p.drawLine(QPointF(8, 1), QPointF(8, 15));
      break;
    case G::kKeyboard:
      p.setBrush(kPaper);
      p.drawRoundedRect(QRectF(0.5, 4, 15, 8.5), 1.5, 1.5);
      p.setBrush(kSteel);
      // Two rows of five keys: the columns start at 2, 4.5, 7, 9.5 and 12, so the last key ends at
      // 13.6, inside the case's right edge at 15.5.
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) p.drawRect(QRectF(2 + c * 2.5, 5.5 + r * 2.3, 1.6, 1.5));
      p.drawRect(QRectF(4, 10.2, 8, 1.3));
      break;
    case G::kInfo:
      p.setBrush(kBlue);
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setPen(QPen(kPaper, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8, 7.5), QPointF(8, 11.5));
      // A point takes its shape from the pen: with a width of 2 and a round cap it becomes the dot
      // of the letter.
      p.drawPoint(QPointF(8, 4.5));
      break;
    case G::kLine:
      p.setPen(QPen(kBlue, 1.6));
      p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
      p.setPen(QPen(kInk, 1.0));
      p.setBrush(kPaper);
      p.drawRect(QRectF(1, 12, 3, 3));
      p.drawRect(QRectF(12, 1, 3, 3));
      break;
    case G::kSketch:
      p.setBrush(QColor(220, 235, 250));
      p.drawPolygon(QPolygonF({QPointF(1.5, 12), QPointF(5, 4), QPointF(14.5, 4), QPointF(11, 12)}));
      p.setPen(QPen(kOrange, 1.6));
      p.drawLine(QPointF(5, 10), QPointF(10.5, 6));
      break;
    case G::kFinish:
      p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
      break;
    case G::kAbort:
      p.setBrush(kRed);
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setPen(QPen(kPaper, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
      p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
      break;
    case G::kRotate:
      // Arrow restores the painter, so the block below gets the ink outline again and not the
      // thick green pen.
      Arrow(p, false, kGreen);
      p.setBrush(kSteel);
      p.drawRect(QRectF(5, 10, 6, 4.5));
      break;
    case G::kSide:
      p.setBrush(kSteel.lighter(130));
      p.drawRect(QRectF(3.5, 3.5, 9, 9));
      p.setBrush(kOrange);
      p.drawPolygon(QPolygonF({QPointF(8, 0.5), QPointF(10.5, 3.5), QPointF(5.5, 3.5)}));
      break;
    case G::kExport:
    case G::kImport:
      Page(p);
      p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(6, 10), QPointF(14, 10));
      p.setBrush(kGreen);
      if (g == G::kExport) p.drawPolygon(QPolygonF({QPointF(15.5, 10), QPointF(12, 7), QPointF(12, 13)}));
      else p.drawPolygon(QPolygonF({QPointF(4.5, 10), QPointF(8, 7), QPointF(8, 13)}));
      break;
    case G::kDatabase:
    case G::kRules:
      p.setBrush(g == G::kRules ? kGreen : kBlue);
      // The body comes first, the bottom ellipse then rounds off its lower edge, and the lighter
      // ellipse comes last so that it covers the upper edge as a lid.
      p.drawRect(QRectF(3, 3.5, 10, 9));
      p.drawEllipse(QRectF(3, 10.5, 10, 4));
      p.setBrush(QColor(160, 200, 240));
      p.drawEllipse(QRectF(3, 1.5, 10, 4));
      break;
    case G::kList:
    case G::kParameters:
      p.setBrush(kPaper);
      p.drawRect(QRectF(2.5, 1.5, 11, 13));
      // Four lines of text at y = 4.5, 7.3, 10.1 and 12.9, within the sheet that ends at 14.5.
      for (int i = 0; i < 4; ++i) p.drawLine(QPointF(4.5, 4.5 + 2.8 * i), QPointF(11.5, 4.5 + 2.8 * i));
      break;
    case G::kProfile:
      p.setBrush(kSteel);
      p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(14, 2), QPointF(14, 5), QPointF(9, 5), QPointF(9, 14),
                               QPointF(6, 14), QPointF(6, 5), QPointF(2, 5)}));
      break;
    case G::kSupport:
      p.setBrush(kSteel);
      p.drawRect(QRectF(3, 2, 10, 6));
      p.setBrush(kOrange);
      p.drawPolygon(QPolygonF({QPointF(8, 8), QPointF(12.5, 14.5), QPointF(3.5, 14.5)}));
      break;
    case G::kClamp:
      p.setBrush(kOrange);
      p.drawRect(QRectF(2, 2, 3, 12));
      p.drawRect(QRectF(11, 2, 3, 12));
      p.setBrush(kSteel);
      p.drawRect(QRectF(5, 5.5, 6, 5));
      break;
    case G::kJoin:
      p.setBrush(kBlue);
      p.drawEllipse(QPointF(5, 8), 3.5, 3.5);
      p.drawEllipse(QPointF(11, 8), 3.5, 3.5);
      break;
    case G::kCopy:
      // The rear sheet's shift is undone before the front one is placed; otherwise the two offsets
      // would cancel out and the sheets would lie 1.5 and 1 units apart instead of 3 and 2.
      p.save();
      p.translate(-1.5, -1);
      Page(p, kSteel.lighter(150));
      p.restore();
      // This shift is not undone here but by the restore in GlyphEngine::paint. It moves the
      // page's far corner to (14.5, 15.5), still within the icon.
      p.translate(1.5, 1);
      Page(p);
      break;
    case G::kMove:
      p.setPen(QPen(kBlue, 1.8, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      p.setBrush(kBlue);
      p.drawPolygon(QPolygonF({QPointF(15.5, 8), QPointF(12.5, 5.5), QPointF(12.5, 10.5)}));
      break;
    case G::kSimulate:
      Bar(p);
      p.setBrush(kGreen);
      p.drawPolygon(QPolygonF({QPointF(6, 5), QPointF(12, 8.5), QPointF(6, 12)}));
      break;
    case G::kExit:
      p.setBrush(kPaper);
      p.drawRect(QRectF(2.5, 1.5, 7, 13));
      p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(7, 8), QPointF(14.5, 8));
      break;
    case G::kRecent:
      p.setBrush(kPaper);
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
      p.drawLine(QPointF(8, 8), QPointF(11.5, 9.5));
      break;
    case G::kCompile:
      Page(p);
      p.setPen(QPen(kInk, 1.0));
      // The third line stops at 8 instead of 11 to leave room for the green triangle, which starts
      // at 9.5.
      for (int i = 0; i < 3; ++i) p.drawLine(QPointF(5, 7 + 2.5 * i), QPointF(i == 2 ? 8 : 11, 7 + 2.5 * i));
      p.setBrush(kGreen);
      p.drawPolygon(QPolygonF({QPointF(9.5, 10), QPointF(15, 13), QPointF(9.5, 16)}));
      break;
  }
}

// A colour of its own for each image strip, so tiles tell their category apart.
QColor StripColour(int strip, int index) {
  // Neighbours in a strip are 11 degrees of hue apart and strips 37: strip 2, index 5 gives 74 +
  // 55 = 129. The remainder keeps the hue below 360, as fromHsv requires; strip and index must not
  // be negative, since the remainder would then be negative too.
  const int hue = (strip * 37 + index * 11) % 360;
  return QColor::fromHsv(hue, 110, 200);
}

// Initials of a label: the first letters of its first two words.
QString Initials(const QString& label) {
  QString out;
  // Splits at white space and underscores, so resource-like names work as well as plain labels:
  // "Zoom all" gives "ZA" and "IDS_RIB_SAVE" gives "S". The words RIB and IDS do not count towards
  // the two letters. A label with no usable word gives a question mark, so the tile is not left
  // blank.
  for (const QString& word : label.split(QRegularExpression("[\\s_]+"), Qt::SkipEmptyParts)) {
    if (word == "RIB" || word == "IDS") continue;
    out += word[0].toUpper();
    if (out.size() == 2) break;
  }
  return out.isEmpty() ? QString("?") : out;
}

// Holds the glyph, colour and initials by value, so a clone shares nothing with its source and
// either can be destroyed first. No picture is kept: each request is painted anew.
class GlyphEngine : public QIconEngine {
 public:
  GlyphEngine(Glyph glyph, QColor tile, QString initials) : glyph_(glyph), tile_(tile), initials_(std::move(initials)) {}
  void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->translate(rect.topLeft());
    // One unit becomes a sixteenth of the rectangle: at 32 pixels it is 2 pixels, at 20 pixels
    // 1.25. Each axis has its own factor, so a rectangle that is not square stretches the picture.
    p->scale(rect.width() / 16.0, rect.height() / 16.0);
    // Disabled is the one mode that looks different: the same picture at 35 percent opacity. The
    // on and off states are drawn alike.
    if (mode == QIcon::Disabled) p->setOpacity(0.35);
    if (glyph_ == Glyph::kNone) {
      p->setPen(QPen(tile_.darker(150), 0.8));
      p->setBrush(tile_);
      p->drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
      QFont font = p->font();
      // The size is in the icon's units and grows with the scale set above. Two letters need the
      // smaller size to fit the tile's 14 units side by side; a single letter or the question mark
      // can be larger.
      font.setPixelSize(initials_.size() > 1 ? 7 : 9);
      font.setBold(true);
      p->setFont(font);
      p->setPen(Qt::white);
      p->drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, initials_);
    } else {
      DrawGlyph(*p, glyph_);
    }
    p->restore();
  }
  // Asked in device pixels: drawn at that size, so every density gets its own sharp picture.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pm(size);
    // A new pixmap has undefined contents, and the glyphs leave much of it uncovered, so it must
    // be cleared before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(&p, QRect(QPoint(0, 0), size), mode, state);
    return pm;
  }
  // QIcon calls this when a shared icon has to be separated, and the caller owns the new engine.
  QIconEngine* clone() const override { return new GlyphEngine(glyph_, tile_, initials_); }
  QString key() const override { return "tornix-glyph"; }

 private:
  Glyph glyph_;
  QColor tile_;
  QString initials_;
};

}  // namespace

// An id missing from the table gives kNone, which makes the engine draw the tile with initials, so
// a new command has a usable icon before it gets a glyph.
Glyph GlyphOf(int commandId) {
  const auto it = Glyphs().find(commandId);
  return it == Glyphs().end() ? Glyph::kNone : it->second;
}

// Colour and initials are worked out for every command but show only when it has no glyph. The
// QIcon takes ownership of the engine, and nothing is painted until the icon is shown.
QIcon RibbonIcon(int commandId, int strip, int index, const QString& label) {
  return QIcon(new GlyphEngine(GlyphOf(commandId), StripColour(strip, index), Initials(label)));
}

// The button has no entry in the id table, so its glyph is named directly. The tile colour and
// initials can stay empty, because paint reads them for kNone alone.
QIcon ApplicationButtonIcon() { return QIcon(new GlyphEngine(Glyph::kProfile, QColor(), QString())); }

}  // namespace ui
