/*
 * Measures the drawing of a library profile and judges whether a provisional drawing may be
 * associated with it. Load fills one shape from its DXF file through BuildSectionDescriptor and
 * adds the rest values of the INI file. CheckProfileAssociation takes two loaded shapes and goes
 * from cheap to costly tests: sizes, rest values, tolerances, and last the comparison of the
 * outlines element by element. Its result starts at -2 and is overwritten as the stages are
 * reached.
 */
#include "sections/identification/profile_shape.h"

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>

#include <cmath>
#include <filesystem>

#include "core/reals.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sections/identification/section_compare.h"

namespace sections {

// Starts from a reset object, so a failed call leaves loaded at 0 and nothing of an earlier
// drawing.
bool CDxfProfileShape::Load(const std::string& dxfFolder, const std::string& dprofileIni, std::string s,
                            std::string c, const std::string& ext) {
  *this = CDxfProfileShape();
  s = platform::ToUpper(platform::Trim(s));
  c = platform::ToUpper(platform::Trim(c));
  if (s.empty() || c.empty()) return false;
  const std::string file = dxfFolder + s + "\\" + c + ext;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(platform::ToHostPath(file), ec)) return false;
  SectionDescriptor d;
  if (!BuildSectionDescriptor(d, TopoDS_Shape(), file)) return false;
  shape = d.shape;
  GProp_GProps props;
  BRepGProp::LinearProperties(shape, props);
  centre = props.CentreOfMass();
  projectedCentre = gp_Pnt(0, centre.Y(), centre.Z());
  length = d.length;
  for (int i = 0; i < 3; ++i) moments[i] = d.principalMoments[i];
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  if (!box.IsVoid()) {
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    width = y1 - y0;
    height = z1 - z0;
  }
  series = s;
  code = c;
  extension = platform::ToUpper(ext);
  path = file;
  if (!dprofileIni.empty()) {
    std::string text = platform::IniReadString(dprofileIni, s, c, "");
    for (char& ch : text)
      if (ch == ',') ch = '.';
    text = std::string(platform::Trim(text));
    if (!text.empty()) {
      // A missing or empty entry leaves both rest values at 0. Any text first sets both to -1, so
      // an absent second value stays non-zero: "0" gives 0 and -1, which CheckProfileAssociation
      // answers with -3.
      rest[0] = rest[1] = -1;
      // The added blank closes the last number, so the loop finds it like the first.
      text += ' ';
      for (int i = 0; i < 2; ++i) {
        const size_t blank = text.find(' ');
        if (blank == std::string::npos) break;
        const std::string part(platform::Trim(text.substr(0, blank)));
        double v = 0;
        rest[i] = platform::ParseWholeReal(part, v) ? v : platform::ParseReal(part);
        text = text.substr(blank + 1);
      }
    }
  }
  loaded = 1;
  return true;
}

ProfileAssociationCheck CheckProfileAssociation(const CDxfProfileShape& a, const CDxfProfileShape& b, int decimals) {
  ProfileAssociationCheck out;
  if (!a.loaded || !b.loaded) return out;
  out.result = -1;
  if (!RealEqual(decimals, a.width, b.width) || !RealEqual(decimals, a.height, b.height)) return out;
  const double la[4] = {a.length, a.moments[0], a.moments[1], a.moments[2]};
  const double lb[4] = {b.length, b.moments[0], b.moments[1], b.moments[2]};
  for (int i = 0; i < 4; ++i)
    if (!RealGreater(4, la[i], 0) || !RealGreater(4, lb[i], 0)) return out;
  for (double r : {a.rest[0], a.rest[1], b.rest[0], b.rest[1]})
    if (!RealEqual(4, r, 0)) {
      out.result = -3;
      return out;
    }
  out.result = 0;
  if (RealLessOrEqual(4, std::fabs(la[0] - lb[0]) / la[0], 0.01) &&
      RealLessOrEqual(4, std::fabs(la[1] - lb[1]) / la[1], 0.005) &&
      RealLessOrEqual(4, std::fabs(la[2] - lb[2]) / la[2], 0.005))
    out.result = 1;
  // A difference above 1.0 in length or in a moment ends here with the verdict of the relative
  // test. Lengths 1000 and 1008 differ by 0.8 %, which can still give 1, but the outlines are then
  // not compared.
  for (int i = 0; i < 4; ++i)
    if (!RealLessOrEqual(4, std::fabs(la[i] - lb[i]), 1.0)) return out;
  // The same section in the same place is the library's drawing itself; turned or mirrored it
  // still has to be verified. A different section keeps the measures' verdict.
  SectionPairResult pair;
  if (CompareSectionPair(pair, a.shape, b.shape, a.path, b.path, nullptr, nullptr, 0) > 0) {
    // A symmetric section matches itself turned as well: what counts is whether it must move.
    if (!pair.needsTransform || pair.samePosition) {
      out.result = 10;
    } else {
      out.mirrored = RealEqual(4, std::fabs(pair.mirrorDeg), 180);
      out.rotated = !RealEqual(4, pair.rotationDeg, 0);
      out.result = 0;
    }
  }
  return out;
}

}  // namespace sections
