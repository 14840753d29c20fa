// The picture, the tiled background and the image toggle button: a missing or broken file leaves
// them empty, the background covers the area from the origin, and the button latches by itself
// only with autoToggle, drawing the image of its state.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "tests/ui_options/test_app.h"
#include "ui/controls/image_controls.h"

namespace {

namespace fs = std::filesystem;

QImage Filled(int w, int h, QColor c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

TEST(ImageControls, PicturesAndBackgroundsFromFiles) {
  options_test::App();
  const fs::path dir = fs::temp_directory_path() / ("image_controls_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string png = (dir / "red.png").string(), broken = (dir / "broken.png").string();
  Filled(4, 3, Qt::red).save(QString::fromStdString(png));
  std::ofstream(broken) << "not a picture";
  ui::CIPicture picture;
  for (const auto& [path, loads] : {std::pair{png, true}, {broken, false}, {(dir / "missing.jpg").string(), false}}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(picture.LoadPictureFile(path), loads);
    EXPECT_EQ(picture.Empty(), !loads);
  }
  QImage canvas = Filled(20, 20, Qt::white);
  {
    QPainter p(&canvas);
    EXPECT_FALSE(picture.DrawPictureScaled(p, 0, 0, 1.0));  // the last load failed: empty
    ASSERT_TRUE(picture.LoadPictureFile(png));
    EXPECT_TRUE(picture.DrawPictureScaled(p, 2, 2, 2.0));
  }
  EXPECT_EQ(canvas.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(9, 7), QColor(Qt::red));   // 4 x 3 twice as large
  EXPECT_EQ(canvas.pixelColor(10, 8), QColor(Qt::white));

  ui::CBackgroundUtil background;
  QImage ground = Filled(10, 7, Qt::white);
  QPainter p(&ground);
  EXPECT_FALSE(background.TileBackground(p, 0, 0, 10, 7));  // nothing loaded: the owner erases
  ASSERT_TRUE(background.LoadBackground(png));
  EXPECT_TRUE(background.TileBackground(p, 0, 0, 0, 7));     // an empty area: nothing drawn
  EXPECT_EQ(ground.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_TRUE(background.TileBackground(p, 0, 0, 10, 7));
  p.end();
  EXPECT_EQ(ground.pixelColor(9, 6), QColor(Qt::red));
  fs::remove_all(dir);
}

TEST(ImageControls, TheButtonLatchesOnlyWithAutoToggle) {
  options_test::App();
  for (bool autoToggle : {false, true}) {
    SCOPED_TRACE(autoToggle);
    ui::CImageToggleButton button("side");
    button.autoToggle = autoToggle;
    button.sunkenWhenChecked = true;
    button.imageUnchecked = Filled(8, 8, Qt::blue);
    button.imageChecked = Filled(8, 8, Qt::green);
    button.resize(40, 30);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);  // the owner hears every click
    EXPECT_EQ(button.Checked(), autoToggle);
    button.SetChecked(true);  // as the owner of a group does
    EXPECT_TRUE(button.Sunken());
    const QImage face = button.grab().toImage();
    EXPECT_EQ(face.pixelColor(20, 15), QColor(Qt::green));
    button.SetChecked(false);
    EXPECT_EQ(button.grab().toImage().pixelColor(20, 15), QColor(Qt::blue));
    EXPECT_FALSE(button.Sunken());
  }
}

}  // namespace
