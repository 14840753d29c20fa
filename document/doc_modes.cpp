// The interaction modes of the document: their names, the setter and the reset.
#include <iterator>

#include "document/cam_doc.h"

// The table is indexed by mode, so its order must follow the enumeration, with empty strings
// holding the places of unnamed modes: index 10 gives "FUNCTION_PICK". A mode out of range gives
// an empty string, never null.
const char* FunctionName(int mode) {
  static const char* const kNames[FUNCTION_COUNT] = {
      "FUNCTION_NONE", "FUNCTION_LAV", "FUNCTION_RLINE_H", "FUNCTION_RLINE_V", "FUNCTION_RLINE_A",
      "FUNCTION_COPY_LAV", "FUNCTION_SEL_TAST", "", "", "", "FUNCTION_PICK", "FUNCTION_MEASURE",
      "FUNCTION_SIMULATE", "FUNCTION_SIMULATE_ALL", "FUNCTION_TEST_DXF", "FUNCTION_DEFPRO",
      "FUNCTION_WIZ_RECOG", "FUNCTION_MANUAL_MOVE", "FUNCTION_HORALUX_MOVE", "FUNCTION_SIMULATE_ISO",
      "FUNCTION_ZOOM_WINDOW", "FUNCTION_ZONE_MORSE", "FUNCTION_WIZ_RECOG_IM", "FUNCTION_AUTO_RECOG",
      "FUNCTION_SPOSTA_LAV", "FUNCTION_LAV_NO_INPUT", "FUNCIONT_SKETCH_SELECT_PLANE",
      "FUNCIONT_SKETCH_PICK", "FUNCTION_SKETCH_PRJ", "FUNCTION_SKETCH_DRAW_LINE",
      "FUNCTION_SKETCH_DRAW_ARC", "FUNCTION_SKETCH_PREVIEW", "FUNCTION_SKETCH_GRIP_MOVE",
      "FUNCTION_SKETCH_GRIP_STRETCH", "FUNCTION_SKETCH_GRIP_ESTENDI", "FUNCTION_SKETCH_Z_PICK",
      "", "", "", "", "", "", "", "", ""};
  return mode >= 0 && mode < FUNCTION_COUNT ? kNames[mode] : "";
}

// Only stores and logs the mode; clearing pending input and refreshing the views is left to
// ResetFunction.
void CCAMDoc::SetFunction(int mode) {
  m_nFunction = mode;
  if (services) services->WriteAppLog(FunctionName(mode));
}

// Relies on the sketch modes being consecutive in the enumeration; a new one must be placed
// between these two ends.
bool CCAMDoc::IsSketchFunction() const {
  return m_nFunction >= FUNCIONT_SKETCH_PICK && m_nFunction <= FUNCTION_SKETCH_Z_PICK;
}

// The views are told last, when dialog, pending pick, mode and snap are all back at rest.
void CCAMDoc::ResetFunction() {
  CloseModelessInput();
  m_bPickPending = false;
  SetFunction(FUNCTION_NONE);
  m_nSnapMode = 0;
  UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CCAMDoc::CloseModelessInput() {
  // The dialog goes and is forgotten, so that the commands it held back are usable again.
  if (services) services->CloseModelessInput();
  app.modelessDialog = false;
}
