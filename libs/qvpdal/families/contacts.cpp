// Contacts of profiles at nodes and their fittings (nodes connection), glass contacts (CONTACT.XML).
#include "libs/qvpdal/families/contacts.h"

#include <cstring>

#include "libs/qvpdal/engine/descriptor.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Runs constant descriptors to read and write contacts, their fittings and glass contacts. An
// exported function hands the addresses of its arguments to DAL_RUN with one descriptor; the value
// list says which argument or record field fills each position of the query, and the column list
// says where results go. Indexes in both lists count arguments in the order of that DAL_RUN call,
// so the call and the lists must change together. A list is opened by a first function and
// continued by a next function whose descriptor names the same slot and no query. The contact and
// fitting descriptors set nodes, the glass ones do not.
constexpr const char* kFile = "CONTACT.XML";
// Separate slots keep the contact, fitting and two glass lists apart. The one-shot contact lookup
// also names the contacts slot, so it is not independent of a contact list in progress.
constexpr Slot kContactsSlot = FamilySlot(134);
constexpr Slot kFittingsSlot = FamilySlot(135);
constexpr Slot kGlassAllSlot = FamilySlot(136);
constexpr Slot kGlassSlot = FamilySlot(137);

// The member name doubles as the column name through #field, so renaming a member of ContactRecord
// also changes the column that is asked for. The record is argument 0 in both calls that use these
// columns.
#define C16(field) DAL_CI16(ContactRecord, field, 0, #field, 0)
#define CR(field) DAL_CR(ContactRecord, field, 0, #field, 0)
#define CT(field) DAL_CT(ContactRecord, field, 0, #field, 0)
// Column names count placements from 1 and the array from 0: PLACEMENT(2) fills RT[1] from
// RT2_Rot90, RT2_HMirror, RT2_IMirror, RT2_DH and RT2_DI.
#define PLACEMENT(n)                                                                                   \
  DAL_CI16(ContactRecord, RT[n - 1].Rot90, 0, "RT" #n "_Rot90", 0),                                   \
      DAL_CI16(ContactRecord, RT[n - 1].HMirror, 0, "RT" #n "_HMirror", 0),                           \
      DAL_CI16(ContactRecord, RT[n - 1].IMirror, 0, "RT" #n "_IMirror", 0),                           \
      DAL_CR(ContactRecord, RT[n - 1].DH, 0, "RT" #n "_DH", 0), DAL_CR(ContactRecord, RT[n - 1].DI, 0, "RT" #n "_DI", 0)
// The closing ID column has no member in the record; it becomes the function's return value
// instead. First and next share this list because both pass the record as argument 0.
constexpr Col kContactRow[] = {C16(NodeType),  C16(NodeOrientation), CT(Serie1),         CT(Codice1),
                               C16(ElementType1), CT(Serie2),        CT(Codice2),        C16(ElementType2),
                               CT(Serie3),    CT(Codice3),           C16(CentralProfilePos), C16(Section1View),
                               C16(Section2View), C16(Section3View), C16(S1Side),        C16(S2Side),
                               CR(Gap),       CR(WeldingCorrection), PLACEMENT(1),       PLACEMENT(2),
                               PLACEMENT(3),  CR(Angle),             {"ID", Dst::Result}};
// The six filter texts are arguments 1 to 6 (an empty field of the record stands for every value).
constexpr Val kFilter[] = {ArgText(1, 30), ArgText(2, 30), ArgText(3, 30), ArgText(4, 30), ArgText(5, 30),
                           ArgText(6, 30)};
// The same six texts, followed by six integers taken straight from the record. Only the texts get
// a "%" for an empty field; an integer of 0 is passed on as 0 and does not widen the search.
constexpr Val kFilterAndKinds[] = {ArgText(1, 30), ArgText(2, 30), ArgText(3, 30), ArgText(4, 30), ArgText(5, 30),
                                   ArgText(6, 30), DAL_FI(ContactRecord, NodeType, 0),
                                   DAL_FI(ContactRecord, NodeOrientation, 0), DAL_FI(ContactRecord, ElementType1, 0),
                                   DAL_FI(ContactRecord, ElementType2, 0), DAL_FI(ContactRecord, Section1View, 0),
                                   DAL_FI(ContactRecord, Section2View, 0)};
constexpr Descriptor kFullFirst{.name = "dalGetContactFullAll_first", .shape = Shape::First, .file = kFile,
                                .query = "GET_CONTACT_FULL", .slot = kContactsSlot, .values = kFilter,
                                .columns = kContactRow, .requiredArgs = 1, .nodes = true};
// No file or query is named, because the rows come from the list that kFullFirst left in the same
// slot. stopArg = 1 is the position of stop in the next function's DAL_RUN call.
constexpr Descriptor kFullNext{.name = "dalGetContactFullAll_next", .shape = Shape::Next, .slot = kContactsSlot,
                               .columns = kContactRow, .stopArg = 1, .requiredArgs = 1, .nodes = true};
constexpr Col kId[] = {{"ID", Dst::Result}};
// ID is the only column, so the lookup answers through the return value and the caller's record
// can stay const.
constexpr Descriptor kOneShot{.name = "dalGetContactOneShot", .shape = Shape::SingleRow, .file = kFile,
                              .query = "GET_CONTACT_ONE_SHOT", .slot = kContactsSlot, .values = kFilterAndKinds,
                              .columns = kId, .requiredArgs = 1, .nodes = true};

#define V16(field) DAL_FI(ContactRecord, field, 0)
#define VR(field) DAL_FR(ContactRecord, field, 0)
#define VT(field) DAL_FT(ContactRecord, field, 0)
#define VPLACE(n)                                                                                       \
  DAL_FI(ContactRecord, RT[n - 1].Rot90, 0), DAL_FI(ContactRecord, RT[n - 1].HMirror, 0),              \
      DAL_FI(ContactRecord, RT[n - 1].IMirror, 0), DAL_FR(ContactRecord, RT[n - 1].DH, 0),             \
      DAL_FR(ContactRecord, RT[n - 1].DI, 0)
// The twelve fields that identify a contact for update and delete. NodeOrientation is not among
// them. The order differs from the insert list (all series and codes come before the element
// types), so the two lists cannot be swapped.
#define KEY                                                                                                    \
  V16(NodeType), VT(Serie1), VT(Codice1), VT(Serie2), VT(Codice2), VT(Serie3), VT(Codice3), V16(ElementType1), \
      V16(ElementType2), V16(Section1View), V16(Section2View), V16(Section3View)
// Thirty-four values in the order in which ContactRecord declares its members. Series and codes go
// in as they stand in the record; the "%" replacement belongs to the filters only.
constexpr Val kInsValues[] = {V16(NodeType),  V16(NodeOrientation), VT(Serie1),           VT(Codice1),
                              V16(ElementType1), VT(Serie2),        VT(Codice2),          V16(ElementType2),
                              VT(Serie3),     VT(Codice3),          V16(CentralProfilePos), V16(Section1View),
                              V16(Section2View), V16(Section3View), V16(S1Side),          V16(S2Side),
                              VR(Gap),        VR(WeldingCorrection), VPLACE(1),           VPLACE(2),
                              VPLACE(3),      VR(Angle)};
// Twenty-two fields to store, then the twelve of KEY. Each field of the record appears once, so a
// caller has no way to pass both an old and a new value of a KEY field: changing a series or code
// takes a delete and an insert.
constexpr Val kUpdValues[] = {V16(NodeOrientation), V16(CentralProfilePos), V16(S1Side), V16(S2Side), VR(Gap),
                              VR(WeldingCorrection), VPLACE(1), VPLACE(2), VPLACE(3), VR(Angle), KEY};
// Delete receives nothing but the key, so contacts that differ only in NodeOrientation are not
// told apart by it.
constexpr Val kKeyValues[] = {KEY};
constexpr Descriptor kIns{.name = "dalInsContact", .file = kFile, .query = "INS_CONTACT", .values = kInsValues,
                          .requiredArgs = 1, .nodes = true};
constexpr Descriptor kUpd{.name = "dalUpdateContact", .file = kFile, .query = "UPDATE_CONTACT", .values = kUpdValues,
                          .requiredArgs = 1, .nodes = true};
constexpr Descriptor kDel{.name = "dalDeleteContact", .file = kFile, .query = "DELETE_CONTACT", .values = kKeyValues,
                          .requiredArgs = 1, .nodes = true};

#define F16(field) DAL_CI16(ContactFittingRecord, field, 0, #field, 0)
#define FR(field) DAL_CR(ContactFittingRecord, field, 0, #field, 0)
#define FT(field) DAL_CT(ContactFittingRecord, field, 0, #field, 0)
// Riservato has no column here, which is why the two fitting readers set it themselves after a row
// is read.
constexpr Col kFittingRow[] = {F16(IdContatto), FT(Marca),        FT(Serie),         FT(Codice),         F16(Tipo),
                               F16(Opzionale),  F16(dim_calc),    FT(FormulaL),      FT(FormulaH),       FT(FormulaR),
                               FT(FormulaDist), FR(Corr_ml),      FR(Corr_mq_L),     FR(Corr_mq_H),      F16(AngoloDX),
                               F16(AngoloSX),   F16(EreditaColore), F16(Direzione),  F16(Dim_rif),       F16(Dim_rifdist),
                               FR(Step),        F16(Num_max),     FR(Lim_inf_range), FR(Lim_sup_range),  FT(DescrEst),
                               FT(FormulaR2),   FR(LimInfRange2), FR(LimSupRange2),  F16(DimRif2),       F16(Num_base)};
// The contact id is argument 1 because the first function passes the fitting record ahead of it;
// the reset passes the id alone and needs kContactId0 instead.
constexpr Val kContactId[] = {ArgInt(1)};
constexpr Descriptor kFitFirst{.name = "dalGetContactFittingOneShot_first", .shape = Shape::First, .file = kFile,
                               .query = "GET_CONTACT_FITTING", .slot = kFittingsSlot, .values = kContactId,
                               .columns = kFittingRow, .requiredArgs = 1, .nodes = true};
constexpr Descriptor kFitNext{.name = "dalGetContactFittingOneShot_next", .shape = Shape::Next, .slot = kFittingsSlot,
                              .columns = kFittingRow, .stopArg = 1, .requiredArgs = 1, .nodes = true};
#define FV(kind, field) DAL_F##kind(ContactFittingRecord, field, 0)
// Thirty-one values: the thirty fields of kFittingRow plus Riservato. The order is not that of the
// reader, since Dim_rifdist and FormulaDist come last here, so a new field needs its place worked
// out in each list separately.
constexpr Val kFitIns[] = {FV(I, IdContatto), FV(T, Marca),         FV(T, Serie),         FV(T, Codice),
                           FV(I, Tipo),       FV(I, Opzionale),     FV(I, dim_calc),      FV(T, FormulaL),
                           FV(T, FormulaH),   FV(T, FormulaR),      FV(R, Corr_ml),       FV(R, Corr_mq_L),
                           FV(R, Corr_mq_H),  FV(I, AngoloDX),      FV(I, AngoloSX),      FV(I, EreditaColore),
                           FV(I, Direzione),  FV(I, Dim_rif),       FV(R, Step),          FV(I, Num_max),
                           FV(R, Lim_inf_range), FV(R, Lim_sup_range), FV(I, Riservato),  FV(T, DescrEst),
                           FV(T, FormulaR2),  FV(R, LimInfRange2),  FV(R, LimSupRange2),  FV(I, DimRif2),
                           FV(I, Num_base),   FV(I, Dim_rifdist),   FV(T, FormulaDist)};
constexpr Descriptor kFitInsD{.name = "dalInsert_Contact_Fitting", .file = kFile, .query = "INS_CONTACT_FITTING",
                              .values = kFitIns, .requiredArgs = 1, .nodes = true};
constexpr Val kContactId0[] = {ArgInt(0)};
constexpr Descriptor kFitReset{.name = "dalResetContactFitting", .file = kFile, .query = "RESET_FITTINGS_IN_CONTACT",
                               .values = kContactId0, .nodes = true};

constexpr Val kGlassKey[] = {ArgText(0, 31), ArgReal(1), ArgInt(2)};
// Arguments 0 to 2 are the key (series, thickness, kind), which leaves 3 and 4 for the dx and dy
// pointers.
constexpr Col kGlassOffsets[] = {{"Dx", Dst::ArgReal, 3}, {"Dy", Dst::ArgReal, 4}};
constexpr Descriptor kGlassOne{.name = "dalGetContactGlass", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_SINGLE_CONTACT_GLASS", .slot = Slot::Shared, .values = kGlassKey,
                               .columns = kGlassOffsets};
// Serves both first and next, since both pass series, thickness, dx and dy in that order; next
// adds stop behind them as argument 4. The 31 is the size of the caller's series buffer.
constexpr Col kGlassAll[] = {{"Serie", Dst::ArgText, 0, 0, 31}, {"SpessoreVetro", Dst::ArgReal, 1},
                             {"Dx", Dst::ArgReal, 2}, {"Dy", Dst::ArgReal, 3}};
constexpr Descriptor kGlassAllFirst{.name = "dalGet_contact_glass_all_first", .shape = Shape::First, .file = kFile,
                                    .query = "GET_CONTACT_GLASS_ALL", .slot = kGlassAllSlot, .columns = kGlassAll};
constexpr Descriptor kGlassAllNext{.name = "dalGet_contact_glass_all_next", .shape = Shape::Next,
                                   .slot = kGlassAllSlot, .columns = kGlassAll, .stopArg = 4};
constexpr Val kGlassSeries[] = {ArgText(0, 31)};
// Two lists for the same three columns: the first function passes the series as argument 0 and its
// outputs from 1, while next has no series, so its outputs start at 0 and stop is argument 3.
constexpr Col kGlass1[] = {{"SpessoreVetro", Dst::ArgReal, 1}, {"Dx", Dst::ArgReal, 2}, {"Dy", Dst::ArgReal, 3}};
constexpr Col kGlass0[] = {{"SpessoreVetro", Dst::ArgReal, 0}, {"Dx", Dst::ArgReal, 1}, {"Dy", Dst::ArgReal, 2}};
constexpr Descriptor kGlassFirst{.name = "dalGet_contact_glass_first", .shape = Shape::First, .file = kFile,
                                 .query = "GET_CONTACT_GLASS", .slot = kGlassSlot, .values = kGlassSeries,
                                 .columns = kGlass1};
constexpr Descriptor kGlassNext{.name = "dalGet_contact_glass_next", .shape = Shape::Next, .slot = kGlassSlot,
                                .columns = kGlass0, .stopArg = 3};
constexpr Val kGlassIns[] = {ArgReal(1), ArgReal(2), ArgReal(3), ArgText(0, 31)};
// Insert, update and delete draw on the same arguments in different orders. An update of series
// "A" with thickness 24, dx 3 and dy 5 sends 3, 5, "A", 24, where an insert sends 24, 3, 5, "A".
// Series and thickness are passed once only, so an update cannot give a new thickness beside the
// old one.
constexpr Val kGlassUpd[] = {ArgReal(2), ArgReal(3), ArgText(0, 31), ArgReal(1)};
constexpr Val kGlassDel[] = {ArgText(0, 31), ArgReal(1)};
constexpr Descriptor kGlassInsD{.name = "dalIns_contact_glass", .file = kFile, .query = "INS_CONTACT_GLASS",
                                .values = kGlassIns};
constexpr Descriptor kGlassUpdD{.name = "dalUpd_contact_glass", .file = kFile, .query = "UPD_CONTACT_GLASS",
                                .values = kGlassUpd};
constexpr Descriptor kGlassDelD{.name = "dalDel_contact_glass", .file = kFile, .query = "DEL_CONTACT_GLASS",
                                .values = kGlassDel};

// The six filter texts of a contact: each series and code as written, "%" where it is empty.
struct Filter {
  // Thirty bytes per text, matching both the record's series and code fields and the limit in
  // ArgText(n, 30).
  char text[6][30];
  const char* at[6];
  // The record must not be null. The pointers in at refer to this object's own text, so a Filter
  // has to stay where it was built: a copy would still point into the original.
  explicit Filter(const ContactRecord* c) {
    // This order fixes which filter is argument 1 to 6, and so has to follow the queries'
    // parameters.
    const char* fields[6] = {c->Serie1, c->Codice1, c->Serie2, c->Codice2, c->Serie3, c->Codice3};
    for (int n = 0; n < 6; ++n) {
      // A field that fills all 30 bytes without a terminator is read up to 29 characters, which
      // leaves text[n][29] for the '\0'.
      const size_t len = strnlen(fields[n], 29);
      if (len == 0) {
        // "%" matches any text in an SQL LIKE. With Serie1 "AB" and the other five fields empty,
        // the filters are "AB" followed by five "%".
        std::strcpy(text[n], "%");
      } else {
        std::memcpy(text[n], fields[n], len);
        text[n][len] = '\0';
      }
      // Arguments are handed over by address, so a text argument needs a char pointer that can
      // itself be pointed to.
      at[n] = text[n];
    }
  }
};

// The null check comes first because Filter reads the record at once. The filter lives on this
// stack frame until DAL_RUN, which also returns from the function, has finished with it.
int32_t RunFiltered(const Descriptor& d, const ContactRecord* contact) {
  if (!contact) return d.missing;
  Filter f(contact);
  DAL_RUN(d, &contact, &f.at[0], &f.at[1], &f.at[2], &f.at[3], &f.at[4], &f.at[5]);
}

}  // namespace

extern "C" {

// The record is both filter and destination. RunFiltered copies the six texts out first, so the
// row may overwrite them; afterwards the record holds the series and codes found, and a caller
// must set the filter again before a new search.
DAL_EXPORT int32_t dalGetContactFullAll_first(ContactRecord* contact) { return RunFiltered(kFullFirst, contact); }
DAL_EXPORT int32_t dalGetContactFullAll_next(ContactRecord* contact, int32_t stop) { DAL_RUN(kFullNext, &contact, &stop); }
DAL_EXPORT int32_t dalGetContactOneShot(const ContactRecord* contact) { return RunFiltered(kOneShot, contact); }
DAL_EXPORT int32_t dalInsContact(const ContactRecord* contact) { DAL_RUN(kIns, &contact); }
DAL_EXPORT int32_t dalUpdateContact(const ContactRecord* contact) { DAL_RUN(kUpd, &contact); }
DAL_EXPORT int32_t dalDeleteContact(const ContactRecord* contact) { DAL_RUN(kDel, &contact); }

DAL_EXPORT int32_t dalGetContactFittingOneShot_first(int32_t contactId, ContactFittingRecord* fitting) {
  if (!fitting) return -1;
  // DAL_RUN returns from the function it stands in. The lambda confines that return, so the result
  // can be checked and Riservato set before leaving.
  const int32_t r = [&] { DAL_RUN(kFitFirst, &fitting, &contactId); }();
  if (r == 1) fitting->Riservato = 0;
  return r;
}
DAL_EXPORT int32_t dalGetContactFittingOneShot_next(ContactFittingRecord* fitting, int32_t stop) {
  const int32_t r = [&] { DAL_RUN(kFitNext, &fitting, &stop); }();
  // Riservato is set only on result 1; on any other result the record is left alone here, which
  // also avoids touching a null pointer.
  if (r == 1) fitting->Riservato = 0;
  return r;
}
DAL_EXPORT int32_t dalInsContactFitting(const ContactFittingRecord* fitting) { DAL_RUN(kFitInsD, &fitting); }
DAL_EXPORT int32_t dalResetContactFitting(int32_t contactId) { DAL_RUN(kFitReset, &contactId); }

// Values and pointers alike are passed by address, in signature order; that order is what the
// indexes in kGlassKey and kGlassOffsets count.
DAL_EXPORT int32_t dalGet_contact_glass(const char* series, double thickness, int32_t kind, double* dx, double* dy) {
  DAL_RUN(kGlassOne, &series, &thickness, &kind, &dx, &dy);
}
DAL_EXPORT int32_t dalGet_contact_glass_all_first(char* series, double* thickness, double* dx, double* dy) {
  DAL_RUN(kGlassAllFirst, &series, &thickness, &dx, &dy);
}
DAL_EXPORT int32_t dalGet_contact_glass_all_next(char* series, double* thickness, double* dx, double* dy,
                                                 int32_t stop) {
  DAL_RUN(kGlassAllNext, &series, &thickness, &dx, &dy, &stop);
}
DAL_EXPORT int32_t dalGet_contact_glass_first(const char* series, double* thickness, double* dx, double* dy) {
  DAL_RUN(kGlassFirst, &series, &thickness, &dx, &dy);
}
// The series is not returned, as the list was opened for one given series.
DAL_EXPORT int32_t dalGet_contact_glass_next(double* thickness, double* dx, double* dy, int32_t stop) {
  DAL_RUN(kGlassNext, &thickness, &dx, &dy, &stop);
}
DAL_EXPORT int32_t dalIns_contact_glass(const char* series, double thickness, double dx, double dy) {
  DAL_RUN(kGlassInsD, &series, &thickness, &dx, &dy);
}
DAL_EXPORT int32_t dalUpd_contact_glass(const char* series, double thickness, double dx, double dy) {
  DAL_RUN(kGlassUpdD, &series, &thickness, &dx, &dy);
}
DAL_EXPORT int32_t dalDel_contact_glass(const char* series, double thickness) { DAL_RUN(kGlassDelD, &series, &thickness); }

}  // extern "C"
