#pragma once
// The command table of the document: one row per command id with its handler and its update
// rule (enabled, checked). Menus, the ribbon, the tree pane's context menu and automation all
// reach the document's commands through it.
#include <functional>
#include <string>
#include <vector>

class CCAMDoc;

namespace document {

struct CommandState {
  bool enabled = true;
  bool checked = false;
  const char* label = nullptr;  // a text key that replaces the item's own text, when set
};

struct Command {
  int id;
  const char* key;  // text key of its menu item or ribbon button
  std::function<void(CCAMDoc&)> handler;
  // Empty: the item keeps the state the framework gives it (enabled).
  std::function<CommandState(const CCAMDoc&)> update;
  // The command changes the current piece: disabled while that piece is locked (opened without
  // its edit password).
  bool changesPiece = false;
};

class CommandMap {
 public:
  explicit CommandMap(std::vector<Command> commands);
  // The row of `id`, or null.
  const Command* Find(int id) const;
  // The state of `id` (disabled for an unknown id).
  CommandState State(const CCAMDoc& doc, int id) const;
  // Runs `id` when it is known and enabled; false otherwise.
  bool Execute(CCAMDoc& doc, int id) const;
  const std::vector<Command>& All() const { return commands_; }

 private:
  std::vector<Command> commands_;
};

// Adds rows of a layer above the document (the machine's tool-path and simulation commands) to
// the document's table, once at start-up; a row of an id already in the table replaces it.
void AddCommandRows(std::vector<Command> rows);

// Command ids.
enum : int {
  ID_EDIT_UNDO = 57643,
  ID_EDIT_REDO = 57644,
  ID_EDIT_CLEAR = 57632,
  ID_PROPRIETA = 32809,
  ID_REAR = 32811,
  ID_FRONT = 32812,
  ID_ROTPEZZO_0 = 1246,
  ID_ROTPEZZO_180 = 1182,
  ID_PROFILE_OPEN = 32774,
  ID_CHECK_PROCEDURE = 32920,
  ID_ABILITA_PEZZO = 32978,
  ID_DISABILITA_PEZZO = 32987,
  ID_ELIMINA_PEZZO = 33030,
  ID_ABILITA_LAV = 32932,
  ID_DISABILITA_LAV = 32933,
  ID_PULISCI_PEZZO = 32983,
  ID_CREA_GRUPPO = 32940,
  ID_UNISCI_LAVORAZIONI = 32918,
  ID_PROBE_GROUP = 32930,
  ID_ANTICIPA_LAV = 32928,
  ID_POSTICIPA_LAV = 32929,
  ID_ELIMINA_GRUPPO = 32941,
  ID_SPECCHIA_LDT = 32865,
  ID_LENGTH = 1711,
  ID_ANG1SX = 1225,
  ID_ANG2SX = 1226,
  ID_ANG1DX = 1227,
  ID_ANG2DX = 1228,
  ID_ANGOLO_B = 1709,
  ID_ANGOLO_C = 1710,
  ID_HEAD_OPPOSITE = 1126,
  ID_HEAD_OPERATOR = 1127,
  ID_HEAD_TOP = 1128,
  ID_HEAD_BOTTOM = 1129,
  ID_LAMA = 32822,
  ID_WIZARD_TAGLIO = 32823,
  ID_DEFPRO = 1286,
  ID_COPIA_LAV = 32856,
  ID_DUPLICA_LAV = 32857,
  ID_SPOSTA_LAV = 32858,
  ID_MUTE_LAV = 32863,
  ID_PREFERENZE = 32841,
  ID_KEYBOARD_SHORTCUTS = 32842,
  ID_INSERISCI_LDT = 33019,
  ID_LOAD_GVPL = 33028,
  ID_SAVE_GVPL = 33029,
  ID_MAKE_FRAGMENTS = 33031,
  ID_PUNTATORE = 32801,
  ID_TOOL_END = 32781,
  ID_TOOL_MID = 32782,
  ID_TOOL_CENTER = 32784,
  ID_TOOL_PERP = 32786,
  ID_TOOL_PAR = 32787,
  ID_TOOL_QUADRANT = 32837,
  ID_TOOL_QV_PRO = 32862,
  ID_SIDE = 32810,
  ID_AGGIORNA_UTENSILI = 1287,
  ID_GUIDA_ORIZZONTALE = 32802,
  ID_GUIDA_VERTICALE = 32803,
  ID_GUIDA_LIBERA = 32804,
};

}  // namespace document
