/*
 * Copies the recognition INI path and the force-faces flag from the runtime data into the
 * toolkit's defaults, at connection time and through a settings-loaded listener.
 */
#include "geom3d/geom3d_runtime.h"

#include "core/runtime_data.h"
#include "geom3d/geom3d_tolerance.h"

namespace geom3d {

void ApplyRuntimeRecognitionSettings(const CTornixRuntimeData& data) {
  SetDefaultRecognitionIni(data.RecognitionIniPath);
  SetDefaultForceFacesRecog(data.CadImportSettings.ForceFacesRecog);
}

void ConnectRuntimeRecognitionSettings() {
  CTornixRuntimeData::SetSettingsLoadedListener(ApplyRuntimeRecognitionSettings);
  if (cpdata) ApplyRuntimeRecognitionSettings(*cpdata);
}

}  // namespace geom3d
