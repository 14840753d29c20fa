/*
 * Compares a builder's section with the library drawings of its identification candidates and
 * reports the transform between them. ComputeCandidateAlignment turns two indices into the sides
 * of a comparison and hands them to the installed database. FindAlignedCandidate calls it for one
 * candidate after another until one needs no turn. MatchSectionWithDxf starts from a drawing
 * instead: it turns it as the piece is turned, identifies the result through a scratch file and
 * keeps the new identification data in the builder if the comparison succeeds.
 */
#include "sections/section_matching.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/files.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "platform/paths.h"
#include "platform/reals.h"
#include "sections/dxf_section_edges.h"
#include "sections/recognised_profile.h"
#include "sections/section_builder.h"

namespace sections {
namespace {

using platform::kPi;

bool Eq(int decimals, double a, double b) { return std::fabs(a - b) < std::pow(10.0, -decimals); }

// The alignment needs no turning of the piece.
bool Fits(const PieceAlignmentData& a) {
  // The translation is not looked at: a section that is merely shifted fits.
  return a.needsTransform == 0 || a.multipleOfSymmetry || IsIdentityRotation(a.transform);
}

// The data member points into the builder, so the result must not outlive it.
SectionRef OwnSection(CProfileSectionBuilder& b) {
  SectionRef r;
  r.data = &b.identification;
  for (const SectionShapeItem& item : b.sectionShapes) r.wires.Append(item.wire);
  return r;
}

// Angle from a to b about the axis, degrees.
double AngleAbout(const gp_Dir& a, const gp_Dir& b, const gp_Dir& axis) {
  return gp_Vec(a).AngleWithRef(gp_Vec(b), gp_Vec(axis)) * 180.0 / kPi;
}

}  // namespace

// Unit rows rule out scaling and, with a unit diagonal, leave the other elements near 0. The
// tolerance applies to the cosine: a turn of 2.5 degrees gives 0.99905 and passes, one of 3
// degrees gives 0.99863 and does not.
bool IsIdentityRotation(const gp_Trsf& t) {
  const gp_Mat m = t.VectorialPart();
  for (int i = 1; i <= 3; ++i) {
    const double row = std::sqrt(m(i, 1) * m(i, 1) + m(i, 2) * m(i, 2) + m(i, 3) * m(i, 3));
    if (!Eq(3, row, 1) || !Eq(3, m(i, i), 1)) return false;
  }
  return true;
}

// The suffix has to bring the extension, since none is added here.
std::string CandidateDxfPath(const std::string& dxfFolder, const IdentCandidate& c) {
  return platform::ToHostPath(AddTrailingBackslash(AddTrailingBackslash(dxfFolder) + c.series) + c.code + c.suffix)
      .string();
}

// With no candidates or no database, path and out stay untouched. A failed comparison resets out
// but leaves the first candidate's path in place, so callers must go by the return value.
int ComputeCandidateAlignment(std::string& path, int reference, CProfileSectionBuilder& b, PieceAlignmentData& out,
                              int candidate, int alternative, const std::string& dxfFolder) {
  const auto& list = b.identification.candidates;
  SectionIdentificationDb* db = InstalledIdentificationDb();
  if (list.empty() || !db) return 0;
  path = list[0].series.empty() || list[0].code.empty() ? std::string() : CandidateDxfPath(dxfFolder, list[0]);
  // An index outside the list stands for the builder's side: its section wires for the reference,
  // the identification shape for the candidate, and no wires when that shape is null.
  auto side = [&](int index, bool ownWires) {
    if (index >= 0 && index < static_cast<int>(list.size())) {
      SectionRef r;
      r.dxfPath = CandidateDxfPath(dxfFolder, list[static_cast<size_t>(index)]);
      return r;
    }
    SectionRef r = OwnSection(b);
    if (!ownWires) {
      r.wires.Clear();
      if (!b.identification.shape.IsNull()) r.wires.Append(b.identification.shape);
    }
    return r;
  };
  const SectionRef ref = side(reference, true), other = side(candidate, false);
  PieceAlignmentData a;
  bool ok = db->CompareSectionPair(ref, other, a);
  if (!ok && alternative && (ok = db->CompareSectionPairAlternative(ref, other, a))) a.foundByAlternative = 1;
  if (!ok) {
    out.Reset();
    return 0;
  }
  out = a;
  path = candidate >= 0 ? other.dxfPath : std::string();
  return 1;
}

int FindAlignedCandidate(std::string& path, CProfileSectionBuilder& b, PieceAlignmentData* out,
                         const std::string& dxfFolder) {
  path.clear();
  if (out) out->Reset();
  const int n = static_cast<int>(b.identification.candidates.size());
  for (int i = 0; i < n; ++i) {
    PieceAlignmentData a;
    std::string candidatePath;
    // A failed comparison is passed over; the alternative one is not tried here.
    if (!ComputeCandidateAlignment(candidatePath, -1, b, a, i, 0, dxfFolder)) continue;
    // The record describes the candidate returned, or the last one tried when none fits.
    if (out && (Fits(a) || i == n - 1)) *out = a;
    if (Fits(a)) {
      path = candidatePath;
      return i;
    }
  }
  return -1;
}

int MatchSectionWithDxf(const gp_Trsf& pieceTrsf, std::string& text, CProfileSectionBuilder& b,
                        const std::string& dxfPath, PieceAlignmentData& out, const std::string& dxfFolder) {
  out.Reset();
  text.clear();
  if (!FileExists(dxfPath)) return 0;
  MEntitiesList list;
  tagRECT rect{};
  const std::string host = platform::ToHostPath(dxfPath).string();
  if (ReadDXFPrecision(host.c_str(), nullptr, &rect, &list, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0,
                       -1.0, 0.0001) != 0)
    return 0;
  const gp_Trsf inverse = pieceTrsf.Inverted();
  const gp_Dir X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  const gp_Dir x = X.Transformed(inverse), y = Y.Transformed(inverse), z = Z.Transformed(inverse);
  const double axisAngle = x.Angle(X);
  // The bar axis may keep or reverse its direction, within 0.001 rad; a piece tilted away from it
  // is refused.
  if (axisAngle > 0.001 && axisAngle < kPi - 0.001) return 0;
  // Signed angle: a piece turned by +30 degrees about X gives -30 here, and the drawing is then
  // rotated by +30.
  double rotation = AngleAbout(y, Y, X.Reversed());
  int mirror = 0;
  if (kPi - axisAngle <= 0.001) {
    // A reversed axis becomes a mirror plus a rotation. Half a turn about Z reverses Y: 180 + 180
    // wraps to 0, with mirror 1. Half a turn about Y keeps Y and reverses Z: rotation 0, with
    // mirror 2.
    if (std::fabs(rotation) >= 90 || Eq(4, std::fabs(rotation), 90)) {
      rotation += 180;
      mirror = 1;
    } else if (std::fabs(AngleAbout(z, Z, X.Reversed())) >= 90) {
      mirror = 2;
    }
    while (rotation >= 360) rotation -= 360;
    while (rotation <= -360) rotation += 360;
    if (Eq(3, rotation, 0) || Eq(3, std::fabs(rotation), 360)) rotation = 0;
  }
  MEntitiesList turned;
  list.CopyTo(&turned, nullptr, nullptr);
  if (mirror) turned.Mirror(mirror, nullptr);
  if (!Eq(4, rotation, 0)) turned.Rotate(-rotation, nullptr, 0);
  // The turned drawing belongs to this run alone: a scratch file, never the shared library.
  const std::string scratch = ScratchDxfPath();
  std::error_code ec;
  int result = 0;
  if (WriteDXF(scratch.c_str(), &turned, nullptr, 1, 0, 0, nullptr) == 0) {
    TopTools_ListOfShape wires;
    CProfileSectionBuilder reader;
    ReadDxfEdges(reader, scratch, nullptr, wires, 1);
    SectionIdentificationDb* db = InstalledIdentificationDb();
    if (!wires.IsEmpty() && db) {
      // The lookup writes into the builder's identification data, so a copy is kept and put back
      // when the comparison fails.
      const SectionIdentData kept = b.identification;
      db->FindInIdentDb(wires, b.identification);
      b.identification.shape = wires.First();
      PieceAlignmentData a;
      std::string path;
      if (ComputeCandidateAlignment(path, -1, b, a, 0, 0, dxfFolder)) {
        a.foundByAlternative = a.matchedDxf = 1;
        out = a;
        text = path;
        result = 1;
      } else {
        b.identification = kept;
      }
    }
  }
  // The error code overload reports a failed removal in ec instead of throwing.
  std::filesystem::remove(scratch, ec);
  return result;
}

}  // namespace sections
