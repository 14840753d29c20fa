#pragma once
// CComponenteDlg: the machine-components dialog of the machine page. The user picks the 3D
// drawings of the machine's parts and its tool holder, previews each in a small OpenGL view and
// OK writes the choice into Machine.ini.
#include <QDialog>
#include <array>
#include <string>

class CTornixRuntimeData;
class TopoDS_Shape;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace preview {
class Recorder;
}

namespace ui {

class CGLStaticControl;

// The default tool holder of a tool-holder type without a tool, drawn from the origin upwards
// in the holder's material; the height drawn.
double RecordDefaultToolHolder(preview::Recorder& gl, int holderType);
// Every four-corner face of a 3D drawing as two lit triangles, the drawing centred on the
// origin, in a mid grey; false when the file cannot be read.
bool RecordDrawingFaces(preview::Recorder& gl, const std::string& dxfPath);
// The shape's triangulated faces as the 3D faces of a DXF drawing (the previews' form).
bool WriteShapeFacesDxf(const TopoDS_Shape& shape, const std::string& dxfPath);

class CComponenteDlg : public QDialog {
  Q_OBJECT
 public:
  // The parts in the dialog's order: spindle, tool head, spindle structure, portal, base, clamps.
  static constexpr int kParts = 6;
  CComponenteDlg(CTornixRuntimeData& data, QWidget* parent = nullptr);
  ~CComponenteDlg() override;

  QLineEdit* Edit(int part) const { return edits_[part]; }
  QRadioButton* PreviewRadio(int part) const { return radios_[part]; }
  QRadioButton* HolderRadio() const { return holderRadio_; }
  QComboBox* Holders() const { return holders_; }
  CGLStaticControl* Preview() const { return preview_; }
  // What the preview shows: the tool holder, or the file of `PreviewPath` (empty: nothing).
  bool PreviewsHolder() const { return holderPreview_; }
  const std::string& PreviewPath() const { return previewPath_; }
  int PreviewedPart() const { return previewed_; }

  // Browse button of a part.
  void Browse(int part);
  // Button "STEP to DXF".
  void StepToDxf();
  void accept() override;
  void reject() override;

 private:
  std::string MachineIni() const;
  void PreviewPart(int part);
  void PreviewHolder();
  void Draw();
  CTornixRuntimeData& data_;
  std::array<QLineEdit*, kParts> edits_{};
  std::array<QRadioButton*, kParts> radios_{};
  QRadioButton* holderRadio_ = nullptr;
  QComboBox* holders_ = nullptr;
  CGLStaticControl* preview_ = nullptr;
  bool holderPreview_ = false;
  int previewed_ = 0;
  int openedHolder_ = 0;
  std::string previewPath_;
};

}  // namespace ui
