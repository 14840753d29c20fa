/*
 * Puts the automation object on D-Bus. Text arguments are converted from Unicode to code page
 * 1252, the call goes to the shared document::Automation, and its result returns to the caller.
 * Construction creates the adaptor; Register must follow before a bus can reach the object.
 */
#include "document/dbus/automation_service.h"

#include "platform/text.h"
#include "tornix_document_adaptor.h"

namespace {

// A text of the bus as the program keeps it.
std::string Stored(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return platform::Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace

CAutomationService::CAutomationService(std::shared_ptr<document::Automation> automation, QObject* parent)
    : QObject(parent), automation_(automation ? std::move(automation) : std::make_shared<document::Automation>()) {
  // A caller on the bus waits for its answer: nobody is asked anything on its behalf.
  if (!automation_->Unattended()) automation_->SetUnattended();
  // The adaptor is a child of this object, so Qt deletes it together with its parent.
  new TornixDocumentAdaptor(this);
}

bool CAutomationService::Register(QDBusConnection bus) {
  if (!bus.isConnected()) return false;
  // The object is exported before the name is taken, so a client that sees the name finds the
  // object there.
  if (!bus.registerObject(kObjectPath, this)) return false;
  if (!bus.registerService(kServiceName)) {
    // Undoes the export, so a failed call leaves nothing behind on the bus.
    bus.unregisterObject(kObjectPath);
    return false;
  }
  return true;
}

int CAutomationService::ShowLdtCtrl(int mode, const QString& ldt, const QString& configuration, double length,
                                    int flags, double value1, double value2, double value3, double value4) {
  // The four values are this call's own copies, so anything written through the pointers does not
  // reach the bus caller.
  return automation_->ShowLdtCtrl(mode, Stored(ldt), Stored(configuration), length, flags, &value1, &value2, &value3,
                                  &value4);
}

int CAutomationService::CompileLDA(const QString& inputList, const QString& outputName, const QString& machine,
                                   int flags) {
  return automation_->CompileLDA(Stored(inputList), Stored(outputName), Stored(machine), flags);
}

short CAutomationService::TornixPresent() { return automation_->TornixPresent(); }

int CAutomationService::CompileText(const QString& listPath, const QString& text, const QString& configuration,
                                    int mode) {
  return automation_->CompileText(Stored(listPath), Stored(text), Stored(configuration), mode);
}
