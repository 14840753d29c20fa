#pragma once
// The profile candidate panel at the bottom of the document tree pane: for a piece made from a
// 3D model it shows the piece's profile (a preview of its drawing, series and code), the number
// of the chosen candidate among the identified ones and the buttons that step through them. No
// identification runs in this program yet, so a model piece has no candidates: the panel says so
// and a click on the preview opens the profile choice instead.
#include <QLineEdit>
#include <QRect>
#include <QWidget>
#include <functional>

class CCAMDoc;

namespace ui {

// The places of the panel's parts in a panel rectangle (left, top, right, bottom), the labels
// being `labelWidth` wide.
struct CandidatePanelGeometry {
  CandidatePanelGeometry(const QRect& panel, int labelWidth);
  QRect preview, series, code, remove, setDefault, previous, next, count, lock;
};

class CProfileCandidatePanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 200;
  explicit CProfileCandidatePanel(QWidget* parent = nullptr);

  // Whether the panel belongs under the tree: a current piece made from a 3D model, with
  // automatic piece rotation (AUTOMATIC_PIECE_ROTATION) on.
  static bool Wanted(const CCAMDoc* doc, bool automaticRotation);
  // Shows the current piece's profile (hint 20 and every rebuild).
  void Refresh(const CCAMDoc* doc);
  // A click at a point of the panel; true when it landed inside it.
  bool Click(const QPoint& at);
  void SetDocument(CCAMDoc* doc) { doc_ = doc; }
  // Opens the association of a provisional profile for a click on the preview; false when the
  // piece's profile is not provisional.
  static std::function<bool(CCAMDoc&, QWidget*)>& AssociationOpener();
  // The number of other stations registered on the current piece's identification entry, and
  // the dialog of those stations, opened by a click on the lock mark shown while there are some.
  static std::function<int(const CCAMDoc&)>& LockHolderCounter();
  static std::function<void(CCAMDoc&, QWidget*)>& SectionLocksOpener();
  int LockHolders() const { return lockHolders_; }

  int CandidateCount() const { return candidates_; }
  int ChosenIndex() const { return chosen_; }
  QString Series() const { return series_->text(); }
  QString Code() const { return code_->text(); }
  // The file the preview shows ("<DXF folder><series>\<code>.dxf"); empty without a profile.
  const std::string& PreviewFile() const { return previewFile_; }
  // The preview's background: white with candidates (pale yellow for a provisional series),
  // pale cyan without.
  QColor PreviewBackground() const;
  // The line under the preview: "n  IDS_OF  m" with candidates, else the no-candidates notice.
  QString CountText() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  CandidatePanelGeometry Geometry() const;
  int LabelWidth() const;

  CCAMDoc* doc_ = nullptr;
  QLineEdit* series_;
  QLineEdit* code_;
  std::string previewFile_;
  int candidates_ = 0, chosen_ = 0, lockHolders_ = 0;
};

}  // namespace ui
