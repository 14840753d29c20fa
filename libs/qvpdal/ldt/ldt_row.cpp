/*
 * Reads one accessory row as four numbered positions, each with a series, a code and an LDT name.
 * The accessors turn a position into a field, and the row-level check hands HaveSameSeries the
 * series of just those positions that NamesLdt accepts.
 */
#include "libs/qvpdal/ldt/ldt_row.h"

#include <cstring>
#include <string>

#include "platform/text.h"

namespace qvpdal {

LdtAccessoryRow* ClearLdtAccessoryRow(LdtAccessoryRow* row) {
  if (row) std::memset(row, 0, sizeof *row);
  return row;
}

bool HaveSameSeries(const char* s1, const char* s2, const char* s3, const char* s4) {
  const char* texts[4] = {s1, s2, s3, s4};
  std::string_view reference;
  bool haveReference = false;
  for (const char* t : texts) {
    // Null counts as empty and drops out: (null, "A ", "A", "") agrees, ("A", "a") does not, and
    // four empty texts agree.
    std::string_view v = platform::Trim(t ? std::string_view(t) : std::string_view());
    if (v.empty()) continue;
    if (!haveReference) {
      reference = v;
      haveReference = true;
    } else if (v != reference) {
      return false;
    }
  }
  return true;
}

bool NamesLdt(const char* ldtField) { return ldtField && *ldtField && std::strcmp(ldtField, "EMPTY") != 0; }

// The default branch takes any other number, 0 included, to the fourth field, so callers must keep
// to 1 to 4. The pointer leads into the row itself.
char* SerieOf(LdtAccessoryRow& row, int position) {
  switch (position) {
    case 1: return row.SerieProfilo1;
    case 2: return row.SerieProfilo2;
    case 3: return row.SerieProfilo3;
    default: return row.SerieProfilo4;
  }
}

char* CodiceOf(LdtAccessoryRow& row, int position) {
  switch (position) {
    case 1: return row.CodiceProfilo1;
    case 2: return row.CodiceProfilo2;
    case 3: return row.CodiceProfilo3;
    default: return row.CodiceProfilo4;
  }
}

char* LdtOf(LdtAccessoryRow& row, int position) {
  switch (position) {
    case 1: return row.Ldt;
    case 2: return row.Ldt2;
    case 3: return row.Ldt3;
    default: return row.Ldt4;
  }
}

bool LdtRowHasSameSeries(const LdtAccessoryRow* row) {
  if (!row) return true;
  // The cast only lets the non-const accessors be reused; the row is just read.
  LdtAccessoryRow& r = const_cast<LdtAccessoryRow&>(*row);
  const char* series[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int p = 1; p <= 4; ++p) {
    if (NamesLdt(LdtOf(r, p))) series[p - 1] = SerieOf(r, p);
  }
  return HaveSameSeries(series[0], series[1], series[2], series[3]);
}

}  // namespace qvpdal
