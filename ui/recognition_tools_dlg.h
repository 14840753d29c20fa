#pragma once
// The table of the tools automatic recognition may use, for the selected machine
// configuration: the mills and drill bits it may choose from, the taps and thread mills with
// their thread data, the blades with the one it takes, and how closely threaded holes must match
// a tap. OK writes the tool list; tool data saved with their own buttons stay saved.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ldt/qutensile.h"

class QLineEdit;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class RecognitionToolData;

namespace ui {
class COCCControlView;
}

namespace recognition {
struct SinkToolRecord;
namespace scan {
struct TapToolData;
}
}  // namespace recognition

namespace ui {

class CFeatRecogTools : public QDialog {
  Q_OBJECT
 public:
  CFeatRecogTools(const ToolArray* tools, QWidget* parent);
  ~CFeatRecogTools() override;

  // The selected list as the recognition INI keeps it: ";name;name;" (";" for none).
  std::string ToolListText() const;
  void MoveToSelected();
  void MoveToAvailable();
  void EditTap();
  // False (nothing stored) when the user did not confirm or a value cannot be stored.
  bool SaveTap();
  void DeleteTap();
  // The report of the countersinks whose stored cone differs from the tool's: written to a
  // file of the session's temporary folder and handed to the viewer; false (the user told)
  // when there is none. `path` receives the file.
  bool SinkReport(std::string* path = nullptr);
  // The cone data of the selected countersink: edited by angle, tip diameter (D2) or length (L1),
  // the other two following; saved or deleted on the user's confirmation.
  void EditSink();
  bool SaveSink();
  void DeleteSink();
  // The full cone of the countersink's angle, then edited as EditSink does.
  void SinkConeData();
  void accept() override;

  // The tool the 3D preview shows (null for none), and the description beside it: a
  // countersink being edited is shown with the values typed.
  const QUtensile* PreviewTool() const { return previewTool_; }
  QString Description() const;

  // How a report is shown (tests); the default opens it with the desktop.
  static void SetReportViewer(std::function<void(const std::string& path)> viewer);

 private:
  void Fill(const std::string& list);
  void TapRowClicked(int row, int column);
  void BladeRowClicked(int row, int column);
  void SinkRowClicked(int row, int column);
  void ShowSinkRow(int row);
  void ShowTapRow(int row);
  void EnableTapControls(bool on);
  int CurrentTapRow() const;
  int CurrentSinkRow() const;
  void EnableSinkControls(bool on);
  void ChooseSinkValue(int which);
  void SinkValueEdited(int which);
  void ShowSinkValues(int typed);
  // The tool in the preview and its description ("[  name  ]" after its kind; for a countersink
  // where its values come from, `originKey`); null clears both.
  void ShowTool(const QUtensile* tool, const char* originKey = nullptr);
  void ShowListedTool(const QListWidget* list);
  // The countersink of the row with the cone being edited.
  void ShowSimulatedSink();

  const ToolArray* tools_;
  std::vector<std::unique_ptr<recognition::scan::TapToolData>> taps_;
  std::vector<std::unique_ptr<RecognitionToolData>> blades_;
  struct SinkDeleter {
    void operator()(recognition::SinkToolRecord* r) const;
  };
  std::vector<std::unique_ptr<recognition::SinkToolRecord, SinkDeleter>> sinks_;
  QListWidget *available_ = nullptr, *selected_ = nullptr;
  QTableWidget *tapGrid_ = nullptr, *bladeGrid_ = nullptr, *sinkGrid_ = nullptr;
  QLabel* sinkStatus_ = nullptr;
  QLineEdit *d1_ = nullptr, *pitch_ = nullptr, *addDepth_ = nullptr, *prehole_ = nullptr, *special_ = nullptr;
  QCheckBox *preholeOn_ = nullptr, *specialOn_ = nullptr;
  QPushButton *tapEdit_ = nullptr, *tapSave_ = nullptr, *tapDelete_ = nullptr;
  QLabel* tapStatus_ = nullptr;
  QRadioButton *fine_ = nullptr, *coarse_ = nullptr;
  // Countersink editing: the radio buttons and edits of angle, D2 and L1, in that order; the
  // values being edited, in millimetres.
  QRadioButton* sinkBy_[3] = {};
  QLineEdit* sinkValue_[3] = {};
  QPushButton *sinkEdit_ = nullptr, *sinkSave_ = nullptr, *sinkDelete_ = nullptr, *sinkCone_ = nullptr;
  QLabel* sinkShape_ = nullptr;
  double sinkAngle_ = 0, sinkTip_ = 0, sinkLength_ = 0;
  uint8_t sinkPointed_ = 0;
  COCCControlView* preview_ = nullptr;
  QLabel* description_ = nullptr;
  const QUtensile* previewTool_ = nullptr;
  std::unique_ptr<QUtensile> simulated_;
};

// Opens the table modally on the tools; true when OK wrote the tool list.
bool OpenRecognitionTools(const ToolArray* tools, QWidget* parent);

}  // namespace ui
