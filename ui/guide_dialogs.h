#pragma once
// The insertion dialogs of reference guides: the guide in X (dialog 1188) or in Y (5199), and
// the free guide (1069). Modeless; they bind their controls to the headless editors of
// wizard/guides.h, which end the document's guide mode.
#include <QDialog>
#include <memory>

#include "wizard/free_guide_picks.h"
#include "wizard/guides.h"

class CCAMDoc;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class CRlineDialog : public QDialog {
  Q_OBJECT
 public:
  CRlineDialog(CCAMDoc& doc, QRLine& guide, QWidget* parent);
  ~CRlineDialog() override;
  wizard::GuideEditor& Editor() const { return *editor_; }
  // The controls by their dialog ids (1572/1573 the radios, 1570 or 1574 the value, 1571 or 1575
  // the default value, 1569 the name, 1566/1567 the "da Origine" boxes, 1106/1105 "iW"/"iH", 1 OK).
  QWidget* Control(int id) const;

 public slots:
  void accept() override;
  void reject() override;

 private:
  void ShowMode();
  void ShowOrigin();
  struct PickHook;
  std::unique_ptr<wizard::GuideEditor> editor_;
  std::unique_ptr<PickHook> hook_;
  QRadioButton *positioned_ = nullptr, *named_ = nullptr;
  QLineEdit *value_ = nullptr, *defaultValue_ = nullptr, *name_ = nullptr;
  QPushButton* ok_ = nullptr;
  QCheckBox* origin_[2] = {};
  bool ended_ = false;
};

class CRlineWizardAbs : public QDialog {
  Q_OBJECT
 public:
  CRlineWizardAbs(CCAMDoc& doc, QRLineAbs& line, QWidget* parent);
  ~CRlineWizardAbs() override;
  // 1 to 4: the edits of the first point's width and height, then the second point's.
  QLineEdit* Edit(int index) const { return edits_[index - 1]; }
  // A pick in the view (the view's shape kind), as the view hands it to the open guide window.
  void Picked(int kind);

 public slots:
  void accept() override;
  void reject() override;

 private:
  struct PickHook;
  void ReadEdits();
  void ShowPoints();
  CCAMDoc& doc_;
  std::unique_ptr<wizard::FreeGuideEditor> editor_;
  std::unique_ptr<wizard::FreeGuidePicks> picks_;
  std::unique_ptr<PickHook> hook_;
  QLabel* instruction_ = nullptr;
  QLineEdit* edits_[4] = {};
  int unit_ = 0;
  bool ended_ = false;
};

}  // namespace ui
