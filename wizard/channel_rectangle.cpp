#include "wizard/channel_rectangle.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "geom3d/occ_geom3d.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"
#include "recognition/recognition_records.h"
#include "wizard/cut_wizard.h"
#include "wizard/wizard_defaults.h"

namespace wizard {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr uint32_t kAnchorBits = 7u << 3;

// What the computation takes of one picked face.
struct FaceData {
  gp_Dir normal;  // at the middle of its parameters, by the face's orientation
  gp_Pnt point;   // there
  gp_Pnt centre, a, b, c;  // the surface at the middle and at (umin, vmin), (umax, vmin), (umax, vmax)
};

bool Planar(const COCCGeom3D& geom, const TopoDS_Face& face) {
  FaceAxisInfo info;
  return !face.IsNull() && geom.AnalyzeFaceShape(face, info, true, 0.001) == 1;
}

bool Read(const COCCGeom3D& geom, const TopoDS_Face& face, FaceData& out) {
  if (!geom.GetFaceNormal(face, 0.5, 0.5, out.normal, out.point)) return false;
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  const Handle(Geom_Surface) s = BRep_Tool::Surface(face);
  if (s.IsNull()) return false;
  out.centre = s->Value((u0 + u1) / 2, (v0 + v1) / 2);
  out.a = s->Value(u0, v0);
  out.b = s->Value(u1, v0);
  out.c = s->Value(u1, v1);
  return true;
}

// A wall's depth (along the bottom's normal) and length.
void WallSides(const FaceData& wall, const gp_Dir& bottomNormal, double& depth, double& length) {
  const double ab = wall.a.Distance(wall.b), bc = wall.b.Distance(wall.c);
  const gp_Vec along(wall.a, wall.b);
  const bool abAlongNormal = ab > 0 && along.IsParallel(gp_Vec(bottomNormal), 0.01);
  depth = abAlongNormal ? ab : bc;
  length = abAlongNormal ? bc : ab;
}

void Unanchor(Vector& v) {
  v.offset = 0;
  v.numerator = 0;
  v.denominator = 1;
  v.flags &= ~kAnchorBits;
}

void SetLevel(Vector& v, double value) {
  v.offset = value;
  v.numerator = 0;
  v.denominator = 1;
  v.flags &= ~VEC_UNPOSITIONED;
}

// A line of the debug log, when the program keeps one.
void Trace(const CCAMDoc& doc, const char* text) {
  if (cpdata && cpdata->DebugLogFile && doc.services) doc.services->WriteAppLog(text);
}

void Refuse(const char* key) { platform::Ui().MessageBox(GetMessageText(key), "", platform::MB_OK); }

bool Compute(CutWizard& sheet, QCut& cut, const std::vector<TopoDS_Face>& faces, bool side) {
  if (faces.size() < 3) return false;
  const COCCGeom3D geom;
  for (int i = 0; i < 3; ++i)
    if (!Planar(geom, faces[i])) {
      Refuse("IDS_FACCE_NON_PIANE");
      return false;
    }
  FaceData f1, f2, f3;
  if (!Read(geom, faces[0], f1) || !Read(geom, faces[1], f2) || !Read(geom, faces[2], f3)) {
    Refuse("IDS_FACCE_NON_PIANE");
    return false;
  }
  if (kPi - f1.normal.Angle(f3.normal) > 0.1) {
    Refuse("IDS_FACCE_NON_OPPOSTE");
    return false;
  }
  const gp_Dir& n1 = f1.normal;
  const gp_Dir& n2 = f2.normal;
  // The channel's width, its depth and its length.
  const double w = f3.point.Distance(COCCGeom3D::ProjectPointOnLine(f1.point, f3.point, f3.normal));
  double d1 = 0, l1 = 0, d3 = 0, l3 = 0;
  WallSides(f1, n2, d1, l1);
  WallSides(f3, n2, d3, l3);
  const double depth = std::max(d1, d3), length = std::max(l1, l3);
  // Walls that are parallel to the bottom's normal give no cross product: not a channel.
  const gp_Vec across = gp_Vec(n1).Crossed(gp_Vec(n2));
  if (across.Magnitude() < 1e-9) {
    Refuse("IDS_FACCE_NON_OPPOSTE");
    return false;
  }
  const gp_Dir n1xn2(across);
  // The head's direction: out of the bottom from above, out of the channel's open end from the side.
  const gp_Dir m = side ? n1xn2 : n2;
  // The head's angles: B of the direction out of the material, turned a quarter into the
  // machining's working-side angle as the recognised machinings take it.
  const double b = recognition::GetBAngle(m), second = recognition::GetCAngle(m, b);
  const double first = recognition::CutAlphaOfB(b);
  const gp_Dir o = side ? (w <= depth ? n2 : n1xn2) : (length <= w ? n1 : n1xn2);
  const gp_Dir r = gp_Dir(1, 0, 0).Rotated(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), second * kPi / 180);
  double alpha = TruncateReal(o.AngleWithRef(r, n2) * 180 / kPi, 0);
  if (alpha == 180 || alpha == -180) alpha = 0;

  CCAMDoc& doc = sheet.Doc();
  cut.alpha = first;
  cut.beta = second;
  doc.m_head.angle1 = first;
  doc.m_head.angle2 = second;
  const double tool = cut.tools[0].diameter;
  const double values[4] = {alpha, side ? depth + tool * 0.5 : w, side ? w : length + tool, tool * 0.5};
  if (cut.Lav.params)
    for (int i = 0; i < 4 && i < cut.Lav.paramCount; ++i) (*cut.Lav.params)[i].value = values[i];
  cut.UpdateAxisDirections(false);
  // The passes: from above down to the bottom, from the side beyond the channel's far end.
  const double start = StandardDepth().start;
  const double addDepth = cpdata ? cpdata->CadImportSettings.AutoHoleAddDepth : 1.0;
  SetLevel(cut.depthRepeat.start, side ? start : start + depth);
  SetLevel(cut.depthRepeat.endV, side ? -(addDepth + length) : 0);
  cut.depthRepeat.Recompute();
  // The point the rectangle is placed from, in the piece's frame.
  gp_Pnt q = f2.centre;
  if (side) q.Translate(gp_Vec(n2) * ((depth + tool * 0.5) * 0.5) + gp_Vec(m) * (length * 0.5));
  auto* point = new QPoint3d(doc.m_currentBar, q.X(), q.Z(), -q.Y());
  Unanchor(cut.offsetW);
  Unanchor(cut.offsetH);
  sheet.Rereference({&cut.offsetW, &cut.offsetH, &cut.position.start}, point);
  cut.position.start.SetFromText("0", false);
  if (cut.position.mode == -1) {
    cut.position.mode = 0;
    cut.sectionRepeat.mode = 0;
  }
  cut.SaveDefaultValues();
  return cut.EvaluateLav(0) != 0 && cut.sideCode != -1;
}

}  // namespace

bool ComputeRectangleUTop(CutWizard& sheet, QCut& cut, const std::vector<TopoDS_Face>& faces) {
  return Compute(sheet, cut, faces, false);
}

bool ComputeRectangleUSide(CutWizard& sheet, QCut& cut, const std::vector<TopoDS_Face>& faces) {
  return Compute(sheet, cut, faces, true);
}

std::string SpecialRectanglePage::Title() const { return GetMessageText("IDS_RETTANGOLO_SPEC_LAV"); }

void SpecialRectanglePage::Load() {
  // A new rectangle is finished once it is made from its faces (or the user says it stands).
  if (sheet_.Editing()) finishEnabled = true;
}

Leave SpecialRectanglePage::Back() { return sheet_.HeadAllowsFinish() ? Leave::Go : Leave::Stay; }

Leave SpecialRectanglePage::Finish() {
  if (!finishEnabled) return Leave::Stay;
  // A rectangle ended by a vertex pick before its faces made it must not enter the piece hidden.
  Cut().muted = 0;
  return Leave::Go;
}

void SpecialRectanglePage::StartPicking(int pickMode) {
  mode = pickMode == kUSide ? kUSide : kUTop;
  faces.clear();
  picking = true;
  CCAMDoc& doc = Doc();
  doc.SetFunction(FUNCTION_PICK);
  doc.m_nSelectionFilter = 0;
  // The machining is hidden while its faces are picked.
  Cut().muted = 1;
  doc.Present(document::Presentation::RemoveObject, &Cut());
  instruction = GetMessageText("IDS_SELEZIONARE_LATERALE1") + "\r\n";
}

void SpecialRectanglePage::PickFace(const TopoDS_Face& face) {
  Trace(Doc(), "RettSpeciale::OnClickRif");
  if (!picking) return;
  faces.push_back(face);
  if (faces.size() == 1) instruction = GetMessageText("IDS_SEL_SUP_FONDO") + "\r\n";
  else if (faces.size() == 2) instruction = GetMessageText("IDS_SEL_SUP_LATERALE_OPPOSTA") + "\r\n";
  if (faces.size() != 3) return;
  picking = false;
  const std::vector<TopoDS_Face> three(faces.begin(), faces.begin() + 3);
  QCut& cut = Cut();
  const bool made = mode == kUSide ? ComputeRectangleUSide(sheet_, cut, three) : ComputeRectangleUTop(sheet_, cut, three);
  if (!made) return;
  ++computed;
  cut.muted = 0;
  CCAMDoc& doc = Doc();
  doc.Present(document::Presentation::ShowObject, &cut);
  Trace(doc, "RettSpeaciale - ResetAllViews");
  doc.SetFunction(FUNCTION_LAV_NO_INPUT);
  finishEnabled = true;
}

void SpecialRectanglePage::PickVertex() {
  Trace(Doc(), "RettSpeciale::OnClickRif");
  Doc().SetFunction(FUNCTION_LAV_NO_INPUT);
  picking = false;
  finishEnabled = true;
}

}  // namespace wizard
