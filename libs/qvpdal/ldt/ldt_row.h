#pragma once
// The LDT accessory row and its small rules: the cleared record and the series agreement of the
// positions that name an LDT.
#include <string_view>

#include "libs/qvpdal/qvpdal.h"

namespace qvpdal {

LdtAccessoryRow* ClearLdtAccessoryRow(LdtAccessoryRow* row);
// True when every non-empty text (blanks trimmed) equals the first non-empty one (with case).
bool HaveSameSeries(const char* s1, const char* s2, const char* s3, const char* s4);
// The series agreement of the positions whose LDT field names an LDT.
bool LdtRowHasSameSeries(const LdtAccessoryRow* row);
// An LDT field names an LDT when it is neither empty nor exactly "EMPTY".
bool NamesLdt(const char* ldtField);

// The position fields of a row (1 to 4).
char* SerieOf(LdtAccessoryRow& row, int position);
char* CodiceOf(LdtAccessoryRow& row, int position);
char* LdtOf(LdtAccessoryRow& row, int position);

}  // namespace qvpdal
