#include "ui/ribbon_layout.h"

#include "document/cam_doc.h"

namespace ui {

const std::vector<RibbonItem>& RibbonLayout() {
  static const std::vector<RibbonItem> items = {
    {RibbonItem::kCategory, 0, "RIB_HOME"},
    {RibbonItem::kPanel, 0, "RIB_NUOVO"},
    {RibbonItem::kButton, 32855, "RIB_NUOVO_CONF"},
    {RibbonItem::kButton, 57600, "RIB_NUOVO_STANDARD"},
    {RibbonItem::kButton, 32935, "RIB_NUOVO_ORDINATO"},
    {RibbonItem::kButton, 32936, "RIB_NUOVO_GENERICO"},
    {RibbonItem::kPanel, 0, "RIB_CARICA"},
    {RibbonItem::kButton, 32774, "RIB_CARICA_PROFILO_DXF"},
    {RibbonItem::kPanel, 0, "RIB_APPOGGIO"},
    {RibbonItem::kButton, 1286, "RIB_DEFPRO"},
    {RibbonItem::kPanel, 0, "RIB_LAV"},
    {RibbonItem::kButton, 32809, "RIB_LAV_MODIFICA"},
    {RibbonItem::kButton, 32832, "RIB_LAV_UTENSILE"},
    {RibbonItem::kButton, 57632, "RIB_LAV_ELIMINA"},
    {RibbonItem::kButton, 32918, "RIB_LAV_UNISCI"},
    {RibbonItem::kButton, 32857, "RIB_LAV_DUPLICA"},
    {RibbonItem::kButton, 32856, "RIB_LAV_COPIA"},
    {RibbonItem::kButton, 32858, "RIB_LAV_SPOSTA"},
    {RibbonItem::kButton, 1208, "RIB_LAV_SIMULA"},
    {RibbonItem::kButton, 1655, "RIB_LAV_REVERSE"},
    {RibbonItem::kPanel, 0, "RIB_TOOLS"},
    {RibbonItem::kButton, 32818, "RIB_MISURA"},
    {RibbonItem::kButton, 32865, "RIB_SPECCHIA_LDT"},
    {RibbonItem::kButton, 32903, "RIB_RICAVA_DXF"},
    {RibbonItem::kPanel, 0, "RIB_VISTA"},
    {RibbonItem::kButton, 32824, "RIB_VISTA_WH"},
    {RibbonItem::kButton, 32825, "RIB_VISTA_XH"},
    {RibbonItem::kButton, 32849, "RIB_VISTA_3D"},
    {RibbonItem::kButton, 32815, "RIB_VISTA_MANDRINO"},
    {RibbonItem::kButton, 32844, "RIB_VISTA_UTENSILE"},
    {RibbonItem::kButton, 32816, "RIB_VISTA_GUIDE"},
    {RibbonItem::kButton, 32778, "RIB_VISTA_ZOOMIN"},
    {RibbonItem::kButton, 32779, "RIB_VISTA_ZOOMOUT"},
    {RibbonItem::kButton, 32777, "RIB_VISTA_ZOOMTUTTO"},
    {RibbonItem::kPanel, 0, "RIB_ASSI"},
    {RibbonItem::kButton, 1126, "RIB_OPPOSTOPER"},
    {RibbonItem::kButton, 1128, "RIB_SUP"},
    {RibbonItem::kButton, 1127, "RIB_LATOOPER"},
    {RibbonItem::kButton, 1129, "RIB_SUB"},
    {RibbonItem::kButton, 32810, "RIB_SIDE"},
    {RibbonItem::kButton, 32811, "RIB_REAR"},
    {RibbonItem::kButton, 32812, "RIB_FRONT"},
    {RibbonItem::kSeparator, 0, ""},
    {RibbonItem::kEdit, 1709, "B"},
    {RibbonItem::kEdit, 1710, "C"},
    {RibbonItem::kButton, 1246, "RIB_ROTPEZZO_0"},
    {RibbonItem::kButton, 1182, "RIB_ROTPEZZO_180"},
    {RibbonItem::kPanel, 0, "RIB_PARAMETER_LIST"},
    {RibbonItem::kButton, 33014, "RIB_PARAMETERS"},
    {RibbonItem::kButton, 1417, "RIB_IMPORT"},
    {RibbonItem::kButton, 1418, "RIB_EXPORT"},
    {RibbonItem::kCategory, 0, "IDS_LAVORAZIONI"},
    {RibbonItem::kPanel, 0, "RIB_SNAP"},
    {RibbonItem::kButton, 32801, "RIB_PUNTATORE"},
    {RibbonItem::kButton, 32781, "RIB_TOOL_END"},
    {RibbonItem::kButton, 32782, "RIB_TOOL_MID"},
    {RibbonItem::kButton, 32784, "RIB_TOOL_CENTER"},
    {RibbonItem::kButton, 32837, "RIB_TOOL_QUADRANT"},
    {RibbonItem::kButton, 32786, "RIB_TOOL_PERP"},
    {RibbonItem::kButton, 32787, "RIB_TOOL_PAR"},
    {RibbonItem::kButton, 32862, "RIB_TOOL_QV_PRO"},
    {RibbonItem::kPanel, 0, "RIB_STANDARD"},
    {RibbonItem::kButton, 32788, "IDS_FORO"},
    {RibbonItem::kButton, 32789, "IDS_TASCA"},
    {RibbonItem::kButton, 32790, "IDS_ASOLA"},
    {RibbonItem::kButton, 32791, "IDS_TESTA_DI_MORTO"},
    {RibbonItem::kButton, 32792, "IDS_SCARICO"},
    {RibbonItem::kButton, 32795, "IDS_ARCO"},
    {RibbonItem::kButton, 32793, "IDS_ASOLAP"},
    {RibbonItem::kPanel, 0, "RIB_LAMA_PANEL"},
    {RibbonItem::kButton, 32822, "RIB_LAMA"},
    {RibbonItem::kButton, 32823, "RIB_WIZARD_TAGLIO"},
    {RibbonItem::kButton, 32939, "RIB_LAMA_3_PUNTI"},
    {RibbonItem::kButton, 32959, "RIB_INTEST_ORIZ"},
    {RibbonItem::kButton, 32960, "RIB_INTEST_VERT"},
    {RibbonItem::kButton, 1986, "RIB_INTEST_L2"},
    {RibbonItem::kPanel, 0, "RIB_INSERISCI"},
    {RibbonItem::kButton, 33019, "RIB_INSERISCI_LDT"},
    {RibbonItem::kPanel, 0, "RIB_SPECIAL"},
    {RibbonItem::kButton, 32800, "RIB_LAV_SHAPE"},
    {RibbonItem::kButton, 32799, "RIB_LAV_DA_FILE"},
    {RibbonItem::kPanel, 0, "RIB_PROBE"},
    {RibbonItem::kButton, 32882, "RIB_TASTATURA"},
    {RibbonItem::kButton, 32890, "RIB_TASTATURA_PUNTA"},
    {RibbonItem::kButton, 32931, "RIB_TASTATURA_PUNTA2"},
    {RibbonItem::kButton, 32930, "RIB_PROBE_GROUP"},
    {RibbonItem::kPanel, 0, "RIB_GUIDE"},
    {RibbonItem::kButton, 32803, "RIB_GUIDA_X"},
    {RibbonItem::kButton, 32802, "RIB_GUIDA_Y"},
    {RibbonItem::kButton, 32804, "RIB_GUIDA_LIBERA"},
    {RibbonItem::kPanel, 0, "RIB_ASSI"},
    {RibbonItem::kCategory, 0, "RIB_GALVORN"},
    {RibbonItem::kPanel, 0, "RIB_NUOVO"},
    {RibbonItem::kButton, 32855, "RIB_NUOVO_CONF"},
    {RibbonItem::kButton, 57600, "RIB_NUOVO_STANDARD"},
    {RibbonItem::kButton, 32935, "RIB_NUOVO_ORDINATO"},
    {RibbonItem::kPanel, 0, "RIB_LISTA_PEZZI"},
    {RibbonItem::kButton, 33028, "RIB_CARICA"},
    {RibbonItem::kButton, 33029, "RIB_SALVA"},
    {RibbonItem::kPanel, 0, "RIB_CARICA"},
    {RibbonItem::kButton, 32904, "RIB_CARICA_STEP"},
    {RibbonItem::kButton, 32905, "RIB_CARICA_ACISSAT"},
    {RibbonItem::kButton, 32906, "RIB_CARICA_IGES"},
    {RibbonItem::kButton, 32975, "RIB_CARICA_3D_DA_CARTELLA"},
    {RibbonItem::kPanel, 0, "RIB_APPOGGIO"},
    {RibbonItem::kButton, 1286, "RIB_DEFPRO"},
    {RibbonItem::kPanel, 0, "RIB_RECOGNITION"},
    {RibbonItem::kButton, 32976, "RIB_GALVORN_UTENSILI"},
    {RibbonItem::kButton, 32977, "RIB_GALVORN_PARAMETRI"},
    {RibbonItem::kButton, 32896, "RIB_GALVORN_WIZARD_AUTO"},
    {RibbonItem::kButton, 32908, "RIB_GALVORN_SOLIDWORKS"},
    {RibbonItem::kButton, 32907, "RIB_GALVORN_INVENTOR"},
    {RibbonItem::kButton, 32920, "RIB_GALVORN_PROCCONTROLLO"},
    {RibbonItem::kButton, 32983, "RIB_PULISCI_PEZZO"},
    {RibbonItem::kButton, 32895, "RIB_GALVORN_WIZARD_SHORT"},
    {RibbonItem::kPanel, 0, "RIB_DATABASE"},
    {RibbonItem::kButton, 1988, "RIB_DEFINE_DB_RULES"},
    {RibbonItem::kButton, 1987, "RIB_RUN_DB_RULES"},
    {RibbonItem::kButton, 5200, "RIB_RUN_DB_RULES_DEBUG"},
    {RibbonItem::kButton, 5201, "RIB_ACTIVE_RULE_LIST"},
    {RibbonItem::kButton, 5202, "RIB_IMMEDIATE_RULE"},
    {RibbonItem::kPanel, 0, "RIB_TOOLS"},
    {RibbonItem::kPanel, 0, "RIB_VISTA"},
    {RibbonItem::kCategory, 0, "IDS_SHAPE"},
    {RibbonItem::kPanel, 0, "IDS_SKETCH"},
    {RibbonItem::kButton, 32988, "RIB_START_2D_SKETCH"},
    {RibbonItem::kSeparator, 0, ""},
    {RibbonItem::kButton, 33024, "RIB_REVERSE_SKETCH_PLANE"},
    {RibbonItem::kPanel, 0, "IDS_CREATE"},
    {RibbonItem::kButton, 32995, "RIB_LINE"},
    {RibbonItem::kSeparator, 0, ""},
    {RibbonItem::kButton, 32994, "RIB_PRJ_GEOM"},
    {RibbonItem::kPanel, 0, "IDS_MODIFY"},
    {RibbonItem::kButton, 33022, "RIB_DETAILS"},
    {RibbonItem::kSeparator, 0, ""},
    {RibbonItem::kPanel, 0, "IDS_SHAPE_PROP"},
    {RibbonItem::kButton, 33021, "RIB_SHAPE_TO_SKETCH"},
    {RibbonItem::kButton, 32999, "RIB_SHAPE_FROM_SKETCH"},
    {RibbonItem::kButton, 33000, "RIB_SHAPE_TOOL"},
    {RibbonItem::kButton, 33001, "RIB_SHAPE_SX"},
    {RibbonItem::kButton, 33002, "RIB_SHAPE_CENTER"},
    {RibbonItem::kButton, 33003, "RIB_SHAPE_DX"},
    {RibbonItem::kButton, 1969, "RIB_SHAPE_REVERSE_PATH"},
    {RibbonItem::kButton, 1970, "RIB_SHAPE_CLOSE_PATH"},
    {RibbonItem::kPanel, 0, "IDS_EXIT"},
    {RibbonItem::kButton, 33020, "RIB_ABORT_SKETCH"},
    {RibbonItem::kButton, 32996, "RIB_FINISH_SKETCH"},
    {RibbonItem::kCategory, 0, "IDS_PEZZO"},
    {RibbonItem::kPanel, 0, "RIB_SIMULAZIONE"},
    {RibbonItem::kButton, 32878, "IDS_SIMULA"},
    {RibbonItem::kButton, 1479, "RIB_STOP"},
    {RibbonItem::kButton, 1480, "RIB_PAUSE"},
    {RibbonItem::kButton, 1390, "RIB_PLAY"},
    {RibbonItem::kPanel, 0, "RIB_DIMENSIONI_PEZZO"},
    {RibbonItem::kEdit, 1711, "IDS_LUNGHEZZA"},
    {RibbonItem::kSeparator, 0, ""},
    {RibbonItem::kLabel, 0, "Sx"},
    {RibbonItem::kEdit, 1225, ""},
    {RibbonItem::kEdit, 1226, ""},
    {RibbonItem::kSeparator, 0, ""},
    {RibbonItem::kLabel, 0, "Dx"},
    {RibbonItem::kEdit, 1227, ""},
    {RibbonItem::kEdit, 1228, ""},
    {RibbonItem::kSeparator, 0, ""},
    {RibbonItem::kEdit, 1233, "IDS_RIPETIZIONI"},
    {RibbonItem::kCheck, 1662, "IDS_RIBALTA_X"},
    {RibbonItem::kCheck, 1663, "IDS_RIBALTA_V"},
    {RibbonItem::kPanel, 0, "IDS_MORSE"},
    {RibbonItem::kButton, 1825, "IDS_EDIT_POSMORSE"},
    {RibbonItem::kButton, 1806, "IDS_LAV_IN_PASSO_PRECEDENTE"},
    {RibbonItem::kButton, 1807, "IDS_LAV_IN_PASSO_SUCCESSIVO"},
    {RibbonItem::kButton, 1854, "IDS_EDIT_ZONEMORSE"},
    {RibbonItem::kPanel, 0, "IDS_STAMPA"},
    {RibbonItem::kButton, 57607, "IDS_STAMPA"},
    {RibbonItem::kPanel, 0, "IDS_ESPORTA"},
    {RibbonItem::kButton, 32923, "RIB_LDT_TO_KPX"},
    {RibbonItem::kButton, 1235, "RIB_COMPILA_LDA"},
    {RibbonItem::kButton, 1981, "RIB_STATIONSPLITTER"},
  };
  return items;
}

std::vector<RibbonCategory> RibbonCategories() {
  std::vector<RibbonCategory> out;
  for (const RibbonItem& i : RibbonLayout()) {
    if (i.kind == RibbonItem::kCategory) {
      out.push_back({i.key, {}});
    } else if (i.kind == RibbonItem::kPanel) {
      out.back().panels.push_back({i.key, {}});
      // A panel listed without elements repeats the first panel of that name.
      const bool last = &i == &RibbonLayout().back();
      if (last || (&i)[1].kind == RibbonItem::kCategory || (&i)[1].kind == RibbonItem::kPanel)
        for (const RibbonCategory& c : out)
          for (const RibbonPanel& p : c.panels)
            if (p.key == i.key && !p.items.empty() && out.back().panels.back().items.empty())
              out.back().panels.back().items = p.items;
    } else {
      out.back().panels.back().items.push_back(i);
    }
  }
  return out;
}

void CommandRouter::SetHandler(int id, std::function<void()> run, Update update) {
  handlers_[id] = {std::move(run), std::move(update)};
}

document::CommandState CommandRouter::State(const CCAMDoc* doc, int id) const {
  if (doc && CCAMDoc::Commands().Find(id)) return CCAMDoc::Commands().State(*doc, id);
  const auto h = handlers_.find(id);
  if (h == handlers_.end()) return {false, false};
  return h->second.update ? h->second.update() : document::CommandState{};
}

bool CommandRouter::Trigger(CCAMDoc* doc, int id) const {
  if (!State(doc, id).enabled) return false;
  if (doc && CCAMDoc::Commands().Find(id)) return doc->Execute(id);
  handlers_.at(id).run();
  return true;
}

const std::vector<ShortcutRow>& KeyboardShortcutRows() {
  static const std::vector<ShortcutRow> rows = {
      {"TAB", "IDS_SHORTCUT_TAB"},
      {"CTRL", "IDS_SHORTCUT_CTRL"},
      {"", ""},
      {"CTRL+Z", "RIB_UNDO"},
      {"CTRL+Y", "RIB_REDO"},
      {"", ""},
      {"F5", "IDS_SHORTCUT_F5"},
      {"SHIFT+F5", "IDS_SHORTCUT_SHIFTF5"},
      {"F6", "IDS_SHORTCUT_F6"},
      {"SHIFT+F6", "IDS_SHORTCUT_SHIFTF6"},
      {"F7", "IDS_SHORTCUT_F7"},
      {"SHIFT+F7", "IDS_SHORTCUT_SHIFTF7"},
      {"F8", "IDS_SHORTCUT_F8"},
      {"SHIFT+F8", "IDS_SHORTCUT_SHIFTF8"},
      {"", ""},
      {"CTRL+R", "IDS_REVERSE_SELECTED_MACHINING_DIRECTION"},
      {"", ""},
      {"F9", "IDS_SHORTCUT_F9"},
      {"", ""},
      {"PGUP", "IDS_SHORTCUT_PGUP"},
      {"PGDN", "IDS_SHORTCUT_PGDN"},
  };
  return rows;
}

}  // namespace ui
