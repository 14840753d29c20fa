#pragma once
// SaveLDT: one piece as an LDT piece file, then the registration of its specific codes and guide
// measure in the design database through the bound data-access entry points (skipped when none
// is bound).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ldt/ldt_format.h"

class QBar;

namespace ldt {

// The piece as file bytes. False (nothing produced, `error` says why) for a null piece, a piece
// without profile, or more units than the 16-bit count holds while the 32-bit count is off.
bool EncodeLDT(const QBar& bar, std::string& bytes, std::string* error = nullptr);
// The version of this program as the writer stores it at header offsets 442 to 448.
std::array<uint16_t, 4> OwnWriterVersion();
// The file form the piece is written in: 105, or 104 when asked for and the piece has no long
// specific codes to keep.
int ChooseVersion(const QBar& bar);

// The archive being stored: its path names the LDT in the log and the design database.
struct LdtArchiveOut {
  std::string path;
  std::string bytes;
};
// Encodes into `archive.bytes` and registers the piece; 1 when written, else 0.
int SaveLDT(QBar* bar, LdtArchiveOut& archive);
// Writes the file at `path` through a temporary file beside it, so that a failure leaves the old
// file as it was; then registers the piece. 1 when written, else 0 (`error` says why).
int SaveLDTFile(QBar* bar, const std::string& path, std::string* error = nullptr);

// The design-database registration alone (phases 1 and 2); false when nothing was done because no
// data-access library is bound or the database could not be opened.
bool RegisterInDesignDatabase(const QBar& bar, std::string_view ldtPath);

}  // namespace ldt
