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
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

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

// What the service's calls wrote to the log.
std::mutex logMutex;
std::vector<std::string> serviceLog;

std::vector<std::string> TakeLog() {
  std::lock_guard lock(logMutex);
  return std::exchange(serviceLog, {});
}

// The service runs in a thread of its own with a connection of its own, so that every call of
// the test crosses the bus.
class ServiceThread : public QThread {
 public:
  void run() override {
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "tornix-service");
    auto automation = std::make_shared<document::Automation>();
    automation->SetUnattended([](const std::string& line) {
      std::lock_guard lock(logMutex);
      serviceLog.push_back(line);
    });
    CAutomationService service(automation);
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
// the machine reads; no call shows a box or a file dialog.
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
  // Asked to choose the program's name, an automation call takes the name it was given; an
  // output that exists is replaced only when the call's flags allow it, and nobody is asked.
  platform::IniWriteString(lot.Lot("Prog/Tornix.ini").string(), "GENERAL", "DONT_CHOOSE_LDA_NAME", "0");
  platform::IniClearCache();
  const QString list = QString::fromStdString(lot.Lot("Prog/pieces.tmp").string());
  QDBusReply<int> named = iface.call("CompileLDA", list, QString("NAMED.lda"), QString("LOT_ONE"), 0);
  ASSERT_TRUE(named.isValid()) << named.error().message().toStdString();
  EXPECT_EQ(named.value(), 1);
  const std::filesystem::path existing = lot.Lot("Lda/NAMED.lda");
  const std::string before = compiler_test::ReadFile(existing);
  for (int dontChoose : {0, 1}) {
    platform::IniWriteString(lot.Lot("Prog/Tornix.ini").string(), "GENERAL", "DONT_CHOOSE_LDA_NAME",
                             std::to_string(dontChoose).c_str());
    platform::IniClearCache();
    std::filesystem::last_write_time(existing, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto stamp = std::filesystem::last_write_time(existing);
    QDBusReply<int> kept = iface.call("CompileLDA", list, QString("NAMED.lda"), QString("LOT_ONE"), 0);
    ASSERT_TRUE(kept.isValid()) << kept.error().message().toStdString();
    EXPECT_EQ(kept.value(), 3) << dontChoose;
    EXPECT_EQ(std::filesystem::last_write_time(existing), stamp) << dontChoose;
    QDBusReply<int> replaced = iface.call("CompileLDA", list, QString("NAMED.lda"), QString("LOT_ONE"),
                                          document::Automation::kFlagReplaceOutput);
    ASSERT_TRUE(replaced.isValid()) << replaced.error().message().toStdString();
    EXPECT_EQ(replaced.value(), 1) << dontChoose;
    EXPECT_NE(std::filesystem::last_write_time(existing), stamp) << dontChoose;
  }
  EXPECT_EQ(compiler_test::ReadFile(existing).size(), before.size());
  EXPECT_TRUE(scripted->Boxes().empty());
  EXPECT_TRUE(scripted->FileChoices().empty());
  // A list that is not there fails with its message in the log.
  TakeLog();
  QDBusReply<int> missing = iface.call("CompileLDA", QString("/no/such/list.tmp"), QString("MISSING.lda"),
                                       QString("LOT_ONE"), 0);
  ASSERT_TRUE(missing.isValid()) << missing.error().message().toStdString();
  EXPECT_EQ(missing.value(), 0);
  EXPECT_TRUE(scripted->Boxes().empty());
  EXPECT_FALSE(TakeLog().empty());
  platform::SetUi(std::move(previous));
}

}  // namespace
