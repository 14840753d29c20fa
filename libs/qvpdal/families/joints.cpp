// Joints of a series and their accessory rules (GIUNTI.XML).
#include "libs/qvpdal/families/joints.h"

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/rule_writer.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Reads and edits the joints of a series and three sets of accessory rules, using queries looked
// up by name in GIUNTI.XML. Most exports only hand the addresses of their arguments to DAL_RUN
// with a constant descriptor, which says by argument index which value goes to which position of
// the query. Listings come in pairs: a _first export opens the query on a slot and the matching
// _next continues on that slot, so _first has to come before _next. The rule sets share one record
// layout and differ in their RuleSet, from which InsertRule and DeleteRules take their query
// names.
constexpr const char* kFile = "GIUNTI.XML";
// Text limits passed along with the arguments: this one bounds the series and also the code filter
// of DeleteRules, while kKit bounds both the group and the kit.
constexpr uint16_t kSeries = 32;
constexpr uint16_t kKit = 30;
// Each listing has a slot number of its own, and its first and next descriptors must name the same
// one. Reusing a number would make two listings share their reading state.
constexpr Slot kJointsSlot = FamilySlot(138);
constexpr Slot kRulesSlot = FamilySlot(139);
constexpr Slot kSpacerSlot = FamilySlot(140);
constexpr Slot kMullionSpacerSlot = FamilySlot(141);

// Abilitato alone carries kAbs, because dalInserisciGiunto writes the flag negated and an enabled
// joint can therefore be stored as -1.
constexpr Col kJoint[] = {DAL_CT(JointRow, Serie, 0, "Serie", 0),          DAL_CI(JointRow, Tipo, 0, "Tipo", 0),
                          DAL_CT(JointRow, Gruppo, 0, "Gruppo", 0),        DAL_CT(JointRow, NomeKit, 0, "NomeKit", 0),
                          DAL_CR(JointRow, OffsetSolaio, 0, "OffsetSolaio", 0), DAL_CR(JointRow, Spessore, 0, "Spessore", 0),
                          DAL_CI16(JointRow, Abilitato, 0, "Abilitato", kAbs)};
// Indexes count the arguments in the DAL_RUN call, not in the export's signature. Argument 0 is
// the output record there, so the series is 1 and the selector 2.
constexpr Val kSeriesSelector[] = {ArgText(1, kSeries), ArgInt(2)};
constexpr Descriptor kJointFirst{.name = "dalTrovaGiunto_first", .shape = Shape::First, .file = kFile,
                                 .query = "GET_GIUNTO", .slot = kJointsSlot, .values = kSeriesSelector,
                                 .columns = kJoint, .requiredArgs = 1};
// No file, query or values here: the slot is the only link to the query opened by kJointFirst. The
// stop flag is argument 1, after the record.
constexpr Descriptor kJointNext{.name = "dalTrovaGiunto_next", .shape = Shape::Next, .slot = kJointsSlot,
                                .columns = kJoint, .stopArg = 1, .requiredArgs = 1};

// Writers: arguments as the exports take them (series, type, ...).
constexpr Descriptor Writer(const char* name, const char* query, std::span<const Val> values) {
  // Shape, slot and columns keep their defaults, since a writer returns no rows. The descriptor
  // holds only a span over the values, so the array passed in must have static lifetime, as the
  // namespace-scope arrays below do.
  return {.name = name, .file = kFile, .query = query, .values = values};
}
// dalInserisciGiunto: argument 6 is the enabled flag already negated (stored so).
constexpr Val kInsJoint[] = {ArgInt(1), ArgReal(4), ArgReal(5), ArgInt(6), ArgText(0, kSeries), ArgText(2, kKit),
                             ArgText(3, kKit)};
// The order of the entries is the order in which the query receives its values, while the numbers
// are argument positions. For series "A", type 2, offset 1.5 and thickness 3 the query gets 2,
// 1.5, 3, "A". Changing the order here requires the same change in the query text.
constexpr Val kInsDim[] = {ArgInt(1), ArgReal(2), ArgReal(3), ArgText(0, kSeries)};
// Takes the same four arguments as kInsDim but binds them as offset, thickness, series, type, so
// the two arrays are not interchangeable.
constexpr Val kUpdDim[] = {ArgReal(2), ArgReal(3), ArgText(0, kSeries), ArgInt(1)};
constexpr Val kInsKit[] = {ArgInt(1), ArgText(0, kSeries), ArgText(2, kKit), ArgText(3, kKit)};
constexpr Val kUpdKit[] = {ArgText(0, kSeries), ArgInt(1), ArgText(2, kKit), ArgText(3, kKit)};
// Shared by dalCancellaGiunto and dalCancellaGiuntoKit; a change for one delete query also changes
// what the other receives.
constexpr Val kKey[] = {ArgText(0, kSeries), ArgInt(1)};
// Argument 6 is the enabled flag exactly as the caller gave it; the negation belongs to
// dalInserisciGiunto alone.
constexpr Val kUpdJoint[] = {ArgReal(4), ArgReal(5), ArgInt(6), ArgText(0, kSeries), ArgInt(1), ArgText(2, kKit),
                             ArgText(3, kKit)};
constexpr Val kEnable[] = {ArgInt(2), ArgText(0, kSeries), ArgInt(1)};
constexpr Descriptor kInsJointD = Writer("dalInserisciGiunto", "INS_GIUNTO", kInsJoint);
constexpr Descriptor kInsDimD = Writer("dalInserisciGiuntoDim", "INS_GIUNTO_DIM", kInsDim);
constexpr Descriptor kUpdDimD = Writer("dalModificaGiuntoDim", "UPD_GIUNTO_DIM", kUpdDim);
constexpr Descriptor kInsKitD = Writer("dalInserisciGiuntoKit", "INS_GIUNTO_KIT", kInsKit);
constexpr Descriptor kUpdKitD = Writer("dalModificaGiuntoKit", "UPD_GIUNTO_KIT", kUpdKit);
constexpr Descriptor kDelD = Writer("dalCancellaGiunto", "DEL_GIUNTO", kKey);
constexpr Descriptor kDelKitD = Writer("dalCancellaGiuntoKit", "DEL_GIUNTO_KIT", kKey);
constexpr Descriptor kUpdJointD = Writer("dalModificaGiunto", "UPD_GIUNTO", kUpdJoint);
constexpr Descriptor kEnableD = Writer("dalAbilitaGiunto", "UPD_ABILITA_GIUNTO", kEnable);

// These shorthands use the field name as the column name too, so renaming a field of
// JointAccessoryRecord also changes the column that is looked up.
#define JT(field) DAL_CT(JointAccessoryRecord, field, 0, #field, 0)
#define JI(field) DAL_CI(JointAccessoryRecord, field, 0, #field, 0)
#define JR(field) DAL_CR(JointAccessoryRecord, field, 0, #field, 0)
// Virtual is spelled out in full because its column name is the lower-case "virtual", a C++
// keyword that cannot name a field.
constexpr Col kRule[] = {JT(CodiceProf),   JI(Tipo),         JT(Marca),        JT(Serie),        JT(Codice),
                         JT(ItemDescr),    JT(Categoria),    JT(Classe),       JI(UnVend),       JI(NeedColor),
                         JI(NumBase),      JI(Opzionale),    JI(DimCalc),      JT(FormulaL),     JT(FormulaH),
                         JR(CorrMl),       JR(CorrMqL),      JR(CorrMqH),      JI(AngoloDX),     JI(AngoloSX),
                         JI(EreditaColore), JI(Direzione),   JR(Step),         JI(NumMax),       JI(DimRif),
                         JT(FormulaR),     JR(LimInfRange),  JR(LimSupRange),  JI(Parametrica),  JT(FormulaR2),
                         JR(LimInfRange2), JR(LimSupRange2), JI(DimRif2),      DAL_CI(JointAccessoryRecord, Virtual, 0, "virtual", 0),
                         JT(FormulaDist),  JI(DimRifDist)};
// The listing queries take the series at two positions, and both are filled from argument 1.
constexpr Val kSeriesTwice[] = {ArgText(1, kSeries), ArgText(1, kSeries)};

// One set of joint rules: its listing, its writer's queries and its two deletes.
struct RuleSet {
  Descriptor first, next;
  // Name handed to rules::Store for the insert export. The set holds no such name for the delete,
  // so the delete exports pass theirs to DeleteRules themselves.
  const char* insertName;
  const char* insertProfile;
  const char* insertAccessory;
  // Names of the two delete queries, run in this order. DeleteRules still works when only one of
  // them is found in the file.
  const char* deleteFirst;
  const char* deleteSecond;
};
constexpr RuleSet Set(const char* first, const char* next, const char* query, Slot slot, OpenVia open,
                      const char* insertName, const char* insProf, const char* insAcc, const char* del1,
                      const char* del2) {
  // Builds both listing descriptors from one slot, so a pair cannot drift apart. The mask 0b10
  // requires argument 1, the series, whereas the next descriptor requires argument 0, the record.
  return {{.name = first, .shape = Shape::First, .file = kFile, .query = query, .slot = slot, .open = open,
           .values = kSeriesTwice, .columns = kRule, .requiredArgs = 0b10},
          {.name = next, .shape = Shape::Next, .slot = slot, .columns = kRule, .stopArg = 1, .requiredArgs = 1},
          insertName, insProf, insAcc, del1, del2};
}
constexpr RuleSet kJointRules =
    Set("dalAccGiunto_first", "dalAccGiunto_next", "GET_ACC_GIUNTO", kRulesSlot, OpenVia::Direct,
        "dalInserisciAccGiunto", "INS_PROF_GIUNTO", "INS_ACC_GIUNTO", "DEL_ACC_GIUNTO1", "DEL_ACC_GIUNTO2");
constexpr RuleSet kSpacerRules =
    Set("dalAccGiuntoDistanziale_first", "dalAccGiuntoDistanziale_next", "GET_ACC_GIUNTO_DISTANZIALE", kSpacerSlot,
        OpenVia::Direct, "dalInserisciAccGiuntoDistanziale", "INS_PROF_GIUNTO_DISTANZIALE",
        "INS_ACC_GIUNTO_DISTANZIALE", "DEL_ACC_GIUNTO_DIST1", "DEL_ACC_GIUNTO_DIST2");
// The only set opened through OpenVia::Cache; the other two use OpenVia::Direct.
constexpr RuleSet kMullionRules =
    Set("dalAccGiuntoDistanzialeMnt_first", "dalAccGiuntoDistanzialeMnt_next", "GET_ACC_GIUNTO_DISTANZIALE_MNT",
        kMullionSpacerSlot, OpenVia::Cache, "dalInserisciAccGiuntoDistanzialeMnt", "INS_PROF_GIUNTO_DISTANZIALE_MNT",
        "INS_ACC_GIUNTO_DISTANZIALE_MNT", "DEL_ACC_GIUNTOMNT_DIST1", "DEL_ACC_GIUNTOMNT_DIST2");

// One value list serves the insert queries of all three sets, so those queries must agree on the
// order of their values.
constexpr Val kRuleValues[] = {DAL_RULE_VALUES(JointAccessoryRecord)};

int32_t InsertRule(const RuleSet& set, const char* series, const JointAccessoryRecord* rule) {
  // Both insert queries go to rules::Store together with the record; no choice between profile and
  // accessory is made here.
  return rules::Store(set.insertName, {kFile, set.insertProfile, set.insertAccessory}, kRuleValues, series, kSeries,
                      rule);
}

// Removes the rules of a series from one set with up to two queries. The filter reaches only the
// second query; the first gets just the series and a fixed 0, whatever the filter says.
int32_t DeleteRules(const RuleSet& set, const char* name, const char* series, const char* filter) {
  return Guarded(name, [&]() -> int32_t {
    const SqlTemplate* first = FindQuery(kFile, set.deleteFirst);
    const SqlTemplate* second = FindQuery(kFile, set.deleteSecond);
    // Having neither query ends the call with -1 before a transaction is opened. With just one
    // found, that one runs alone.
    if (!first && !second) return -1;
    const Value s = BoundedText(series, kSeries);
    // A null or empty filter becomes "%", the SQL LIKE pattern that matches any text, so the
    // second delete is then not narrowed by code. A filter such as "AB1" is passed as given,
    // within the series limit.
    const bool anyCode = !filter || filter[0] == '\0';
    // Both deletes or neither.
    ScopedTransaction tx(MainConnectionToExecute());
    int32_t result = -1;
    if (first) result = ExecuteAction(MainConnectionToExecute(), *first, set.deleteFirst, {s, Value::Int(0)});
    // When both queries exist, this result replaces that of the first: if they yield 3 and 1, the
    // caller gets 1.
    if (second)
      result = ExecuteAction(MainConnectionToExecute(), *second, set.deleteSecond,
                             {s, Value::Int(0), anyCode ? Value::Text("%") : BoundedText(filter, kSeries)});
    // Reached only once the deletes have returned; an exception from either leaves the block
    // without committing.
    tx.Commit();
    return result;
  });
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalTrovaGiunto_first(const char* series, int32_t selector, JointRow* joint) {
  DAL_RUN(kJointFirst, &joint, &series, &selector);
}
DAL_EXPORT int32_t dalTrovaGiunto_next(JointRow* joint, int32_t stop) { DAL_RUN(kJointNext, &joint, &stop); }

DAL_EXPORT int32_t dalInserisciGiunto(const char* series, int32_t type, const char* group, const char* kit,
                                      double floorOffset, double thickness, int32_t enabled) {
  // Turns 1 into -1 and leaves 0 as it is. It needs a variable of its own because DAL_RUN is given
  // the address of each argument.
  const int32_t stored = -enabled;
  DAL_RUN(kInsJointD, &series, &type, &group, &kit, &floorOffset, &thickness, &stored);
}
DAL_EXPORT int32_t dalInserisciGiuntoDim(const char* series, int32_t type, double floorOffset, double thickness) {
  DAL_RUN(kInsDimD, &series, &type, &floorOffset, &thickness);
}
DAL_EXPORT int32_t dalModificaGiuntoDim(const char* series, int32_t type, double floorOffset, double thickness) {
  DAL_RUN(kUpdDimD, &series, &type, &floorOffset, &thickness);
}
DAL_EXPORT int32_t dalInserisciGiuntoKit(const char* series, int32_t type, const char* group, const char* kit) {
  DAL_RUN(kInsKitD, &series, &type, &group, &kit);
}
DAL_EXPORT int32_t dalModificaGiuntoKit(const char* series, int32_t type, const char* group, const char* kit) {
  DAL_RUN(kUpdKitD, &series, &type, &group, &kit);
}
DAL_EXPORT int32_t dalCancellaGiunto(const char* series, int32_t type) { DAL_RUN(kDelD, &series, &type); }
DAL_EXPORT int32_t dalCancellaGiuntoKit(const char* series, int32_t type) { DAL_RUN(kDelKitD, &series, &type); }
DAL_EXPORT int32_t dalModificaGiunto(const char* series, int32_t type, const char* group, const char* kit,
                                     double floorOffset, double thickness, int32_t enabled) {
  DAL_RUN(kUpdJointD, &series, &type, &group, &kit, &floorOffset, &thickness, &enabled);
}
DAL_EXPORT int32_t dalAbilitaGiunto(const char* series, int32_t type, int32_t enabled) {
  DAL_RUN(kEnableD, &series, &type, &enabled);
}

DAL_EXPORT int32_t dalAccGiunto_first(const char* series, JointAccessoryRecord* rule) {
  // The record goes first here although the signature starts with the series: the descriptors
  // built by Set expect the record as argument 0 and the series as argument 1. The other two rule
  // listings follow the same order.
  DAL_RUN(kJointRules.first, &rule, &series);
}
DAL_EXPORT int32_t dalAccGiunto_next(JointAccessoryRecord* rule, int32_t stop) { DAL_RUN(kJointRules.next, &rule, &stop); }
DAL_EXPORT int32_t dalAccGiuntoDistanziale_first(const char* series, JointAccessoryRecord* rule) {
  DAL_RUN(kSpacerRules.first, &rule, &series);
}
DAL_EXPORT int32_t dalAccGiuntoDistanziale_next(JointAccessoryRecord* rule, int32_t stop) {
  DAL_RUN(kSpacerRules.next, &rule, &stop);
}
DAL_EXPORT int32_t dalAccGiuntoDistanzialeMnt_first(const char* series, JointAccessoryRecord* rule) {
  DAL_RUN(kMullionRules.first, &rule, &series);
}
DAL_EXPORT int32_t dalAccGiuntoDistanzialeMnt_next(JointAccessoryRecord* rule, int32_t stop) {
  DAL_RUN(kMullionRules.next, &rule, &stop);
}
DAL_EXPORT int32_t dalInserisciAccGiunto(const char* series, const JointAccessoryRecord* rule) {
  return InsertRule(kJointRules, series, rule);
}
DAL_EXPORT int32_t dalInserisciAccGiuntoDistanziale(const char* series, const JointAccessoryRecord* rule) {
  return InsertRule(kSpacerRules, series, rule);
}
DAL_EXPORT int32_t dalInserisciAccGiuntoDistanzialeMnt(const char* series, const JointAccessoryRecord* rule) {
  return InsertRule(kMullionRules, series, rule);
}
DAL_EXPORT int32_t dalCancellaAccGiunto(const char* series, const char* filter) {
  // The name is written out for Guarded and must be kept equal to the export's own name by hand.
  return DeleteRules(kJointRules, "dalCancellaAccGiunto", series, filter);
}
DAL_EXPORT int32_t dalCancellaAccGiuntoDistanziale(const char* series, const char* filter) {
  return DeleteRules(kSpacerRules, "dalCancellaAccGiuntoDistanziale", series, filter);
}
DAL_EXPORT int32_t dalCancellaAccGiuntoDistanzialeMnt(const char* series, const char* filter) {
  return DeleteRules(kMullionRules, "dalCancellaAccGiuntoDistanzialeMnt", series, filter);
}

}  // extern "C"
