#pragma once
// The toolkit's default settings taken from the runtime data.
class CTornixRuntimeData;

namespace geom3d {

// Sets the default recognition INI and FORCE_FACES_RECOG from `data`.
void ApplyRuntimeRecognitionSettings(const CTornixRuntimeData& data);

// Applies the runtime data's settings now (when it exists) and again after every later load of
// the program INI or the recognition INI. Called once at start-up.
void ConnectRuntimeRecognitionSettings();

}  // namespace geom3d
