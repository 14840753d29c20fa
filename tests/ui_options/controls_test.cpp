// The small controls: the numeric edit takes digits from the top row and the keypad and keeps
// the editing keys; the in-place edit hands its text over on Enter or focus loss and nothing on
// Escape; the clickable statics act and colour themselves.
#include <gtest/gtest.h>

#include <QApplication>
#include "tests/ui_options/test_app.h"
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "platform/ui_service.h"
#include "ui/controls/small_edits.h"

namespace {

using options_test::App;

TEST(NumericEdit, DigitsFromBothRowsAndTheEditingKeys) {
  App();
  ui::CNumericEdit e;
  e.show();
  QTest::keyClicks(&e, "12");
  QTest::keyClick(&e, Qt::Key_3, Qt::KeypadModifier);  // keypad digits reach it
  EXPECT_EQ(e.text(), "123");
  for (const char* refused : {"-", ".", ",", "a", " "}) QTest::keyClicks(&e, refused);
  EXPECT_EQ(e.text(), "123");
  QTest::keyClick(&e, Qt::Key_Left);
  QTest::keyClick(&e, Qt::Key_Left);
  QTest::keyClick(&e, Qt::Key_Delete);  // the 2
  EXPECT_EQ(e.text(), "13");
  QTest::keyClick(&e, Qt::Key_Home);
  QTest::keyClick(&e, Qt::Key_9, Qt::KeypadModifier);
  QTest::keyClick(&e, Qt::Key_End);
  QTest::keyClick(&e, Qt::Key_Backspace);
  EXPECT_EQ(e.text(), "91");
}

TEST(SmartEdit, EnterAndFocusLossCommitEscapeDoesNot) {
  App();
  for (const char* how : {"enter", "focus", "escape"}) {
    SCOPED_TRACE(how);
    QWidget parent;
    parent.show();
    QString committed = "untouched";
    int commits = 0;
    QPointer<ui::CSmartEdit> e = new ui::CSmartEdit(&parent, [&](const QString& t) { committed = t, ++commits; });
    e->show();
    e->setFocus();
    QTest::keyClicks(e, "12345678901234");
    EXPECT_EQ(e->text(), "1234567890");  // ten characters at most
    if (std::string(how) == "enter") QTest::keyClick(e, Qt::Key_Return);
    if (std::string(how) == "escape") QTest::keyClick(e, Qt::Key_Escape);
    if (std::string(how) == "focus") {
      QFocusEvent out(QEvent::FocusOut);
      QApplication::sendEvent(e, &out);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(e.isNull());
    EXPECT_EQ(commits, std::string(how) == "escape" ? 0 : 1);
    EXPECT_EQ(committed, std::string(how) == "escape" ? "untouched" : "1234567890");
  }
}

TEST(Statics, ClicksToggleRunOpenAndNotify) {
  App();
  platform::ScopedUi scoped(std::make_unique<platform::ScriptedUi>());
  auto& ui = static_cast<platform::ScriptedUi&>(platform::Ui());
  std::vector<QString> opened;
  bool openWorks = false;
  ui::CStaticEx::SetOpener([&](const QString& p) { opened.push_back(p); return openWorks; });
  QWidget toggled;
  toggled.show();
  ui::CStaticEx s("text");
  int notified = 0;
  s.toggleWindow = &toggled;
  s.notify = [&] { ++notified; };
  s.show();
  QTest::mouseClick(&s, Qt::LeftButton);
  EXPECT_FALSE(toggled.isVisible());
  EXPECT_TRUE(opened.empty());  // no path: only the toggle and the notification
  EXPECT_EQ(notified, 1);
  s.filePath = "/no/such/file.txt";
  QTest::mouseClick(&s, Qt::LeftButton);
  EXPECT_TRUE(toggled.isVisible());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Unable to open /no/such/file.txt.");
  EXPECT_FALSE(s.Visited());
  openWorks = true;
  QTest::mouseClick(&s, Qt::LeftButton);
  EXPECT_TRUE(s.Visited());
  EXPECT_EQ(s.palette().color(QPalette::WindowText), QColor(0, 128, 192));
  EXPECT_EQ(notified, 3);

  ui::CStaticLink link("https://example.org/");
  link.show();
  EXPECT_EQ(link.LinkColor(), QColor(0, 0, 255));
  QTest::mouseClick(&link, Qt::LeftButton);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened.back(), "https://example.org/");
  EXPECT_EQ(link.LinkColor(), QColor(128, 0, 128));
  ui::CStaticEx::SetOpener({});
}

}  // namespace
