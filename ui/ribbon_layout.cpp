#include "ui/ribbon_layout.h"

#include <algorithm>
#include <filesystem>

#include "core/messages.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ui {

namespace {

using K = RibbonItem;
using C = RibbonCondition;
constexpr const char* L = kLabelTip;

constexpr RibbonItem Category(const char* key, int small, int large, int colour = 0) {
  RibbonItem r{K::kCategory, 0, key, small, large};
  r.colour = colour;
  return r;
}
constexpr RibbonItem Panel(const char* key, int icon) { return {K::kPanel, 0, key, icon}; }
constexpr RibbonItem Axes() { return {K::kAxesPanel}; }
constexpr RibbonItem B(int id, const char* key, int small, int large = -1, const char* tip = nullptr,
                       const char* desc = "") {
  return {K::kButton, id, key, small, large, tip, desc};
}
// An icon-only button of a group.
constexpr RibbonItem I(int id, int small, const char* tip, const char* desc) {
  return {K::kButton, id, "", small, -1, tip, desc};
}
constexpr RibbonItem Sub(int id, const char* key, int small, int large, const char* tip = nullptr,
                         const char* desc = "") {
  return {K::kSubItem, id, key, small, large, tip, desc};
}
constexpr RibbonItem Group() { return {K::kGroup}; }
constexpr RibbonItem GroupEnd() { return {K::kGroupEnd}; }
constexpr RibbonItem Sep() { return {K::kSeparator}; }
constexpr RibbonItem Edit(int id, const char* key, const char* tip = nullptr, const char* desc = "") {
  return {K::kEdit, id, key, -1, -1, tip, desc};
}
constexpr RibbonItem Spin(int id, const char* key, int min, int max) {
  RibbonItem r{K::kSpinEdit, id, key};
  r.min = min, r.max = max;
  return r;
}
constexpr RibbonItem Label(const char* text) { return {K::kLabel, 0, text}; }

// The axes panel: working sides, head angles B and C, piece rotation.
const std::vector<RibbonItem>& AxesItems() {
  static const std::vector<RibbonItem> items = {
      Panel("RIB_ASSI", 7).Centred(),
      Group(),
      I(1126, 32, "RIB_OPPOSTOPER", "RIB_OPPOSTOPER_DESC"),
      I(1128, 33, "RIB_SUP", "RIB_SUP_DESC"),
      I(1127, 34, "RIB_LATOOPER", "RIB_LATOOPER_DESC"),
      I(1129, 35, "RIB_SUB", "RIB_SUB_DESC"),
      GroupEnd(),
      Group(),
      I(32810, 26, "RIB_SIDE", "RIB_SIDE_DESC"),
      I(32811, 27, "RIB_REAR", "RIB_REAR_DESC"),
      I(32812, 28, "RIB_FRONT", "RIB_FRONT_DESC"),
      GroupEnd(),
      Sep(),
      Spin(1709, "B", -360, 365),
      Spin(1710, "C", -180, 185),
      Group(),
      I(1246, 29, "RIB_ROTPEZZO_0", "RIB_ROTPEZZO_0_DESC"),
      I(1182, 30, "RIB_ROTPEZZO_180", "RIB_ROTPEZZO_180_DESC"),
      GroupEnd(),
  };
  return items;
}

}  // namespace

const std::vector<RibbonItem>& RibbonLayout() {
  static const std::vector<RibbonItem> items = {
      Category("RIB_HOME", 1721, 1708),
      Panel("RIB_NUOVO", 7),
      B(32855, "RIB_NUOVO_CONF", 1, 1, L, "RIB_NUOVO_CONF_DESC").When(C::kManyConfigurations),
      B(57600, "RIB_NUOVO_STANDARD", 42, -1, "RIB_NUOVO+RIB_NUOVO_STANDARD"),
      B(32935, "RIB_NUOVO_ORDINATO", 43, -1, L),
      B(32936, "RIB_NUOVO_GENERICO", 44, -1, L),
      Panel("RIB_CARICA", 7),
      B(32774, "RIB_CARICA_PROFILO_DXF", 2, 2, L, "RIB_CARICA_PROFILO_DXF_DESC"),
      Panel("RIB_APPOGGIO", 7),
      B(1286, "RIB_DEFPRO", 3, 3, L, "RIB_DEFPRO_DESC"),
      Panel("RIB_LAV", 7),
      B(32809, "RIB_LAV_MODIFICA", 8, 8, L, "RIB_LAV_MODIFICA_DESC"),
      B(32832, "RIB_LAV_UTENSILE", 9, -1, L, "RIB_LAV_UTENSILE_DESC"),
      B(57632, "RIB_LAV_ELIMINA", 10, -1, L),
      B(32918, "RIB_LAV_UNISCI", 45, -1, L, "RIB_LAV_UNISCI_DESC"),
      B(32857, "RIB_LAV_DUPLICA", 50, -1, L, "RIB_LAV_DUPLICA_DESC"),
      B(32856, "RIB_LAV_COPIA", 46, -1, L, "RIB_LAV_COPIA_DESC"),
      B(32858, "RIB_LAV_SPOSTA", 49, -1, L, "RIB_LAV_SPOSTA_DESC"),
      B(1208, "RIB_LAV_SIMULA", 31, -1, L, "RIB_LAV_SIMULA_DESC"),
      B(1655, "RIB_LAV_REVERSE", 51, -1, L, "RIB_LAV_REVERSE_DESC"),
      Panel("RIB_TOOLS", 7),
      B(32818, "RIB_MISURA", 15, -1, L, "RIB_MISURA_DESC"),
      B(32865, "RIB_SPECCHIA_LDT", 48, -1, L, "RIB_SPECCHIA_LDT_DESC"),
      B(32903, "RIB_RICAVA_DXF", 47, -1, L, "RIB_RICAVA_DXF_DESC"),
      Panel("RIB_VISTA", 7),
      B(32824, "RIB_VISTA_WH", 16),
      B(32825, "RIB_VISTA_XH", 17),
      B(32849, "RIB_VISTA_3D", 18),
      B(32815, "RIB_VISTA_MANDRINO", 23),
      B(32844, "RIB_VISTA_UTENSILE", 24),
      B(32816, "RIB_VISTA_GUIDE", 25),
      B(32778, "RIB_VISTA_ZOOMIN", 21),
      B(32779, "RIB_VISTA_ZOOMOUT", 22),
      B(32777, "RIB_VISTA_ZOOMTUTTO", 19),
      Axes(),
      Panel("RIB_PARAMETER_LIST", 7),
      B(33014, "RIB_PARAMETERS", 51, 51, L, "RIB_PARAMETERS_DESC"),
      B(1417, "RIB_IMPORT", 5, -1, L, "RIB_IMPORT_DESC"),
      B(1418, "RIB_EXPORT", 6, -1, L, "RIB_EXPORT_DESC"),

      Category("IDS_LAVORAZIONI", 1721, 1706),
      Panel("RIB_SNAP", 0),
      B(32801, "RIB_PUNTATORE", 54, 0),
      B(32781, "RIB_TOOL_END", 53),
      B(32782, "RIB_TOOL_MID", 54),
      B(32784, "RIB_TOOL_CENTER", 55),
      B(32837, "RIB_TOOL_QUADRANT", 56),
      B(32786, "RIB_TOOL_PERP", 57),
      B(32787, "RIB_TOOL_PAR", 58),
      B(32862, "RIB_TOOL_QV_PRO", 59),
      Panel("RIB_STANDARD", 0),
      {K::kSplit, 32788, "IDS_FORO", 60, 8},
      Sub(32788, "IDS_FORO", 60, 8, L),
      Sub(33042, "IDS_DRILLHOLE", 60, 27, L, "IDS_DRILLHOLE_DESC"),
      Sub(34043, "IDS_COUNTERSINK", 60, 28, L, "IDS_COUNTERSINK_DESC"),
      Sub(34044, "IDS_TAPPING", 60, 29, L, "IDS_TAPPING_DESC"),
      B(32789, "IDS_TASCA", 61, -1, L),
      B(32790, "IDS_ASOLA", 62, -1, L),
      B(32791, "IDS_TESTA_DI_MORTO", 63, -1, L),
      B(32792, "IDS_SCARICO", 64, -1, L),
      B(32795, "IDS_ARCO", 65, -1, L),
      B(32793, "IDS_ASOLAP", 66, -1, L),
      Panel("RIB_LAMA_PANEL", 0),
      B(32822, "RIB_LAMA", 67, -1, L, "RIB_LAMA_DESC"),
      B(32823, "RIB_WIZARD_TAGLIO", 68, -1, L, "RIB_WIZARD_TAGLIO_DESC"),
      B(32939, "RIB_LAMA_3_PUNTI", 69, -1, L, "RIB_LAMA_3_PUNTI_DESC"),
      Sep(),
      B(32959, "RIB_INTEST_ORIZ", 79, -1, "RIB_INTEST_ORIZ2", "RIB_INTEST_ORIZ_DESC"),
      B(32960, "RIB_INTEST_VERT", 80, -1, "RIB_INTEST_VERT2", "RIB_INTEST_VERT_DESC"),
      B(1986, "RIB_INTEST_L2", 81, -1, L, "RIB_INTEST_L2_DESC"),
      B(1873, "RIB_SPIANATURA_CILINDRICA", 80, -1, L, "RIB_SPIANATURA_CILINDRICA_DESC"),
      Panel("RIB_INSERISCI", 0),
      B(33019, "RIB_INSERISCI_LDT", 67, 18, L, "RIB_INSERISCI_LDT_DESC"),
      Panel("RIB_SPECIAL", 0).When(C::kShapePanel),
      B(32800, "RIB_LAV_SHAPE", 71, 19, L),
      B(32799, "RIB_LAV_DA_FILE", 70, -1, L),
      Panel("RIB_PROBE", 0).When(C::kProbePanel),
      B(32882, "RIB_TASTATURA", 72, 20, L),
      B(32890, "RIB_TASTATURA_PUNTA", 73, -1, L),
      B(32931, "RIB_TASTATURA_PUNTA2", 75, -1, L),
      B(32930, "RIB_PROBE_GROUP", 74, -1, L),
      Panel("RIB_GUIDE", 27),
      B(32803, "RIB_GUIDA_X", 77, 25, L, "RIB_GUIDA_X_DESC"),
      B(32802, "RIB_GUIDA_Y", 76, -1, L, "RIB_GUIDA_Y_DESC"),
      B(32804, "RIB_GUIDA_LIBERA", 78, -1, L),
      Axes(),

      Category("RIB_GALVORN", 1707, 1708, 3),
      Panel("RIB_NUOVO", 7),
      B(32855, "RIB_NUOVO_CONF", 1, 1, L, "RIB_NUOVO_CONF_DESC").When(C::kManyConfigurations),
      B(57600, "RIB_NUOVO_STANDARD", 42, -1, "RIB_NUOVO+RIB_NUOVO_STANDARD"),
      B(32935, "RIB_NUOVO_ORDINATO", 43, -1, L),
      Panel("RIB_LISTA_PEZZI", 7).When(C::kPieceList),
      B(33028, "RIB_CARICA", 5, 5, L, "RIB_CARICA_DESC"),
      B(33029, "RIB_SALVA", 6, 6, L, "RIB_SALVA_DESC"),
      Panel("RIB_CARICA", 7),
      B(32904, "RIB_CARICA_STEP", 37, -1, L, "RIB_CARICA_STEP_DESC|RIB_SHIFT_MANTIENE_LAVORAZIONI"),
      B(32905, "RIB_CARICA_ACISSAT", 36, -1, L, "RIB_CARICA_ACISSAT_DESC|RIB_SHIFT_MANTIENE_LAVORAZIONI"),
      B(32906, "RIB_CARICA_IGES", 38, -1, L, "RIB_CARICA_IGES_DESC|RIB_SHIFT_MANTIENE_LAVORAZIONI"),
      B(32975, "RIB_CARICA_3D_DA_CARTELLA", 38, 52, L, "RIB_CARICA_3D_DA_CARTELLA_DESC").When(C::kLoad3dFromFolder),
      Panel("RIB_APPOGGIO", 7),
      B(1286, "RIB_DEFPRO", 41, 3, L, "RIB_DEFPRO_DESC"),
      Panel("RIB_RECOGNITION", 7),
      B(32976, "RIB_GALVORN_UTENSILI", 9, 9, L, "RIB_GALVORN_UTENSILI_DESC"),
      B(32977, "RIB_GALVORN_PARAMETRI", 8, 8, L, "RIB_GALVORN_PARAMETRI_DESC"),
      B(32896, "RIB_GALVORN_WIZARD_AUTO", 14, 14, L, "RIB_GALVORN_WIZARD_AUTO_DESC"),
      B(32908, "RIB_GALVORN_SOLIDWORKS", 39, -1, "RIB_GALVORN_SOLIDWORKS_TITLE", "RIB_GALVORN_SOLIDWORKS_DESC")
          .When(C::kSolidworksImport),
      B(32907, "RIB_GALVORN_INVENTOR", 40, -1, "RIB_GALVORN_INVENTOR_TITLE", "RIB_GALVORN_INVENTOR_DESC")
          .When(C::kInventorImport),
      B(32920, "RIB_GALVORN_PROCCONTROLLO", 13, -1, L, "RIB_GALVORN_PROCCONTROLLO_DESC"),
      B(32983, "RIB_PULISCI_PEZZO", 10, -1, L, "RIB_PULISCI_PEZZO_DESC"),
      B(32895, "RIB_GALVORN_WIZARD_SHORT", 12, -1, "RIB_GALVORN_WIZARD", "RIB_GALVORN_WIZARD_DESC"),
      Panel("RIB_DATABASE", 7),
      B(1988, "RIB_DEFINE_DB_RULES", 55, 55, L, "RIB_DEFINE_DB_RULES_DESC"),
      B(1987, "RIB_RUN_DB_RULES", 53, 53, L, "RIB_RUN_DB_RULES_DESC"),
      B(5200, "RIB_RUN_DB_RULES_DEBUG", 54, -1, L, "RIB_RUN_DB_RULES_DEBUG_DESC"),
      B(5201, "RIB_ACTIVE_RULE_LIST", 56, -1, L, "RIB_ACTIVE_RULE_LIST_DESC"),
      B(5202, "RIB_IMMEDIATE_RULE", 57, -1, L, "RIB_IMMEDIATE_RULE_DESC"),
      Panel("RIB_TOOLS", 7),
      Panel("RIB_VISTA", 7),
      Axes(),

      Category("IDS_SHAPE", 1968, 1967),
      Panel("IDS_SKETCH", 27),
      B(32988, "RIB_START_2D_SKETCH", 0, 0, L, "RIB_SKETCH_DESC"),
      Sep(),
      B(33024, "RIB_REVERSE_SKETCH_PLANE", 15, 15, L, "RIB_REVERSE_SKETCH_PLANE_DESC"),
      Panel("IDS_CREATE", 27),
      B(32995, "RIB_LINE", 1, 1, L, "RIB_LINE_DESC"),
      B(33004, "RIB_ARC", 2, 2, L, "RIB_ARC_DESC"),
      Sep(),
      B(32994, "RIB_PRJ_GEOM", 3, 3, L, "RIB_PRJ_GEOM_DESC"),
      Panel("IDS_MODIFY", 27),
      B(33022, "RIB_DETAILS", 14, 14, L, "RIB_DETAILS_DESC"),
      B(32997, "RIB_TRIM", 4, -1, L, "RIB_TRIM_DESC"),
      B(33025, "RIB_BLADE_LEADS", 5, -1, L, "RIB_BLADE_LEADS_DESC"),
      Sep(),
      Panel("IDS_SHAPE_PROP", 27),
      B(33021, "RIB_SHAPE_TO_SKETCH", 13, 13, L, "RIB_SHAPE_TO_SKETCH_DESC"),
      B(32999, "RIB_SHAPE_FROM_SKETCH", 11, 11, L, "RIB_SHAPE_FROM_SKETCH_DESC"),
      B(33000, "RIB_SHAPE_TOOL", 6, 6, L, "RIB_SHAPE_TOOL_DESC"),
      B(33001, "RIB_SHAPE_SX", 7, 7, L, "RIB_SHAPE_SX_DESC"),
      B(33002, "RIB_SHAPE_CENTER", 8, 8, L, "RIB_SHAPE_CENTER_DESC"),
      B(33003, "RIB_SHAPE_DX", 9, 9, L, "RIB_SHAPE_DX_DESC"),
      B(1969, "RIB_SHAPE_REVERSE_PATH", 14, -1, L, "RIB_SHAPE_REVERSE_PATH_DESC"),
      B(1970, "RIB_SHAPE_CLOSE_PATH", 15, -1, L, "RIB_SHAPE_CLOSE_PATH_DESC"),
      B(1971, "RIB_SHAPE_DEPTH", 16, -1, L, "RIB_SHAPE_DEPTH_DESC"),
      Panel("IDS_EXIT", 27),
      B(33020, "RIB_ABORT_SKETCH", 10, 10, L, "RIB_ABORT_SKETCH_DESC"),
      B(32996, "RIB_FINISH_SKETCH", 12, 12, L, "RIB_FINISH_SKETCH_DESC"),

      Category("IDS_PEZZO", 1712, 1713),
      Panel("RIB_SIMULAZIONE", 27).Centred(),
      B(32878, "IDS_SIMULA", 3, 0),
      Group(),
      I(1479, 0, "RIB_STOP", "RIB_STOP_DESC"),
      I(1480, 1, "RIB_PAUSE", "RIB_PAUSE_DESC"),
      I(1390, 2, "RIB_PLAY", "RIB_PLAY_DESC"),
      GroupEnd(),
      [] { RibbonItem s{K::kSlider, 1812, "", -1, -1, "RIB_SIM_SPEED"}; s.min = 1, s.max = 10; return s; }(),
      Sep().When(C::kLiveLink),
      B(32949, "IDS_SIMULA", 11, 11).When(C::kLiveLink),
      Panel("IDS_ISO_PROGRAM", 27),
      B(1865, "IDS_PROCESS_OPERATIONS", 3, -1, L),
      B(1861, "IDS_BUILD_TOOL_MOVES", 3, -1, L),
      B(1857, "IDS_RESET_OPERATIONS", 0, -1, L),
      B(1888, "IDS_BUILD_MACH_PATHS", 3, -1, L),
      B(1907, "IDS_POST_SETTINGS", 3, -1, L),
      B(1885, "IDS_ISO_OUTPUT", 44, 1, L),
      Panel("RIB_DIMENSIONI_PEZZO", 27).Centred(),
      Edit(1711, "IDS_LUNGHEZZA"),
      Sep(),
      Label("Sx"),
      Edit(1225, ""),
      Edit(1226, ""),
      Sep(),
      Label("Dx"),
      Edit(1227, ""),
      Edit(1228, ""),
      Sep(),
      Edit(1233, "IDS_RIPETIZIONI", "IDS_RIPETIZIONI", "RIB_RIPETIZIONI_DESC"),
      {K::kCheck, 1662, "IDS_RIBALTA_X", -1, -1, "IDS_RIBALTA_X", "RIB_RIBALTA_V_DESC"},
      {K::kCheck, 1663, "IDS_RIBALTA_V", -1, -1, "IDS_RIBALTA_V", "RIB_RIBALTA_V_DESC"},
      Panel("IDS_MORSE", 27).When(C::kClampsPanel),
      B(1825, "", 10, 10, "IDS_EDIT_POSMORSE"),
      B(1806, "IDS_LAV_IN_PASSO_PRECEDENTE", 48, -1, L),
      B(1807, "IDS_LAV_IN_PASSO_SUCCESSIVO", 47, -1, L),
      B(1854, "", 3, -1, "IDS_EDIT_ZONEMORSE"),
      Panel("IDS_STAMPA", 27),
      B(57607, "", 7, 4, "IDS_STAMPA"),
      Panel("IDS_ESPORTA", 27),
      B(32923, "RIB_LDT_TO_KPX", 43, 6, L, "RIB_LDT_TO_KPX_DESC"),
      Sep(),
      B(1235, "RIB_COMPILA_LDA", 44, 1, L, "RIB_COMPILA_LDA_DESC"),
      B(1238, "RIB_COMPILA_KWT", 44, 1, L),
      B(1239, "RIB_COMPILA_MECAL", 44, 1, L),
      B(1981, "RIB_STATIONSPLITTER", 8, 8, L, "RIB_CONFIGURA_STATIONSPLITTER").When(C::kStationSplitter),
  };
  return items;
}

RibbonConditions RibbonConditions::Read(const std::string& ini, const std::string& programFolder,
                                        int windowsVersion) {
  RibbonConditions c;
  c.iniPath = ini;
  c.captionMode = windowsVersion < 62 || ReadIniInt(ini, "GENERAL", "OLD_CAPTION_BAR", 0) != 0;
  c.hideShapePanel = ReadIniInt(ini, "RIBBON", "HIDE_SHAPE_PANEL", 0) != 0;
  c.hideProbePanel = ReadIniInt(ini, "RIBBON", "HIDE_PROBE_PANEL", 0) != 0;
  c.showClampsPanel = ReadIniInt(ini, "GENERAL", "SHOW_CLAMPS_PANEL", 0) != 0;
  // A stored step of 0 would stop the simulation from advancing.
  c.simStep = std::clamp(ReadIniInt(ini, "Simulation", "SIM_STEP", 1), 1, 10);
  c.pieceList = ReadIniInt(ini, "Galvorn", "ABILITA_GESTIONE_PIECE_LIST", 0) != 0;
  c.load3dFromFolder = ReadIniInt(ini, "GENERAL", "ENABLE_LOAD3D_FROM_FOLDER", 0) != 0;
  c.solidworksImport = ReadIniInt(ini, "GALVORN", "SHOW_SOLIDWORKS_IMPORT_COMMAND", 0) != 0;
  c.inventorImport = ReadIniInt(ini, "GALVORN", "SHOW_INVENTOR_IMPORT_COMMAND", 0) != 0;
  // The live machine-position link of our UDP plug-in, when the settings choose it.
  c.vistrelConnected = c.vistrelConnected || platform::ToUpper(ReadIniString(ini, "LIVE_POSITION", "PLUGIN")) == "UDP";
  if (!programFolder.empty()) {
    std::error_code ec;
    c.stationSplitter = std::filesystem::is_regular_file(std::filesystem::path(programFolder) / "StationSplitter.dll", ec);
  }
  return c;
}

bool Holds(const RibbonConditions& c, RibbonCondition when) {
  switch (when) {
    case C::kAlways: return true;
    case C::kManyConfigurations: return c.configurations > 1;
    case C::kShapePanel: return !c.hideShapePanel;
    case C::kProbePanel: return !c.hideProbePanel;
    case C::kClampsPanel: return c.showClampsPanel || c.horaluxConnected;
    case C::kLiveLink: return c.horaluxConnected || c.vistrelConnected;
    case C::kStationSplitter: return c.stationSplitter;
    case C::kPieceList: return c.pieceList;
    case C::kLoad3dFromFolder: return c.load3dFromFolder;
    case C::kSolidworksImport: return c.solidworksImport;
    case C::kInventorImport: return c.inventorImport;
  }
  return false;
}

namespace {

// Appends the elements of `rows` (a panel's rows after its header) to `panel`.
void AddElements(const RibbonConditions& c, const RibbonItem* row, const RibbonItem* end, RibbonPanel& panel) {
  while (row != end) {
    RibbonElement e{*row, {}};
    const RibbonItem* next = row + 1;
    if (row->kind == K::kSplit || row->kind == K::kMenu) {
      for (; next != end && next->kind == K::kSubItem; ++next)
        if (Holds(c, next->when)) e.children.push_back(*next);
    } else if (row->kind == K::kGroup) {
      for (; next != end && next->kind != K::kGroupEnd; ++next)
        if (Holds(c, next->when)) e.children.push_back(*next);
      if (next != end) ++next;
    }
    if (Holds(c, row->when)) panel.elements.push_back(std::move(e));
    row = next;
  }
}

}  // namespace

std::vector<RibbonCategory> RibbonCategories(const RibbonConditions& c) {
  std::vector<RibbonCategory> out;
  const std::vector<RibbonItem>& rows = RibbonLayout();
  const RibbonItem* end = rows.data() + rows.size();
  const auto panelEnd = [](const RibbonItem* p, const RibbonItem* last) {
    while (p != last && p->kind != K::kCategory && p->kind != K::kPanel && p->kind != K::kAxesPanel) ++p;
    return p;
  };
  for (const RibbonItem* row = rows.data(); row != end;) {
    if (row->kind == K::kCategory) {
      out.push_back({row->key, row->small, row->large, row->colour, {}});
      ++row;
      continue;
    }
    if (row->kind == K::kAxesPanel) {
      const std::vector<RibbonItem>& axes = AxesItems();
      RibbonPanel panel{axes[0].key, axes[0].small, axes[0].centre, {}};
      AddElements(c, axes.data() + 1, axes.data() + axes.size(), panel);
      out.back().panels.push_back(std::move(panel));
      ++row;
      continue;
    }
    // A panel.
    const RibbonItem* first = row + 1;
    const RibbonItem* last = panelEnd(first, end);
    if (Holds(c, row->when)) {
      RibbonPanel panel{row->key, row->small, row->centre, {}};
      if (first == last) {
        // No elements of its own: the earlier panel of the same name again.
        for (const RibbonCategory& cat : out)
          for (const RibbonPanel& p : cat.panels)
            if (p.key == panel.key && panel.elements.empty()) panel.elements = p.elements;
      } else {
        AddElements(c, first, last, panel);
      }
      out.back().panels.push_back(std::move(panel));
    }
    row = last;
  }
  return out;
}

std::vector<RibbonElement> ApplicationMenu() {
  const auto item = [](int id, const char* key, int image, const char* tip = L) {
    return RibbonElement{B(id, key, image, image, tip), {}};
  };
  RibbonElement print{{K::kMenu, 57607, "RIB_STAMPA", 6, 6},
                      {Sub(57607, "RIB_STAMPA", 7, 7, L), Sub(57606, "RIB_SETUP_STAMPANTE", 11, 11, L)}};
  RibbonElement tools{{K::kMenu, 1818, "RIB_STRUMENTI", 14, 14},
                      {Sub(1287, "RIB_AGGIORNA_UTENSILI", 15, 15), Sub(1557, "RIB_RIPARA_LDT", 16, 16),
                       Sub(1399, "RIB_CONV_IN_LDT_ORD", 10, 10), Sub(1929, "IDS_UTILITY_ANGOLI", 5, 5),
                       Sub(5239, "IDS_DB_DXFRECOG_MANAGEMENT", 12, 12)}};
  // The program archives and setups of the bars on the table, and the new pieces placed on it.
  RibbonElement program{{K::kMenu, 1869, "IDS_PROGRAM", 1, 1},
                        {Sub(1880, "RIB_NUOVO_PROGRAMMA", 0, 0, L), Sub(1869, "RIB_APRI_PROGRAMMA", 1, 1, L),
                         Sub(1870, "RIB_SALVA_PROGRAMMA", 2, 2, L), Sub(1867, "RIB_CARICA_SETUP", 1, 1, L),
                         Sub(1868, "RIB_SALVA_SETUP", 2, 2, L), Sub(1877, "RIB_NUOVO_PEZZO_DXF", 0, 0, L),
                         Sub(1878, "RIB_NUOVO_PEZZO_STEP", 0, 0, L), Sub(1879, "RIB_NUOVO_PEZZO_SAT", 0, 0, L)}};
  return {item(57600, "RIB_NUOVO", 0),
          item(57601, "RIB_APRI", 1),
          item(57603, "RIB_SALVA", 2),
          item(57604, "RIB_SALVA_COME", 3),
          item(32991, "RIB_SALVA_TUTTI", 3),
          item(57643, "RIB_UNDO", 18),
          item(57644, "RIB_REDO", 19),
          item(32833, "RIB_ADD_FLOATING3DPANEL", 21),
          item(32836, "RIB_IMPOSTAZIONI_LDT", 4),
          item(32974, "RIB_ADD_ATTACHMENT", 20),
          print,
          tools,
          program,
          {Sep(), {}},
          item(32841, "IDS_PREFERENZE", 12, nullptr),
          {B(kAppExitCommand, "IDS_APP_EXIT", 15), {}}};
}

const std::vector<RibbonItem>& TabRowButtons() {
  static const std::vector<RibbonItem> items = {
      B(32842, "IDS_KEYBOARD_SHORTCUTS", 28),
      B(32841, "IDS_PREFERENZE", 28),
      B(57664, " ", 0, -1, "IDS_INFO"),
  };
  return items;
}

const std::vector<int>& QuickAccessDefault() {
  static const std::vector<int> ids = {57600, 57601, 57603, 32836, 57643, 57644};
  return ids;
}

ButtonSize ApplicationButtonSize(bool captionMode, double dpiX, double dpiY) {
  if (captionMode || dpiX <= 0 || dpiY <= 0) return {45, 45};
  return {static_cast<int>(48 / (dpiX / 96)), static_cast<int>(24 / (dpiY / 96))};
}

bool FirstLaunchWorkspaceReset(const std::string& iniPath, const std::string& programFolder,
                               platform::Registry& registry, const RegistryExporter& exporter) {
  if (ReadIniInt(iniPath, "CAM", "FIRST40_LAUNCH_DONE", 0) != 0) return false;
  static constexpr const char* kOldWorkspace = "Software\\Brevanta s.r.l.\\Tornix\\Workspace";
  bool exported = false;
  if (registry.KeyExists(kOldWorkspace)) {
    const std::filesystem::path file = std::filesystem::path(programFolder) / "Saved31Workspace.reg";
    std::error_code ec;
    std::filesystem::remove(file, ec);
    exported = exporter && exporter("HKEY_CURRENT_USER", kOldWorkspace, file.string()) != 0;
    // The key stays; what it held goes.
    for (const std::string& sub : registry.SubKeys(kOldWorkspace))
      registry.DeleteKey(std::string(kOldWorkspace) + "\\" + sub);
    for (const std::string& value : registry.ValueNames(kOldWorkspace)) registry.DeleteValue(kOldWorkspace, value);
  }
  WriteIniString(iniPath, "CAM", "FIRST40_LAUNCH_DONE", "1");
  return exported;
}

namespace {

// The texts of keys joined by `glue` where `keys` holds `mark`.
std::string JoinedTexts(std::string_view keys, char mark, std::string_view glue) {
  std::string out;
  for (size_t start = 0;;) {
    const size_t at = keys.find(mark, start);
    out += GetMessageText(keys.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    out += glue;
    start = at + 1;
  }
}

}  // namespace

std::string ElementLabel(const RibbonItem& item) {
  if (item.kind == K::kLabel) return item.key;
  // A label of blanks stays as it is (an icon button whose tooltip says what it is).
  if (!*item.key || std::string_view(item.key).find_first_not_of(' ') == std::string_view::npos) return item.key;
  return GetMessageText(item.key);
}

std::string ElementTip(const RibbonItem& item) {
  if (!item.tip || std::string_view(item.tip) == kLabelTip) return ElementLabel(item);
  return JoinedTexts(item.tip, '+', " ");
}

std::string ElementDescription(const RibbonItem& item) {
  if (!item.description || !*item.description) return {};
  return JoinedTexts(item.description, '|', "\n\n");
}

void CommandRouter::SetHandler(int id, std::function<void()> run, Update update, bool first) {
  handlers_[id] = {std::move(run), std::move(update), first};
}

bool CommandRouter::DocumentRuns(const CCAMDoc* doc, int id) const {
  if (!doc || !CCAMDoc::Commands().Find(id)) return false;
  const auto h = handlers_.find(id);
  return h == handlers_.end() || !h->second.first;
}

document::CommandState CommandRouter::State(const CCAMDoc* doc, int id) const {
  if (DocumentRuns(doc, id)) return CCAMDoc::Commands().State(*doc, id);
  const auto h = handlers_.find(id);
  if (h == handlers_.end()) return {false, false};
  return h->second.update ? h->second.update() : document::CommandState{};
}

bool CommandRouter::Trigger(CCAMDoc* doc, int id) const {
  if (!State(doc, id).enabled) return false;
  if (DocumentRuns(doc, id)) return doc->Execute(id);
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

int ShortcutDescriptionWidth(double dpiX) { return static_cast<int>(340 * (dpiX / 96)); }

}  // namespace ui
