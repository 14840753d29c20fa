// The notice of another program that a shape file changed, sent to the running main window: the
// current piece's shape machinings of that file are read again.
#include <QApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <filesystem>
#include <fstream>

#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "ui/shape_changed_channel.h"

namespace services_test {
namespace {

// Short names: the socket's path must fit in a socket address.
class ShapeNotice : public ProgramTest {};

// A changed shape is read again when another program says so.
TEST_F(ShapeNotice, Reread) {
  Start("SASH");
  auto* channel = app_->MainFrame()->findChild<ui::ShapeChangedChannel*>();
  ASSERT_NE(channel, nullptr);
  ASSERT_FALSE(channel->SocketPath().empty());
  const std::string folder = root_.string() + "/special/";
  std::filesystem::create_directories(folder);
  ModelEnv& env = ModelEnv::Get();
  const std::string previous = env.specialFolder;
  env.specialFolder = folder;
  auto write = [&](const char* maxDrill) {
    std::ofstream(folder + "SH1.LAV") << "NAME SH1\nINPUT ALPHALAV Rotation 0 0 360\nINPUT L Length 40 1 1000 LENGTH\n"
                                      << "INPUT W Width 10 1 100 LENGTH\nMAX_DRILL " << maxDrill << "\n"
                                      << "INSERT 0 0\nSTART 0 0 3\nDRILL\nLINE L 0\nEND\n";
  };
  write("W");
  QCut& shape = *Doc().m_currentBar->cuts[0];
  ASSERT_EQ(shape.ParseLav(folder + "SH1.LAV"), 1);
  shape.EvaluateLav(0);
  shape.Lav.kind = 0;
  ASSERT_EQ(shape.Lav.maxDrill, 10);
  write("W+1");

  QLocalSocket client;
  client.connectToServer(QString::fromStdString(channel->SocketPath()));
  ASSERT_TRUE(client.waitForConnected(3000));
  client.write("C:\\SHAPES\\SH1.LAV\n");
  client.flush();
  QElapsedTimer waited;
  waited.start();
  while (shape.Lav.maxDrill == 10 && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(shape.Lav.maxDrill, 11);
  EXPECT_EQ(shape.Lav.kind, 0);
  env.specialFolder = previous;
}

}  // namespace
}  // namespace services_test
