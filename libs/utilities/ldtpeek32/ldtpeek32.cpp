/*
 * Answers queries on one LDT file or package through exports that differ mostly in which outputs
 * they ask for. The _GetLdtInfo exports pack their arguments into a HeaderQuery and share
 * RunHeaderQuery, the two list exports share ListCustomCodes, and the others read what they need
 * directly. QueryFile resolves the path, and its LdtPeekFile is then read forward: header, unit
 * records, machining records. That order matters, because a machining record can only be reached
 * once the unit records have been consumed. _GetZoneIngombro stands apart: it takes a text file
 * out of the package and parses it as an INI document.
 */
#include "libs/utilities/ldtpeek32/ldtpeek32.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "libs/utilities/ldtpeek32/ldt_package.h"
#include "libs/utilities/ldtpeek32/ldt_peek_file.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/numbers.h"

using namespace ldtpeek;

namespace {

// One less than the 50 entries of the s_guide arrays; the fiftieth line of one direction ends the
// query with an error.
constexpr int kMaxGuides = 49;
constexpr int kMaxFigureValues = 20;
constexpr int kMaxZones = 50;

// A query's file: the path unpacked first when it is an LDT package.
class QueryFile {
 public:
  // A null path is treated as an empty one. package_ is declared before file_, so it is built
  // first and destroyed last: the reader is gone before the unpacked package is.
  explicit QueryFile(const char* path)
      : package_(platform::ToHostPath(path ? path : ""), {".ldt", ".zud"}, 5, 300) {}
  Status Open() { return file_.Open(package_.FileToRead()); }
  LdtPeekFile& File() { return file_; }
  const ldt::LdtHeader& Header() const { return file_.Header(); }

 private:
  UnpackedPackage package_;
  LdtPeekFile file_;
};

// A double truncated toward zero into an integer field; values outside it are clamped.
template <typename Int>
Int Truncate(double v) {
  // NaN and both infinities give 0, not one of the limits.
  if (!std::isfinite(v)) return 0;
  v = std::trunc(v);
  // The limits are tested before the cast because converting an out-of-range double to an integer
  // is undefined. For int16_t, 40000.7 is cut to 40000 and then gives 32767; -2.9 gives -2.
  if (v <= static_cast<double>(std::numeric_limits<Int>::min()))
    return std::numeric_limits<Int>::min();
  if (v >= static_cast<double>(std::numeric_limits<Int>::max()))
    return std::numeric_limits<Int>::max();
  return static_cast<Int>(v);
}

s_guide_values GuideValues(const ldt::GuideFields& g) {
  return {Truncate<int32_t>(g.first), Truncate<int32_t>(g.second), g.third};
}

void ReadFigure(int version, std::string_view record, s_figura* figure) {
  // The first machining record: the count vector's offset of its depth repetition, its LAV
  // rotation and its LAV values and types.
  double first = 0, second = 0;
  int count = 0;
  // These point into `old` or `cut`, so both records are declared at function level and stay alive
  // until the copy loop has run.
  const double* values = nullptr;
  const int16_t* kinds = nullptr;
  ldt::OldCut old;
  ldt::LdtCut cut;
  if (version < 40) {
    old = ldt::DecodeOldCut(record, version, ldt::kOldCutSize);
    first = old.z.v[3].offset, second = old.lavRotation;
    // The stored count comes from the file, so it is forced into 0 to 20, the room of s_figura,
    // and here also to the size of the decoded array. A stored count of 35 gives at most 20, a
    // negative one 0.
    count = std::min<int>(std::clamp<int>(old.lavCount, 0, kMaxFigureValues), old.lavValues.size());
    values = old.lavValues.data(), kinds = old.lavTypes.data();
  } else {
    cut = ldt::DecodeCut(record, version);
    first = cut.z.v[3].offset, second = cut.lavRotation;
    count = std::clamp<int>(cut.lavCount, 0, kMaxFigureValues);
    values = cut.lavValues.data(), kinds = cut.lavTypes.data();
  }
  figure->first = first;
  figure->second = second;
  // Only the first `count` entries of values and kinds are written; the rest of the caller's
  // arrays keeps its content.
  figure->count = static_cast<int16_t>(count);
  for (int i = 0; i < count; ++i) {
    figure->values[i] = values[i];
    figure->kinds[i] = kinds[i];
  }
}

// The codes a code chunk of `size` bytes has room for, as a 16-bit count.
int16_t CodeRoom(int version, size_t size) {
  // Capped before narrowing: room for 40000 codes gives 32767, where a plain cast would turn
  // negative and read as an error status in _GetNumCustom.
  return static_cast<int16_t>(std::min<size_t>(ldt::SpecificCodeRoom(version, size), INT16_MAX));
}

// The inputs and output pointers of one _GetLdtInfo call. An export sets the members its signature
// offers and leaves the others at their defaults.
struct HeaderQuery {
  const char* series = nullptr;
  const char* code = nullptr;  // null: list the codes of the series (_GetLdtInfo1)
  int* count = nullptr;
  // When null, the matching codes are still counted.
  char (*codes)[20] = nullptr;
  int capacity = -1;  // -1: the room of the code chunk, at most LDTPEEK32_INFO1_MAX_CODES
  char* text1 = nullptr;
  char* text2 = nullptr;
  int* kind = nullptr;
  s_figura* figure = nullptr;
  s_guide* guides = nullptr;
  s_limiti* limits = nullptr;
  uint8_t* version = nullptr;
  int* valueA = nullptr;
  int* valueB = nullptr;
};

// Fills the outputs in stages as the file is read, so a query that fails late has already written
// the texts, the kind and the first count. Callers must go by the returned status, not by whether
// outputs have changed.
int16_t RunHeaderQuery(const char* path, const HeaderQuery& q) {
  QueryFile query(path);
  if (const Status s = query.Open(); s != kOk) return s;
  const ldt::LdtHeader& h = query.Header();
  const int v = h.version;
  // 0 means no restriction, 1 the header's own series and code, 2 the pairs of the code chunk.
  // With another value, from version 25 on, nothing matches: a check returns kCustomForOthers and
  // a listing counts 0.
  const int mode = static_cast<int16_t>(h.validity);
  const std::string series = q.series ? q.series : "";
  const std::string code = q.code ? q.code : "";
  const bool listing = q.code == nullptr;

  // 1 is a plain piece, raised to 2 further down when reference lines are found. A generic piece
  // is 3 when cutCountWord exceeds 1, else 4, and only 4 has its figure read.
  int kind = 1;
  if (h.generic != 0) kind = h.cutCountWord > 1 ? 3 : 4;
  auto reportKind = [&] {
    if (q.kind) *q.kind = kind;
  };
  // Reported now so that the caller has a kind even if reading the units fails, and again once the
  // reference lines are known.
  reportKind();
  CopyText(q.text1, 40, h.description);
  CopyText(q.text2, 160, h.notes);
  if (q.version) *q.version = h.version;
  if (q.valueA) *q.valueA = static_cast<int16_t>(h.symmetry);
  if (q.valueB) *q.valueB = static_cast<int16_t>(h.machiningCode);

  // Custom codes of the header.
  int found = 0;
  bool noCustomCodes = false;
  int room = 0;  // entries the unsized form may write
  auto addCode = [&](std::string_view c) {
    // An explicit capacity replaces both other limits. `room` is looked up at each call, so it
    // must be set before the first addCode; at its initial 0 the unsized form would write nothing.
    const int limit = q.capacity >= 0 ? q.capacity : std::min(room, LDTPEEK32_INFO1_MAX_CODES);
    if (q.codes && found < limit) CopyText(q.codes[found], 20, c.substr(0, 8));
    // Counted even when not written: with capacity 3 and five matching codes, three are stored and
    // the count is 5.
    ++found;
  };
  // A check starts from "made for others" and needs a match to become kOk; a listing succeeds even
  // when it finds no code.
  int16_t result = listing ? kOk : kCustomForOthers;
  if (v < 25 || mode == 0) {
    noCustomCodes = true;
    result = kOk;
  } else if (mode == 1 && platform::EqualsNoCase(h.series, series)) {
    room = 1;
    if (listing) addCode(h.code);
    else if (platform::EqualsNoCase(h.code, code)) result = kOk;
  }
  auto reportCount = [&] {
    if (q.count) *q.count = noCustomCodes ? -1 : found;
  };
  // Gives -1, 0 or 1 at this point. For a code chunk the count is reported again after the pairs
  // have been read.
  reportCount();

  // Below version 36 the caller's structure is left untouched.
  if (q.limits && v >= 36) {
    q.limits->first = h.minLength;
    q.limits->second = h.maxLength;
    q.limits->flag = h.maxLength > h.minLength ? 1 : 0;
  }

  // Reference lines.
  if (q.guides) q.guides->numVertical = q.guides->numHorizontal = 0;
  // Kept apart from the counts in `guides`, so that kind 2 is also detected when the caller passes
  // no guides.
  int guidesFound = 0;
  const Status units = query.File().ReadUnits([&](std::string_view body) -> Status {
    const ldt::GuideFields line = ldt::DecodeGuideFields(body, v);
    const std::string& name = line.name;
    // This stops the whole query, whereas the unnamed lines that reach the next test are merely
    // passed over.
    if (v < 20 && body.size() <= 96 && line.unpositioned && name.empty()) return kOldUnnamedLine;
    const int lineKind = line.kind;
    if (line.lineByte == 0 || (lineKind != 1 && lineKind != 2) || name.empty()) return kOk;
    // From version 20 on, the reference lines of a generic piece are ignored.
    if (v >= 20 && kind != 1) return kOk;
    ++guidesFound;
    if (!q.guides) return kOk;
    const bool vertical = lineKind == 2;
    int16_t& n = vertical ? q.guides->numVertical : q.guides->numHorizontal;
    // Tested before writing, and only when guides are wanted; without them any number of lines is
    // accepted.
    if (n >= kMaxGuides) return vertical ? kTooManyVertical : kTooManyHorizontal;
    CopyText(vertical ? q.guides->verticalNames[n] : q.guides->horizontalNames[n], 40, name);
    (vertical ? q.guides->verticalValues : q.guides->horizontalValues)[n] = GuideValues(line);
    ++n;
    return kOk;
  });
  if (units != kOk) return units;
  if (kind == 1 && guidesFound > 0) kind = 2;
  reportKind();

  // The reader now stands just behind the unit records, at the first machining record, so this
  // must come before CodeChunk, which starts from the header's offset.
  if (kind == 4 && q.figure) {
    std::string bytes;
    if (!query.File().ReadRecord(v < 40 ? ldt::kOldCutSize : ldt::kCutMainSize, &bytes)) return kBadFormat;
    ReadFigure(v, bytes, q.figure);
  }

  // Custom codes of the code chunk.
  if (v >= 36 && mode == 2) {
    std::string data;
    // A listing searches the whole chain, while a check accepts the code chunk only as the first
    // one. Not finding it is an error here, although _GetNumCustom answers 0 for a missing chunk.
    if (query.File().CodeChunk(listing, &data) != LdtPeekFile::Chunk::kFound) return kBadFormat;
    room = CodeRoom(v, data.size());
    for (const auto& [s, c] : ldt::DecodeSpecificCodes(data)) {
      if (!platform::EqualsNoCase(s, series)) continue;
      if (listing) addCode(c);
      else if (platform::EqualsNoCase(c, code)) result = kOk;
    }
    reportCount();
  }
  return result;
}

// The pairs of the first chunk (which must be the code chunk), at most as many as it has room for.
template <typename Entry>
int16_t ListCustomCodes(const char* path, Entry* list) {
  QueryFile query(path);
  if (const Status s = query.Open(); s != kOk) return s;
  const ldt::LdtHeader& h = query.Header();
  // Without a code chunk to read, the call succeeds and leaves the list as it was, matching the 0
  // of _GetNumCustom.
  if (static_cast<int16_t>(h.validity) != 2 || h.version < 36) return kOk;
  std::string data;
  if (query.File().CodeChunk(false, &data) != LdtPeekFile::Chunk::kFound) return kBadFormat;
  const auto pairs = ldt::DecodeSpecificCodes(data);
  // The caller sizes the list by _GetNumCustom, which returns this same CodeRoom value, so the cap
  // keeps the writes inside that allocation.
  const size_t n = std::min<size_t>(pairs.size(), CodeRoom(h.version, data.size()));
  constexpr size_t kField = sizeof(Entry::serie);
  // 8 characters for SERIECODICE and 19 for SERIECODICE2, leaving one byte for the terminating
  // zero.
  constexpr size_t kChars = kField == 9 ? 8 : kField - 1;
  for (size_t i = 0; list && i < n; ++i) {
    CopyText(list[i].serie, kField, pairs[i].first.substr(0, kChars));
    CopyText(list[i].codice, kField, pairs[i].second.substr(0, kChars));
  }
  return kOk;
}

// A number of an encumbrance file: a decimal comma is allowed, 0 when none can be read.
double ParseNumber(std::string text) {
  // Only the first comma is replaced, in the function's own copy: "12,5" is read as 12.5.
  if (const size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  return platform::ParseReal(text);
}

}  // namespace

LDTPEEK32_API int16_t _GetLdtInfo1(const char* path, const char* series, int* count,
                                   char (*codes)[20], char* text1, char* text2, int* kind,
                                   s_figura* figure, s_guide* guides, s_limiti* limits) {
  HeaderQuery q;
  q.series = series, q.count = count, q.codes = codes;
  q.text1 = text1, q.text2 = text2, q.kind = kind;
  q.figure = figure, q.guides = guides, q.limits = limits;
  return RunHeaderQuery(path, q);
}

LDTPEEK32_API int16_t _GetLdtInfo1Ex(const char* path, const char* series, int* count,
                                     char (*codes)[20], int capacity, char* text1, char* text2,
                                     int* kind, s_figura* figure, s_guide* guides,
                                     s_limiti* limits) {
  HeaderQuery q;
  // A negative capacity becomes 0, since -1 in HeaderQuery selects the unsized form and would
  // allow up to 1000 writes.
  q.series = series, q.count = count, q.codes = codes, q.capacity = std::max(capacity, 0);
  q.text1 = text1, q.text2 = text2, q.kind = kind;
  q.figure = figure, q.guides = guides, q.limits = limits;
  return RunHeaderQuery(path, q);
}

LDTPEEK32_API int16_t _GetLdtInfo4(const char* path, const char* series, const char* code,
                                   char* text1, char* text2, int* kind, s_figura* figure,
                                   s_guide* guides, s_limiti* limits, uint8_t* version) {
  HeaderQuery q;
  // A null code from the caller becomes an empty text, because a null code in HeaderQuery would
  // turn the check into a listing.
  q.series = series, q.code = code ? code : "", q.text1 = text1, q.text2 = text2, q.kind = kind;
  q.figure = figure, q.guides = guides, q.limits = limits, q.version = version;
  return RunHeaderQuery(path, q);
}

LDTPEEK32_API int16_t _GetLdtInfo2(const char* path, const char* series, const char* code,
                                   char* text1, char* text2, int* kind, s_figura* figure,
                                   s_guide* guides, s_limiti* limits) {
  return _GetLdtInfo4(path, series, code, text1, text2, kind, figure, guides, limits, nullptr);
}

LDTPEEK32_API int16_t _GetLdtInfo3(const char* path, const char* series, const char* code,
                                   char* text1, char* text2, int* kind, int* valueA, int* valueB,
                                   s_figura* figure, s_guide* guides, s_limiti* limits) {
  HeaderQuery q;
  q.series = series, q.code = code ? code : "", q.text1 = text1, q.text2 = text2, q.kind = kind;
  q.valueA = valueA, q.valueB = valueB;
  q.figure = figure, q.guides = guides, q.limits = limits;
  return RunHeaderQuery(path, q);
}

LDTPEEK32_API int16_t _GetNumCustom(const char* path) {
  QueryFile query(path);
  if (const Status s = query.Open(); s != kOk) return s;
  const ldt::LdtHeader& h = query.Header();
  if (static_cast<int16_t>(h.validity) != 2 || h.version < 36) return 0;
  std::string data;
  switch (query.File().CodeChunk(true, &data)) {
    // This is the room of the chunk, not the number of decoded pairs, so it may exceed what the
    // list exports write.
    case LdtPeekFile::Chunk::kFound: return CodeRoom(h.version, data.size());
    case LdtPeekFile::Chunk::kMissing: return 0;
    case LdtPeekFile::Chunk::kReadError: break;
  }
  return kBadFormat;
}

LDTPEEK32_API int16_t _GetCustomList(const char* path, SERIECODICE* list) {
  return ListCustomCodes(path, list);
}

LDTPEEK32_API int16_t _GetCustomList2(const char* path, SERIECODICE2* list) {
  return ListCustomCodes(path, list);
}

LDTPEEK32_API int16_t _GetZoneIngombro(const char* path, s_zone_ingombro* zones) {
  UnpackedPackage package(platform::ToHostPath(path ? path : ""), {"encumbrance.txt"}, 10, 500);
  std::string bytes;
  if (package.LastFile().empty() || !platform::ReadFileBytes(package.LastFile(), bytes))
    return kCannotOpen;
  // With null zones the call only tells whether the package holds a readable encumbrance file.
  if (!zones) return kOk;
  // Zones beyond the count therefore stay zero.
  std::memset(zones, 0, sizeof *zones);
  const platform::IniDocument ini = platform::IniDocument::Parse(bytes);
  auto number = [&](const std::string& section, const char* key) {
    return ParseNumber(ini.Get(section, key).value_or(""));
  };
  // A missing NUM gives 0 zones, and 60 is cut to the 50 that the array holds.
  const int n = std::clamp(Truncate<int>(number("ENCUMBRANCES", "NUM")), 0, kMaxZones);
  for (int i = 0; i < n; ++i) {
    // Sections count from 1, so ENC_1 fills zones[0]. A missing section still counts as a zone,
    // with zero numbers and an empty name.
    const std::string section = platform::Format("ENC_%d", i + 1);
    s_zona& z = zones->zones[i];
    z.type = Truncate<int16_t>(number(section, "TYPE"));
    z.reference = Truncate<int16_t>(number(section, "REFERENCE"));
    CopyText(z.refName, sizeof z.refName, ini.Get(section, "REF_NAME").value_or(""));
    z.xMin = number(section, "XMIN");
    z.xMax = number(section, "XMAX");
  }
  zones->numZones = static_cast<int16_t>(n);
  return kOk;
}

LDTPEEK32_API int16_t _GetLdtBasicInfo(const char* path, SERIECODICE2* info) {
  QueryFile query(path);
  if (const Status s = query.Open(); s != kOk) return s;
  // A null info still makes the call a test of whether the file opens as an LDT.
  if (info) {
    CopyText(info->serie, sizeof info->serie, query.Header().series);
    CopyText(info->codice, sizeof info->codice, query.Header().code);
  }
  return kOk;
}

LDTPEEK32_API int16_t _GetLdtFileVersion(const char* path, int* version, int* ordered) {
  QueryFile query(path);
  if (const Status s = query.Open(); s != kOk) return s;
  if (version) *version = query.Header().version;
  if (ordered) *ordered = query.Header().ordered == 1 ? 1 : 0;
  return kOk;
}

LDTPEEK32_API int16_t _GetLdtProbeInfo(const char* path, bool* probing) {
  // Cleared before anything can fail, so each error return leaves false behind.
  if (probing) *probing = false;
  QueryFile query(path);
  if (const Status s = query.Open(); s != kOk) return s;
  const ldt::LdtHeader& h = query.Header();
  if (h.version < 100) return kTooOld;
  LdtPeekFile& file = query.File();
  // The lines are not wanted here; the pass only moves the reader to the first machining record.
  if (const Status s = file.ReadUnits([](std::string_view) { return kOk; }); s != kOk) return s;
  for (int i = 0; i < h.CutCount(); ++i) {
    std::string bytes;
    if (!file.ReadRecord(ldt::kCutMainSize, &bytes)) return kBadFormat;
    const int type = ldt::DecodeCut(bytes, h.version).kind;
    if (type >= 27 && type <= 29) {
      // The first probing settles the answer, and the remaining records are not read.
      if (probing) *probing = true;
      return kOk;
    }
    // A record may be followed by a tools part, present when cutRecordSize exceeds the main size,
    // and from version 104 by an extra part. Both must be skipped in this order, or the next
    // ReadRecord would start in the middle of a machining.
    if (h.cutRecordSize > ldt::kCutMainSize && !file.Skip(ldt::kCutToolsSize)) return kBadFormat;
    if (h.version >= 104 && !file.Skip(ldt::kCutExtraSize)) return kBadFormat;
  }
  return kOk;
}
