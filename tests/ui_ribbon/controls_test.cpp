// The coloured controls, the Enter-aware edit, the floating measure box and the preview host.
#include <QSignalSpy>
#include <QTest>

#include "tests/ui_panes/panes_fixture.h"
#include "ui/color_controls.h"
#include "ui/ribbon_icons.h"

namespace panes_test {
namespace {

TEST(ColourControls, ColoursAreShownAndTheStaticStartsOnButtonFace) {
  App();
  // The default background is compared with the application palette, not a fixed colour, so the
  // check holds under whichever style the tests run.
  ui::CColorStatic label;
  EXPECT_EQ(label.BkColor(), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(label.TextColor(), QColor(Qt::black));
  label.SetTextRed();
  EXPECT_EQ(label.TextColor(), QColor(255, 0, 0));
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // The background getter and the palette must agree, since the palette is what Qt paints from.
  EXPECT_EQ(label.palette().color(QPalette::Window), label.BkColor());
  ui::CColorEdit edit;
  edit.SetBkColor(QColor(255, 255, 180));
  EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 255, 180));
  ui::CColorComboBox combo;
  combo.SetBkColor(Qt::green);
  combo.SetTextColor(Qt::blue);
  // A combo box takes its colours through the Button roles, whereas the edit above uses Base.
  EXPECT_EQ(combo.palette().color(QPalette::Button), QColor(Qt::green));
  EXPECT_EQ(combo.palette().color(QPalette::ButtonText), QColor(Qt::blue));
}

TEST(ColourControls, EnterEditTellsItsParentOnlyWhenAWindowHasTheFocus) {
  App();
  QWidget window;
  auto* edit = new ui::CEnterEdit(&window);
  QSignalSpy told(edit, &ui::CEnterEdit::keyMessage);
  QSignalSpy returned(edit, &QLineEdit::returnPressed);
  // Nothing has the focus: no message, the key is still handled.
  QTest::keyClick(edit, Qt::Key_Return);
  // The window has not been shown yet, so no widget has the focus. The key event still goes
  // straight to the edit, which emits returnPressed but not keyMessage.
  EXPECT_EQ(told.count(), 0);
  EXPECT_EQ(returned.count(), 1);
  window.show();
  window.activateWindow();
  // Qt gives a widget the focus only in an active window, so setFocus must wait for this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();
  QApplication::processEvents();
  QTest::keyClick(edit, Qt::Key_Escape);
  QTest::keyClick(edit, Qt::Key_Return);
  // A fatal check, because the next lines index both entries.
  ASSERT_EQ(told.count(), 2);
  EXPECT_EQ(told[0][0].toInt(), Qt::Key_Escape);
  EXPECT_EQ(told[1][0].toInt(), Qt::Key_Return);
  EXPECT_TRUE(edit->hasFocus());  // the focus came back
}

TEST(ColourControls, FloatingEditIsMadeOnceAndCentredOnEachPoint) {
  App();
  QWidget host;
  host.resize(400, 300);
  ui::CFloatingEdit floating(&host);
  // The box is created lazily by the first ShowText.
  EXPECT_EQ(floating.Box(), nullptr);
  floating.ShowText("12.5", 100, 80);
  QLineEdit* box = floating.Box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parentWidget(), &host);
  EXPECT_TRUE(box->font().italic());
  EXPECT_EQ(box->font().weight(), QFont::Black);
  EXPECT_EQ(box->text(), "12.5");
  // One pixel of tolerance covers integer rounding: a box 100 wide starting at 0 has its centre at
  // 49.
  EXPECT_NEAR(box->geometry().center().x(), 100, 1);
  EXPECT_NEAR(box->geometry().center().y(), 80, 1);
  // Kept now because the second ShowText resizes this same box.
  const int narrow = box->width();
  floating.ShowText("1234.567", 200, 150);
  EXPECT_EQ(floating.Box(), box);  // moved and resized, not made again
  EXPECT_GT(box->width(), narrow);
  EXPECT_NEAR(box->geometry().center().x(), 200, 1);
}

TEST(ColourControls, PreviewHostNeedsThePreviewLibrary) {
  App();
  QWidget parent;
  // Without a registered factory Create returns null, so this must run before the registration
  // below.
  EXPECT_EQ(ui::CTornixPreviewCtrl::Create("preview", QRect(0, 0, 100, 80), &parent, 1001), nullptr);
  ui::CTornixPreviewCtrl::RegisterFactory([](QWidget* p) { return new QWidget(p); });
  QWidget* w = ui::CTornixPreviewCtrl::Create("preview", QRect(5, 5, 100, 80), &parent, 1001);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parentWidget(), &parent);
  EXPECT_EQ(w->geometry(), QRect(5, 5, 100, 80));
  EXPECT_EQ(w->property("controlId").toInt(), 1001);
  // The factory is static and outlives the test; an empty one keeps it from reaching later tests.
  ui::CTornixPreviewCtrl::RegisterFactory({});
}

// Icons are drawn at the size and density asked for, and greyed when disabled.
TEST(RibbonIcons, DrawnSharpAtEveryDensity) {
  App();
  EXPECT_EQ(ui::GlyphOf(57643), ui::Glyph::kUndo);
  EXPECT_EQ(ui::GlyphOf(1), ui::Glyph::kNone);
  for (int id : {57643, 1}) {  // a glyph, and a tile with initials
    const QIcon icon = ui::RibbonIcon(id, 1721, 3, "RIB_LAV_MODIFICA");
    for (qreal ratio : {1.0, 1.5, 2.0}) {
      const QPixmap pm = icon.pixmap(QSize(32, 32), ratio);
      // The size asked for is logical: 32 at ratio 1.5 must give 48 real pixels.
      EXPECT_EQ(pm.width(), qRound(32 * ratio)) << id << " " << ratio;
      EXPECT_EQ(pm.devicePixelRatio(), ratio);
      const QImage image = pm.toImage();
      // Counts pixels that are not fully transparent, to catch a blank icon. At ratio 1.0 the
      // limit is 1024 / 10 = 102, so at least 103 must be painted.
      int painted = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
      EXPECT_GT(painted, image.width() * image.height() / 10) << id;
    }
    // Compared as images because QImage equality looks at the pixels.
    const QImage normal = icon.pixmap(QSize(16, 16), 1.0).toImage();
    const QImage disabled = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    EXPECT_NE(normal, disabled) << id;
  }
}

}  // namespace
}  // namespace panes_test
