#pragma once
// Two small services over DLW bar lists for the print routines: the header's value at offset
// 434, and a copy of a list that holds one chosen bar only.
#include <string>

namespace document {

// The header field at offset 434; 0 after "ERR_READING_DLW_FILE" when the file is shorter than a
// header (or cannot be read).
int ReadDlwHeader(const std::string& path);

// Writes to `destination` the list `source` reduced to bar `bar` (from 0): the header with a
// bar count of 1, the bar record, its piece records and their variable records. True when at
// least one piece record was written. A short or broken source shows "ERR_READING_DLW_FILE" and
// writes nothing: the destination is only replaced by a complete list, and the document is not
// touched.
bool CopyDlwBar(const std::string& destination, const std::string& source, int bar);

}  // namespace document
