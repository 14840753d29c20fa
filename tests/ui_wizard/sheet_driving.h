#pragma once
// How the tests drive the machining wizard's sheet: its pages by name, their fields, typing
// and clicking as the user does.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <string>

#include "ui/cut_wizard_sheet.h"

namespace sheet_driving {

inline QWidget* Page(ui::CCutWizard* s) { return s->findChild<QStackedWidget*>()->currentWidget(); }
inline std::string PageName(ui::CCutWizard* s) { return Page(s)->objectName().toStdString(); }
template <class T>
T* Field(ui::CCutWizard* s, const char* name) {
  return Page(s)->findChild<T*>(name);
}
inline void Type(ui::CCutWizard* s, const char* field, const char* text) {
  QLineEdit* e = Field<QLineEdit>(s, field);
  ASSERT_NE(e, nullptr) << field;
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
}
inline void Click(ui::CCutWizard* s, const char* button) {
  auto* b = s->findChild<QPushButton*>(button);
  ASSERT_TRUE(b && b->isEnabled()) << button;
  QTest::mouseClick(b, Qt::LeftButton);
}
// Lets the sheet's deferred deletion run.
inline void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTest::qWait(10);
}

}  // namespace sheet_driving
