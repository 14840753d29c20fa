#pragma once
// Small pieces the recognition wizard's pages share.
#include <QString>

#include <cstddef>
#include <string>

class QPushButton;
class QWidget;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui::wizard_detail {

// The text of a message key.
QString Text(const char* key);
// A push button named `name` with the text of `key`, never a default button.
QPushButton* Button(QWidget* parent, const char* name, const char* key);
// "IDS_FOUND_N_FEATURES" with its count, or "IDS_NO_NEW_FEATURES".
std::string CountLine(size_t count);
// Where the pages pick: the main window's 3D view.
view3d::CCAMOpenCascadeView* WizardView();

}  // namespace ui::wizard_detail
