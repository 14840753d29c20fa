/*
 * Shows the configuration names as a grid and returns the index of the one clicked. Painting and
 * hit testing share the column count and the cell size, so a change to the grid has to be made in
 * both paintEvent and ConfigurationAt. Mouse moves set the highlighted name, and a left click
 * stores the choice and accepts the dialog. ChooseConfiguration wraps the whole run and turns a
 * cancel into an empty result.
 */
#include "ui/configuration_choice_dlg.h"
#include "ui/controls/image_controls.h"

#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/paths.h"
#include "platform/text.h"

namespace ui {

namespace {

constexpr int kMaxNames = 30;

QString Qs(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }

// The picture of a model: the first table fragment the name holds, else the common one.
std::string PictureOf(const std::string& name) {
  static const std::pair<const char*, const char*> models[] = {{"", "machine.jpg"}};
  for (const auto& [fragment, file] : models)
    if (name.find(fragment) != std::string::npos) return file;
  return {};
}

}  // namespace

int ConfigurationColumns(int count) { return count <= 15 ? 2 : 3; }

QSize ConfigurationDialogSize(int count) {
  const int columns = ConfigurationColumns(count);
  // Rounds up so that a part-filled row counts: 16 names in 3 columns give 18 / 3 = 6 rows and a
  // height of 806.
  const int rows = (count + columns - 1) / columns;
  return {columns == 2 ? 806 : 1106, 100 * rows + 206};
}

int ConfigurationAt(int x, int y, int count) {
  const int columns = ConfigurationColumns(count);
  // Points right of the grid count for the last column: in two columns x = 900 becomes 699, and
  // (699 - 100) / 300 = 1. Points left of 100 truncate to column 0.
  const int limit = columns == 3 ? 999 : 699;
  const int row = (y - 100) / 100;  // truncates toward zero: the band above row 0 counts as row 0
  const int column = (std::min(x, limit) - 100) / 300;
  // With 5 names, point (450, 250) is row 1, column 1 and so index 3. An empty cell of the last
  // row gives an index past the end and so -1.
  const int index = row * columns + column;
  return index >= 0 && index < count ? index : -1;
}

CSceltaConfigurazioneDlg::CSceltaConfigurazioneDlg(const std::vector<std::string>& names,
                                                   const std::string& programFolder, QWidget* parent)
    : QDialog(parent), programFolder_(programFolder) {
  setObjectName("CSceltaConfigurazioneDlg");
  // Names are only cut off at the end, never skipped, so an index here is also the index in the
  // caller's list.
  for (size_t i = 0; i < names.size() && i < kMaxNames; ++i) names_.push_back(platform::ToUpper(names[i].substr(0, 128)));
  setFixedSize(ConfigurationDialogSize(static_cast<int>(names_.size())));
  // Without tracking, Qt sends moves only while a button is held, and the highlight would not
  // follow the pointer.
  setMouseTracking(true);
}

void CSceltaConfigurazioneDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Clears the choice of an earlier run when the same dialog is shown again.
  chosen_ = -1;
}

void CSceltaConfigurazioneDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  CIPicture picture;
  const auto load = [&](const std::string& file) {
    return !file.empty() && picture.LoadPictureFile(platform::AppendBackslash(programFolder_) + file);
  };
  // The light names are made for a dark picture; without one the ground is dark too.
  if (!load("sfondo.jpg") || !picture.RenderPicture(p, 0, 0, 1106, 1000)) p.fillRect(rect(), QColor(40, 48, 64));
  QFont font("Arial");
  font.setPixelSize(36);
  font.setWeight(QFont::ExtraBold);
  p.setFont(font);
  const int columns = ConfigurationColumns(static_cast<int>(names_.size()));
  for (int i = 0; i < static_cast<int>(names_.size()); ++i) {
    // The inverse of ConfigurationAt: in two columns, name 3 starts at (400, 200).
    const QPoint at(100 + 300 * (i % columns), 100 * (i / columns + 1));
    if (load(PictureOf(names_[i]))) picture.DrawPictureScaled(p, at.x(), at.y(), 1.0);
    p.setPen(i == hovered_ ? QColor(255, 210, 0) : QColor(196, 196, 196));
    p.drawText(QRect(at, QSize(300, 100)), Qt::AlignLeft | Qt::AlignTop, Qs(names_[i]).toLower());
  }
}

void CSceltaConfigurazioneDlg::mouseMoveEvent(QMouseEvent* event) {
  const int at = ConfigurationAt(event->position().x(), event->position().y(), static_cast<int>(names_.size()));
  // Off the names the last highlight stays, and moves within one cell cause no repaint.
  if (at >= 0 && at != hovered_) {
    hovered_ = at;
    update();
  }
}

void CSceltaConfigurazioneDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
  chosen_ = ConfigurationAt(event->position().x(), event->position().y(), static_cast<int>(names_.size()));
  // A click beside the names leaves the dialog open with chosen_ at -1.
  if (chosen_ >= 0) accept();
}

std::optional<int> ChooseConfiguration(const std::vector<std::string>& names, const std::string& programFolder,
                                       QWidget* parent) {
  if (names.empty()) return std::nullopt;
  CSceltaConfigurazioneDlg dialog(names, programFolder, parent);
  if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0) return std::nullopt;
  return dialog.Chosen();
}

}  // namespace ui
