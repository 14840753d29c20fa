// The machine-components dialog and its OpenGL preview control: the camera and mouse rules of
// the control, what the preview draws (default tool holders, the faces of a 3D drawing, STEP
// parts turned into such drawings), and the dialog's Machine.ini keys on OK, No and Cancel.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPControl_Writer.hxx>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/runtime_data.h"
#include "core/settings.h"
#include "platform/ui_service.h"
#include "tests/ui_options/test_app.h"
#include "ui/controls/gl_static_control.h"
#include "ui/machine_components_dlg.h"
#include "ui/preview_scene.h"

namespace {

namespace fs = std::filesystem;
using ui::GLStaticView;

// Gives every view test the same start: all three mouse actions allowed, 1.5 drawing units a pixel
// and a window of 200 by 100. The literal results in the tests are worked out from these numbers,
// so a change here changes them too.
GLStaticView View() {
  GLStaticView v;
  v.flags = GLStaticView::kRotate | GLStaticView::kPan | GLStaticView::kZoom;
  v.elevation = 30;
  v.azimuth = 225;
  v.scale = 1.5;
  v.width = 200;
  v.height = 100;
  return v;
}

TEST(GLStaticView, TheBoxFollowsCentreScaleAndSize) {
  GLStaticView v = View();
  v.cx = 10;
  v.cy = -5;
  // Each half side is pixels times scale halved: 200 * 1.5 / 2 = 150 across and 100 * 1.5 / 2 = 75
  // up, laid around the centre. The depth limits stay at 10000 either way and do not follow the
  // scale.
  const auto b = v.Box();
  EXPECT_DOUBLE_EQ(b[0], 10 - 150);
  EXPECT_DOUBLE_EQ(b[1], 10 + 150);
  EXPECT_DOUBLE_EQ(b[2], -5 - 75);
  EXPECT_DOUBLE_EQ(b[3], -5 + 75);
  EXPECT_DOUBLE_EQ(b[4], -10000);
  EXPECT_DOUBLE_EQ(b[5], 10000);
}

// Horizontal movement adds to the azimuth and vertical movement to the elevation, both divided by
// 3.6. In the second row 36 pixels take 355 to 365, folded to 5, and 54 pixels take 80 to 95; an
// elevation beyond 90 either way turns the up vector over, or the picture would jump when passing
// the top.
TEST(GLStaticView, TheRightButtonTurnsAndTheUpVectorFlipsPastTheVertical) {
  struct Case {
    double elevation, azimuth;
    int dx, dy;
    double wantElevation, wantAzimuth, wantUp;
  } cases[] = {
      {30, 225, 36, 18, 35, 235, 1},        // 3.6 pixels a degree
      {80, 355, 36, 54, 95, 5, -1},         // past 360 and past the vertical
      {-170, 5, -36, -54, 175, 355, -1},    // folded into -180..180, below 0
      {170, 10, 0, 72, -170, 10, -1},       // 190 folds to -170
  };
  for (const Case& c : cases) {
    GLStaticView v = View();
    v.elevation = c.elevation;
    v.azimuth = c.azimuth;
    v.Press(100, 50);
    // The third argument is the right button and the fourth the left. A turn returns false, unlike
    // a pan or a wheel step, which return true.
    EXPECT_FALSE(v.Move(100 + c.dx, 50 + c.dy, true, false));
    const GLStaticView::Camera cam = v.FoldedCamera();
    // The angles are read from the view after FoldedCamera, so the folded values must be kept in
    // the view itself and not just in the camera it returns.
    EXPECT_NEAR(v.elevation, c.wantElevation, 1e-9) << c.elevation;
    EXPECT_NEAR(v.azimuth, c.wantAzimuth, 1e-9) << c.azimuth;
    EXPECT_EQ(cam.up[1], c.wantUp) << c.elevation;
    // Turning moves the eye on a sphere of radius 1000; its distance must not drift with the
    // angles.
    EXPECT_NEAR(std::hypot(cam.eye[0], cam.eye[1], cam.eye[2]), 1000, 1e-9);
  }
  // The eye at azimuth 0 and elevation 0 is on +z; at azimuth 90 on -x (the azimuth is negated).
  GLStaticView v = View();
  v.elevation = 0, v.azimuth = 90;
  EXPECT_NEAR(v.FoldedCamera().eye[0], -1000, 1e-9);
}

TEST(GLStaticView, TheLeftButtonPansAndAClickKeepsItsPositions) {
  GLStaticView v = View();
  v.Press(10, 10);
  EXPECT_TRUE(v.Move(20, 4, false, true));
  // The drag is +10 and -6 pixels from the press at (10, 10). At 1.5 units a pixel the centre goes
  // by -15 in x, against the drag, and by -9 in y, because window y grows downwards while the
  // drawing's y grows upwards.
  EXPECT_DOUBLE_EQ(v.cx, -15);
  EXPECT_DOUBLE_EQ(v.cy, -9);
  v.Release(20, 4);  // released elsewhere: the positions are forgotten
  EXPECT_EQ(v.downX + v.downY + v.lastX + v.lastY, 0);
  v.Press(7, 8);
  v.Release(7, 8);  // a click keeps them
  EXPECT_EQ(v.downX, 7);
  EXPECT_EQ(v.lastY, 8);
  // Without the pan bit the left button does nothing.
  v.flags = GLStaticView::kRotate;
  EXPECT_FALSE(v.Move(30, 30, false, true));
  EXPECT_DOUBLE_EQ(v.cx, -15);
}

TEST(GLStaticView, TheWheelScalesByTwelveElevenths) {
  GLStaticView v = View();
  // A turn of 120 multiplies the scale by 12/11, so 1.5 becomes about 1.636, the box widens and
  // the drawing looks smaller. A turn of -120 divides by the same factor, so one step each way
  // ends where it began.
  EXPECT_TRUE(v.Wheel(120));
  EXPECT_NEAR(v.scale, 1.5 * 12 / 11, 1e-12);
  EXPECT_TRUE(v.Wheel(-120));
  EXPECT_NEAR(v.scale, 1.5, 1e-12);
  v.flags = GLStaticView::kRotate;
  EXPECT_FALSE(v.Wheel(120));
}

// Largest distance of a vertex from the z axis, and the largest z.
std::pair<double, double> Extent(const preview::Recorder& gl) {
  // Both maxima start at 0, so vertices below z = 0 do not show up in the height.
  double r = 0, z = 0;
  for (const preview::Batch& b : gl.Batches())
    for (const preview::Vertex& p : b.vertices) r = std::max(r, std::hypot(p.x, p.y)), z = std::max(z, p.z);
  return {r, z};
}

// The returned number is the height of the drawn holder in each row. Types 1 and 0 share one size,
// 25 by 16.
TEST(ComponentPreview, DefaultToolHoldersHaveTheirTypesSizes) {
  struct Case {
    int type;
    double radius, height, returned;
  } cases[] = {{2, 17.5, 10, 10}, {3, 20, 20, 20}, {4, 31.5, 26, 26}, {5, 16, 15, 15},
               {6, 25, 26, 26}, {1, 25, 16, 16}, {0, 25, 16, 16}};
  for (const Case& c : cases) {
    preview::Recorder gl(false);
    EXPECT_DOUBLE_EQ(ui::RecordDefaultToolHolder(gl, c.type), c.returned) << c.type;
    const auto [r, z] = Extent(gl);
    EXPECT_NEAR(r, c.radius, 1e-9) << c.type;
    EXPECT_NEAR(z, c.height, 1e-9) << c.type;
    // Depth 0 means that each matrix pushed while drawing was popped again; a leftover one would
    // shift whatever is recorded next.
    EXPECT_EQ(gl.MatrixDepth(), 0);
    EXPECT_FLOAT_EQ(gl.Batches().front().vertices.front().r, 0.3f);
  }
  // Types 2 and 5 draw only the disc and one cylinder: 8 rings and 8 stacks.
  preview::Recorder two(false);
  ui::RecordDefaultToolHolder(two, 2);
  EXPECT_EQ(two.Batches().size(), 16u);
}

// Gives each test a folder of its own with Parts/Spindles in it, and a scripted user interface
// that answers file choices and message boxes in place of a person.
class ComponentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    options_test::App();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Process number and test name together keep tests that run at the same time out of each
    // other's folders. Remains of an earlier run under the same name are removed before the folder
    // is made.
    dir_ = fs::temp_directory_path() / ("components_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Parts" / "Spindles");
    auto ui = std::make_unique<platform::ScriptedUi>();
    // The plain pointer is taken before ownership moves into the ScopedUi. It stays usable until
    // TearDown resets scoped_.
    ui_ = ui.get();
    scoped_ = std::make_unique<platform::ScopedUi>(std::move(ui));
  }
  void TearDown() override {
    scoped_.reset();
    fs::remove_all(dir_);
  }
  // One face from (0,0,0) to (10,0,0), (10,20,0), (0,20,0), shifted by (x, 0, 0).
  void WriteFace(const fs::path& p, double x) {
    std::ofstream f(p, std::ios::binary);
    // DXF text is pairs of lines, a group code and then its value. Codes 10, 20 and 30 hold the
    // first corner's x, y and z, and 11 to 13 with their y and z codes hold the other three, so
    // the line breaks are part of the format.
    f << "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n"
      << "10\n" << x << "\n20\n0\n30\n0\n11\n" << x + 10 << "\n21\n0\n31\n0\n"
      << "12\n" << x + 10 << "\n22\n20\n32\n0\n13\n" << x << "\n23\n20\n33\n0\n0\nENDSEC\n0\nEOF\n";
  }
  fs::path dir_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scoped_;
};

// The shift of 100 must vanish: the face spans x 100 to 110 and y 0 to 20, its middle is (105,
// 10), and the first corner (100, 0) lands on (-5, -10). Four corners make two triangles, hence
// six vertices in one batch. The corners run anticlockwise seen from above, which gives the normal
// +z.
TEST_F(ComponentFiles, AFaceIsTwoLitTrianglesAroundTheOrigin) {
  WriteFace(dir_ / "face.dxf", 100);
  preview::Recorder gl(false);
  ASSERT_TRUE(ui::RecordDrawingFaces(gl, (dir_ / "face.dxf").string()));
  ASSERT_EQ(gl.Batches().size(), 1u);
  const auto& v = gl.Batches()[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  EXPECT_DOUBLE_EQ(v[0].x, -5);
  EXPECT_DOUBLE_EQ(v[0].y, -10);
  EXPECT_DOUBLE_EQ(v[2].x, 5);
  EXPECT_DOUBLE_EQ(v[5].y, 10);
  EXPECT_DOUBLE_EQ(v[0].nz, 1);
  EXPECT_FLOAT_EQ(v[0].r, 0.5f);
  preview::Recorder none(false);
  EXPECT_FALSE(ui::RecordDrawingFaces(none, (dir_ / "missing.dxf").string()));
}

TEST_F(ComponentFiles, AStepPartBecomesADrawingOfItsFaces) {
  const std::string dxf = (dir_ / "Box.dxf").string();
  ASSERT_TRUE(ui::WriteShapeFacesDxf(BRepPrimAPI_MakeBox(10, 20, 30).Shape(), dxf));
  preview::Recorder gl(false);
  ASSERT_TRUE(ui::RecordDrawingFaces(gl, dxf));
  const auto& v = gl.Batches();
  ASSERT_EQ(v.size(), 12u);  // two triangles a side
  double area = 0;
  for (const preview::Batch& b : v) {
    const auto& p = b.vertices;
    const double ax = p[1].x - p[0].x, ay = p[1].y - p[0].y, az = p[1].z - p[0].z;
    const double bx = p[2].x - p[0].x, by = p[2].y - p[0].y, bz = p[2].z - p[0].z;
    // Half the length of the cross product of two edges is the triangle's area. The sum must be
    // the whole surface of the box, 2 * (200 + 600 + 300) = 2200, so a side left out or drawn
    // twice would show.
    area += std::hypot(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx) / 2;
    // Outward normals: the normal points away from the centred box's middle.
    const double cx = (p[0].x + p[1].x + p[2].x) / 3, cy = (p[0].y + p[1].y + p[2].y) / 3,
                 cz = (p[0].z + p[1].z + p[2].z) / 3;
    EXPECT_GT(cx * p[0].nx + cy * p[0].ny + cz * p[0].nz, 0);
  }
  EXPECT_NEAR(area, 2 * (10 * 20 + 20 * 30 + 10 * 30), 1e-6);
}

// Adds a machine folder with an INI, an older backup and one part file, and opens the dialog on
// it. The base SetUp has to run first because every path here starts from dir_.
class ComponentDialog : public ComponentFiles {
 protected:
  void SetUp() override {
    ComponentFiles::SetUp();
    ini_ = (dir_ / "Machine.ini").string();
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // dialog reads it.
    std::ofstream(ini_, std::ios::binary)
        << "[GENERAL]\r\nIDTOOLHOLDER=3\r\nDRILL1=Spindle.dxf\r\nHEAD1=TDouble.dxf\r\nDXF_CLAMP=Clamp.dxf\r\n";
    std::ofstream(dir_ / "Machine.bak", std::ios::binary) << "old";
    WriteFace(dir_ / "Parts" / "Spindles" / "Spindle.dxf", 0);
    data_ = std::make_unique<CTornixRuntimeData>(dir_.string() + "/", (dir_ / "Tornix.ini").string());
    data_->ProgramFolder = dir_.string() + "/";
    data_->WorkFolders.MachineFolder = dir_.string() + "/";
    data_->MachineName = "Line";
    // The INI is not loaded into the data here, so the holder is set by hand to the same 3 that
    // the file has. Cancel is later expected to bring back this number.
    data_->MachineDescription.IdToolHolder = 3;
    dialog_ = std::make_unique<ui::CComponenteDlg>(*data_, nullptr);
  }
  void TearDown() override {
    // The dialog works on *data_ and on the scripted user interface, so it goes before the base
    // class drops that interface and the folder.
    dialog_.reset();
    ComponentFiles::TearDown();
  }
  // The "?" stands for a key that is not in the file, which keeps it apart from a key written with
  // an empty value.
  std::string Read(const char* key) { return ReadIniString(ini_, "GENERAL", key, "?"); }
  std::string ini_;
  std::unique_ptr<CTornixRuntimeData> data_;
  std::unique_ptr<ui::CComponenteDlg> dialog_;
};

TEST_F(ComponentDialog, OpensOnTheFilesKeysWithTheSpindleShown) {
  EXPECT_TRUE(dialog_->windowTitle().startsWith("Line - "));
  const char* const shown[] = {"Spindle.dxf", "TDouble.dxf", "", "", "", "Clamp.dxf"};
  for (int i = 0; i < ui::CComponenteDlg::kParts; ++i) EXPECT_EQ(dialog_->Edit(i)->text(), shown[i]) << i;
  // Six holders named as their files; IDTOOLHOLDER 3 is the third.
  ASSERT_EQ(dialog_->Holders()->count(), 6);
  EXPECT_EQ(dialog_->Holders()->itemText(1), "ISO25");
  EXPECT_EQ(dialog_->Holders()->itemText(5), "HSK50");
  // Stored holder numbers count from 1 and list rows from 0.
  EXPECT_EQ(dialog_->Holders()->currentIndex(), 2);
  EXPECT_TRUE(dialog_->PreviewRadio(0)->isChecked());
  EXPECT_FALSE(dialog_->PreviewsHolder());
  EXPECT_EQ(dialog_->PreviewPath(), dir_.string() + "/Parts\\Spindles\\Spindle.dxf");
  EXPECT_DOUBLE_EQ(dialog_->Preview()->View().scale, 1.5);
  EXPECT_DOUBLE_EQ(dialog_->Preview()->View().azimuth, 225);
  // A part not in its subfolder is looked for in Parts.
  dialog_->PreviewRadio(1)->click();
  EXPECT_EQ(dialog_->PreviewedPart(), 1);
  EXPECT_EQ(dialog_->PreviewPath(), dir_.string() + "/Parts\\TDouble.dxf");
  // A holder the list does not know, or none, selects no entry.
  for (const char* stored : {"9", "0"}) {
    WriteIniString(ini_, "GENERAL", "IDTOOLHOLDER", stored);
    // The keys are read when a dialog is built, so each changed INI needs a new dialog.
    ui::CComponenteDlg other(*data_, nullptr);
    EXPECT_EQ(other.Holders()->currentIndex(), -1) << stored;
  }
}

TEST_F(ComponentDialog, AHolderChosenThenCancelledKeepsTheStoredOne) {
  // Emitting activated stands for a choice by the user; setting the current index in code would
  // not send this signal. The choice goes into the shared data at once, as row 5 plus 1, so Cancel
  // has to put the old number back.
  dialog_->Holders()->activated(5);  // HSK50
  EXPECT_EQ(data_->MachineDescription.IdToolHolder, 6);
  EXPECT_TRUE(dialog_->HolderRadio()->isChecked());
  EXPECT_TRUE(dialog_->PreviewsHolder());
  EXPECT_TRUE(dialog_->PreviewPath().empty());
  dialog_->reject();
  EXPECT_EQ(data_->MachineDescription.IdToolHolder, 3);
  EXPECT_EQ(Read("IDTOOLHOLDER"), "3");
}

TEST_F(ComponentDialog, OkWritesTheKeysAfterKeepingTheOldFile) {
  // The exact bytes of the INI are kept to compare with the backup at the end. They also show that
  // the answer No in between changed nothing in the file.
  const std::string before = [&] {
    std::ifstream f(ini_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }();
  // The answer has to be queued before Browse asks for it. Just the file name ends up in the edit
  // field, without its folder.
  ui_->QueueFile(dir_.string() + "/Parts/Portals/Portal2.dxf");
  dialog_->Browse(3);
  EXPECT_EQ(dialog_->Edit(3)->text(), "Portal2.dxf");
  EXPECT_EQ(dialog_->PreviewedPart(), 3);
  ASSERT_EQ(ui_->FileChoices().size(), 1u);
  EXPECT_EQ(ui_->FileChoices()[0].filter, "Machine Part (*.dxf)|*.dxf||");
  EXPECT_EQ(ui_->FileChoices()[0].initialPath, dir_.string() + "/Parts\\");  // no Portals folder
  dialog_->Edit(4)->setText("Base 1.dxf");
  dialog_->Holders()->activated(0);

  // No: as Cancel.
  ui_->QueueAnswer(platform::IDNO);
  dialog_->accept();
  EXPECT_EQ(data_->MachineDescription.IdToolHolder, 3);
  EXPECT_EQ(Read("DXF_BASE"), "?");

  // The answer No has put holder 3 back in the data, so the first holder is chosen again. The
  // texts typed into the edit fields are still there and are written this time.
  dialog_->Holders()->activated(0);
  ui_->QueueAnswer(platform::IDYES);
  dialog_->accept();
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(Read("IDTOOLHOLDER"), "1");
  EXPECT_EQ(Read("DRILL1"), "Spindle.dxf");
  EXPECT_EQ(Read("DXF_PORTAL_STRUCT"), "Portal2.dxf");
  EXPECT_EQ(Read("DXF_BASE"), "Base 1.dxf");
  // The key was not in the file before. An empty part field is written as an empty value, not left
  // out.
  EXPECT_EQ(Read("DXF_SPINDLE_STRUCT"), "");
  std::ifstream bak(dir_ / "Machine.bak", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bak), {}), before);  // replaced
  EXPECT_EQ(ui_->Boxes().back().text, "IDS_MODIFICA_MACHINE_INI");
}

TEST_F(ComponentDialog, StepToDxfWritesTheDrawingBesideTheStepFile) {
  ui_->QueueFile(dir_.string() + "/Parts/Missing.STP");
  dialog_->StepToDxf();
  ASSERT_FALSE(ui_->Boxes().empty());
  EXPECT_EQ(ui_->Boxes().back().text, "IDS_STEP_NON_LETTO");
  EXPECT_EQ(ui_->FileChoices().back().filter, "Machine Part (*.STP)|*.STP||");

  const fs::path step = dir_ / "Parts" / "Spindles" / "Nose.STP";
  STEPControl_Writer writer;
  writer.Transfer(BRepPrimAPI_MakeBox(5, 5, 5).Shape(), STEPControl_AsIs);
  ASSERT_EQ(writer.Write(step.string().c_str()), IFSelect_RetDone);
  // The failed attempt has already shown a box, so the good conversion is checked against this
  // count and must add none.
  const size_t boxes = ui_->Boxes().size();
  ui_->QueueFile(step.string());
  dialog_->StepToDxf();
  EXPECT_EQ(ui_->Boxes().size(), boxes);
  preview::Recorder gl(false);
  ASSERT_TRUE(ui::RecordDrawingFaces(gl, (dir_ / "Parts" / "Spindles" / "Nose.dxf").string()));
  EXPECT_EQ(gl.Batches().size(), 12u);
}

}  // namespace
