// Floor and roof kits and their accessory rules (SOLAI.XML).
#include "libs/qvpdal/families/floors.h"

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/rule_writer.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr const char* kFile = "SOLAI.XML";
constexpr uint16_t kSeries = 60;
constexpr uint16_t kKit = 30;
constexpr Slot kKitsSlot = FamilySlot(142);
constexpr Slot kChangedKitsSlot = FamilySlot(143);
constexpr Slot kRulesSlot = FamilySlot(144);

constexpr Col kKitRow[] = {DAL_CT(FloorRoofKitRow, Serie, 0, "Serie", 0), DAL_CT(FloorRoofKitRow, Gruppo, 0, "Gruppo", 0),
                           DAL_CI(FloorRoofKitRow, Tipo, 0, "Tipo", 0), DAL_CT(FloorRoofKitRow, NomeKit, 0, "NomeKit", 0)};
constexpr Val kSeriesType[] = {ArgText(1, kSeries), ArgInt(2)};
constexpr Descriptor KitFirst(const char* name, const char* query, Slot slot) {
  return {.name = name, .shape = Shape::First, .file = kFile, .query = query, .slot = slot, .open = OpenVia::Cache,
          .values = kSeriesType, .columns = kKitRow, .requiredArgs = 1};
}
constexpr Descriptor KitNext(const char* name, Slot slot) {
  return {.name = name, .shape = Shape::Next, .slot = slot, .columns = kKitRow, .stopArg = 1, .requiredArgs = 1};
}
constexpr Descriptor kKitFirst = KitFirst("dalTrovaSolaio_first", "GET_SOLAIO", kKitsSlot);
constexpr Descriptor kKitNext = KitNext("dalTrovaSolaio_next", kKitsSlot);
constexpr Descriptor kModFirst = KitFirst("dalTrovaSolaioMod_first", "GET_SOLAIOMOD", kChangedKitsSlot);
constexpr Descriptor kModNext = KitNext("dalTrovaSolaioMod_next", kChangedKitsSlot);

// Writers on (series, type, group, kit).
constexpr Val kTypeSeries[] = {ArgInt(1), ArgText(0, kSeries)};
constexpr Val kTypeSeriesKit[] = {ArgInt(1), ArgText(0, kSeries), ArgText(2, kKit), ArgText(3, kKit)};
constexpr Val kSeriesTypeKit[] = {ArgText(0, kSeries), ArgInt(1), ArgText(2, kKit), ArgText(3, kKit)};
constexpr Val kSeriesType0[] = {ArgText(0, kSeries), ArgInt(1)};
constexpr Descriptor Writer(const char* name, const char* query, std::span<const Val> values) {
  return {.name = name, .file = kFile, .query = query, .values = values};
}
constexpr Descriptor kIns = Writer("dalInserisciSolaio", "INS_SOLAIO", kTypeSeries);
constexpr Descriptor kInsMod = Writer("dalInserisciSolaioMod", "INS_SOLAIOMOD", kTypeSeries);
constexpr Descriptor kInsKit = Writer("dalInserisciSolaioKit", "INS_SOLAIO_KIT", kTypeSeriesKit);
constexpr Descriptor kInsModKit = Writer("dalInserisciSolaioModKit", "INS_SOLAIOMOD_KIT", kTypeSeriesKit);
constexpr Descriptor kUpd = Writer("dalModificaSolaio", "UPD_SOLAIO", kSeriesTypeKit);
constexpr Descriptor kUpdMod = Writer("dalModificaSolaioMod", "UPD_SOLAIOMOD", kSeriesTypeKit);
constexpr Descriptor kDel = Writer("dalCancellaSolaio", "DEL_SOLAIO", kSeriesType0);
constexpr Descriptor kDelMod = Writer("dalCancellaSolaioMod", "DEL_SOLAIOMOD", kSeriesType0);

#define FT(field) DAL_CT(FloorRoofAccessoryRuleRow, field, 0, #field, 0)
#define FI(field) DAL_CI(FloorRoofAccessoryRuleRow, field, 0, #field, 0)
#define FR(field) DAL_CR(FloorRoofAccessoryRuleRow, field, 0, #field, 0)
constexpr Col kRule[] = {FI(TipoSolaio),   FT(CodiceProf),   FI(Tipo),         FT(Marca),         FT(Serie),
                         FT(Codice),       FT(ItemDescr),    FT(Categoria),    FT(Classe),        FI(UnVend),
                         FI(NeedColor),    FI(NumBase),      FI(Opzionale),    FI(DimCalc),       FT(FormulaL),
                         FT(FormulaH),     FT(FormulaR),     FR(CorrMl),       FR(CorrMqL),       FR(CorrMqH),
                         FI(AngoloDX),     FI(AngoloSX),     FI(EreditaColore), FI(Direzione),    FI(DimRif),
                         FR(Step),         FI(NumMax),       FR(LimInfRange),  FR(LimSupRange),   FI(Parametrica),
                         FT(FormulaR2),    FR(LimInfRange2), FR(LimSupRange2), FI(DimRif2),       FT(FormulaDist),
                         FI(DimRifDist)};
constexpr Val kKeyTwice[] = {ArgText(1, kSeries), ArgText(1, kSeries)};
constexpr Descriptor kRuleFirst{.name = "dalAccSolaio_first", .shape = Shape::First, .file = kFile,
                                .query = "GET_ACC_SOLAIO", .slot = kRulesSlot, .open = OpenVia::Cache,
                                .values = kKeyTwice, .columns = kRule, .requiredArgs = 0b11};
constexpr Descriptor kRuleNext{.name = "dalAccSolaio_next", .shape = Shape::Next, .slot = kRulesSlot,
                               .columns = kRule, .stopArg = 1, .requiredArgs = 1};
constexpr Val kRuleValues[] = {DAL_RULE_VALUES(FloorRoofAccessoryRuleRow)};
constexpr Val kDelRules[] = {ArgText(0, kSeries), ArgInt(1), ArgText(2, 32)};
constexpr Descriptor kDelRulesD = Writer("dalCancellaAccSolaio", "DEL_ACC_SOLAIO", kDelRules);

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalTrovaSolaio_first(const char* series, int32_t type, FloorRoofKitRow* kit) {
  DAL_RUN(kKitFirst, &kit, &series, &type);
}
DAL_EXPORT int32_t dalTrovaSolaio_next(FloorRoofKitRow* kit, int32_t stop) { DAL_RUN(kKitNext, &kit, &stop); }
DAL_EXPORT int32_t dalTrovaSolaioMod_first(const char* series, int32_t type, FloorRoofKitRow* kit) {
  DAL_RUN(kModFirst, &kit, &series, &type);
}
DAL_EXPORT int32_t dalTrovaSolaioMod_next(FloorRoofKitRow* kit, int32_t stop) { DAL_RUN(kModNext, &kit, &stop); }
DAL_EXPORT int32_t dalInserisciSolaio(const char* series, int32_t type) { DAL_RUN(kIns, &series, &type); }
DAL_EXPORT int32_t dalInserisciSolaioMod(const char* series, int32_t type) { DAL_RUN(kInsMod, &series, &type); }
DAL_EXPORT int32_t dalInserisciSolaioKit(const char* series, int32_t type, const char* group, const char* kit) {
  DAL_RUN(kInsKit, &series, &type, &group, &kit);
}
DAL_EXPORT int32_t dalInserisciSolaioModKit(const char* series, int32_t type, const char* group, const char* kit) {
  DAL_RUN(kInsModKit, &series, &type, &group, &kit);
}
DAL_EXPORT int32_t dalModificaSolaio(const char* series, int32_t type, const char* group, const char* kit) {
  DAL_RUN(kUpd, &series, &type, &group, &kit);
}
DAL_EXPORT int32_t dalModificaSolaioMod(const char* series, int32_t type, const char* group, const char* kit) {
  DAL_RUN(kUpdMod, &series, &type, &group, &kit);
}
DAL_EXPORT int32_t dalCancellaSolaio(const char* series, int32_t type) { DAL_RUN(kDel, &series, &type); }
DAL_EXPORT int32_t dalCancellaSolaioMod(const char* series, int32_t type) { DAL_RUN(kDelMod, &series, &type); }

DAL_EXPORT int32_t dalAccSolaio_first(const char* key, FloorRoofAccessoryRuleRow* rule) {
  DAL_RUN(kRuleFirst, &rule, &key);
}
DAL_EXPORT int32_t dalAccSolaio_next(FloorRoofAccessoryRuleRow* rule, int32_t stop) { DAL_RUN(kRuleNext, &rule, &stop); }

DAL_EXPORT int32_t dalInserisciAccSolaio(const char* key, const FloorRoofAccessoryRuleRow* rule) {
  // The floor type goes last.
  return rules::Store("dalInserisciAccSolaio", {kFile, "INS_PROF_SOLAIO", "INS_ACC_SOLAIO"}, kRuleValues, key, kSeries,
                      rule, {Value::Int(rule ? rule->TipoSolaio : 0)});
}

DAL_EXPORT int32_t dalCancellaAccSolaio(const char* key, int32_t floorType, const char* profileCodes) {
  DAL_RUN(kDelRulesD, &key, &floorType, &profileCodes);
}

}  // extern "C"
