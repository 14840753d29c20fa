/*
 * Lets the user choose the drawings of a machine's parts and its tool holder, shows the chosen
 * one, and stores the names in Machine.ini. The radio buttons and Browse set the preview state,
 * and Draw turns that state into a newly recorded scene whenever the view calls it. A holder
 * choice goes straight into the shared runtime data, so accept writes it from there and reject has
 * to put the stored value back. Apart from this, a STEP file can be meshed into the kind of DXF
 * faces that the preview reads.
 */
#include "ui/machine_components_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <numbers>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <fstream>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "libs/mdxfcore/dxf_io.h"
#include "model/geometry/machine_components.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "ui/controls/gl_static_control.h"
#include "ui/preview_scene.h"
#include "ui/preview_widget.h"
#include "ui/qt_ui_service.h"

namespace ui {

namespace {

using preview::Prim;
using preview::Recorder;

constexpr int kSlices = 16, kStacks = 8;

// A GLU-style disc of radius r in the plane z = 0, facing +z.
void Disc(Recorder& gl, double r) {
  gl.Normal(0, 0, 1);
  for (int l = 0; l < kStacks; ++l) {
    // The disc is built from rings: with r = 16 the first strip spans radii 0 to 2 and the last 14
    // to 16. In the first ring the inner points all fall on the centre.
    const double r0 = r * l / kStacks, r1 = r * (l + 1) / kStacks;
    gl.Begin(Prim::TriangleStrip);
    // The end is included so that the last pair of points repeats the first and closes the ring:
    // 17 pairs for 16 slices.
    for (int i = 0; i <= kSlices; ++i) {
      const double a = 2 * std::numbers::pi * i / kSlices;
      gl.Vertex3(r1 * std::cos(a), r1 * std::sin(a), 0);
      gl.Vertex3(r0 * std::cos(a), r0 * std::sin(a), 0);
    }
    gl.End();
  }
}

// A GLU-style cylinder or cone from radius `base` at z = 0 to `top` at z = h; the matrix then
// moves to its top, where the next part starts.
void Cylinder(Recorder& gl, double base, double top, double h) {
  // The z part of the side's normal: a cone narrowing from 25 to 20 over 3.2 gives 1.5625 and
  // faces partly upwards, a straight cylinder gives 0. A zero height would divide by zero.
  const double slope = h > 0 ? (base - top) / h : 0;
  for (int s = 0; s < kStacks; ++s) {
    const double z0 = h * s / kStacks, z1 = h * (s + 1) / kStacks;
    const double r0 = base + (top - base) * s / kStacks, r1 = base + (top - base) * (s + 1) / kStacks;
    gl.Begin(Prim::TriangleStrip);
    for (int i = 0; i <= kSlices; ++i) {
      const double a = 2 * std::numbers::pi * i / kSlices, c = std::cos(a), sn = std::sin(a);
      gl.Normal(c, sn, slope);
      gl.Vertex3(r0 * c, r0 * sn, z0);
      gl.Vertex3(r1 * c, r1 * sn, z1);
    }
    gl.End();
  }
  // This shift stays in force after the return, so callers must wrap a stack of parts in
  // PushMatrix and PopMatrix.
  gl.Translate(0, 0, h);
}

// Sizes of a holder as RecordDefaultToolHolder uses them: d is the outer radius, u the radius at
// the bottom of the groove. The heights from below are v up to the groove, t for each sloping
// side, b for the groove's bottom and w above it; c is the whole height.
struct HolderSizes {
  double d, v, u, t, b, w, c;
};

// In each row v + 2t + b + w must equal c, or the returned height no longer matches the drawing;
// the default row gives 4 + 6.4 + 1.6 + 4 = 16. Type 1 and unknown types share that row.
HolderSizes SizesOf(int type) {
  switch (type) {
    case 2: return {17.5, 0, 0, 0, 0, 10, 10};
    case 3: return {20, 10.0 / 3, 17, 5.0 / 3, 5.0 / 3, 35.0 / 3, 20};
    case 4: return {31.5, 13.0 / 3, 28.5, 13.0 / 6, 13.0 / 3, 13, 26};
    case 5: return {16, 0, 0, 0, 0, 15, 15};
    case 6: return {25, 13.0 / 3, 22, 13.0 / 6, 13.0 / 6, 91.0 / 6, 26};
    default: return {25, 4, 20, 3.2, 1.6, 4, 16};
  }
}

// Part, key of Machine.ini and the subfolder of its drawings.
struct PartRow {
  const char* key;
  const char* caption;
  const char* folder;
};
// The row number is the part number used for the edits, the radio buttons and PreviewPart. Each
// folder ends in a backslash because the file name is appended directly.
constexpr PartRow kRows[CComponenteDlg::kParts] = {
    {"DRILL1", "IDS_MANDRINO", "Parts\\Spindles\\"},
    {"HEAD1", "IDS_TESTINE", "Parts\\ToolHeads\\"},
    {"DXF_SPINDLE_STRUCT", "IDS_STRUTTURA_MANDRINO", "Parts\\SpindleStruct\\"},
    {"DXF_PORTAL_STRUCT", "IDS_PORTALE", "Parts\\Portals\\"},
    {"DXF_BASE", "IDS_BASAMENTO", "Parts\\Base\\"},
    {"DXF_CLAMP", "IDS_MORSE", "Parts\\Clamps\\"},
};

// The holders in the order of their IDTOOLHOLDER values 1 to 6, named as their files.
constexpr const char* kHolders[] = {"ISO30", "ISO25", "HSK40", "HSK63", "ER20", "HSK50"};

QString Text(const char* key) { return ToQt(GetMessageText(key)); }

}  // namespace

double RecordDefaultToolHolder(Recorder& gl, int type) {
  const HolderSizes s = SizesOf(type);
  gl.PushMatrix();
  gl.Color(0.3f, 0.3f, 0.2f, 1);
  // Closes the underside; the cylinders that follow have no end faces of their own.
  Disc(gl, s.d);
  // Types 2 and 5 have no groove and consist of a single cylinder of height w.
  if (type != 2 && type != 5) {
    Cylinder(gl, s.d, s.d, s.v);
    Cylinder(gl, s.d, s.u, s.t);
    Cylinder(gl, s.u, s.u, s.b);
    Cylinder(gl, s.u, s.d, s.t);
  }
  Cylinder(gl, s.d, s.d, s.w);
  gl.PopMatrix();
  return s.c;
}

bool RecordDrawingFaces(Recorder& gl, const std::string& dxfPath) {
  MEntities3DList list;
  if (ReadDXF3D(dxfPath.c_str(), nullptr, nullptr, &list, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, 1) != 0)
    return false;
  list.GetLimits();
  // Moves the middle of the limits to the origin, so GetLimits has to run first: x from 20 to 100
  // is shifted by -60.
  list.Move(-(list.minX + list.maxX) / 2, -(list.minY + list.maxY) / 2, -(list.minZ + list.maxZ) / 2);
  gl.Color(0.5f, 0.5f, 0.5f, 1);
  MEntity3D* e = list.first;
  for (int i = 0; i < list.count && e; ++i, e = e->next) {
    if (e->type != MENTITY_FACE) continue;
    const double ax = e->x2 - e->x1, ay = e->y2 - e->y1, az = e->z2 - e->z1;
    const double bx = e->x3 - e->x1, by = e->y3 - e->y1, bz = e->z3 - e->z1;
    // Cross product of the edges from corner 1 to corners 2 and 3. The order of the corners
    // therefore decides which way the face is lit, and the fourth corner has no influence.
    double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A face whose first three corners lie on one line has length 0 and keeps a zero normal
    // instead of dividing by it.
    if (len > 0) nx /= len, ny /= len, nz /= len;
    gl.Normal(nx, ny, nz);
    gl.Begin(Prim::Triangles);
    gl.Vertex3(e->x1, e->y1, e->z1), gl.Vertex3(e->x2, e->y2, e->z2), gl.Vertex3(e->x3, e->y3, e->z3);
    // The second half shares the diagonal from corner 1 to 3. For a triangle stored with corner 4
    // equal to corner 3 it has no area.
    gl.Vertex3(e->x1, e->y1, e->z1), gl.Vertex3(e->x3, e->y3, e->z3), gl.Vertex3(e->x4, e->y4, e->z4);
    gl.End();
  }
  return true;
}

CComponenteDlg::CComponenteDlg(CTornixRuntimeData& data, QWidget* parent) : QDialog(parent), data_(data) {
  setObjectName("CComponenteDlg");
  setWindowTitle(ToQt(data_.MachineName + " - " + GetMessageText("IDS_SCEGLI_COMPONENTI_MACCHINA")));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* grid = new QGridLayout;
  const std::string ini = MachineIni();
  for (int i = 0; i < kParts; ++i) {
    radios_[i] = new QRadioButton(Text(kRows[i].caption), this);
    radios_[i]->setObjectName(QString("preview_%1").arg(kRows[i].key));
    edits_[i] = new QLineEdit(ToQt(ReadIniString(ini, "GENERAL", kRows[i].key, "")), this);
    edits_[i]->setObjectName(kRows[i].key);
    auto* browse = new QPushButton("...", this);
    browse->setObjectName(QString("browse_%1").arg(kRows[i].key));
    grid->addWidget(radios_[i], i, 0);
    grid->addWidget(edits_[i], i, 1);
    grid->addWidget(browse, i, 2);
    connect(radios_[i], &QRadioButton::clicked, this, [this, i] { PreviewPart(i); });
    connect(browse, &QPushButton::clicked, this, [this, i] { Browse(i); });
  }
  holderRadio_ = new QRadioButton(Text("IDS_PORTAUTENSILE"), this);
  holderRadio_->setObjectName("preview_IDTOOLHOLDER");
  holders_ = new QComboBox(this);
  holders_->setObjectName("IDTOOLHOLDER");
  for (const char* name : kHolders) holders_->addItem(name);
  // Kept as the fallback for reject when Machine.ini has no holder entry.
  openedHolder_ = data_.MachineDescription.IdToolHolder;
  // No entry selected when the file has no holder, or one this list does not know.
  const int stored = ReadIniInt(ini, "GENERAL", "IDTOOLHOLDER", 0);
  // Stored values start at 1 and rows at 0: 3 selects row 2, HSK40.
  holders_->setCurrentIndex(stored >= 1 && stored <= holders_->count() ? stored - 1 : -1);
  grid->addWidget(holderRadio_, kParts, 0);
  grid->addWidget(holders_, kParts, 1);
  left->addLayout(grid);
  auto* stepToDxf = new QPushButton("STEP to DXF", this);
  stepToDxf->setObjectName("stepToDxf");
  left->addWidget(stepToDxf);
  left->addStretch();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("Cancel");
  left->addWidget(buttons);
  layout->addLayout(left);
  preview_ = new CGLStaticControl(this);
  preview_->setObjectName("preview");
  layout->addWidget(preview_, 1);
  connect(holderRadio_, &QRadioButton::clicked, this, &CComponenteDlg::PreviewHolder);
  // The activated signal comes from the user's choice only, so the setCurrentIndex above does not
  // change the runtime data. The type is stored at once because Draw reads it from there.
  connect(holders_, &QComboBox::activated, this, [this](int index) {
    data_.MachineDescription.IdToolHolder = index + 1;
    holderRadio_->setChecked(true);
    PreviewHolder();
  });
  connect(stepToDxf, &QPushButton::clicked, this, &CComponenteDlg::StepToDxf);
  connect(buttons, &QDialogButtonBox::accepted, this, &CComponenteDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CComponenteDlg::reject);

  radios_[0]->setChecked(true);
  // setChecked does not emit clicked, so the first preview is set here directly.
  PreviewPart(0);
  preview_->InitOpenGL([this] { Draw(); }, 320, 320, 1.5, 30, 225);
  preview_->setFocus();
}

CComponenteDlg::~CComponenteDlg() = default;

std::string CComponenteDlg::MachineIni() const {
  return platform::AppendBackslash(data_.WorkFolders.MachineFolder) + "Machine.ini";
}

void CComponenteDlg::PreviewPart(int part) {
  holderPreview_ = false;
  previewed_ = part;
  const std::string root = platform::AppendBackslash(data_.ProgramFolder);
  const std::string name = FromQt(edits_[part]->text());
  previewPath_ = root + kRows[part].folder + name;
  // A drawing missing from the part's own folder is looked for directly in Parts.
  if (!FileExists(previewPath_)) previewPath_ = root + "Parts\\" + name;
  if (preview_) preview_->update();
}

void CComponenteDlg::PreviewHolder() {
  previewPath_.clear();
  holderPreview_ = true;
  preview_->update();
}

void CComponenteDlg::Draw() {
  // A new recording for each call, so the DXF file is read again each time; a missing or
  // unreadable file leaves the scene empty.
  Recorder gl(false);
  if (holderPreview_) RecordDefaultToolHolder(gl, data_.MachineDescription.IdToolHolder);
  else if (!previewPath_.empty() && FileExists(previewPath_)) RecordDrawingFaces(gl, previewPath_);
  preview::ReplayScene(gl);
}

void CComponenteDlg::Browse(int part) {
  const std::string parts = platform::AppendBackslash(data_.ProgramFolder) + "Parts\\";
  platform::FileChoice choice;
  choice.title = GetMessageText("IDS_CARICA_PARTE_MACCHINA");
  choice.filter = "Machine Part (*.dxf)|*.dxf||";
  choice.defaultExtension = "dxf";
  const std::string sub = platform::AppendBackslash(data_.ProgramFolder) + kRows[part].folder;
  choice.initialPath = FolderExists(sub) ? sub : parts;
  const std::optional<std::string> file = platform::Ui().ChooseFile(choice);
  if (!file) return;
  const size_t at = file->find_last_of("\\/");
  // Only the name is kept, since PreviewPart adds the folders itself.
  edits_[part]->setText(ToQt(at == std::string::npos ? *file : file->substr(at + 1)));
  radios_[part]->setChecked(true);
  PreviewPart(part);
}

bool WriteShapeFacesDxf(const TopoDS_Shape& shape, const std::string& dxfPath) {
  try {
    // The mesh, with a linear deflection of 0.5, is stored in the shape's own faces, where
    // BRep_Tool::Triangulation finds it below.
    BRepMesh_IncrementalMesh mesh(shape, 0.5);
    std::ofstream out(platform::ToHostPath(dxfPath), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
      const TopoDS_Face& face = TopoDS::Face(f.Current());
      TopLoc_Location location;
      const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(face, location);
      if (t.IsNull()) continue;
      const bool reversed = face.Orientation() == TopAbs_REVERSED;
      for (int i = 1; i <= t->NbTriangles(); ++i) {
        int n[3];
        t->Triangle(i).Get(n[0], n[1], n[2]);
        // A reversed face keeps its triangles in the order of the underlying surface. Swapping two
        // corners turns them round, so that the normal RecordDrawingFaces computes points to the
        // face's outer side.
        if (reversed) std::swap(n[1], n[2]);
        out << "0\r\n3DFACE\r\n8\r\n0\r\n";
        // The fourth corner repeats the third: a triangle.
        for (int c = 0; c < 4; ++c) {
          // Nodes are in the face's local coordinates; without the location, parts placed within
          // an assembly would land in the wrong position.
          const gp_Pnt p = t->Node(n[std::min(c, 2)]).Transformed(location.Transformation());
          const double xyz[3] = {p.X(), p.Y(), p.Z()};
          // The group code joins axis and corner: the first corner gets 10, 20, 30 and the fourth
          // 13, 23, 33.
          for (int k = 0; k < 3; ++k) out << (10 * (k + 1) + c) << "\r\n" << platform::FormatGeneral(xyz[k], 12) << "\r\n";
        }
      }
    }
    out << "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    // Flushing first lets a write error, such as a full disk, show up in the result.
    return static_cast<bool>(out.flush());
  } catch (const Standard_Failure&) {
    return false;
  }
}

void CComponenteDlg::StepToDxf() {
  platform::FileChoice choice;
  choice.title = GetMessageText("IDS_CARICA_PARTE_MACCHINA");
  choice.filter = "Machine Part (*.STP)|*.STP||";
  choice.defaultExtension = "STP";
  choice.initialPath = platform::AppendBackslash(data_.ProgramFolder) + "Parts\\";
  const std::optional<std::string> file = platform::Ui().ChooseFile(choice);
  if (!file) return;
  TopoDS_Shape shape;
  if (!ReadStepShape(*file, shape)) {
    platform::Ui().MessageBox(GetMessageText("IDS_STEP_NON_LETTO"), "Tornix", platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  // The name beside the STEP file; only the extension changes, the folders keep their case.
  if (!WriteShapeFacesDxf(shape, platform::ReplaceExtension(*file, ".dxf")))
    platform::Ui().MessageBox(GetMessageText("IDS_DXF_NON_SCRITTO"), "Tornix", platform::MB_OK | platform::MB_ICONERROR);
}

void CComponenteDlg::accept() {
  // Any answer but Yes closes the dialog through reject and leaves the file as it was.
  if (platform::Ui().MessageBox(GetMessageText("IDS_MODIFICA_MACHINE_INI"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return reject();
  const std::string ini = MachineIni();
  const std::string bak = platform::AppendBackslash(data_.WorkFolders.MachineFolder) + "Machine.bak";
  std::error_code ec;
  // The copy has to precede the writes below to hold the former values. With the error code a
  // failed copy does not throw, and the writes go on.
  std::filesystem::copy_file(platform::ToHostPath(ini), platform::ToHostPath(bak),
                             std::filesystem::copy_options::overwrite_existing, ec);
  // Taken from the runtime data, not the list, which may have no row selected.
  WriteIniString(ini, "GENERAL", "IDTOOLHOLDER", std::to_string(data_.MachineDescription.IdToolHolder));
  for (int i = 0; i < kParts; ++i) WriteIniString(ini, "GENERAL", kRows[i].key, FromQt(edits_[i]->text()));
  QDialog::accept();
}

void CComponenteDlg::reject() {
  // Undoes the choices made in the list by reading the stored type again. The No answer in accept
  // also comes through here.
  data_.MachineDescription.IdToolHolder = ReadIniInt(MachineIni(), "GENERAL", "IDTOOLHOLDER", openedHolder_);
  QDialog::reject();
}

}  // namespace ui
