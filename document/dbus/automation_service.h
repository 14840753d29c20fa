#pragma once
// The document's automation interface as the D-Bus service "Tornix.Document" of the running
// program: the object "/Document" with the methods of Tornix.Document.xml.
#include <QObject>
#include <QString>
#include <QtDBus/QDBusConnection>
#include <memory>

#include "document/automation.h"

class CAutomationService : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kServiceName = "Tornix.Document";
  static constexpr const char* kObjectPath = "/Document";

  explicit CAutomationService(std::shared_ptr<document::Automation> automation = nullptr, QObject* parent = nullptr);

  // Takes the service name and exports the object on `bus`; false when the bus is not there or
  // another program holds the name.
  bool Register(QDBusConnection bus);

 public Q_SLOTS:
  int ShowLdtCtrl(int mode, const QString& ldt, const QString& configuration, double length, int flags,
                  double value1, double value2, double value3, double value4);
  int CompileLDA(const QString& inputList, const QString& outputName, const QString& machine, int flags);
  short TornixPresent();
  int CompileText(const QString& listPath, const QString& text, const QString& configuration, int mode);

 private:
  std::shared_ptr<document::Automation> automation_;
};
