// The shape machining of a sketch: the shape frame, the driver's stream, the pending machining
// and the commands of the preview; the sketch commands on the ribbon.
#include <gp_Ax3.hxx>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/current_piece.h"
#include "document/doc_angles.h"
#include "document/doc_recognition.h"
#include "model/lav.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "recognition/end_cuts.h"
#include "recognition/recognition_records.h"
#include "recognition/recognition_run.h"
#include "ui/main_frame.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_bar.h"
#include "ui/sketch_mode.h"
#include "ui/ui_helpers.h"
#include "ui/view3d_view.h"
#include "wizard/shape.h"
#include "wizard/shape_driver.h"
#include "wizard/sketch_shape.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

// Components smaller than this count as zero, so rounding noise neither picks the wrong branch in
// ShapeFrame nor reaches the shape file.
constexpr double kZero = 0.0001;

// Snaps near-zero components to exact zero: (0.00005, 0, 1) becomes (0, 0, 1). gp_Dir normalises
// again, and a unit vector has a component well above kZero, so the result cannot be a null
// direction.
gp_Dir CleanDir(const gp_Dir& d) {
  auto c = [](double v) { return std::fabs(v) < kZero ? 0.0 : v; };
  return gp_Dir(c(d.X()), c(d.Y()), c(d.Z()));
}

gp_Pnt CleanPnt(const gp_Pnt& p) {
  auto c = [](double v) { return std::fabs(v) < kZero ? 0.0 : v; };
  return gp_Pnt(c(p.X()), c(p.Y()), c(p.Z()));
}

// Takes a scene point into the shape frame. Cleaning comes after the transform, so a point on the
// sketch plane gets z exactly 0 instead of a rounding residue.
wizard::SketchPoint InFrame(const gp_Pnt& p, const gp_Trsf& t) {
  const gp_Pnt q = CleanPnt(p.Transformed(t));
  return {q.X(), q.Y(), q.Z()};
}

// The right-handed frame of the shape: origin the start point, main direction the normal, its X
// direction kept to the piece's axes.
gp_Ax3 ShapeFrame(const gp_Pnt& start, const gp_Dir& n, const gp_Dir& xp, const gp_Dir& yp) {
  gp_Ax3 frame;
  frame.SetLocation(start);
  const double tol = 0.001;
  // A normal without an X component needs no choice of X direction: gp_Ax3 derives one square to
  // the new main direction.
  if (std::fabs(n.X()) < kZero) {
    frame.SetDirection(n);
  } else if (n.Angle(gp::DX()) > tol && n.Angle(-gp::DX()) > tol) {
    // For a leaning normal the main direction is set first, because gp_Ax3 projects the X or Y
    // direction given next into the plane square to it. The component signs then decide between xp
    // and its opposite.
    frame.SetDirection(n);
    if (std::fabs(n.Y()) < kZero) frame.SetYDirection(n.X() * n.Z() > 0 ? xp : xp.Reversed());
    else frame.SetXDirection(n.Y() * n.Z() < 0 ? xp : xp.Reversed());
  } else {
    // Here the normal runs along the piece's X axis. The fresh frame still has Z as its main
    // direction, so an X direction along Z would be degenerate; yp stands in when xp is vertical.
    // SetDirection follows and keeps the X direction just given, as it is already square to n.
    const bool xpAlongZ = xp.IsParallel(gp::DZ(), tol);
    const gp_Dir c = xpAlongZ ? yp : xp;
    frame.SetXDirection(xp.Crossed(yp).IsEqual(n, tol) ? c.Reversed() : c);
    frame.SetDirection(n);
  }
  return frame;
}

// Turns the level into a plain offset: the fraction becomes 0/1 and the unpositioned flag is
// cleared. The callers run Recompute on the owning record once its levels are set.
void SetLevel(Vector& v, double value) {
  v.offset = value;
  v.numerator = 0;
  v.denominator = 1;
  v.flags &= ~VEC_UNPOSITIONED;
}

// Gives the path in its stored form. Direct file access has to pass it through ToHostPath and
// ResolveCase first, as RewriteShapeFile does.
std::string ShpPath(const std::string& name) {
  return platform::AppendBackslash(cpdata ? cpdata->WorkFolders.ShpFolder : std::string()) + name + ".shp";
}

}  // namespace

// Runs modally. Closing the window without a button ends in Rejected, so it returns false just
// like the cancel button.
bool ConfirmShapeAcceptance(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName("5342");
  dialog.setWindowTitle(ToQt(GetMessageText("IDS_SHAPE_OPTION")));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QPlainTextEdit(ToQt(GetMessageText("IDS_SHAPE_ACCEPT_MSG")), &dialog);
  text->setObjectName("1477");
  text->setReadOnly(true);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(ToQt(GetMessageText("IDS_OK")), QDialogButtonBox::AcceptRole)->setObjectName("1");
  buttons->addButton(ToQt(GetMessageText("IDS_ANNULLA")), QDialogButtonBox::RejectRole)->setObjectName("2");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return dialog.exec() == QDialog::Accepted;
}

// Copies the segments into plain records for ChainSketchSegments and uses the index in each
// returned link to get back to the original. The result therefore keeps every field of the drawn
// segment, including its handle to the presentation.
gp_Pnt SketchMode::Chain(const std::vector<SketchSeg>& from, const gp_Pnt& start, std::vector<SketchSeg>& chained,
                         std::vector<SketchSeg>& strays) {
  std::vector<wizard::SketchSegment> plain;
  for (const SketchSeg& s : from)
    plain.push_back({s.kind, {s.start.X(), s.start.Y(), s.start.Z()}, {s.end.X(), s.end.Y(), s.end.Z()},
                     {s.third.X(), s.third.Y(), s.third.Z()}});
  wizard::SketchPoint end;
  const auto chain = wizard::ChainSketchSegments(plain, {start.X(), start.Y(), start.Z()}, end);
  std::vector<bool> used(from.size(), false);
  for (const wizard::ChainLink& link : chain) {
    SketchSeg s = from[link.index];
    // Swapping the ends is enough to turn an arc as well, since it still passes through the same
    // third point.
    if (link.reversed) std::swap(s.start, s.end);
    chained.push_back(s);
    used[link.index] = true;
  }
  // The segments no link used go to strays in their drawn order, so no input segment gets lost
  // between the two lists.
  for (size_t i = 0; i < from.size(); ++i)
    if (!used[i]) strays.push_back(from[i]);
  return gp_Pnt(end.x, end.y, end.z);
}

void SketchMode::ShapeFromSketch() {
  if (segments.empty()) return;
  CreateShapeFromSketch(0);
}

// Turns the drawn segments into a shape file and then into a pending machining. The frame is fixed
// first, then the folder and driver are checked, and after that the segments move into backup and
// ordered. A failed check therefore leaves the drawing as it was; a later failure leaves segments
// empty, with the drawing in backup.
bool SketchMode::CreateShapeFromSketch(int reversal) {
  QBar* bar = doc_.m_currentBar;
  if (!bar || segments.empty() || !cpdata) return false;
  wizard::CUISagomix driver;
  const gp_Dir n = CleanDir(normal);
  const gp_Ax3 planeAxes(origin, n);
  const gp_Dir xp = CleanDir(planeAxes.XDirection()), yp = CleanDir(planeAxes.YDirection());
  startPoint = CleanPnt(segments.front().start);
  // The displacement carries the shape frame onto the world axes, so frame maps scene points to
  // shape points. With a start point of (100, 20, 0) that point becomes (0, 0, 0), and a point 5
  // along the normal from it becomes (0, 0, 5).
  frame.SetDisplacement(ShapeFrame(startPoint, n, xp, yp), gp_Ax3());
  // The tool: the default shape tool's diameter, else the largest shape diameter.
  if (toolDiameter < 0) toolDiameter = cpdata->CadImportSettings.ShapeMaxDiam;
  if (const QUtensile* tool = FindToolByName(doc_.m_tools, cpdata->CadImportSettings.ShapeDefaultTool))
    if (tool->sectionCount > 0) toolDiameter = tool->diameters[0];
  const std::string folder = ShpFolder();
  std::error_code ec;
  const auto missingFolder = [&folder, this] {
    Message("\r\n\r\n" + folder + " -> " + GetMessageText("IDS_SHP_PATH_MISSING") + "\r\n" +
            GetMessageText("IDS_CANNOT_CREATE_SHPFILES") + "\r\n");
  };
  if (folder.empty() || !fs::is_directory(platform::ResolveCase(platform::ToHostPath(folder)), ec)) {
    missingFolder();
    return false;
  }
  if (!driver.Init(folder, -1, toolDiameter)) {
    Message(GetMessageText("IDS_COULD_NOT_INITIALIZE_SAGOMIX"));
    return false;
  }
  // The drawn segments stay as the backup; the chain takes them in contour order.
  ClearList(backup);
  // The backup keeps the order and directions as drawn, before chaining or reversal. ToSketch
  // restores from it, and ReversePath relies on it being unreversed.
  backup = segments;
  // The presentations are hidden below, so the backup must not hold on to them; ToSketch shows its
  // segments afresh.
  for (SketchSeg& s : backup) s.shown.Nullify();
  ClearList(ordered);
  std::vector<SketchSeg> strays;
  endPoint = Chain(segments, startPoint, ordered, strays);
  // What is not connected to the chain is left out of this shape (the backup keeps it).
  for (SketchSeg& s : segments) Hide(s);
  segments.clear();
  if (!strays.empty()) Message(GetMessageText("IDS_SKETCH_DISCONNECTED"));
  // Both steps are needed to run the contour backwards: A-B, B-C becomes B-C, A-B after the
  // reversal and C-B, B-A after the swaps. The frame stays at the start point of the drawn
  // contour.
  if (reversal == 1) {
    std::reverse(ordered.begin(), ordered.end());
    for (SketchSeg& s : ordered) std::swap(s.start, s.end);
  }
  std::vector<wizard::SketchSegment> stream;
  for (const SketchSeg& s : ordered)
    stream.push_back({s.kind, InFrame(s.start, frame), InFrame(s.end, frame), InFrame(s.third, frame)});
  wizard::ShapeRequest request;
  request.shapeFolder = folder;
  request.prefix = cpdata->CadImportSettings.ShapePrefix;
  request.toolDiameter = toolDiameter;
  request.reference = InFrame(referencePoint, frame);
  std::string name;
  const int result = wizard::StreamSketchShape(driver, request, stream, name);
  // An empty name tells this case apart from other failures: it is reported like a missing folder,
  // and shapeName keeps its former value.
  if (result == SHAPE_DRIVER_MISSING && name.empty()) {
    missingFolder();
    return false;
  }
  shapeName = name;
  if (result < 1) {
    Message("Sagomix error");
    return false;
  }
  const std::string tmp = cpdata->WorkFolders.TmpFolder;
  // CreateShapeMachining falls back to the temporary folder for the macro, so the shape file is
  // copied there too. Errors land in ec and do not stop the machining.
  if (!tmp.empty()) {
    fs::create_directories(platform::ToHostPath(tmp), ec);
    fs::copy_file(platform::ResolveCase(platform::ToHostPath(ShpPath(shapeName))),
                  platform::ToHostPath(platform::AppendBackslash(tmp) + shapeName + ".shp"),
                  fs::copy_options::overwrite_existing, ec);
  }
  return CreateShapeMachining();
}

// Reads the shape back, changes its side and tool diameter and writes it again, so the contour
// need not be streamed a second time. The member side changes only after a successful read.
bool SketchMode::RewriteShapeFile(int newSide) {
  const std::string path = ShpPath(shapeName);
  wizard::CShape shape(5000);
  {
    // The block closes the reader before the same path is written; on Windows an open file can
    // block its replacement.
    std::ifstream in(platform::ResolveCase(platform::ToHostPath(path)));
    if (!in || !wizard::ReadShapeEntity(in, shape)) {
      Message(GetMessageText("ERR_APERTURA_SHP"));
      return false;
    }
  }
  shape.side = side = newSide;
  // The file holds the diameter as an integer in thousandths, cut off rather than rounded: 12.5
  // becomes 12500.
  shape.toolDiameter = static_cast<int32_t>(toolDiameter * 1000);
  std::ostringstream text;
  wizard::WriteShapeEntity(text, shape);
  if (!platform::WriteFileAtomic(platform::ResolveCase(platform::ToHostPath(path)), text.str())) {
    Message(GetMessageText("ERR_SCRITTURA_SHP"));
    return false;
  }
  return true;
}

// Builds a new pending machining from shapeName, side, toolDiameter, referencePoint and the plane,
// without looking at the segments. That lets SetSide call it again while the preview is up. It
// needs frame as CreateShapeFromSketch left it.
bool SketchMode::CreateShapeMachining() {
  QBar* bar = doc_.m_currentBar;
  if (!bar || !cpdata) return false;
  // 2 is the initial value, meaning no side has been chosen yet; it becomes 0, which is what
  // command 33002 sets.
  if (side == 2) side = 0;
  RewriteShapeFile(side);
  ResolveLavFile(ShpPath(shapeName), true);
  const std::string lavName = platform::ToLower(shapeName) + ".lav";
  std::string lav = platform::AppendBackslash(cpdata->WorkFolders.SpecialFolder) + lavName;
  std::error_code ec;
  // The special folder has precedence; the path in the temporary folder is taken without a check
  // that the macro exists there.
  if (!fs::exists(platform::ResolveCase(platform::ToHostPath(lav)), ec))
    lav = platform::AppendBackslash(cpdata->WorkFolders.TmpFolder) + lavName;
  auto* cut = new QCut(bar, lav);
  // Placed at the reference point; the scene's (x, y, z) is the piece's (x, -z, y).
  gp_Pnt o(0, 0, 0);
  // A piece origin of (10, 20, 30) becomes (10, -30, 20) in the scene, so that it can be
  // subtracted from the reference point.
  if (bar->origin)
    if (auto p = bar->origin->NewPnt3d()) o = gp_Pnt(p->x, -p->z, p->y);
  const gp_Pnt& r = referencePoint;
  cut->position.mode = 0;
  SetLevel(cut->position.start, r.X() - o.X());
  cut->position.Recompute();
  // The subtraction is turned round because scene y is the negative of piece z: with the origin at
  // y -30 and the reference at y -50 the offset is 20.
  cut->offsetW.offset = o.Y() - r.Y();
  cut->offsetH.offset = r.Z() - o.Z();
  cut->sectionRepeat.mode = 0;
  cut->depthRepeat.Reset();
  cut->depthRepeat.mode = 2;
  // bladeZCount starts at -1, and BladeLeads sets it to 2 with both levels at 0. A value of 0 or
  // more therefore selects the blade's depths over the defaults.
  const bool bladeShape = bladeZCount >= 0;
  SetLevel(cut->depthRepeat.start, bladeShape ? bladeZStart : cpdata->CadImportSettings.AutoHoleStartDepth);
  SetLevel(cut->depthRepeat.countV, bladeShape ? bladeZCount : 2);
  SetLevel(cut->depthRepeat.endV, bladeShape ? bladeZEnd : -11.0);
  cut->depthRepeat.Recompute();
  cut->clearance = cpdata->CadImportSettings.AutoHoleSafeDistance;
  cut->subKind = 0;
  const double b = document::SnapAnglePositive(view3d::GetBAngle(normal));
  // The C angle depends on the B angle already chosen, so b must be computed and snapped first.
  const double c = document::SnapAngle(view3d::GetCAngle(normal, b));
  cut->alpha = recognition::CutAlphaOfB(b);
  cut->beta = c;
  cut->sideCode = 0;
  cut->UpdateAxisDirections(true);
  // The shape's rotation: from the frame's X axis in the scene to the head's X about -n.
  const gp_Trsf back = frame.Inverted();
  const gp_Pnt x0 = gp_Pnt(0, 0, 0).Transformed(back), x1 = gp_Pnt(1, 0, 0).Transformed(back);
  double rotation = 0;
  // gp_Dir throws on a zero-length vector, hence the check before building one.
  if (x0.Distance(x1) > 1e-12) {
    const gp_Dir dx(gp_Vec(x0, x1));
    const gp_Dir xh = gp::DX().Rotated(gp::OZ(), c * M_PI / 180);
    // The angle is signed and measured about the reversed normal. With the normal at (0, 0, 1), dx
    // along X and c at 90, xh points along Y and the rotation is -90.
    rotation = dx.AngleWithRef(xh, normal.Reversed()) * 180 / M_PI;
    if (std::fabs(rotation) < 0.0001) rotation = 0;
  }
  // The macro takes the rotation as its first parameter, so it has to be stored before EvaluateLav
  // runs below.
  if (cut->Lav.params && cut->Lav.paramCount > 0) {
    (*cut->Lav.params)[0].value = rotation;
    (*cut->Lav.params)[0].type = 0;
  }
  cut->passModes[0] = (cpdata->MachineDescription.Features & 0x4) ? 0 : cpdata->Percorso;
  cut->passModes[1] = cpdata->SgrossMid;
  cut->passModes[2] = cpdata->SgrossEnd;
  cut->EvaluateLav(0);
  cut->UpdateAxisDirections(true);
  frameValid = planeDefined = false;
  // The tool the shape was last given (the wizard's, the blade's) keeps the shape file and the
  // machining on one diameter; else the shapes' default tool.
  const QUtensile* tool = shapeToolName.empty() ? nullptr : FindToolByName(doc_.m_tools, shapeToolName);
  const std::string& toolName = cpdata->CadImportSettings.ShapeDefaultTool;
  if (!tool && !toolName.empty()) tool = FindToolByName(doc_.m_tools, toolName);
  if (tool) {
    cut->tools[0] = ToolEntry{};
    // The tool name is cut to 40 characters.
    cut->tools[0].name = tool->name.substr(0, 40);
    cut->tools[0].onHolder = !tool->angleHead.empty() && tool->angleHead != "None";
    cut->tools[0].diameter = tool->sectionCount > 0 ? tool->diameters[0] : 0;
    cut->tools[0].length = tool->totalLength;
    cut->toolCount = 1;
    cut->noToolFlag = 0;
  } else {
    cut->noToolFlag = 1;
  }
  // From here the machining is reached through the piece's second list, while previews keeps a
  // plain pointer to it. An entry in previews must not be used once its machining has been
  // deleted.
  bar->cuts2.push_back(cut);
  ShowPreview(*cut);
  planeDefined = true;
  doc_.SetFunction(FUNCTION_SKETCH_PREVIEW);
  Activate(FUNCTION_SKETCH_PREVIEW);
  doc_.UpdateAllViewsEx(nullptr, 3, cut->GetId());
  return true;
}

// Computes the solid and replaces the one magenta shape in the view. The entry in previews is made
// even without a view. The function appends, so a caller showing the same machining again clears
// previews first.
void SketchMode::ShowPreview(QCut& cut) {
  previews.emplace_back(&cut, MachiningShapes{});
  // This reference points into the vector and holds only until previews grows again.
  MachiningShapes& shapes = previews.back().second;
  MachiningBuildOptions filled;
  filled.filled = 1;
  CompileOCC(cut, shapes, nullptr, filled);
  view3d::CCAMOpenCascadeView* v = View();
  if (!v) return;
  if (!previewShown_.IsNull()) v->Scene().RemoveExtra(previewShown_, false);
  previewShown_.Nullify();
  // The old shape has already been removed, so a machining without a solid leaves no outdated
  // preview behind.
  if (shapes.cutShape.IsNull()) return;
  previewShown_ = new AIS_Shape(shapes.cutShape);
  previewShown_->SetColor(Quantity_NOC_MAGENTA1);
  previewShown_->SetTransparency(0.4);
  v->Scene().AddExtraPresentation(previewShown_);
}

// Rebuilds the pending machining for another side without going back to the segments.
// RewriteShapeFile stores the new side, which CreateShapeMachining then picks up.
void SketchMode::SetSide(int newSide) {
  QBar* bar = doc_.m_currentBar;
  if (!bar || bar->cuts2.empty()) return;
  QCut* first = bar->cuts2.front();
  // A tool on the pending machining sets the diameter written to the file. It is read here, before
  // DropPending, because the machining is replaced afterwards.
  if (first->noToolFlag == 0 && first->toolCount > 0) toolDiameter = first->tools[0].diameter;
  RewriteShapeFile(newSide);
  ResolveLavFile(ShpPath(shapeName), true);
  DropPending();
  CreateShapeMachining();
}

// Replaces the segments with the backup taken by CreateShapeFromSketch and shows them again. The
// current list is cleared first so its presentations are dealt with before the handles are
// overwritten.
void SketchMode::ToSketch() {
  DropPending();
  ClearList(segments);
  segments = std::move(backup);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  backup.clear();
  doc_.SetFunction(FUNCIONT_SKETCH_PICK);
  for (SketchSeg& s : segments) Show(s);
  Activate(FUNCIONT_SKETCH_PICK);
  frameValid = true;
  doc_.UpdateAllViewsEx(nullptr, 22);
  doc_.UpdateAllViewsEx(nullptr, 0);
}

// In the drawing it turns the selected segments; in the preview it runs the whole contour the
// other way and rebuilds the machining.
void SketchMode::ReversePath() {
  if (doc_.m_nFunction == FUNCIONT_SKETCH_PICK) {
    // The selected segments turn round; the contour starts at the first one's start.
    view3d::CCAMOpenCascadeView* v = View();
    bool any = false, lastIsFirst = false;
    if (v) {
      const Handle(AIS_InteractiveContext)& context = v->Scene().Context();
      for (context->InitSelected(); context->MoreSelected(); context->NextSelected())
        for (size_t i = 0; i < segments.size(); ++i)
          if (segments[i].shown == context->SelectedInteractive()) {
            std::swap(segments[i].start, segments[i].end);
            any = true;
            lastIsFirst = i == 0;
          }
    }
    if (!segments.empty()) {
      startPoint = segments.front().start;
      planeDefined = true;
      // The reference point follows the start when nothing was turned, or when the last segment
      // turned was the first of the contour. Turning another segment leaves it where it was.
      if (!any || lastIsFirst) referencePoint = startPoint;
    }
  } else if (doc_.m_nFunction == FUNCTION_SKETCH_PREVIEW) {
    ToSketch();
    // The direction lives in this flag because the restored segments are in drawn order: the first
    // call passes 1, the next one 0 again.
    reversed = !reversed;
    CreateShapeFromSketch(reversed ? 1 : 0);
    // CreateShapeFromSketch has set the start from the drawn first segment, so the start of the
    // reversed chain is put in afterwards.
    if (!ordered.empty()) startPoint = ordered.front().start;
  }
  doc_.UpdateAllViewsEx(nullptr, 0);
}

// Works on the restored segments, so the preview is left first, and the shape is then built anew
// from the changed contour.
void SketchMode::ClosePath() {
  ToSketch();
  const gp_Pnt s = startPoint;
  const gp_Pnt e = segments.empty() ? s : segments.back().end;
  // A gap of up to 0.001 counts as closed; a larger one gets a straight segment from the last end
  // back to the start.
  if (e.Distance(s) > 0.001) {
    SketchSeg closing;
    closing.start = e;
    closing.end = s;
    Show(closing);
    segments.push_back(closing);
  }
  if (!segments.empty()) {
    // The closed contour starts and ends in the middle of its first side.
    SketchSeg& first = segments.front();
    const gp_Pnt m((first.start.XYZ() + first.end.XYZ()) / 2);
    referencePoint = m;
    first.start = m;
    Show(first);
    SketchSeg lead;
    lead.start = s;
    lead.end = m;
    Show(lead);
    segments.push_back(lead);
  }
  CreateShapeFromSketch(0);
}

void SketchMode::PickDepth() {
  doc_.SetFunction(FUNCTION_SKETCH_Z_PICK);
  Activate(FUNCTION_SKETCH_Z_PICK);
}

// Ends the depth pick by returning to the preview mode, even when nothing can be changed. The
// depth is set only if exactly one machining is pending.
void SketchMode::SetShapeDepthFromVertex(const gp_Pnt& p) {
  doc_.SetFunction(FUNCTION_SKETCH_PREVIEW);
  Activate(FUNCTION_SKETCH_PREVIEW);
  QBar* bar = doc_.m_currentBar;
  if (!bar || bar->cuts2.size() != 1) return;
  QCut& cut = *bar->cuts2.front();
  // The depth is the vertex's distance from the plane along the normal, made negative on either
  // side of it: 15 above and 15 below both give -15.
  SetLevel(cut.depthRepeat.endV, -std::fabs(gp_Vec(origin, p).Dot(gp_Vec(normal))));
  cut.depthRepeat.Recompute();
  cut.EvaluateLav(0);
  // ShowPreview appends an entry, so without this the same machining would be listed twice.
  previews.clear();
  ShowPreview(cut);
  doc_.UpdateAllViewsEx(nullptr, 3, cut.GetId());
}

gp_Pnt SketchMode::OntoPlane(const gp_Pnt& p) const {
  if (std::fabs(normal.Y()) >= 0.01 && std::fabs(normal.Z()) >= 0.01) return p;
  // The move along X that brings p onto the plane. With normal (0.6, 0.8, 0), origin (0, 0, 0) and
  // p (0, 3, 0), t is -2.4 / 0.6 = -4 and the result (-4, 3, 0) lies on it. The division needs a
  // normal with an X component, which BladeLeads checks before calling.
  const double t = gp_Vec(p, origin).Dot(gp_Vec(normal)) / normal.X();
  return p.Translated(gp_Vec(t, 0, 0));
}

// Toggles between a contour with blade leads and one without. It refuses a plane whose normal has
// almost no X component, because OntoPlane divides by it.
void SketchMode::BladeLeads() {
  QBar* bar = doc_.m_currentBar;
  if (!bar || segments.empty() || std::fabs(normal.X()) < 0.01) return;
  TopoDS_Shape solid = document::PieceSolid(doc_, *bar);
  if (view3d::CCAMOpenCascadeView* v = View(); solid.IsNull() && v && !v->Scene().PieceSolid().IsNull())
    solid = v->Scene().PieceSolid()->Shape();
  recognition::RecognitionRun run;
  run.PrepareRecognition(bar, solid, 1, &doc_.m_tools);
  const QUtensile* tool = recognition::FirstBladeTool(run);
  if (!tool || tool->name.empty() || tool->sectionCount < 1) {
    Message(GetMessageText("IDS_BLADE_TOOL_NOT_FOUND"));
    blade = false;
    return;
  }
  const auto dropLeads = [this] {
    // Runs from the back so that an erase does not shift the entries still to be visited. The test
    // works because both lead kinds are numbered above lines and arcs.
    for (size_t i = segments.size(); i-- > 0;)
      if (segments[i].kind >= kSketchLeadIn) {
        Hide(segments[i]);
        segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
      }
  };
  const auto lead = [this](int kind, const gp_Pnt& from, const gp_Pnt& to, bool front) {
    SketchSeg s;
    s.kind = kind;
    s.start = from;
    s.end = to;
    Show(s);
    segments.insert(front ? segments.begin() : segments.end(), s);
  };
  if (!blade) {
    blade = true;
    toolDiameter = tool->diameters[0];
    shapeToolName = tool->name;
    // With a blade of diameter 300 and a piece W of 100, r is 150 and the height is 260, so the
    // leads begin and end 10 plus a radius above W.
    const double r = toolDiameter / 2, high = bar->W() + r + 10;
    dropLeads();
    // In from above the piece, down beside the start, then onto it.
    const gp_Pnt p = OntoPlane(startPoint.Translated(gp_Vec(0, r + 3, 0)));
    const gp_Pnt q = OntoPlane(gp_Pnt(p.X(), p.Y(), high));
    // Both go in at the front, so the one nearest the contour is inserted first; the path then
    // reads q, p, start.
    lead(kSketchLeadIn, p, startPoint, true);
    lead(kSketchLeadIn, q, p, true);
    // The chain now has to begin at the outer end of the lead-in. Chaining again sorts the
    // segments and yields the end point from which the lead-out leaves.
    startPoint = q;
    std::vector<SketchSeg> chained, strays;
    endPoint = Chain(segments, startPoint, chained, strays);
    segments = std::move(chained);
    // Unconnected segments stay in the sketch behind the chain.
    segments.insert(segments.end(), strays.begin(), strays.end());
    const gp_Pnt p2 = OntoPlane(endPoint.Translated(gp_Vec(0, -(r + 3), 0)));
    const gp_Pnt q2 = OntoPlane(gp_Pnt(p2.X(), p2.Y(), high));
    lead(kSketchLeadOut, endPoint, p2, false);
    lead(kSketchLeadOut, p2, q2, false);
    bladeZCount = 2.0;
    bladeZStart = bladeZEnd = 0.0;
  } else {
    // The blade's depth values stay for the next shape of this plane.
    toolDiameter = 0.0;
    blade = false;
    shapeToolName.clear();
    if (segments.front().kind >= kSketchLeadIn) {
      dropLeads();
      if (!segments.empty()) startPoint = segments.front().start;
    }
  }
  doc_.UpdateAllViewsEx(nullptr, 0);
  Redraw();
}

void SketchMode::ShapeTool() {
  QBar* bar = doc_.m_currentBar;
  if (!bar || bar->cuts2.empty() || doc_.m_nFunction != FUNCTION_SKETCH_PREVIEW) return;
  QCut& cut = *bar->cuts2.front();
  // A machining of the front or the rear needs the piece turned that way.
  const int side = cut.GetWorkSideAngle();
  if ((side == 0 || side == 180) && side != document::SectionTurn(bar)) {
    platform::Ui().MessageBox(GetMessageText("IDS_OCCORRE_RUOTARE_PEZZO"), "Tornix", platform::MB_ICONWARNING);
    return;
  }
  // The wizard edits the machining in place, so a copy is kept for restoring it on cancel.
  editBackup = std::make_unique<QCut>(bar, cut);
  doc_.SetFunction(FUNCTION_LAV);
  doc_.UpdateAllViewsEx(nullptr, 3, cut.GetId());
  // The callback holds this object, which must therefore live until the wizard ends. A wizard that
  // does not open is handled like a cancelled one.
  if (!wizard::OpenShapeWizard(doc_, cut, [this](bool finished) { ShapeWizardEnded(finished); }))
    ShapeWizardEnded(false);
}

void SketchMode::ShapeWizardEnded(bool finished) {
  // Moved out at once, so editBackup is null again on every path and an unused copy is freed on
  // return.
  std::unique_ptr<QCut> backup = std::move(editBackup);
  doc_.SetFunction(FUNCTION_SKETCH_PREVIEW);
  Activate(FUNCTION_SKETCH_PREVIEW);
  QBar* bar = doc_.m_currentBar;
  if (!bar || bar->cuts2.empty()) return;
  if (finished) {
    // The shape file again with the wizard's tool, and the machining anew from it; the tool
    // goes to the machining when the sketch finishes.
    const QCut& chosen = *bar->cuts2.front();
    if (chosen.noToolFlag == 0 && chosen.toolCount > 0) shapeToolName = chosen.tools[0].name;
    // With the side unchanged, this still rewrites the file with the wizard's tool diameter and
    // builds a fresh machining.
    SetSide(side);
    return;
  }
  if (!backup) return;
  DropPending();
  // Release hands the copy over to the piece's list, in place of the machining the wizard had
  // changed.
  bar->cuts2.push_back(backup.release());
  ShowPreview(*bar->cuts2.back());
  doc_.UpdateAllViewsEx(nullptr, 3, bar->cuts2.back()->GetId());
}

// Takes the first selected object only and shows nothing if it is not a sketch segment.
void SketchMode::Details() {
  view3d::CCAMOpenCascadeView* v = View();
  if (!v || doc_.m_nFunction != FUNCIONT_SKETCH_PICK) return;
  const Handle(AIS_InteractiveContext)& context = v->Scene().Context();
  context->InitSelected();
  if (!context->MoreSelected()) return;
  for (size_t i = 0; i < segments.size(); ++i) {
    const SketchSeg& s = segments[i];
    if (s.shown != context->SelectedInteractive()) continue;
    detailed_ = i;
    detail_ = {s.kind, s.start.X(), s.start.Y(), s.start.Z(), s.end.X(), s.end.Y(), s.end.Z()};
    // The pane receives the address of detail_, a member, so that it stays valid after this call
    // and DetailEdited can recognise it.
    doc_.UpdateAllViewsEx(&doc_, kHintShowSegment, reinterpret_cast<intptr_t>(&detail_));
    return;
  }
}

void SketchMode::DetailEdited(SketchSegment* shown) {
  // Ignores edits of records other than detail_, and an index beyond the list, such as the initial
  // SIZE_MAX or one left over after segments were removed.
  if (shown != &detail_ || detailed_ >= segments.size()) return;
  SketchSeg& s = segments[detailed_];
  s.start = gp_Pnt(detail_.x1, detail_.y1, detail_.z1);
  s.end = gp_Pnt(detail_.x2, detail_.y2, detail_.z2);
  Show(s);
  ReferenceUpdate();
  CollectSketchSnapPoints();
  Redraw();
}

// ---- the ribbon ------------------------------------------------------------------------------

namespace {

// SketchMode holds a reference to its document, so the document is remembered here to notice when
// the window shows another one.
struct WindowSketchSlot {
  CCAMDoc* doc = nullptr;
  std::unique_ptr<SketchMode> sketch;
};

// Keyed by the ribbon's address; InstallSketchCommands removes the entry when the ribbon goes,
// before the address can be reused.
std::map<const CRibbonBar*, WindowSketchSlot>& Slots() {
  static std::map<const CRibbonBar*, WindowSketchSlot> all;
  return all;
}

struct SketchBinding {
  std::function<CCAMDoc*()> document;
  std::function<view3d::CCAMOpenCascadeView*()> view;
};
std::map<const CRibbonBar*, SketchBinding>& Bindings() {
  static std::map<const CRibbonBar*, SketchBinding> bindings;
  return bindings;
}

}  // namespace

SketchMode* WindowSketch(CRibbonBar& ribbon) {
  auto binding = Bindings().find(&ribbon);
  // No binding means InstallSketchCommands has not run for this ribbon.
  if (binding == Bindings().end()) return nullptr;
  CCAMDoc* doc = binding->second.document();
  if (!doc) return nullptr;
  WindowSketchSlot& slot = Slots()[&ribbon];
  // A change of document replaces the sketch, so pointers returned earlier become invalid. Callers
  // fetch it anew for each command.
  if (slot.doc != doc || !slot.sketch) {
    slot.sketch = std::make_unique<SketchMode>(*doc, binding->second.view);
    slot.doc = doc;
    slot.sketch->inputText = [&ribbon](const std::string& text) {
      if (auto* frame = qobject_cast<CMainFrame*>(ribbon.window())) frame->SetInputText(text);
    };
    // The properties pane of the window edits the segment it was given.
    auto* pane = ribbon.window()->findChild<CCAMPropertiesPane*>();
    // The property lets the connection be made once per ribbon, although this block runs for each
    // new document. The slot looks up the sketch when the signal arrives, so it reaches the
    // current one.
    if (pane && !ribbon.property("sketchDetails").toBool()) {
      ribbon.setProperty("sketchDetails", true);
      QObject::connect(pane, &CCAMPropertiesPane::segmentChanged, &ribbon, [r = &ribbon](SketchSegment* shown) {
        if (SketchMode* s = WindowSketch(*r)) s->DetailEdited(shown);
      });
    }
  }
  return slot.sketch.get();
}

void InstallSketchCommands(CRibbonBar& ribbon, std::function<CCAMDoc*()> document,
                           std::function<view3d::CCAMOpenCascadeView*()> view) {
  Bindings()[&ribbon] = {document, view};
  // By the time destroyed is emitted the ribbon is no longer a complete object, so the pointer
  // serves purely as a map key.
  QObject::connect(&ribbon, &QObject::destroyed, [key = &ribbon] {
    Slots().erase(key);
    Bindings().erase(key);
  });
  CRibbonBar* r = &ribbon;
  // Without a document the mode is -1, which lies outside every range tested below.
  const auto mode = [document] {
    const CCAMDoc* d = document();
    return d ? d->m_nFunction : -1;
  };
  // Registers a handler that looks up the sketch when the command runs, so it follows a change of
  // document; without a document it does nothing.
  const auto add = [r](int id, std::function<void(SketchMode&)> run, std::function<document::CommandState()> rule) {
    r->Router().SetHandler(id, [r, run] {
      if (SketchMode* s = WindowSketch(*r)) run(*s);
    }, std::move(rule));
  };
  using document::CommandState;
  // Builds a rule that enables a command while the mode lies between from and to, both included.
  const auto in = [mode](int from, int to) { return [mode, from, to] { return CommandState{mode() >= from && mode() <= to}; }; };
  add(32988, [](SketchMode& s) { s.Start(); }, [document] {
    const CCAMDoc* d = document();
    return CommandState{d && d->m_currentBar};
  });
  add(33024, [](SketchMode& s) { s.ReversePlane(); }, in(27, 27));
  add(32995, [](SketchMode& s) { s.DrawLines(); }, [mode] { return CommandState{mode() >= 27 && mode() <= 29, mode() == 29}; });
  add(33004, [](SketchMode& s) { s.DrawArcs(); }, [mode] {
    const int m = mode();
    return CommandState{m == 27 || m == 28 || m == 30, m == 30};
  });
  add(32994, [](SketchMode& s) { s.ProjectGeometry(); }, [mode] { return CommandState{mode() >= 27 && mode() <= 30, mode() == 28}; });
  add(33020, [](SketchMode& s) { s.Abort(); }, in(26, 31));
  add(32996, [](SketchMode& s) { s.Finish(); }, in(31, 31));
  add(32999, [](SketchMode& s) { s.ShapeFromSketch(); }, [r] {
    // Evaluating this rule can itself create the sketch, as WindowSketch makes it on first use.
    SketchMode* s = WindowSketch(*r);
    return CommandState{s && !s->segments.empty()};
  });
  for (const auto& [id, value] : {std::pair{33001, 1}, {33002, 0}, {33003, -1}}) {
    // Copied into a plain variable because C++17 lambdas cannot capture a structured binding.
    const int sideValue = value;
    add(id, [sideValue](SketchMode& s) { s.SetSide(sideValue); }, [r, mode, sideValue] {
      SketchMode* s = WindowSketch(*r);
      // Before a shape exists side is 2, which matches none of the three commands.
      return CommandState{mode() == 31, s && s->side == sideValue};
    });
  }
  add(33021, [](SketchMode& s) { s.ToSketch(); }, in(31, 31));
  add(1969, [](SketchMode& s) { s.ReversePath(); }, [mode] { return CommandState{mode() == 27 || mode() == 31}; });
  add(1970, [](SketchMode& s) { s.ClosePath(); }, in(31, 31));
  add(1971, [](SketchMode& s) { s.PickDepth(); }, in(31, 31));
  add(33022, [](SketchMode& s) { s.Details(); }, in(27, 27));
  add(32997, [](SketchMode& s) { s.Trim(); }, in(27, 27));
  add(33025, [](SketchMode& s) { s.BladeLeads(); }, [r, mode] {
    SketchMode* s = WindowSketch(*r);
    return CommandState{mode() == 27, s && s->blade};
  });
  add(33000, [](SketchMode& s) { s.ShapeTool(); }, in(31, 31));
}

}  // namespace ui
