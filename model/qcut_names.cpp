/*
 * Builds the upper-case display name of a machining: for LAV kind 1 a message chosen by the
 * sub-kind, and the LAV name when no message is chosen or its text is empty.
 */
#include "model/qcut_names.h"

#include "model/model_env.h"
#include "model/qcut.h"
#include "platform/text.h"

std::string GetKindName(const QCut& cut) { return GetKindName(cut, cut.subKind); }

std::string GetKindName(const QCut& cut, int subKind) {
  const char* key = nullptr;
  if (cut.Lav.kind == 1) {
    switch (subKind) {
      case 1: key = "IDS_DRILLHOLE"; break;
      case 11: key = "IDS_TAPPING"; break;
      case 10: key = "IDS_COUNTERSINK"; break;
      case 12: key = "IDS_FLOWDRILL"; break;
      default: break;
    }
  }
  const std::string name = key ? ModelMessage(key) : std::string();
  return platform::ToUpper(name.empty() ? cut.Lav.name : name);
}
