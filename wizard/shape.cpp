// SHP text files and the LAV macros written from shapes.
#include "wizard/shape.h"

#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "model/model_env.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "wizard/contour_geometry.h"

namespace wizard {

namespace {

// The decimal form is signed, so an id of 0xFFFFFFFF is written as -1; ReadId casts it back to the
// same 32 bits.
std::string Id(uint32_t id, int16_t hex) {
  return hex ? platform::Format("0x%x", id) : platform::Format("%ld", static_cast<long>(static_cast<int32_t>(id)));
}

// A whitespace-separated token of the stream; false at its end.
bool Token(std::istream& in, std::string& t) { return static_cast<bool>(in >> t); }

bool ReadLong(std::istream& in, long& v) {
  std::string t;
  if (!Token(in, t)) return false;
  size_t used = 0;
  v = platform::ParseLongPrefix(t, &used);
  // The whole token must be a number: "12a" is refused rather than read as 12.
  return used == t.size();
}

template <class T>
bool ReadInt(std::istream& in, T& v) {
  long l;
  if (!ReadLong(in, l)) return false;
  v = static_cast<T>(l);
  return true;
}

bool ReadId(std::istream& in, uint32_t& id, int16_t& hex) {
  std::string t;
  if (!Token(in, t)) return false;
  // The prefix selects the base and is remembered in `hex`, so that writing the shape again keeps
  // the id in its original form. "0x1F" gives 1 * 16 + 15 = 31.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    unsigned long v = 0;
    for (size_t i = 2; i < t.size(); ++i) {
      int d = platform::HexDigitValue(t[i]);
      if (d < 0) return false;
      v = v * 16 + static_cast<unsigned>(d);
    }
    id = static_cast<uint32_t>(v);
    hex = 1;
    return true;
  }
  size_t used = 0;
  long v = platform::ParseLongPrefix(t, &used);
  if (used != t.size()) return false;
  id = static_cast<uint32_t>(v);
  hex = 0;
  return true;
}

// " %g", or " 0%g" for a negative value: LAV reads "0-2.5" as a subtraction from zero.
std::string G(double v) { return (v < 0 ? " 0" : " ") + platform::FormatGeneral(v, 6); }
std::string F(double v) { return (v < 0 ? " 0" : " ") + platform::FormatFixed(v, 6); }

// Opens a LAV file for writing ("wt"); the stream is bad when the file cannot be created.
std::ofstream OpenLav(const std::string& lavPath) {
  return std::ofstream(platform::ToHostPath(lavPath), std::ios::out | std::ios::trunc);
}

std::string NameLine(const std::string& name) { return "NAME \"" + name + "\"\n"; }
std::string ParameterLine() {
  return "INPUT ALPHALAV \"" + ModelMessage("IDS_ANGOLO_ROTAZIONE") + "\" 0 0 360\n";
}
// The lines before the contour of the two round pockets.
std::string PocketHeader(const std::string& lavPath, double v) {
  // `v` is the pocket's radius: 3 gives a MAX_DRILL of 6 and a boundary from -3 to 3 both ways,
  // centred on the insertion point.
  return NameLine(platform::GetFileTitle(lavPath)) + ParameterLine() + "MAX_DRILL" + G(2 * v) +
         "\nINSERT 00 00\nBOUNDARY" + F(-v) + F(v) + F(-v) + F(v) + "\n";
}

}  // namespace

long RoundHalfTowardZero(double value) {
  double i = std::trunc(value);
  double f = value - i;
  // The fraction keeps the sign of the value, hence the absolute value here: -2.5 stays at -2,
  // while -2.6 goes on to -3.
  if (std::fabs(f) <= 0.5) return static_cast<long>(i);
  return static_cast<long>(i + (value < 0 ? -1 : 1));
}

// ReadShapeEntity reads the fields in exactly this order, so a change here needs the same change
// there. The entity count comes first because it tells the reader where the trailer begins.
void WriteShapeEntity(std::ostream& out, const CShape& s) {
  out << platform::Format("%d %d %d %d %d %d %d %d\n", static_cast<int>(s.entities.size()), s.toolDiameter,
                          s.diameterExact, s.side, s.startX, s.startY, s.minNegativeArcDiameter,
                          s.minPositiveArcDiameter);
  for (const CShapeEntity& e : s.entities) {
    out << platform::Format(" %d %d %d %d %d %d ", e.x, e.y, e.kind, e.centreX, e.centreY, e.sweep)
        << Id(e.sourceId, e.idHex)
        << platform::Format(" %d %d ", e.sourceData1, e.sourceData2)
        << platform::FormatGeneral(e.tangent * 1000, 6) << platform::Format(" %d\n", e.generated);
  }
  out << " " << s.name << platform::Format(" %d %d\n", s.insertX, s.insertY) << Id(s.shapeId, s.idHex) << "\n";
}

namespace {

bool ReadEntity(std::istream& in, CShapeEntity& e) {
  if (!(ReadInt(in, e.x) && ReadInt(in, e.y) && ReadInt(in, e.kind) && ReadInt(in, e.centreX) &&
        ReadInt(in, e.centreY) && ReadInt(in, e.sweep) && ReadId(in, e.sourceId, e.idHex) &&
        ReadInt(in, e.sourceData1) && ReadInt(in, e.sourceData2)))
    return false;
  // The stored tangent is not read back: the geometry computes it again.
  if (in.get() == std::char_traits<char>::eof()) return false;
  // The get above took the one blank after sourceData2; this loop drops the tangent up to the next
  // blank. From " 90000 0" it discards "90000 " and leaves the 0 for `generated`.
  for (int c = in.get();; c = in.get()) {
    if (c == std::char_traits<char>::eof()) return false;
    if (c == ' ') break;
  }
  e.tangent = 0;
  return ReadInt(in, e.generated);
}

// The trailer line: name, insert x, insert y. An empty name leaves only the two numbers.
bool ReadTrailer(std::istream& in, CShape& s) {
  std::string line;
  in >> std::ws;
  if (!std::getline(in, line)) return false;
  std::istringstream fields(line);
  std::vector<std::string> t;
  for (std::string w; fields >> w;) t.push_back(w);
  // Fields are split at blanks, so a name containing one would give four words and fail the whole
  // file.
  if (t.size() != 2 && t.size() != 3) return false;
  s.name = t.size() == 3 ? t[0] : std::string();
  // The two numbers are taken from the end, which works with or without a name in front, and go
  // through ReadInt to get its full-token check.
  std::istringstream numbers(t[t.size() - 2] + " " + t.back());
  return ReadInt(numbers, s.insertX) && ReadInt(numbers, s.insertY);
}

}  // namespace

bool ReadShapeEntity(std::istream& in, CShape& s) {
  long count = 0;
  // The && chain stops at the first bad field, and `ok` carries the failure through the loop and
  // the trailer, so the user gets a single message wherever the error lies.
  bool ok = ReadLong(in, count) && count >= 0 && ReadInt(in, s.toolDiameter) && ReadInt(in, s.diameterExact) &&
            ReadInt(in, s.side) && ReadInt(in, s.startX) && ReadInt(in, s.startY) &&
            ReadInt(in, s.minNegativeArcDiameter) && ReadInt(in, s.minPositiveArcDiameter);
  for (long i = 0; ok && i < count; ++i) {
    CShapeEntity e;
    ok = ReadEntity(in, e);
    if (ok) s.entities.push_back(e);
  }
  ok = ok && ReadTrailer(in, s) && ReadId(in, s.shapeId, s.idHex);
  if (!ok) ModelMessageBox("SHPRead problem!");
  return ok;
}

bool CShape::WriteDrillMacro(const CShape& contour, const CShape& shape, const std::string& lavPath) {
  std::ofstream out = OpenLav(lavPath);
  if (!out) return false;
  std::string name = shape.name.empty() ? platform::GetFileName(lavPath) : shape.name;
  out << NameLine(name) << ParameterLine();
  out << (shape.diameterExact ? "DIAM_DRILL " : "MAX_DRILL ") << platform::FormatGeneral(shape.toolDiameter / 1000.0, 6)
      << "\n";
  // The 0 is put before either sign: 2.5 becomes 02.5 and -2.5 becomes 0-2.5, the subtraction form
  // that G uses for negative values.
  out << "INSERT 0" << platform::FormatGeneral(shape.insertX / 1000.0, 6) << " 0"
      << platform::FormatGeneral(shape.insertY / 1000.0, 6) << "\n";
  if (contour.side == 0) out << "DRILL\n";
  // The box comes from `shape`, not from the possibly offset `contour`, and is written relative to
  // the insertion point: minX 10000 with insertX 4000 gives 6. The START and contour coordinates
  // below are not shifted.
  BoundingBox box = GetBoundingBox(shape);
  out << "BOUNDARY" << F((box.minX - shape.insertX) / 1000.0) << F((box.maxX - shape.insertX) / 1000.0)
      << F((box.minY - shape.insertY) / 1000.0) << F((box.maxY - shape.insertY) / 1000.0) << "\n";
  out << "START" << G(contour.startX / 1000.0) << G(contour.startY / 1000.0) << " 0\n";
  int32_t px = contour.startX, py = contour.startY;
  for (const CShapeEntity& e : contour.entities) {
    double x = e.x / 1000.0, y = e.y / 1000.0;
    if (e.kind == kShapeHole) {
      // Bit 0 of centreY selects the hole's own diameter in centreX, otherwise the tool's is used.
      // Dividing by 2000 turns a diameter in thousandths into a radius in millimetres: 8000 gives
      // 4.
      double r = ((e.centreY & 1) ? e.centreX : shape.toolDiameter) / 2000.0;
      // The hole is cut as two half circles from its left side and back, then the path returns to
      // the centre.
      out << "MOVE" << G(x - r) << G(y) << "\nARC" << G(x + r) << G(y) << " 180\nARC" << G(x - r) << G(y)
          << " 180\nMOVE" << G(x) << G(y) << "\n";
    } else if (e.kind >= kShapeMove && e.kind <= kShapeArc2) {
      if (e.x == px && e.y == py) continue;
      // Indexed by the entity kind; the first word is empty because holes were handled above.
      static const char* const words[] = {"", "MOVE", "LINE", "ARC", "ARC"};
      out << words[e.kind] << G(x) << G(y);
      if (e.IsArc()) out << G(e.sweep / 1000.0);
      out << "\n";
    } else {
      continue;
    }
    // This holds for holes too, since they end with a MOVE to their centre. Skipped kinds do not
    // reach this line and leave the position alone.
    px = e.x, py = e.y;
  }
  out << "END\n";
  // Closing flushes the buffer, so the test below also catches a write that fails only at the end.
  out.close();
  return static_cast<bool>(out);
}

bool CShape::WriteSlotYMacro(const std::string& lavPath, double v) {
  std::ofstream out = OpenLav(lavPath);
  if (!out || v <= 0) return false;
  // The step between rings grows with the radius: 0.5 below 5, 1 from 5 and 2 from 8.
  double c = v >= 8 ? 2 : (v >= 5 ? 1 : 0.5);
  out << PocketHeader(lavPath, v) << "START 0 0 0\nMOVE 0" << G(v) << "\nARC 0" << G(-v) << " 180\nARC 0" << G(v)
      << " 180\n";
  bool half = false;
  double r = v;
  // Each ring starts with an arc from the top of the previous one to the bottom of the smaller
  // one, so no MOVE is needed between them. Radius 8 gives rings at 6, 4 and 2, the last only
  // half, and succeeds. Radius 3 gives 2.5 and 2, stops at 1.5 and returns false, with the macro
  // still written.
  for (int ring = 0; ring < 3; ++ring) {
    r -= c;
    if (r < 2) break;
    out << "ARC 0" << G(-r) << " 180\n";
    if (ring == 2) {
      half = true;
      break;
    }
    out << "ARC 0" << G(r) << " 180\n";
  }
  out << "END\n";
  out.close();
  return half && out;
}

bool CShape::WriteSlotXMacro(const std::string& lavPath, double v) {
  std::ofstream out = OpenLav(lavPath);
  if (!out || v <= 0) return false;
  out << PocketHeader(lavPath, v) << "START" << G(v) << " 0 0\nARC" << G(-v) << " 0 180\nARC" << G(v)
      << " 0 180\nEND\n";
  out.close();
  return static_cast<bool>(out);
}

int CompileShapeToLav(const std::string& shpPath, const std::string& lavPath, bool outline) {
  std::ifstream in(platform::ResolveCase(platform::ToHostPath(shpPath)));
  if (!in) return 0;
  CShape shape(5000);
  if (!ReadShapeEntity(in, shape)) return -1;
  // A pocket or circle is recognised only as the single entity of its shape; it carries no contour
  // and takes its size from the tool diameter.
  if (shape.entities.size() == 1 && shape.entities[0].kind >= kShapePocket) {
    if (shape.entities[0].kind == kShapePocket) {
      CShape::WriteSlotYMacro(lavPath, shape.toolDiameter);
      return 1;
    }
    if (shape.entities[0].kind == kShapeCircle) return CShape::WriteSlotXMacro(lavPath, shape.toolDiameter * 0.5) ? 1 : -1;
    return -1;
  }
  // Side 2 marks a contour that is already a tool-centre outline, so it is not offset again.
  if (shape.entities.empty() || shape.side == 2) return -1;
  // The file does not hold the computed fields, so they must be filled in before an outline can be
  // built.
  ComputeGeometry(shape);
  CShape contour(3000);
  if (outline) {
    BuildContour(shape, contour);
    contour.side = 2;
  } else {
    contour = shape;
  }
  // The outline is a new shape without name or insertion point, so the original is passed along to
  // supply them.
  return CShape::WriteDrillMacro(contour, shape, lavPath) ? 1 : -1;
}

}  // namespace wizard
