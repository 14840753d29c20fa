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
#include "ui/controls/dxf_outline_static.h"
#include "ui/controls/series_tree.h"
#include "ui/controls/small_edits.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

using options_test::App;

// Each control is driven with synthetic key, mouse and focus events and judged by its text,
// callbacks, colours or painted pixels. Message boxes go to a scripted interface and file opening
// to a replaceable function, so no real program is started. The series tree is filled from
// temporary folders and the outline static from a sample drawing.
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
  // Two steps left of the end put the cursor between 1 and 2, so Delete removes the 2. Below, 9
  // typed at the start gives 913, and Backspace at the end leaves 91.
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
    // The edit deletes itself when it finishes, so a QPointer is used, which turns null instead of
    // dangling.
    QPointer<ui::CSmartEdit> e = new ui::CSmartEdit(&parent, [&](const QString& t) { committed = t, ++commits; });
    e->show();
    e->setFocus();
    QTest::keyClicks(e, "12345678901234");
    EXPECT_EQ(e->text(), "1234567890");  // ten characters at most
    if (std::string(how) == "enter") QTest::keyClick(e, Qt::Key_Return);
    if (std::string(how) == "escape") QTest::keyClick(e, Qt::Key_Escape);
    if (std::string(how) == "focus") {
      // The event is sent straight to the edit, so this case does not depend on the window system
      // really moving the focus.
      QFocusEvent out(QEvent::FocusOut);
      QApplication::sendEvent(e, &out);
    }
    // Deferred deletions wait for an event loop, and none runs here. Without this call the edit
    // would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(e.isNull());
    // The exact count matters: an edit that committed on Enter and again on losing the focus while
    // closing would give 2.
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
  // The opener is shared by all the statics, link included. It captures openWorks by reference, so
  // changing that variable later changes the outcome of the next click.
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
  // A failed opening shows a box and leaves the static unvisited, yet the toggle and the
  // notification still happen, which is why three clicks give three notifications.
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
  // Two attempts on the file and one on the link. The first click had no path and never reached
  // the opener.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened.back(), "https://example.org/");
  EXPECT_EQ(link.LinkColor(), QColor(128, 0, 128));
  // The lambda refers to locals of this test, so it must be removed before they go out of scope.
  ui::CStaticEx::SetOpener({});
}

}  // namespace

// The series tree and the DXF outline static of the profile dialogs.
namespace {

namespace fs = std::filesystem;

// Owns a uniquely named folder and removes it with its contents at the end of the scope, even when
// an assertion leaves the test early.
struct TempFolder {
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "series-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer and not a literal.
    path = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

std::vector<std::string> Children(const ui::CTreeSerieCtrl& tree) {
  std::vector<std::string> names;
  const QTreeWidgetItem* root = tree.topLevelItem(0);
  // An empty tree has no root item, and the test on root then yields an empty list.
  for (int i = 0; root && i < root->childCount(); ++i) names.push_back(root->child(i)->text(0).toStdString());
  return names;
}

TEST(SeriesTree, NaturalOrderExclusionsAndTheWantedSeries) {
  App();
  TempFolder dxf;
  for (const char* name : {"S10", "S9", "frames", "~RECOVER", "Tubes"}) fs::create_directories(dxf.path / name);
  std::ofstream(dxf.path / "not-a-folder.dxf") << "x";
  const std::string root = dxf.path.string() + "/";
  ui::CTreeSerieCtrl tree;
  const std::vector<std::string> excluded{"~recover"};
  // Both the exclusion and the wanted folder differ in case from the names on disk, so matching
  // must ignore case.
  tree.FillSeries(root, root + "tubes/", &excluded);
  // Numbers compare by value, so S9 precedes S10, and letter case does not push frames behind the
  // capitals. The plain file is not listed.
  EXPECT_EQ(Children(tree), (std::vector<std::string>{"frames", "S9", "S10", "Tubes"}));
  EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), dxf.path.string());
  EXPECT_EQ(tree.GetSelectedSerie(), "tubes");
  tree.setCurrentItem(tree.topLevelItem(0)->child(2));
  EXPECT_EQ(tree.GetSelectedSerie(), "s10");
  // A wanted folder that is not there selects the root, which names no series.
  tree.FillSeries(root, root + "none/", nullptr);
  // Five entries: the four from before plus ~RECOVER, now that nothing is excluded. It also shows
  // that a second fill replaces the first.
  EXPECT_EQ(Children(tree).size(), 5u);
  EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
  EXPECT_EQ(tree.GetSelectedSerie(), "");
  TempFolder empty;
  tree.FillSeries(empty.path.string(), "", nullptr);
  EXPECT_TRUE(Children(tree).empty());
  EXPECT_EQ(tree.GetSelectedSerie(), "");
}

// Pixels of the static that are not its background.
int DrawnPixels(ui::MViewDXFStatic& view) {
  // The widget is rendered into an image, so the count reflects what it really paints. It assumes
  // a white background.
  const QImage image = view.grab().toImage();
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) drawn += image.pixelColor(x, y) != QColor(Qt::white);
  return drawn;
}

TEST(DxfOutlineStatic, PaintsTheOutlineOrOnlyItsBackground) {
  App();
  ui::MViewDXFStatic view;
  view.resize(120, 100);
  EXPECT_EQ(DrawnPixels(view), 0);
  const std::string dxf = std::string(TORNIX_SAMPLES_DIR) + "/profiles/Dxf/TUBES/RT6040.DXF";
  view.SetDXFFile(dxf, 0, 0, 0, 0);
  // This count without the marker is the baseline for the next drawing of the same file.
  const int plain = DrawnPixels(view);
  EXPECT_GT(plain, 100);
  view.SetDXFFile(dxf, 0, 0, 0, 1);
  EXPECT_GT(DrawnPixels(view), plain);  // the corner marker adds its strip
  view.SetDXFFile(dxf, 1, 0, 90, 0);
  EXPECT_GT(DrawnPixels(view), 100);
  view.SetDXFFile("/nonexistent/x.dxf", 0, 0, 0, 0);
  // A file that cannot be read must also clear the outline drawn before it.
  EXPECT_EQ(DrawnPixels(view), 0);
  view.SetBackColor(Qt::black);
  view.SetDXFFile("", 0, 0, 0, 0);
  // One pixel is checked directly because DrawnPixels compares with white and would count the
  // whole black background as drawn.
  EXPECT_EQ(view.grab().toImage().pixelColor(5, 5), QColor(Qt::black));
}

}  // namespace
