// Job orders: the information of a job with its client and site, clients, sites and the firm, the
// values the jobs use, and the export log.
#include <cstdio>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/jobs.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr const char* kFile = "JOB.XML";
constexpr uint16_t kName = DAL_JOB_NAME;
constexpr Slot kInfoList = FamilySlot(212);

using CS = DalCustomerSiteRecord;
constexpr Val kJob[] = {ArgText(0, kName)};
constexpr Col kCustomerSite[] = {
    DAL_CT(CS, Codice, 1, "Codice", 0),          DAL_CT(CS, RagioneSociale, 1, "RagioneSociale", 0),
    DAL_CT(CS, Indirizzo, 1, "Indirizzo", 0),    DAL_CT(CS, CAP, 1, "CAP", 0),
    DAL_CT(CS, Citta, 1, "Citta", 0),            DAL_CT(CS, Prov, 1, "Prov", 0),
    DAL_CT(CS, Stato, 1, "Stato", 0),            DAL_CT(CS, Tel, 1, "Tel", 0),
    DAL_CT(CS, Fax, 1, "Fax", 0),                DAL_CT(CS, Cell, 1, "Cell", 0),
    DAL_CT(CS, Email, 1, "Email", 0),            DAL_CT(CS, PartIva, 1, "PartIva", 0),
    DAL_CT(CS, CodFiscale, 1, "CodFiscale", 0),  DAL_CT(CS, RagioneSocialeCantiere, 1, "RagioneSocialeCantiere", 0),
    DAL_CT(CS, IndirizzoCantiere, 1, "IndirizzoCantiere", 0), DAL_CT(CS, CAPCantiere, 1, "CAPCantiere", 0),
    DAL_CT(CS, CittaCantiere, 1, "CittaCantiere", 0), DAL_CT(CS, ProvCantiere, 1, "ProvCantiere", 0),
    DAL_CT(CS, StatoCantiere, 1, "StatoCantiere", 0)};
constexpr Descriptor kSiteOrdered{.name = "dalGetJobInfoCustomerSite", .shape = Shape::SingleRow, .file = kFile,
                                  .query = "GET_JOB_INFO_CUSTOMERSITE_CIO", .slot = Slot::Shared, .values = kJob,
                                  .columns = kCustomerSite, .requiredArgs = 1u << 1};
constexpr Descriptor kSiteEstimate{.name = "dalGetJobInfoCustomerSite", .shape = Shape::SingleRow, .file = kFile,
                                   .query = "GET_JOB_INFO_CUSTOMERSITE_CIP", .slot = Slot::Shared, .values = kJob,
                                   .columns = kCustomerSite, .requiredArgs = 1u << 1};

constexpr Val kTwoKeys[] = {ArgText(0, kName), ArgText(1, DAL_JOB_ITEM_NAME)};
constexpr Col kPrice[] = {{"prezzo", Dst::ArgReal, 2}};
constexpr Descriptor kGetPrice{.name = "dalGetCommessaPrezzo", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_COMMESSA_PREZZO", .slot = Slot::Shared, .open = OpenVia::Cache,
                               .values = kTwoKeys, .columns = kPrice};

constexpr uint16_t kClientName = sizeof(DalClientRecord::RagioneSociale);
constexpr Val kClient[] = {ArgText(0, kClientName)};
constexpr Val kSite[] = {ArgText(0, kClientName), ArgInt(1)};
constexpr Descriptor kExistClient{.name = "dalExistClient", .shape = Shape::SingleRow, .file = kFile,
                                  .query = "EXIST_CLIENT", .slot = Slot::Shared, .values = kClient};
constexpr Descriptor kExistSite{.name = "dalExistSite", .shape = Shape::SingleRow, .file = kFile,
                                .query = "EXIST_SITE", .slot = Slot::Shared, .values = kSite};
constexpr Col kClientId[] = {{"PkId", Dst::ArgInt, 1}};
constexpr Descriptor kGetClientId{.name = "GetClientId", .shape = Shape::SingleRow, .file = kFile,
                                  .query = "GET_CLIENTE_ID", .slot = Slot::Shared, .values = kClient,
                                  .columns = kClientId};
constexpr Col kSiteId[] = {{"PkId", Dst::ArgInt, 2}};
constexpr Descriptor kGetSiteId{.name = "GetSiteId", .shape = Shape::SingleRow, .file = kFile,
                                .query = "GET_CANTIERE_ID", .slot = Slot::Shared, .values = kSite,
                                .columns = kSiteId};
constexpr Col kFirm[] = {{"RagSoc", Dst::ArgText, 0, 0, DAL_FIRM_TEXT},
                         {"Descr1", Dst::ArgText, 1, 0, DAL_FIRM_TEXT},
                         {"Descr2", Dst::ArgText, 2, 0, DAL_FIRM_TEXT},
                         {"AltreInfo", Dst::ArgTextSized, 3, 0, 4},
                         {"codice_assistenza", Dst::ArgText, 5, 0, DAL_FIRM_CODE}};
constexpr Descriptor kGetFirm{.name = "dalGetFirmInfo", .shape = Shape::SingleRow, .file = kFile,
                              .query = "GET_FIRM_INFO", .slot = Slot::Shared, .columns = kFirm};

// The lists of the values the jobs use, one per info kind.
#define INFO_LIST(id, cols)                                                                                   \
  Descriptor{.name = "dalGetInfoUsedByJobs_first", .shape = Shape::First, .file = kFile, .query = id,           \
             .slot = kInfoList, .columns = cols, .raw = true}
#define INFO_NEXT(cols) \
  Descriptor{.name = "dalGetInfoUsedByJobs_next", .shape = Shape::Next, .slot = kInfoList, .columns = cols, .stopArg = 2}
constexpr Col kYear[] = {{"Anno", Dst::ArgText, 0, 0, DAL_JOB_INFO_VALUE}};
constexpr Col kUser[] = {{"Utente", Dst::ArgText, 0, 0, DAL_JOB_INFO_VALUE}};
constexpr Col kRagSoc[] = {{"RagSoc", Dst::ArgText, 0, 0, DAL_JOB_INFO_VALUE}};
constexpr Descriptor kInfoFirst[] = {INFO_LIST("GET_JOB_YEARS", kYear), INFO_LIST("GET_JOB_USERS", kUser),
                                     INFO_LIST("GET_CLIENTS_RAGSOC", kRagSoc), INFO_LIST("GET_SITES_RAGSOC", kRagSoc)};
constexpr Descriptor kInfoNext[] = {INFO_NEXT(kYear), INFO_NEXT(kUser), INFO_NEXT(kRagSoc), INFO_NEXT(kRagSoc)};

constexpr Col kArchiveYear[] = {{"AnnoArchiviazione", Dst::ArgInt16, 1}};
constexpr Descriptor kGetArchiveYear{.name = "dalGetJobAnnoArchiviazione", .shape = Shape::SingleRow, .file = kFile,
                                     .query = "GET_JOB_ANNOARCHIVIAZIONE", .slot = Slot::Shared,
                                     .open = OpenVia::Cache, .values = kJob, .columns = kArchiveYear};
constexpr Descriptor kIsExported{.name = "dalIsJobExported", .shape = Shape::SingleRow, .file = kFile,
                                 .query = "IS_JOB_EXPORTED", .slot = Slot::Shared, .open = OpenVia::Cache,
                                 .values = kJob};

// A date of three 16-bit columns, as the job forms show it.
std::string DateOf(const Recordset& rs, const char* year, const char* month, const char* day) {
  char text[32];
  std::snprintf(text, sizeof text, "%4d-%02d-%02d", AsInt16(rs.Field(year)), AsInt16(rs.Field(month)),
                AsInt16(rs.Field(day)));
  return text;
}

int32_t JobInfo(const char* job, DalJobInfoRecord* info, int32_t kind) {
  RenewSlot(Slot::Shared);
  if (kind != 1 && kind != 2) return -1;
  const char* id = kind == 2 ? "GET_JOB_INFO_CIO" : "GET_JOB_INFO_CIP";
  const SqlTemplate* t = FindQuery(kFile, id);
  if (!t || !info) return -1;
  Recordset rs(OpenRows(MainConnection(), *t, id, {BoundedText(job, kName)}, true));
  CloseRecordsetSlot(Slot::Shared);
  if (rs.Eof()) return 0;
  // Every column converted before the record is written.
  const std::string ordered = kind == 2 ? DateOf(rs, "AnnoOrd", "MeseOrd", "GiornoOrd") : "";
  const std::string created = DateOf(rs, "AnnoCreaz", "MeseCreaz", "GiornoCreaz");
  const std::string delivery = DateOf(rs, "AnnoCons", "MeseCons", "GiornoCons");
  const std::string code = AsText(rs.Field("Codice"));
  const std::string client = AsText(rs.Field("RagSoc"));
  const std::string site = AsText(rs.Field("RagSocCantiere"));
  CopyText("", info->Riservato, sizeof info->Riservato);
  CopyText(ordered, info->DataOrdine, sizeof info->DataOrdine);
  CopyText(kind == 1 ? created : "", info->DataCreazione, sizeof info->DataCreazione);
  CopyText(delivery, info->DataConsegna, sizeof info->DataConsegna);
  CopyText(code, info->Codice, sizeof info->Codice);
  CopyText(client, info->RagSoc, sizeof info->RagSoc);
  CopyText(site, info->RagSocCantiere, sizeof info->RagSocCantiere);
  return 1;
}

int32_t WriteExportLog(const char* job, int32_t v1, int32_t v2, int32_t v3) {
  const SqlTemplate* mark = FindQuery(kFile, "SET_JOB_EXPORTED");
  if (!mark) return -1;
  Connection& c = MainConnectionToExecute();
  // The mark and its log entry together: a job is never marked without its entry.
  ScopedTransaction tx(c);
  int32_t n = ExecuteAction(c, *mark, "SET_JOB_EXPORTED", {BoundedText(job, kName)});
  if (const SqlTemplate* log = FindQuery(kFile, "WRITE_EXPORT_LOG"))
    n = ExecuteAction(c, *log, "WRITE_EXPORT_LOG",
                      {Value::Int(v1), Value::Int(v2), Value::Int(v3), BoundedText(job, kName)});
  tx.Commit();
  return n;
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetJobInfo(const char* job, DalJobInfoRecord* info, int32_t jobKind) {
  return Guarded("dalGetJobInfo", [&] { return JobInfo(job, info, jobKind); });
}

DAL_EXPORT int32_t dalGetJobInfoCustomerSite(const char* job, DalCustomerSiteRecord* record) {
  char order[DAL_JOB_NAME];
  // An order reads its client through its order record; a failed test reads it so too.
  const int32_t ordered = dalIsJobOrdered(job, order);
  DAL_RUN(ordered != 0 ? kSiteOrdered : kSiteEstimate, &job, &record);
}

DAL_EXPORT int32_t dalGetCommessaPrezzo(const char* job, const char* label, double* price) {
  DAL_RUN(kGetPrice, &job, &label, &price);
}

DAL_EXPORT int32_t dalExistClient(const char* client) {
  DAL_RUN(kExistClient, &client);
}

DAL_EXPORT int32_t dalExistSite(const char* site, int32_t clientId) {
  DAL_RUN(kExistSite, &site, &clientId);
}

DAL_EXPORT int32_t dalGetClientId(const char* client, int32_t* id) {
  DAL_RUN(kGetClientId, &client, &id);
}

DAL_EXPORT int32_t dalGetSiteId(const char* site, int32_t clientId, int32_t* id) {
  DAL_RUN(kGetSiteId, &site, &clientId, &id);
}

DAL_EXPORT int32_t dalGetFirmInfo(char* ragSoc, char* descr1, char* descr2, char* altreInfo, int32_t altreInfoSize,
                                  char* codiceAssistenza) {
  DAL_RUN(kGetFirm, &ragSoc, &descr1, &descr2, &altreInfo, &altreInfoSize, &codiceAssistenza);
}

DAL_EXPORT int32_t dalGetInfoUsedByJobs_first(char* value, int32_t infoKind) {
  if (infoKind < 0 || infoKind > 3) return -1;
  DAL_RUN(kInfoFirst[infoKind], &value, &infoKind);
}

DAL_EXPORT int32_t dalGetInfoUsedByJobs_next(char* value, int32_t infoKind, int32_t stopFlag) {
  DAL_RUN(kInfoNext[infoKind >= 0 && infoKind <= 3 ? infoKind : 0], &value, &infoKind, &stopFlag);
}

DAL_EXPORT int32_t dalGetJobAnnoArchiviazione(const char* job, int32_t* year) {
  DAL_RUN(kGetArchiveYear, &job, &year);
}

DAL_EXPORT int32_t dalIsJobExported(const char* job) {
  DAL_RUN(kIsExported, &job);
}

DAL_EXPORT int32_t dalWriteExportLog(const char* job, int32_t value1, int32_t value2, int32_t value3) {
  return Guarded("dalWriteExportLog", [&] { return WriteExportLog(job, value1, value2, value3); });
}

}  // extern "C"
