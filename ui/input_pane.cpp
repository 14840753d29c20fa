/*
 * Turns texts into lines of a list, each led by the upper-case name of the document's function
 * mode. AddLine passes the mode number to InputLine, which gets the message key from
 * FunctionModeKey and the name from the message texts. The pane keeps a bare pointer to the
 * document last passed and does not own it.
 */
#include "ui/input_pane.h"

#include <cctype>

#include "core/messages.h"
#include "document/cam_doc.h"

namespace ui {

std::string FunctionModeKey(int mode) {
  // The position is the mode number, so moving or dropping an entry renames the modes after it.
  // Mode 10 gives FUNCTION_PICK; modes 0 and 7 to 9 have no name.
  static const char* const kNames[36] = {
      "", "FUNCTION_LAV", "FUNCTION_RLINE_H", "FUNCTION_RLINE_V", "FUNCTION_RLINE_A", "FUNCTION_COPY_LAV",
      "FUNCTION_SEL_TAST", "", "", "", "FUNCTION_PICK", "FUNCTION_MEASURE", "FUNCTION_SIMULATE",
      "FUNCTION_SIMULATE_ALL", "FUNCTION_TEST_DXF", "FUNCTION_DEFPRO", "FUNCTION_WIZ_RECOG",
      "FUNCTION_MANUAL_MOVE", "FUNCTION_HORALUX_MOVE", "FUNCTION_SIMULATE_ISO", "FUNCTION_ZOOM_WINDOW",
      "FUNCTION_ZONE_MORSE", "FUNCTION_WIZ_RECOG_IM", "FUNCTION_AUTO_RECOG", "FUNCTION_SPOSTA_LAV",
      "FUNCTION_LAV_NO_INPUT", "FUNCTION_SKETCH_SELECT_PLANE", "FUNCTION_SKETCH", "FUNCTION_SKETCH_PRJ",
      "FUNCTION_SKETCH_DRAW_LINE", "FUNCTION_SKETCH_DRAW_ARC", "FUNCTION_SKETCH_PREVIEW",
      "FUNCTION_SKETCH_GRIP_MOVE", "FUNCTION_SKETCH_GRIP_STRETCH", "FUNCTION_SKETCH_GRIP_ESTENDI",
      "FUNCTION_SKETCH_Z_PICK"};
  return mode >= 0 && mode < 36 ? kNames[mode] : "";
}

std::string GetFunctionModeName(const CCAMDoc& doc) { return FunctionModeKey(doc.m_nFunction); }

std::string InputLine(int mode, const std::string& text) {
  const std::string key = FunctionModeKey(mode);
  std::string name = key.empty() ? std::string() : GetMessageText(key);
  // toupper is undefined for negative values, which bytes above 127 become where char is signed.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name + "> " + text;
}

CInputPane::CInputPane(QWidget* parent) : QListWidget(parent) { setObjectName("CInputPane"); }

void CInputPane::AddLine(const CCAMDoc* doc, const std::string& text) {
  // Set before the null test, so a null call also clears the former document.
  doc_ = doc;
  if (!doc) {
    addItem(QString::fromLatin1(GetMessageText("IDS_ERROR_NO_OPEN_DOCUMENT").c_str()));
    return;
  }
  // The first line comes after blank lines, so that lines appear at the bottom of the list.
  if (count() == 0)
    for (int i = 0; i < 20; ++i) addItem("\n");
  addItem(QString::fromLatin1(InputLine(doc->m_nFunction, text).c_str()));
  setCurrentRow(count() - 1);
  scrollToItem(item(count() - 1), QAbstractItemView::PositionAtTop);
}

}  // namespace ui
