#pragma once
// Job orders: the one-statement writers of jobs, items, lots, price lists, clients and sites, the
// list of ordered jobs, the items of a job, and the unique numbers of jobs and lots.
#include <stddef.h>

#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
#include <string>
#include <string_view>
extern "C" {
#endif

// Widths (with the terminator) of the texts of these exports; the caller's buffers hold them.
#define DAL_JOB_NAME 30         // a job order, estimate, order, lot or price-list name: 29 characters
#define DAL_JOB_ITEM_NAME 51    // an item's label and the codes of an item: 50 characters
#define DAL_JOB_TEXT 256        // descriptions, origin and file paths: 255 characters
#define DAL_JOB_UNIQUE_ID 7     // a job unique id: six characters

// A client (578 bytes, packed as the callers lay it out).
#pragma pack(push, 1)
typedef struct DalClientRecord {
  char RagioneSociale[100];
  char Indirizzo[50];
  char Localita[80];
  char Cap[20];
  char Provincia[30];
  char Nazione[10];
  char Email[50];
  char Telefono[20];
  char Fax[20];
  char Cellulare[20];
  char PartitaIva[20];
  char CodiceFiscale[20];
  int32_t Listino;
  int32_t Sconto;
  char Codice[30];
  char Note[100];
} DalClientRecord;
#pragma pack(pop)

// A site of a client (384 bytes): the first nine fields of the client, then the client's key.
typedef struct DalSiteRecord {
  char RagioneSociale[100];
  char Indirizzo[50];
  char Localita[80];
  char Cap[20];
  char Provincia[30];
  char Nazione[10];
  char Email[50];
  char Telefono[20];
  char Fax[20];
  int32_t IdCliente;
} DalSiteRecord;

// The information of a job (423 bytes): dates as "%4d-%02d-%02d", the client's code and names.
typedef struct DalJobInfoRecord {
  char Riservato[100];  // always emptied
  char DataOrdine[30];
  char DataConsegna[30];
  char DataCreazione[30];
  char Codice[31];
  char RagSoc[101];
  char RagSocCantiere[101];
} DalJobInfoRecord;

// The client and the site of a job (984 bytes).
typedef struct DalCustomerSiteRecord {
  char Codice[31];
  char RagioneSociale[101];
  char Indirizzo[81];
  char CAP[21];
  char Citta[21];
  char Prov[11];
  char Stato[51];
  char Tel[21];
  char Fax[21];
  char Cell[31];
  char Email[256];
  char PartIva[21];
  char CodFiscale[21];
  char RagioneSocialeCantiere[101];
  char IndirizzoCantiere[81];
  char CAPCantiere[21];
  char CittaCantiere[31];
  char ProvCantiere[11];
  char StatoCantiere[51];
} DalCustomerSiteRecord;

// One entry of the lists of jobs, lots and price lists (404 bytes); dates as "%4d-%02d-%02d".
typedef struct DalJobListRecord {
  char Nome[30];
  char Descrizione[255];
  char Utente[50];
  char DataModifica[30];
  char DataCreazione[30];
  char Riservato;
  int32_t Ordine;
  int32_t AnnoArchiviazione;
} DalJobListRecord;

// The filter of a list (568 bytes): an empty text or a negative number leaves its criterion out.
typedef struct DalJobListFilter {
  char Nome[30];
  char Descrizione[255];
  char Utente[50];
  char Filtro4[110];  // jobs: the client; lots: the unique number; price lists: an article of a line
  char Filtro5[110];  // jobs: the site; lots: a job of the lot
  char Anno[9];       // jobs: the year of the entries (modification year, else creation year)
  int32_t Numero;     // jobs: the order value; lots: the state; price lists: the currency
} DalJobListFilter;

#define DAL_FIRM_TEXT 256  // the firm's company name and description lines: 255 characters
#define DAL_FIRM_CODE 21   // the support code: 20 characters
#define DAL_JOB_INFO_VALUE 100  // a value of the lists of years, users, clients and sites: 99 characters

DAL_EXPORT int32_t dalGetListOrdJob_first(char* name);
DAL_EXPORT int32_t dalGetListOrdJob_next(char* name, int32_t stopFlag);

DAL_EXPORT int32_t dalDelEstFromCommesseInPreventivo(const char* estimate);
DAL_EXPORT int32_t dalDelEstFromStatoCommesse(const char* estimate);
DAL_EXPORT int32_t dalDelJobItem(const char* job, const char* label);
DAL_EXPORT int32_t dalDelLegendItem(const char* job, const char* label);
DAL_EXPORT int32_t dalDelLot(const char* lot);
DAL_EXPORT int32_t dalDelOptItem(const char* job, const char* serie, const char* codice, const char* length);
DAL_EXPORT int32_t dalDelOptItemLotti(const char* lot, const char* serie, const char* codice, const char* length);
DAL_EXPORT int32_t dalDelOrdFromStatoCommesse(const char* order);
DAL_EXPORT int32_t dalDelPrc(const char* priceList);
DAL_EXPORT int32_t dalInsClient(const DalClientRecord* client);
DAL_EXPORT int32_t dalInsPrcInListini(const char* priceList, const char* description, double ricarico,
                                      double sconto, double costoOrario, double costoVetro, double costoPannello,
                                      double costoAccessori, int32_t valuta);
DAL_EXPORT int32_t dalInsSite(const DalSiteRecord* site);
DAL_EXPORT int32_t dalJobInLot(const char* job);
DAL_EXPORT int32_t dalJobNotInLot(const char* job);
DAL_EXPORT int32_t dalLinkJobWithLot(const char* job, const char* lot);
DAL_EXPORT int32_t dalNewJobItem(const char* job, const char* label, double prezzo, double numeroPorte,
                                 double numeroFinestre, double numeroJoint, int32_t tipoStruttura,
                                 int32_t tipoApertura, int32_t quantita, int32_t posizione, const char* strOrigine,
                                 const char* serieProfili, const char* seriePannelli, const char* serieVetri,
                                 const char* descrizione, int32_t idStruttura);
DAL_EXPORT int32_t dalNewJobLegendItem(const char* job, const char* label, const char* legend);
DAL_EXPORT int32_t dalRemoveJobLinksWithLot(const char* lot);
DAL_EXPORT int32_t dalRenJobItem(const char* job, const char* label, const char* newLabel);
DAL_EXPORT int32_t dalRenLot(const char* lot, const char* newName);
DAL_EXPORT int32_t dalRenPrc(const char* priceList, const char* newName);
DAL_EXPORT int32_t dalSetFirmInfoCodAssist(int32_t firmKey, int32_t assistanceCode);
DAL_EXPORT int32_t dalUpdJobItem(const char* job, const char* label, double prezzo, double numeroPorte,
                                 double numeroFinestre, int32_t tipoStruttura, int32_t tipoApertura,
                                 int32_t quantita, int32_t posizione, const char* strOrigine, int32_t idStruttura,
                                 const char* descrizione, const char* ubicazione, const char* fileStruttura);
DAL_EXPORT int32_t dalUpdateIfcFileJob(int32_t ifcFile, int32_t jobKey);

DAL_EXPORT int32_t dalGetJobNameFromUniqueId(const char* uniqueId, char* name);
DAL_EXPORT int32_t dalGetJobUniqueId(const char* job, char* uniqueId);
DAL_EXPORT int32_t dalGetJobUniqueIdByField(const char* job, char* id0, char* id100, char* id200, char* id300,
                                            char* id400, char* id500, char* id600, char* id700, char* id800,
                                            char* id900);
DAL_EXPORT int32_t dalGetJobUniqueIdByItemNum(const char* job, char* uniqueId, int32_t itemNumber);
DAL_EXPORT int32_t dalInsLotInLotti(const char* lot, const char* description);

DAL_EXPORT int32_t dalGetJobEstName(const char* job, char* name);
DAL_EXPORT int32_t dalGetJobOrdName(const char* job, char* name);
DAL_EXPORT int32_t dalIsJobOrdered(const char* job, char* orderName);
DAL_EXPORT int32_t dalGetNewJobInfo(char* job, char* description, int32_t* isOrder, char* uniqueId, char* qvc,
                                    char* uso);
DAL_EXPORT int32_t dalCopyJob(const char* source, const char* copy);
DAL_EXPORT int32_t dalCopyLot(const char* source, const char* copy);
DAL_EXPORT int32_t dalCopyNewJobInfo(void);
DAL_EXPORT int32_t dalCopyPrc(const char* source, const char* copy);
DAL_EXPORT int32_t dalDelJob(const char* job);
DAL_EXPORT int32_t dalDelNewJobInfo(void);
DAL_EXPORT int32_t dalMoveJobInLot(const char* job);
DAL_EXPORT int32_t dalIsJobInLot(const char* job);
DAL_EXPORT int32_t dalLogLotCreation(const char* lot);
DAL_EXPORT int32_t dalRenJob(const char* job, const char* newName);
DAL_EXPORT int32_t dalRenJobInStatoCommesse(const char* job, const char* newName);

DAL_EXPORT int32_t dalGetJobInfo(const char* job, DalJobInfoRecord* info, int32_t jobKind);
DAL_EXPORT int32_t dalGetJobInfoCustomerSite(const char* job, DalCustomerSiteRecord* record);
DAL_EXPORT int32_t dalGetCommessaPrezzo(const char* job, const char* label, double* price);
DAL_EXPORT int32_t dalExistClient(const char* client);
DAL_EXPORT int32_t dalExistSite(const char* site, int32_t clientId);
DAL_EXPORT int32_t dalGetClientId(const char* client, int32_t* id);
DAL_EXPORT int32_t dalGetSiteId(const char* site, int32_t clientId, int32_t* id);
DAL_EXPORT int32_t dalGetFirmInfo(char* ragSoc, char* descr1, char* descr2, char* altreInfo, int32_t altreInfoSize,
                                  char* codiceAssistenza);
DAL_EXPORT int32_t dalGetInfoUsedByJobs_first(char* value, int32_t infoKind);
DAL_EXPORT int32_t dalGetInfoUsedByJobs_next(char* value, int32_t infoKind, int32_t stopFlag);
DAL_EXPORT int32_t dalGetJobAnnoArchiviazione(const char* job, int32_t* year);
DAL_EXPORT int32_t dalIsJobExported(const char* job);
DAL_EXPORT int32_t dalWriteExportLog(const char* job, int32_t value1, int32_t value2, int32_t value3);

#define DAL_JOB_AFFIX 11  // the prefix and postfix of automatic job names: 10 characters
DAL_EXPORT int32_t dalGetAutoJobNameParams(int32_t* lastNumber, char* prefix, char* postfix, int16_t* digits,
                                           int32_t nameKey);
DAL_EXPORT int32_t dalSetAutoJobNameParams(int32_t lastNumber, const char* prefix, const char* postfix,
                                           int16_t digits, int32_t nameKey);
DAL_EXPORT int32_t dalGetNextJobName(char* jobName, int32_t nameKey);
DAL_EXPORT int32_t dalSetJibImportAsJob(const char* job, const char* importDate, int32_t state1, int32_t state2);
DAL_EXPORT int32_t dalSetJibImportAsPrev(const char* job, const char* importDate, int32_t state1, int32_t state2);
DAL_EXPORT int32_t dalInsertJobIfNotPresent(const char* job);

DAL_EXPORT int32_t dalGetJobList_first(DalJobListRecord* entry, int32_t listKind, const DalJobListFilter* filter);
DAL_EXPORT int32_t dalGetJobList_next(DalJobListRecord* entry, int32_t listKind, int32_t stopFlag);
DAL_EXPORT int32_t dalReadJobList(const char* name, DalJobListRecord* entry, int32_t listKind);
DAL_EXPORT int32_t dalWriteJobList(const char* name, DalJobListRecord* entry, int32_t listKind);

DAL_EXPORT int32_t dalGetJobItem_first(const char* job, char* label, double* prezzo, double* numeroPorte,
                                       double* numeroFinestre, double* numeroJoint, char* serieProfili,
                                       char* seriePannelli, char* serieVetri, int32_t* tipoStruttura,
                                       char* strOrigine, char* tipoApertura, char* descrizione, char* ubicazione);
DAL_EXPORT int32_t dalGetJobItem_next(char* label, double* prezzo, double* numeroPorte, double* numeroFinestre,
                                      double* numeroJoint, char* serieProfili, char* seriePannelli,
                                      char* serieVetri, int32_t* tipoStruttura, char* strOrigine,
                                      char* tipoApertura, char* descrizione, char* ubicazione, int32_t stopFlag);

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(DalClientRecord) == 578);
static_assert(offsetof(DalClientRecord, Indirizzo) == 100);
static_assert(offsetof(DalClientRecord, Localita) == 150);
static_assert(offsetof(DalClientRecord, Cap) == 230);
static_assert(offsetof(DalClientRecord, Provincia) == 250);
static_assert(offsetof(DalClientRecord, Nazione) == 280);
static_assert(offsetof(DalClientRecord, Email) == 290);
static_assert(offsetof(DalClientRecord, Telefono) == 340);
static_assert(offsetof(DalClientRecord, Fax) == 360);
static_assert(offsetof(DalClientRecord, Cellulare) == 380);
static_assert(offsetof(DalClientRecord, PartitaIva) == 400);
static_assert(offsetof(DalClientRecord, CodiceFiscale) == 420);
static_assert(offsetof(DalClientRecord, Listino) == 440);
static_assert(offsetof(DalClientRecord, Sconto) == 444);
static_assert(offsetof(DalClientRecord, Codice) == 448);
static_assert(offsetof(DalClientRecord, Note) == 478);
static_assert(sizeof(DalSiteRecord) == 384);
static_assert(sizeof(DalJobInfoRecord) == 423);
static_assert(sizeof(DalJobListRecord) == 404);
static_assert(offsetof(DalJobListRecord, Utente) == 285);
static_assert(offsetof(DalJobListRecord, DataModifica) == 335);
static_assert(offsetof(DalJobListRecord, DataCreazione) == 365);
static_assert(offsetof(DalJobListRecord, Ordine) == 396);
static_assert(offsetof(DalJobListRecord, AnnoArchiviazione) == 400);
static_assert(sizeof(DalJobListFilter) == 568);
static_assert(offsetof(DalJobListFilter, Filtro4) == 335);
static_assert(offsetof(DalJobListFilter, Filtro5) == 445);
static_assert(offsetof(DalJobListFilter, Anno) == 555);
static_assert(offsetof(DalJobListFilter, Numero) == 564);
static_assert(offsetof(DalJobInfoRecord, DataOrdine) == 100);
static_assert(offsetof(DalJobInfoRecord, DataConsegna) == 130);
static_assert(offsetof(DalJobInfoRecord, DataCreazione) == 160);
static_assert(offsetof(DalJobInfoRecord, Codice) == 190);
static_assert(offsetof(DalJobInfoRecord, RagSoc) == 221);
static_assert(offsetof(DalJobInfoRecord, RagSocCantiere) == 322);
static_assert(offsetof(DalCustomerSiteRecord, RagioneSociale) == 31);
static_assert(offsetof(DalCustomerSiteRecord, CAP) == 213);
static_assert(offsetof(DalCustomerSiteRecord, Stato) == 266);
static_assert(offsetof(DalCustomerSiteRecord, Email) == 390);
static_assert(offsetof(DalCustomerSiteRecord, PartIva) == 646);
static_assert(offsetof(DalCustomerSiteRecord, RagioneSocialeCantiere) == 688);
static_assert(offsetof(DalCustomerSiteRecord, CittaCantiere) == 891);
static_assert(offsetof(DalCustomerSiteRecord, ProvCantiere) == 922);
static_assert(offsetof(DalCustomerSiteRecord, StatoCantiere) == 933);
static_assert(sizeof(DalCustomerSiteRecord) == 984);
static_assert(offsetof(DalSiteRecord, Fax) == 360);
static_assert(offsetof(DalSiteRecord, IdCliente) == 380);

namespace qvpdal {
// The name of the user running the process (at most 254 characters), "-" when it cannot be had.
std::string JobUserName();
// An import date in the order of the user's short date (`testDay`: 3 January 2005 in that form)
// as month/day/year.
std::string ReorderJibImportDate(std::string_view date, std::string_view testDay);
// 3 January 2005 in the short-date form of the user's locale (LC_TIME of the environment).
std::string ShortDateOfTestDay();
// Today's local date at midnight, "%4d-%02d-%02d 00:00:00".
std::string TodayAtMidnight();
// The counter key of today: the last two digits of the local year.
std::string CounterKeyOfToday();
// Draws the next number of a job (width 4) or lot (width 10) counter of a key, zero-padded, inside
// the caller's write transaction; -1 after a failed read (nothing drawn), else 1.
int32_t DrawJobNumber(const std::string& key, std::string& number);
int32_t DrawLotNumber(const std::string& key, std::string& number);
}  // namespace qvpdal
#endif
