#include "document/setup_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <map>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/time_process.h"
#include "document/cam_doc.h"
#include "document/doc_operation_list.h"
#include "ldt/operations.h"
#include "model/qbar.h"
#include "platform/fixed_record.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace document {

std::string EncodeSetupHeader(const SetupHeader& h) {
  platform::FixedRecordOut r(kSetupHeaderSize);
  r.Text(0, 20, h.when.substr(0, 19));
  r.Text(20, 20, h.user.substr(0, 20));
  r.Text(41, 16, h.computer.substr(0, 15));
  r.I32(60, h.machineType);
  r.Text(64, 19, h.configuration.substr(0, 19));
  r.I32(84, h.barCount);
  r.I32(88, h.version);
  return r.Bytes();
}

bool DecodeSetupHeader(std::string_view bytes, SetupHeader& h) {
  if (bytes.size() < kSetupHeaderSize) return false;
  platform::FixedRecordIn r{std::string(bytes.substr(0, kSetupHeaderSize))};
  h.when = r.Text(0, 20);
  // The user field is full without a terminator when the name is 20 long.
  h.user = r.Text(20, 20);
  h.computer = r.Text(41, 16);
  h.machineType = r.At(60).I32();
  h.configuration = r.Text(64, 19);
  h.barCount = r.At(84).I32();
  h.version = r.At(88).I32();
  return true;
}

ProgramHooks& Program() {
  static ProgramHooks hooks;
  return hooks;
}

COperationList& OperationsOf(CCAMDoc& doc) {
  if (COperationList* list = OperationListOf(doc)) return *list;
  static std::map<const CCAMDoc*, COperationList> kept;
  return kept[&doc];
}

COperation StationRecord() {
  const int stations = std::clamp(Program().stationCount ? Program().stationCount() : 1, 0, 15);
  COperation start = COperation::Start();
  const auto count = static_cast<int16_t>(stations);
  std::memcpy(start.data1.data(), &count, sizeof count);
  for (int n = 0; n < stations; ++n) {
    const int minimum = cpdata ? cpdata->MachineDescription.ClampRanges[n][0] : 0;
    const auto position = static_cast<int32_t>((minimum + 200.0 * n) * 1000);
    std::memcpy(start.data1.data() + 4 + 4 * n, &position, sizeof position);
  }
  return start;
}

void StartOperationList(CCAMDoc& doc) {
  if (doc.app.programMode) return;
  doc.DeleteAllBars();
  doc.ClearUndoRedo();
  doc.Present(Presentation::RemoveAll);
  COperationList& ops = OperationsOf(doc);
  ops.items.clear();
  ops.items.push_back(std::make_unique<COperation>(StationRecord()));
  doc.app.programMode = true;
}

namespace {

std::string UserName() {
  const char* user = std::getenv("USER");
  return user ? user : "";
}

std::string ComputerName() {
  char host[256] = {};
  return ::gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string();
}

ConfigurationSwitch& Switch() {
  static ConfigurationSwitch change;
  return change;
}

// The configuration of the setup in use: the present one as it is, another only through the
// program's switch (which checks that it is listed and its folders can be set).
bool UseConfiguration(CCAMDoc& doc, const std::string& name, int type) {
  if (name == doc.settings.machineName) return true;
  if (!Switch() || !Switch()(name, type)) return false;
  doc.settings = DocSettings::Current();
  return true;
}

void Say(const std::string& key) {
  platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

std::string SetupFolder(const CCAMDoc& doc) { return platform::AppendBackslash(doc.settings.workFolder) + "PRG\\"; }

}  // namespace

void SetConfigurationSwitch(ConfigurationSwitch change) { Switch() = std::move(change); }

std::string EncodeSetup(const CCAMDoc& doc) {
  SetupHeader h;
  h.when = GetLocalTimeText() + " " + GetLocalDateText();
  h.user = UserName();
  h.computer = ComputerName();
  h.machineType = doc.settings.machineType;
  h.configuration = doc.settings.machineName;
  h.barCount = doc.BarCount();
  std::string bytes = EncodeSetupHeader(h);
  for (const QBar* bar : doc.m_vBar) bytes += bar->EncodeSetupRecord();
  return bytes;
}

int SaveSetup(CCAMDoc& doc, const std::string& path) {
  return platform::WriteFileAtomic(platform::ToHostPath(path), EncodeSetup(doc)) ? 1 : 0;
}

int LoadSetup(CCAMDoc& doc, const std::string& path) {
  std::string bytes;
  SetupHeader h;
  if (!platform::ReadFileBytes(platform::ToHostPath(path), bytes) || !DecodeSetupHeader(bytes, h)) {
    Say("IDS_LOADSETUP_ERROR1");
    return 0;
  }
  // Everything is checked before the machine configuration changes.
  const size_t records = (bytes.size() - kSetupHeaderSize) / QBar::kSetupRecordSize;
  if (h.version != kSetupVersion || h.barCount < 0 || static_cast<size_t>(h.barCount) > records) {
    Say("IDS_LOADSETUP_ERROR1");
    return 0;
  }
  const DocSettings before = doc.settings;
  if (!UseConfiguration(doc, h.configuration, h.machineType)) return 0;
  doc.settings.machineType = h.machineType;
  std::vector<std::unique_ptr<QBar>> bars;
  for (int i = 0; i < h.barCount; ++i) {
    auto bar = std::make_unique<QBar>(&doc);
    const size_t at = kSetupHeaderSize + i * QBar::kSetupRecordSize;
    if (!bar->DecodeSetupRecord(bytes.substr(at, QBar::kSetupRecordSize))) {
      if (before.machineName != doc.settings.machineName) UseConfiguration(doc, before.machineName, before.machineType);
      doc.settings = before;
      return 0;
    }
    bars.push_back(std::move(bar));
  }
  doc.app.programMode = false;
  StartOperationList(doc);
  for (auto& bar : bars) doc.AddBar(bar.release());
  if (doc.BarCount() > 0) doc.SetCurrentBar(0);
  doc.UpdateAllViewsEx(nullptr, kHintHeadAtRest);
  return 1;
}

void OnLoadSetup(CCAMDoc& doc) {
  // A document with pieces goes only once the user has had the last word on its changes.
  if (doc.BarCount() > 0) {
    if (!doc.SaveModified()) return;
    doc.OnNewDocument(false);
    doc.app.programMode = false;
  }
  platform::FileChoice choice;
  choice.initialPath = SetupFolder(doc);
  choice.defaultExtension = "setup";
  choice.filter = "SETUP file (*.setup)|*.setup||";
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return;
  if (!LoadSetup(doc, *chosen)) {
    Say("IDS_LOADSETUP_ERROR0");
    return;
  }
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void OnSaveSetup(CCAMDoc& doc) {
  platform::FileChoice choice;
  choice.save = true;
  std::string title = platform::GetFileTitle(doc.GetTitle());
  choice.initialPath = SetupFolder(doc) + title;
  choice.defaultExtension = "setup";
  choice.filter = "SETUP file (*.setup)|*.setup||";
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return;
  if (!SaveSetup(doc, *chosen)) Say("IDS_SAVESETUP_ERROR0");
}

}  // namespace document
