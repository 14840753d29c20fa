// The automation service on a session bus of its own (the test runs under dbus-run-session): a
// client reaches every method over the bus, and the interface the object exports is the one of
// the interface file in the repository.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QXmlStreamReader>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusInterface>
#include <QtDBus/QDBusReply>
#include <fstream>
#include <memory>
#include <sstream>

#include "document/dbus/automation_service.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "platform/ui_service.h"
#include "tests/compiler/sample_lot.h"

namespace {

// The methods of interface Tornix.Document in an introspection text: "name(in types)out types".
QStringList Methods(const QString& xml) {
  QStringList out;
  QXmlStreamReader r(xml);
  bool inInterface = false;
  QString current, in, outTypes;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.name() == u"interface") inInterface = r.attributes().value("name") == u"Tornix.Document";
    if (!inInterface) continue;
    if (r.isStartElement() && r.name() == u"method") {
      current = r.attributes().value("name").toString();
      in.clear();
      outTypes.clear();
    } else if (r.isStartElement() && r.name() == u"arg") {
      (r.attributes().value("direction") == u"out" ? outTypes : in) += r.attributes().value("type").toString();
    } else if (r.isEndElement() && r.name() == u"method") {
      out << current + "(" + in + ")" + outTypes;
    } else if (r.isEndElement() && r.name() == u"interface") {
      inInterface = false;
    }
  }
  out.sort();
  return out;
}

// The service runs in a thread of its own with a connection of its own, so that every call of
// the test crosses the bus.
class ServiceThread : public QThread {
 public:
  void run() override {
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "tornix-service");
    CAutomationService service;
    registered = service.Register(bus);
    ready.release();
    exec();
    bus.unregisterService(CAutomationService::kServiceName);
  }
  bool registered = false;
  QSemaphore ready;
};

class AutomationBus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "document_dbus_test";
    static char* argv[] = {name, nullptr};
    app_ = new QCoreApplication(argc, argv);
    platform::SetUi(std::make_unique<platform::ScriptedUi>());
    thread_ = new ServiceThread;
    thread_->start();
    thread_->ready.acquire();
  }
  static void TearDownTestSuite() {
    thread_->quit();
    thread_->wait();
    delete thread_;
    delete app_;
  }
  QDBusInterface Interface() {
    return QDBusInterface(CAutomationService::kServiceName, CAutomationService::kObjectPath, "Tornix.Document",
                          QDBusConnection::sessionBus());
  }
  static QCoreApplication* app_;
  static ServiceThread* thread_;
};
QCoreApplication* AutomationBus::app_ = nullptr;
ServiceThread* AutomationBus::thread_ = nullptr;

TEST_F(AutomationBus, AnswersPresenceAndTheLdtControl) {
  ASSERT_TRUE(thread_->registered);
  QDBusInterface iface = Interface();
  ASSERT_TRUE(iface.isValid()) << iface.lastError().message().toStdString();
  QDBusReply<short> present = iface.call("TornixPresent");
  ASSERT_TRUE(present.isValid()) << present.error().message().toStdString();
  EXPECT_EQ(present.value(), 170);
  QDBusReply<int> shown = iface.call("ShowLdtCtrl", 1, QString("JAMB"), QString("MACHINE"), 1200.0, 0, 1.0, 2.0,
                                     3.0, 4.0);
  ASSERT_TRUE(shown.isValid()) << shown.error().message().toStdString();
  EXPECT_EQ(shown.value(), 0);
}

TEST_F(AutomationBus, PrintingAListThatIsNotThereFails) {
  auto ui = std::make_unique<platform::ScriptedUi>();
  platform::ScriptedUi* scripted = ui.get();
  auto previous = platform::SetUi(std::move(ui));
  QDBusInterface iface = Interface();
  QDBusReply<int> printed = iface.call("CompileText", QString("/no/such/list.tmp"), QString(), QString("MACHINE"), -1);
  ASSERT_TRUE(printed.isValid()) << printed.error().message().toStdString();
  EXPECT_EQ(printed.value(), 0);
  // Refused before the library is asked: no box waits for a click while the caller waits.
  EXPECT_TRUE(scripted->Boxes().empty());
  platform::SetUi(std::move(previous));
}

TEST_F(AutomationBus, ExportedInterfaceIsTheOneOfTheInterfaceFile) {
  std::ifstream file(std::string(TORNIX_SOURCE_DIR) + "/document/dbus/Tornix.Document.xml");
  std::stringstream text;
  text << file.rdbuf();
  QDBusInterface introspect(CAutomationService::kServiceName, CAutomationService::kObjectPath,
                            "org.freedesktop.DBus.Introspectable", QDBusConnection::sessionBus());
  QDBusReply<QString> xml = introspect.call("Introspect");
  ASSERT_TRUE(xml.isValid()) << xml.error().message().toStdString();
  const QStringList exported = Methods(xml.value());
  EXPECT_EQ(exported.size(), 4);
  EXPECT_EQ(exported, Methods(QString::fromStdString(text.str())));
}

TEST_F(AutomationBus, TheCommandLineExampleAnswers) {
  // The call of the README, from a program of its own.
  const platform::RunResult r = platform::Run({"gdbus", "call", "--session", "--dest", "Tornix.Document", "--object-path",
                                               "/Document", "--method", "Tornix.Document.TornixPresent"},
                                              20000, platform::SpawnOptions{{}, {}, true, true});
  if (!r.started) GTEST_SKIP() << "gdbus is not installed";
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "(int16 170,)\n");
}

TEST_F(AutomationBus, ASecondServiceCannotTakeTheName) {
  CAutomationService second;
  EXPECT_FALSE(second.Register(QDBusConnection::sessionBus()));
}

// A client compiles the sample lot over the bus: both lists become LDA programs with the fields
// the machine reads; a cancel in the compiler's name dialog gives 3 and writes no program.
TEST_F(AutomationBus, SampleLotBecomesLdaPrograms) {
  compiler_test::InstalledLot lot(TORNIX_SAMPLES, "dbus");
  auto ui = std::make_unique<platform::ScriptedUi>();
  platform::ScriptedUi* scripted = ui.get();
  auto previous = platform::SetUi(std::move(ui));
  QDBusInterface iface = Interface();
  iface.setTimeout(120000);
  for (const char* name : {"pieces", "bars"}) {
    const QString list = QString::fromStdString(lot.Lot(std::string("Prog/") + name + ".tmp").string());
    const QString program = QString(name).toUpper() + ".lda";
    const int barList = std::string(name) == "bars" ? 1 : 0;  // the flag of a list of bars
    QDBusReply<int> compiled = iface.call("CompileLDA", list, program, QString("LOT_ONE"), barList);
    ASSERT_TRUE(compiled.isValid()) << compiled.error().message().toStdString();
    EXPECT_EQ(compiled.value(), 1) << name;
    const std::string b = compiler_test::ReadFile(lot.Lot("Lda/" + program.toStdString()));
    ASSERT_GE(b.size(), 64u + 128u + 560u) << name;
    EXPECT_EQ(b.substr(0, 4), "LDA\x1A");
    EXPECT_EQ(compiler_test::TextAt(b, 10, 40), program.toStdString());
    EXPECT_EQ(compiler_test::At<int16_t>(b, 50), std::string(name) == "pieces" ? 3 : 1);
    EXPECT_EQ(compiler_test::TextAt(b, 64 + 128, 20), "FRAMES");
  }
  platform::IniWriteString(lot.Lot("Prog/Tornix.ini").string(), "GENERAL", "DONT_CHOOSE_LDA_NAME", "0");
  platform::IniClearCache();
  scripted->QueueFile(std::nullopt);
  const QString list = QString::fromStdString(lot.Lot("Prog/pieces.tmp").string());
  QDBusReply<int> cancelled = iface.call("CompileLDA", list, QString("CANCELLED.lda"), QString("LOT_ONE"), 0);
  ASSERT_TRUE(cancelled.isValid()) << cancelled.error().message().toStdString();
  EXPECT_EQ(cancelled.value(), 3);
  EXPECT_FALSE(std::filesystem::exists(lot.Lot("Lda/CANCELLED.lda")));
  platform::SetUi(std::move(previous));
}

}  // namespace
