// Block files by series and line, PRM types, production flows, customer orders, trolleys (STRBLK.XML).
#include "libs/qvpdal/families/block_lists.h"

#include <algorithm>

#include "libs/qvpdal/engine/descriptor.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace qvpdal {

std::string StoredPath(const char* path, size_t width) {
  std::string s = BoundedText(path, width).s;
  std::replace(s.begin(), s.end(), '\\', '|');
  return s;
}

std::string ShownPath(std::string stored) {
  std::replace(stored.begin(), stored.end(), '|', '\\');
  return stored;
}

}  // namespace qvpdal

namespace {

constexpr const char* kFile = "STRBLK.XML";
constexpr uint16_t kPath = 260;
constexpr uint16_t kDescr = 256;
constexpr uint16_t kName = 51;
constexpr Slot kFilesSlot = FamilySlot(145);
constexpr Slot kSashesSlot = FamilySlot(146);
constexpr Slot kFlowsSlot = FamilySlot(147);

std::string ShowPath(const std::string& text) { return ShownPath(text); }

// Block files: the values from argument 1 on (series, line, then the integers the query takes);
// the file name (translated back to backslashes) and description into arguments 7 and 8.
constexpr Col kFileFirst[] = {{"NomeFile", Dst::ArgText, 7, 0, kPath, kTranslate}, {"Descr", Dst::ArgText, 8, 0, kDescr}};
constexpr Col kFileNext[] = {{"NomeFile", Dst::ArgText, 0, 0, kPath, kTranslate}, {"Descr", Dst::ArgText, 1, 0, kDescr}};
constexpr Val kEtc2[] = {ArgText(0, 31), ArgText(1, kName), ConstInt(2), ArgInt(4), ArgInt(5), ArgInt(6)};
constexpr Val kEtc1[] = {ArgText(0, 31), ArgText(1, kName), ConstInt(2), ArgInt(5), ArgInt(6)};
constexpr Val kEtc0Type2[] = {ArgText(0, 31), ArgText(1, kName), ConstInt(2), ArgInt(6)};
constexpr Val kEtc3[] = {ArgText(0, 31), ArgText(1, kName), ConstInt(1), ArgInt(4)};
constexpr Val kEtc0[] = {ArgText(0, 31), ArgText(1, kName), ArgInt(2), ConstInt(0)};
constexpr Descriptor FileQuery(const char* query, std::span<const Val> values) {
  return {.name = "dalGetBlkFileNameBySerieLineaTipoEtc_first", .shape = Shape::First, .file = kFile,
          .query = query, .slot = kFilesSlot, .values = values, .columns = kFileFirst,
          .requiredArgs = 1u | 1u << 1 | 1u << 7, .translate = ShowPath};
}
constexpr Descriptor kFilesEtc2 = FileQuery("GET_BLK_FILENAME_BY_SERIE_LINEA_TIPO_ETC2", kEtc2);
constexpr Descriptor kFilesEtc1 = FileQuery("GET_BLK_FILENAME_BY_SERIE_LINEA_TIPO_ETC1", kEtc1);
constexpr Descriptor kFilesEtc0Type2 = FileQuery("GET_BLK_FILENAME_BY_SERIE_LINEA_TIPO_ETC0", kEtc0Type2);
constexpr Descriptor kFilesEtc3 = FileQuery("GET_BLK_FILENAME_BY_SERIE_LINEA_TIPO_ETC3", kEtc3);
constexpr Descriptor kFilesEtc0 = FileQuery("GET_BLK_FILENAME_BY_SERIE_LINEA_TIPO_ETC0", kEtc0);
constexpr Descriptor kFilesNext{.name = "dalGetBlkFileNameBySerieLineaTipoEtc_next", .shape = Shape::Next,
                                .slot = kFilesSlot, .columns = kFileNext, .stopArg = 2, .translate = ShowPath};

constexpr Val kSeriesLineType[] = {ArgText(0, 31), ArgText(1, kName), ArgInt(2)};
constexpr Col kSashes3[] = {{"NumAnte", Dst::ArgInt, 3}, {"TipoPRMId", Dst::ArgInt, 4}};
constexpr Col kSashes0[] = {{"NumAnte", Dst::ArgInt, 0}, {"TipoPRMId", Dst::ArgInt, 1}};
constexpr Descriptor kSashesFirst{.name = "dalGetBlkNumAnteTipoPRMIdBySerieLinea_first", .shape = Shape::First,
                                  .file = kFile, .query = "GET_BLK_NUMANTE_TIPOPRMID_BY_SERIE_LINEA",
                                  .slot = kSashesSlot, .values = kSeriesLineType, .columns = kSashes3,
                                  .requiredArgs = 0b11};
constexpr Descriptor kSashesNext{.name = "dalGetBlkNumAnteTipoPRMIdBySerieLinea_next", .shape = Shape::Next,
                                 .slot = kSashesSlot, .columns = kSashes0, .stopArg = 2};
constexpr Val kKey0[] = {ArgInt(0)};
constexpr Col kPrmName[] = {{"tipoprm", Dst::ArgText, 1, 0, kName}};
constexpr Descriptor kPrmNameD{.name = "dalGetTipiPRMFullName", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_PRMFULLNAME_FROMPKID", .slot = Slot::Shared, .values = kKey0,
                               .columns = kPrmName};
constexpr Val kName0[] = {ArgText(0, kName)};
constexpr Col kPrmKey[] = {{"PkId", Dst::Result}};
constexpr Descriptor kPrmKeyD{.name = "dalGetTipiPRMPkId", .shape = Shape::SingleRow, .file = kFile,
                              .query = "GET_PRMID_FROM_FULLNAME", .slot = Slot::Shared, .open = OpenVia::Cache,
                              .values = kName0, .columns = kPrmKey, .requiredArgs = 1};

constexpr Col kFlow[] = {{"Codice", Dst::ArgText, 0, 0, kName}, {"Descrizione", Dst::ArgText, 1, 0, 101}};
constexpr Descriptor kFlowFirst{.name = "dalGetFlussoProduttivo_first", .shape = Shape::First, .file = kFile,
                                .query = "GET_FLUSSO_PRODUTTIVO", .slot = kFlowsSlot, .open = OpenVia::Cache,
                                .columns = kFlow};
constexpr Descriptor kFlowNext{.name = "dalGetFlussoProduttivo_next", .shape = Shape::Next, .slot = kFlowsSlot,
                               .columns = kFlow, .stopArg = 2};
constexpr Col kStrFlow[] = {{"FlussoProduttivo", Dst::ArgText, 1, 0, kName}};
constexpr Descriptor kStrFlowD{.name = "dalGetStrFlussoProduttivo", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_STR_FLUSSO_PRODUTTIVO", .slot = Slot::Shared, .values = kName0,
                               .columns = kStrFlow, .requiredArgs = 1};
constexpr Val kOrder[] = {ArgText(0, 31), ArgText(1, 31)};
constexpr Col kOrderFlow[] = {{"FlussoProduttivo", Dst::ArgText, 2, 0, kName}};
constexpr Col kOrderPlace[] = {{"Ubicazione", Dst::ArgText, 2, 0, 101}};
constexpr Descriptor kOrderFlowD{.name = "dalGetCommessaFlussoProduttivo", .shape = Shape::SingleRow, .file = kFile,
                                 .query = "GET_COMMESSA_FLUSSO_PRODUTTIVO", .slot = Slot::Shared,
                                 .open = OpenVia::Cache, .values = kOrder, .columns = kOrderFlow};
constexpr Descriptor kOrderPlaceD{.name = "dalGetCommessaUbicazione", .shape = Shape::SingleRow, .file = kFile,
                                  .query = "GET_COMMESSA_UBICAZIONE", .slot = Slot::Shared, .open = OpenVia::Cache,
                                  .values = kOrder, .columns = kOrderPlace};

constexpr Col kTrolley[] = {
    {"num_carrelli_prof", Dst::ArgInt, 1},         {"num_comparti_prof", Dst::ArgInt, 2},
    {"num_pezzi_comparto_prof", Dst::ArgInt, 3},   {"separa_per_tipo_prof", Dst::ArgFlag, 4},
    {"carrello_per_tipo_prof", Dst::ArgFlag, 5},   {"bilanciamento_prof", Dst::ArgFlag, 6},
    {"tipo_montante_prof", Dst::ArgShort, 11},     {"tipo_traverso_prof", Dst::ArgShort, 12},
    {"tipo_fascia_prof", Dst::ArgShort, 13},       {"tipo_zoccolo_prof", Dst::ArgShort, 14},
    {"tipo_cambio_battuta_prof", Dst::ArgShort, 15}, {"tipo_riporto_vert_prof", Dst::ArgShort, 16},
    {"tipo_fermavetro_prof", Dst::ArgShort, 17},   {"tipo_fermapannello_prof", Dst::ArgShort, 18},
    {"tipo_oval_doga_prof", Dst::ArgShort, 19},    {"num_carrelli_cornici", Dst::ArgInt, 7},
    {"num_comparti_cornici", Dst::ArgInt, 8},      {"separa_telai_ante_cornici", Dst::ArgFlag, 9},
    {"separa_per_commessa_cornici", Dst::ArgFlag, 10}};
constexpr Descriptor kTrolleyD{.name = "dalGetConfigurazioneCarrello", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_CONFIG_TROLLEY", .slot = Slot::Shared, .values = kName0,
                               .columns = kTrolley, .requiredArgs = 1};

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetBlkFileNameBySerieLineaTipoEtc_first(const char* series, const char* line, int32_t type,
                                                              int32_t subType, int32_t a, int32_t b, int32_t c,
                                                              char* fileName, char* descr) {
  const Descriptor& d = type == 2 ? (subType == 1 || subType == 2 ? kFilesEtc2 : subType == 3 ? kFilesEtc1 : kFilesEtc0Type2)
                                  : type == 1 ? kFilesEtc3 : kFilesEtc0;
  DAL_RUN(d, &series, &line, &type, &subType, &a, &b, &c, &fileName, &descr);
}
DAL_EXPORT int32_t dalGetBlkFileNameBySerieLineaTipoEtc_next(char* fileName, char* descr, int32_t stop) {
  DAL_RUN(kFilesNext, &fileName, &descr, &stop);
}
DAL_EXPORT int32_t dalGetBlkNumAnteTipoPRMIdBySerieLinea_first(const char* series, const char* line, int32_t type,
                                                               int32_t* sashes, int32_t* prmTypeId) {
  DAL_RUN(kSashesFirst, &series, &line, &type, &sashes, &prmTypeId);
}
DAL_EXPORT int32_t dalGetBlkNumAnteTipoPRMIdBySerieLinea_next(int32_t* sashes, int32_t* prmTypeId, int32_t stop) {
  DAL_RUN(kSashesNext, &sashes, &prmTypeId, &stop);
}
DAL_EXPORT int32_t dalGetTipiPRMFullName(int32_t pkId, char* fullName) { DAL_RUN(kPrmNameD, &pkId, &fullName); }
DAL_EXPORT int32_t dalGetTipiPRMPkId(const char* fullName) { DAL_RUN(kPrmKeyD, &fullName); }

DAL_EXPORT int32_t dalGetFlussoProduttivo_first(char* code, char* descr) { DAL_RUN(kFlowFirst, &code, &descr); }
DAL_EXPORT int32_t dalGetFlussoProduttivo_next(char* code, char* descr, int32_t stop) {
  DAL_RUN(kFlowNext, &code, &descr, &stop);
}
DAL_EXPORT int32_t dalGetStrFlussoProduttivo(const char* structureFile, char* flow) {
  if (!structureFile) return -1;
  const std::string stored = StoredPath(structureFile, kPath);
  const char* text = stored.c_str();
  DAL_RUN(kStrFlowD, &text, &flow);
}
DAL_EXPORT int32_t dalGetCommessaFlussoProduttivo(const char* key1, const char* key2, char* flow) {
  DAL_RUN(kOrderFlowD, &key1, &key2, &flow);
}
DAL_EXPORT int32_t dalGetCommessaUbicazione(const char* key1, const char* key2, char* location) {
  DAL_RUN(kOrderPlaceD, &key1, &key2, &location);
}

DAL_EXPORT int32_t dalGetConfigurazioneCarrello(const char* key, int32_t* trolleys, int32_t* compartments,
                                                int32_t* piecesPerCompartment, uint8_t* separateByType,
                                                uint8_t* trolleyPerType, uint8_t* balancing, int32_t* frameTrolleys,
                                                int32_t* frameCompartments, uint8_t* separateFramesSashes,
                                                uint8_t* separateByOrder, int16_t* mullionType, int16_t* transomType,
                                                int16_t* bandType, int16_t* bottomRailType, int16_t* rebateChangeType,
                                                int16_t* verticalOverlapType, int16_t* glazingBeadType,
                                                int16_t* panelBeadType, int16_t* ovalSlatType) {
  DAL_RUN(kTrolleyD, &key, &trolleys, &compartments, &piecesPerCompartment, &separateByType, &trolleyPerType, &balancing,
      &frameTrolleys, &frameCompartments, &separateFramesSashes, &separateByOrder, &mullionType, &transomType,
      &bandType, &bottomRailType, &rebateChangeType, &verticalOverlapType, &glazingBeadType, &panelBeadType,
      &ovalSlatType);
}

}  // extern "C"
