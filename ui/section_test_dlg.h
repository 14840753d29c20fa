#pragma once
// The developer's test dialog of the profile section tools, modeless over the 3D view: the
// section algorithms and the automatic positioning run by hand on the current piece, each with
// its log file; a section plane moved along the bar with snapshots of its sections; the face
// scan run step by step with its paths and faces; the head and tail projection tests.
#include <AIS_InteractiveObject.hxx>
#include <AIS_ListOfInteractive.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "recognition/scan/face_scan.h"

class AIS_InteractiveContext;
class CCAMDoc;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class Quantity_Color;

namespace recognition {
class RecognitionRun;
}
namespace sections {
class CProfileSectionBuilder;
}
namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

// One section taken along the bar: where, its shapes and what of it is shown.
struct SectionSnapshot {
  int position = 0;
  TopTools_ListOfShape shapes;
  AIS_ListOfInteractive displayed;
};

class CDialogTestDxfPos : public QDialog {
  Q_OBJECT
 public:
  enum Control : int {
    kMetricIds = 1640, kLogFile = 1336, kMergeArcs = 1338, kMergeOthers = 1339, kAlgorithms = 1334,
    kAlgorithmText = 1335, kDxf = 1329, kDxfMix = 1331, kSections = 1337, kPos = 1330, kLog = 1332,
    kResults = 1333, kStatus = 1147, kSlider = 2057, kPercent = 1343, kSliderEdit = 2058, kSliderMax = 1341,
    kSnapshot = 1340, kSnapshotText = 1342, kSnapshots = 2059, kDelete = 1345, kDxfWrite = 1344, kClear = 1346,
    kScanFaces = 1526, kShowDxf = 1753, kExtraFaces = 1527, kPathsText = 1415, kPaths = 1542, kFacesText = 1416,
    kFaces = 1543, kFaceNumber = 1412, kBindToFace = 1411, kFacePath = 1413, kFaceSubtype = 1414,
    kFaceDiameter = 1305, kFaceArea = 1303, kFaceAxis = 1304, kFaceAngles = 1306, kPathMachining = 1430,
    kEndCuts = 1450, kFaceNotch = 1451, kTestHT1 = 33027, kTestHT2 = 33028, kTestHT3 = 33029,
  };
  CDialogTestDxfPos(CCAMDoc& doc, view3d::CCAMOpenCascadeView* view, QWidget* parent,
                    recognition::RecognitionRun* wizardRun = nullptr,
                    const TopTools_IndexedDataMapOfShapeListOfShape* edgeFaces = nullptr);
  ~CDialogTestDxfPos() override;

  QWidget* Control(int id) const;
  int SliderPosition() const { return sliderPosition_; }
  const std::vector<std::unique_ptr<SectionSnapshot>>& Snapshots() const { return snapshots_; }
  const AIS_ListOfInteractive& Ruler() const { return ruler_; }
  recognition::scan::COCCFaceScan& Scanner() { return scanner_; }
  // The log file a command with this suffix writes.
  std::string LogPath(const std::string& suffix) const;

  // ---- "DXF originale"
  void OnDxf();
  void OnDxfMix();
  void OnPos();
  void OnLog();
  void OnSelchangeAlgorithms();
  // ---- Variable section
  void OnSliderReleased();
  void OnChangeSliderEdit();
  void OnSelchangeSnapshots();
  void OnSnapshot();
  void OnDxfWrite();
  void ClearSnapshots(bool resetList);
  void UpdateVariableSection();
  // ---- Face scan
  void OnScanFaces();
  void OnShowDxfPaths();
  void OnSelchangePaths();
  void OnSelchangeFaces();
  void OnBindToFace();
  void OnExtraFaces();
  void OnCreatePathMachining();
  void OnEndCuts();
  void OnFaceNotch();
  // ---- Head and tail (variant 1 to 3)
  void OnTestHeadTail(int variant);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void SetupSectionBuilder(const std::string& logSuffix, bool forceLog, sections::CProfileSectionBuilder& builder);
  void ClearTestResultTexts();
  void ShowBuilderResults(const sections::CProfileSectionBuilder& builder);
  void ShowSnapshot(SectionSnapshot& snapshot);
  void ClearFaceScanTexts();
  int CollectEndCutShapes(std::vector<int>& flags, std::vector<TopoDS_Shape>& shapes, int faceNumber);
  void ShowEndCutShapes(const std::vector<TopoDS_Shape>& shapes, const std::vector<int>& flags);
  void DrawPath(int index, const Quantity_Color& colour);
  void ClearPathDrawings();
  void ShowDxfPaths(bool shown);
  AIS_InteractiveContext* Context() const;
  void Display(const TopoDS_Shape& shape, const Quantity_Color& colour, int mode, double width,
               AIS_ListOfInteractive* into = nullptr);
  void HideMarkers();
  TopoDS_Shape CurrentSolid() const;

  CCAMDoc& doc_;
  view3d::CCAMOpenCascadeView* view_;
  recognition::RecognitionRun* wizardRun_;
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces_;
  recognition::scan::COCCFaceScan scanner_;
  bool initialised_ = false, extraFacesDone_ = false;
  int sliderPosition_ = 0;
  AIS_ListOfInteractive ruler_, pathDrawings_, dxfDrawings_;
  std::vector<AIS_ListOfInteractive> pathObjects_;
  std::vector<std::unique_ptr<SectionSnapshot>> snapshots_;
  Handle(AIS_InteractiveObject) sectionRectangle_;
  TopoDS_Shape solid_;
  std::string modelFile_, modelTitle_;
  gp_Pnt boxMin_, boxMax_, boxCentre_;
  bool hasPiece_ = false;
  // The builder of the last successful "DXF_write", kept with its identification data.
  std::unique_ptr<sections::CProfileSectionBuilder> writeBuilder_;

  QCheckBox *metricIds_ = nullptr, *logFile_ = nullptr, *mergeArcs_ = nullptr, *mergeOthers_ = nullptr,
            *showDxf_ = nullptr;
  QListWidget *algorithms_ = nullptr, *snapshotsList_ = nullptr, *paths_ = nullptr, *faces_ = nullptr;
  QLabel *algorithmText_ = nullptr, *status_ = nullptr, *percent_ = nullptr, *sliderMax_ = nullptr,
         *snapshotText_ = nullptr, *pathsText_ = nullptr, *facesText_ = nullptr;
  QLabel* faceTexts_[6] = {};
  QLineEdit *sections_ = nullptr, *sliderEdit_ = nullptr, *faceNumber_ = nullptr;
  QPlainTextEdit* results_ = nullptr;
  QSlider* slider_ = nullptr;
  QPushButton *scanFaces_ = nullptr, *extraFaces_ = nullptr;
};

// Opens the dialog over the current piece (the recognition wizard's TEST button, which hands
// over its recognition run and its edge-to-faces map); the open one is closed first.
CDialogTestDxfPos* OpenSectionTestDialog(CCAMDoc& doc, view3d::CCAMOpenCascadeView* view, QWidget* parent,
                                         recognition::RecognitionRun* wizardRun = nullptr,
                                         const TopTools_IndexedDataMapOfShapeListOfShape* edgeFaces = nullptr);
// The dialog open now; null when closed.
CDialogTestDxfPos* OpenedSectionTestDialog();

}  // namespace ui
