#include "model/machining_kind.h"

#include "core/messages.h"
#include "model/qcut.h"
#include "platform/text.h"

namespace {
constexpr int kHole = 1;
}  // namespace

int ToolKindOfSubKind(int subKind) {
  switch (subKind) {
    case 1: return 1;
    case 2: return 0;
    case 10: return 2;
    case 11: return 4;
    default: return -1;
  }
}

uint8_t SubKindOfToolKind(int toolKind) {
  switch (toolKind) {
    case 1: return 1;
    case 0: return 2;
    case 2: return 10;
    case 4: return 11;
    default: return 0;
  }
}

std::string MachiningKindName(const QCut& cut, int subKind) {
  std::string name;
  if (cut.Lav.kind == kHole) {
    switch (subKind) {
      case 1: name = GetMessageText("IDS_DRILLHOLE"); break;
      case 11: name = GetMessageText("IDS_TAPPING"); break;
      case 10: name = GetMessageText("IDS_COUNTERSINK"); break;
      case 12: name = GetMessageText("IDS_FLOWDRILL"); break;
      default: break;
    }
  }
  if (name.empty()) name = cut.Lav.name;
  return platform::ToUpper(name);
}
