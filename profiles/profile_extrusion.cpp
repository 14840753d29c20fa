// Side faces of the extruded section, their vertex arrays and the collision model.
#include <cmath>
#include <new>

#include "core/reals.h"
#include "core/runtime_data.h"
#include "libs/mimpact/mimpact.h"
#include "model/points.h"
#include "model/qbar.h"
#include "platform/ui_service.h"
#include "platform/reals.h"
#include "profiles/qprofile.h"

namespace profiles {
namespace {

using platform::kPi;
// AddSideFaces slices the bar into this many strips and BendFaces recovers the strip index from x
// with the same number, so both must share it.
constexpr int kArchStrips = 20;

// A smaller step gives a finer approximation of arcs. Without runtime data the step is 22.5, and a
// quality outside 1 to 4 gives the coarsest, 30.
double ArcStepDegrees() {
  switch (cpdata ? cpdata->ArcRenderQuality : 1) {
    case 1: return 22.5;
    case 2: return 15;
    case 3: return 10;
    case 4: return 5;
    default: return 30;
  }
}

// Each corner is {position along the bar, section y, section x}; layer, colour and pen come from
// the outline line the face grew from.
void AddFace(MEntities3DList& list, const MEntity& line, const double p[4][3]) {
  list.AddEntity(MENTITY_FACE, p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0],
                 p[2][1], p[2][2], p[3][0], p[3][1], p[3][2], 0, 0, 0, line.direction, 0.0, "",
                 line.layer, 0, line.hJustify, line.vJustify, line.penStyle, line.colour,
                 line.lineWidth, 0, 0);
}

// Bends the faces of `list` in place onto the arc of rise s over the bar length.
void BendFaces(MEntities3DList& list, double L, double s) {
  // Zero rise or length would divide by zero below, so such faces stay straight.
  if (s == 0 || L <= 0) return;
  // Radius of the circle through both bar ends and the raised middle, with the sign of `s`. L =
  // 2000 and s = 100 give 4040000 / 800 = 5050 and a centre at y = -4950.
  double R = (4 * s * s + L * L) / (8 * s);
  double cx = L / 2, cy = s - R;
  auto polar = [&](double x, double y) {
    double a = std::atan2(y - cy, x - cx);
    return a < 0 ? a + 2 * kPi : a;
  };
  double a1 = polar(0, 0), a2 = polar(L, 0);
  auto bend = [&](double& x, double& y) {
    // Reduces x to a whole strip index: for L = 2000, x = 700 gives 7. A corner between two strip
    // edges moves to the lower one. With s = 100, x = 1000 and y = 0 give n = 10 and a right
    // angle, hence the point (1000, 100).
    int n = TruncToInt32(kArchStrips * x / L);
    double a = a1 + (a2 - a1) * n / kArchStrips;
    // With a negative rise `R` is negative too, so the half turn cancels the sign of `y + R` and
    // keeps the point on its own side of the centre.
    if (s < 0) a += kPi;
    double nx = std::cos(a) * (y + R) + L / 2;
    double ny = std::sin(a) * (y + R) + (s - R);
    x = nx;
    y = ny;
  };
  MEntity3D* e = list.first;
  for (int i = 0; i < list.count; ++i, e = e->next) {
    if (e->type != MENTITY_FACE) continue;
    bend(e->x1, e->y1);
    bend(e->x2, e->y2);
    bend(e->x3, e->y3);
    bend(e->x4, e->y4);
  }
}

void FaceCorners(const MEntity3D* e, float out[4][3], const int order[4]) {
  const double p[4][3] = {{e->x1, e->y1, e->z1}, {e->x2, e->y2, e->z2}, {e->x3, e->y3, e->z3},
                          {e->x4, e->y4, e->z4}};
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 3; ++c) out[k][c] = static_cast<float>(p[order[k]][c]);
}

template <class T>
T* Allocate(int n) {
  // Null means either nothing to allocate or no memory, which is why callers also test that their
  // count is above zero.
  return n > 0 ? new (std::nothrow) T[static_cast<size_t>(n)] : nullptr;
}

void Message(const char* text) { platform::Ui().MessageBox(text, "", platform::MB_OK); }

}  // namespace

// Returns minus the position along the bar, so callers negate it. The call may also normalise
// `internalAngle`, as the field is passed by reference.
double QProfile::GetCutX(double x, double y, int end) {
  BarShapeValues v = BarValues();
  EndCutAngles a = EffectiveEndCutAngles(v, fromQvPro != 0, internalAngle);
  return EndCutDepth(v, a, extentMaxY - extentMinY, extentMaxX - extentMinX, x, y, end);
}

// Turns each outline line into one face, or into `kArchStrips` faces for an arched bar that
// follows its cuts. Other entity types are skipped, so arcs must be converted to lines beforehand
// to get walls.
void QProfile::AddSideFaces(MEntities3DList& list3D, MEntitiesList& outline) {
  const bool followCuts = bar && bar->profile;
  const double L = bar ? bar->length : 0;
  MEntity* e = outline.first;
  for (int i = 0; i < outline.count; ++i, e = e->next) {
    if (e->type != MENTITY_LINE) continue;
    const double x1 = e->x1, y1 = e->y1, x2 = e->x2, y2 = e->y2;
    if (followCuts && archRise != 0) {
      double s1 = -GetCutX(x1, y1, 2), e1 = -GetCutX(x1, y1, 1);
      double s2 = -GetCutX(x2, y2, 2), e2 = -GetCutX(x2, y2, 1);
      for (int n = 0; n < kArchStrips; ++n) {
        // Strips divide the distance between the two cuts of that edge, so slanted ends are spread
        // over the whole length. An edge from 0 to 2000 has strip 7 from 700 to 800.
        double f0 = double(n) / kArchStrips, f1 = double(n + 1) / kArchStrips;
        const double p[4][3] = {{s1 + (e1 - s1) * f0, y1, x1}, {s2 + (e2 - s2) * f0, y2, x2},
                                {s2 + (e2 - s2) * f1, y2, x2}, {s1 + (e1 - s1) * f1, y1, x1}};
        AddFace(list3D, *e, p);
      }
      continue;
    }
    if (followCuts) {
      const double p[4][3] = {{-GetCutX(x1, y1, 2), y1, x1}, {-GetCutX(x2, y2, 2), y2, x2},
                              {-GetCutX(x2, y2, 1), y2, x2}, {-GetCutX(x1, y1, 1), y1, x1}};
      AddFace(list3D, *e, p);
    } else {
      const double p[4][3] = {{0, y1, x1}, {0, y2, x2}, {L, y2, x2}, {L, y1, x1}};
      AddFace(list3D, *e, p);
    }
  }
  list3D.GetLimits(nullptr);
}

// Makes two sets of side faces in turn: first from the outline's own lines, for the skin, then
// from a copy whose arcs are split into lines. The second set stays in `solidEntities3D` and feeds
// the face arrays and the collision model.
void QProfile::BuildExtrusion() {
  const double L = bar ? bar->length : 0;
  if (fromQvPro)
    for (int i = 9; i <= 16; ++i)
      if (refPoint[i]) refPoint[i]->x = L;
  double step = ArcStepDegrees();
  solidEntities3D.Clear();
  MEntitiesList work;
  outlineEntities.Duplicate(&work);
  work.ConvertArcsToLines(step);
  AddSideFaces(solidEntities3D, outlineEntities);

  static const int kSkinOrder[4] = {1, 2, 3, 0};   // P2 P3 P4 P1
  static const int kPlainOrder[4] = {0, 1, 2, 3};  // P1 P2 P3 P4
  FreeArrays();
  // Four vertices per face of both sets, assuming one face per entity of `work`. A square outline
  // has 4 + 4 faces, hence 32 vertices and 96 floats.
  skinVertexCount = 4 * (work.count + solidEntities3D.count);
  skinVertices = Allocate<float>(3 * skinVertexCount);
  if (skinVertexCount > 0 && !skinVertices) {
    Message("Err.allocazione memoria profilo!");
    skinVertexCount = 0;
  }
  int k = 0;
  // Writes the faces of solidEntities3D into the skin from index k, never beyond the array.
  auto writeSkin = [&](const int order[4]) {
    MEntity3D* f = solidEntities3D.first;
    for (int i = 0; i < solidEntities3D.count; ++i, f = f->next) {
      if (f->type != MENTITY_FACE) continue;
      float c[4][3];
      FaceCorners(f, c, order);
      // `k` advances even past the end of the array, so the later comparison can detect a wrong
      // count.
      for (int j = 0; j < 4; ++j, ++k)
        if (skinVertices && k < skinVertexCount)
          for (int t = 0; t < 3; ++t) skinVertices[3 * k + t] = c[j][t];
    }
  };
  BendFaces(solidEntities3D, L, archRise);
  writeSkin(kSkinOrder);
  // The first set has to be in the skin by now, because the list is reused for the second.
  solidEntities3D.Clear();
  AddSideFaces(solidEntities3D, work);
  if (archRise == 0) {
    writeSkin(kPlainOrder);
    if (k != skinVertexCount) Message("Errore in estrusione profilo");
  }

  faceVertexCount = 4 * solidEntities3D.count;
  faceVertices = Allocate<float>(3 * faceVertexCount);
  faceNormals = Allocate<float>(3 * faceVertexCount);
  faceTexCoords = Allocate<float>(2 * faceVertexCount);
  // Texture coordinates are optional: if their allocation fails the faces are still written, so
  // they are not tested here.
  if (faceVertexCount > 0 && (!faceVertices || !faceNormals)) {
    Message("Err.allocazione memoria profilo!");
    faceVertexCount = 0;
  }
  BendFaces(solidEntities3D, L, archRise);
  static const float kTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  int written = 0;
  MEntity3D* f = solidEntities3D.first;
  for (int i = 0; i < solidEntities3D.count && written < faceVertexCount; ++i, f = f->next) {
    if (f->type != MENTITY_FACE) continue;
    // One flat normal for all four corners, from P1P2 cross P1P3. It is taken after bending so
    // that it matches the final position; a degenerate face gets a zero normal instead of a
    // division by zero.
    double ux = f->x2 - f->x1, uy = f->y2 - f->y1, uz = f->z2 - f->z1;
    double vx = f->x3 - f->x1, vy = f->y3 - f->y1, vz = f->z3 - f->z1;
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len > 0)
      nx /= len, ny /= len, nz /= len;
    else
      nx = ny = nz = 0;
    float c[4][3];
    // Starts at P2 as the skin does, so the first texture coordinate runs along the bar and the
    // second across the line.
    FaceCorners(f, c, kSkinOrder);
    for (int j = 0; j < 4; ++j, ++written) {
      for (int t = 0; t < 3; ++t) faceVertices[3 * written + t] = c[j][t];
      faceNormals[3 * written + 0] = static_cast<float>(nx);
      faceNormals[3 * written + 1] = static_cast<float>(ny);
      faceNormals[3 * written + 2] = static_cast<float>(nz);
      if (faceTexCoords)
        for (int t = 0; t < 2; ++t) faceTexCoords[2 * written + t] = kTex[j][t];
    }
  }
  if (written != faceVertexCount) Message("Errore in estrusione profilo");
  // Must follow the bending, as it reads the corners from `solidEntities3D`.
  BuildCollision();
  if (bar && bar->doc) CompileOCC(nullptr, 0);
}

void QProfile::SetViewAngle(double degrees) {
  // The remainder keeps the sign of its input, so -90 needs the extra turn to become 270; the
  // result lies in [0, 360).
  viewAngleDeg = std::fmod(degrees, 360.0);
  if (viewAngleDeg < 0) viewAngleDeg += 360;
  BuildExtrusion();
  CompileOCC(nullptr, 0);
}

void QProfile::BuildCollision() {
  if (cpdata && !cpdata->CollisionDetectionEnabled) return;
  delete collisionModel;
  collisionModel = nullptr;
  if (solidEntities3D.count == 0) return;
  collisionModel = CreateCollisionObject(true);
  if (!collisionModel) return;
  BarShapeValues v = BarValues();
  // Moves a corner to the bar's place. `posZ` is subtracted while the other two are added.
  auto place = [&](double x, double y, double z, float* out) {
    out[0] = static_cast<float>(v.posX + x);
    out[1] = static_cast<float>(v.posY + y);
    out[2] = static_cast<float>(z - v.posZ);
  };
  MEntity3D* f = solidEntities3D.first;
  for (int i = 0; i < solidEntities3D.count; ++i, f = f->next) {
    if (f->type != MENTITY_FACE) continue;
    float p1[3], p2[3], p3[3], p4[3];
    place(f->x1, f->y1, f->z1, p1);
    place(f->x2, f->y2, f->z2, p2);
    place(f->x3, f->y3, f->z3, p3);
    place(f->x4, f->y4, f->z4, p4);
    // Splits the quad along P1-P3, with both triangles wound the same way as the face.
    collisionModel->AddTriangle(p1, p2, p3);
    collisionModel->AddTriangle(p1, p3, p4);
  }
  // Closes the model, so it has to come after the last triangle.
  collisionModel->Finalize();
}

}  // namespace profiles
