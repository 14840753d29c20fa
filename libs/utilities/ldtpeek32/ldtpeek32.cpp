#include "libs/utilities/ldtpeek32/ldtpeek32.h"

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

constexpr int kMaxGuides = 49;
constexpr int kMaxFigureValues = 20;
constexpr int kMaxZones = 50;

// A query's file: the path unpacked first when it is an LDT package.
class QueryFile {
 public:
  explicit QueryFile(const char* path)
      : package_(platform::ToHostPath(path ? path : ""), {".ldt", ".zud"}, 5, 300) {}
  Status Open() { return file_.Open(package_.FileToRead()); }
  LdtPeekFile& File() { return file_; }
  const LdtHeader& Header() const { return file_.Header(); }

 private:
  UnpackedPackage package_;
  LdtPeekFile file_;
};

// A double truncated toward zero into an integer field; values outside it are clamped.
template <typename Int>
Int Truncate(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::trunc(v);
  if (v <= static_cast<double>(std::numeric_limits<Int>::min()))
    return std::numeric_limits<Int>::min();
  if (v >= static_cast<double>(std::numeric_limits<Int>::max()))
    return std::numeric_limits<Int>::max();
  return static_cast<Int>(v);
}

struct LineLayout {
  int flag, kind, name;
};

// Where a reference-line body keeps its fields, by format version.
LineLayout LineLayoutOf(int version) {
  if (version < 20) return {94, 95, 96};
  if (version < 40) return {166, 167, 168};
  return {222, 223, 224};
}

s_guide_values GuideValues(int version, RecordBytes& body) {
  if (version < 20) return {Truncate<int32_t>(body.F32(14)), Truncate<int32_t>(body.F32(18)),
                            body.F32(10)};
  if (version < 40) return {Truncate<int32_t>(body.F64(22)), Truncate<int32_t>(body.F64(30)),
                            body.F64(14)};
  return {Truncate<int32_t>(body.F64(14)), Truncate<int32_t>(body.F64(22)), body.F64(6)};
}

void ReadFigure(int version, RecordBytes& rec, s_figura* figure) {
  const bool old = version < 40;
  figure->first = rec.F64(old ? 546 : 698);
  figure->second = rec.F64(old ? 696 : 864);
  const int count = std::clamp<int>(rec.I16(old ? 704 : 872), 0, kMaxFigureValues);
  figure->count = static_cast<int16_t>(count);
  for (int i = 0; i < count; ++i) {
    figure->values[i] = rec.F64((old ? 706 : 874) + 8 * i);
    figure->kinds[i] = rec.I16((old ? 866 : 1034) + 2 * i);
  }
}

struct HeaderQuery {
  const char* series = nullptr;
  const char* code = nullptr;  // null: list the codes of the series (_GetLdtInfo1)
  int* count = nullptr;
  char (*codes)[20] = nullptr;
  int capacity = 0;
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

int16_t RunHeaderQuery(const char* path, const HeaderQuery& q) {
  QueryFile query(path);
  if (const Status s = query.Open(); s != kOk) return s;
  const LdtHeader& h = query.Header();
  const int v = h.version;
  const std::string series = q.series ? q.series : "";
  const std::string code = q.code ? q.code : "";
  const bool listing = q.code == nullptr;

  int kind = 1;
  if (h.figureFlag != 0) kind = h.cutsWord > 1 ? 3 : 4;
  auto reportKind = [&] {
    if (q.kind) *q.kind = kind;
  };
  reportKind();
  CopyText(q.text1, 40, h.text1);
  CopyText(q.text2, 160, h.text2);
  if (q.version) *q.version = h.version;
  if (q.valueA) *q.valueA = h.valueA;
  if (q.valueB) *q.valueB = h.valueB;

  // Custom codes of the header.
  int found = 0;
  bool noCustomCodes = false;
  auto addCode = [&](std::string_view c) {
    if (q.codes && found < q.capacity) CopyText(q.codes[found], 20, c.substr(0, 8));
    ++found;
  };
  int16_t result = listing ? kOk : kCustomForOthers;
  if (v < 25 || h.mode == 0) {
    noCustomCodes = true;
    result = kOk;
  } else if (h.mode == 1 && platform::EqualsNoCase(h.series, series)) {
    if (listing) addCode(h.code);
    else if (platform::EqualsNoCase(h.code, code)) result = kOk;
  }
  auto reportCount = [&] {
    if (q.count) *q.count = noCustomCodes ? -1 : found;
  };
  reportCount();

  if (q.limits && v >= 36) {
    q.limits->first = h.limit1;
    q.limits->second = h.limit2;
    q.limits->flag = h.limit2 > h.limit1 ? 1 : 0;
  }

  // Reference lines.
  if (q.guides) q.guides->numVertical = q.guides->numHorizontal = 0;
  const LineLayout layout = LineLayoutOf(v);
  int guidesFound = 0;
  const Status units = query.File().ReadUnits([&](RecordBytes& body) -> Status {
    const std::string name = body.Text(layout.name, 39);
    if (v < 20 && body.Size() <= 96 && (body.U8(86) & 0x40) && name.empty()) return kOldUnnamedLine;
    const int lineKind = body.U8(layout.kind);
    if (body.U8(layout.flag) == 0 || (lineKind != 1 && lineKind != 2) || name.empty()) return kOk;
    if (v >= 20 && kind != 1) return kOk;
    ++guidesFound;
    if (!q.guides) return kOk;
    const bool vertical = lineKind == 2;
    int16_t& n = vertical ? q.guides->numVertical : q.guides->numHorizontal;
    if (n >= kMaxGuides) return vertical ? kTooManyVertical : kTooManyHorizontal;
    CopyText(vertical ? q.guides->verticalNames[n] : q.guides->horizontalNames[n], 40, name);
    (vertical ? q.guides->verticalValues : q.guides->horizontalValues)[n] = GuideValues(v, body);
    ++n;
    return kOk;
  });
  if (units != kOk) return units;
  if (kind == 1 && guidesFound > 0) kind = 2;
  reportKind();

  if (kind == 4 && q.figure) {
    std::string bytes;
    if (!query.File().ReadRecord(v < 40 ? 1024 : 2048, &bytes)) return kBadFormat;
    RecordBytes rec(std::move(bytes));
    ReadFigure(v, rec, q.figure);
  }

  // Custom codes of the code chunk.
  if (v >= 36 && h.mode == 2) {
    std::string data;
    if (query.File().CodeChunk(listing, &data) != LdtPeekFile::Chunk::kFound) return kBadFormat;
    for (const auto& [s, c] : ParseCodePairs(data)) {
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
  const LdtHeader& h = query.Header();
  if (h.mode != 2 || h.version < 36) return kOk;
  std::string data;
  if (query.File().CodeChunk(false, &data) != LdtPeekFile::Chunk::kFound) return kBadFormat;
  const auto pairs = ParseCodePairs(data);
  const size_t n = std::min<size_t>(pairs.size(), CodeCapacity(h.version, data.size()));
  constexpr size_t kField = sizeof(Entry::serie);
  constexpr size_t kChars = kField == 9 ? 8 : kField - 1;
  for (size_t i = 0; list && i < n; ++i) {
    CopyText(list[i].serie, kField, pairs[i].first.substr(0, kChars));
    CopyText(list[i].codice, kField, pairs[i].second.substr(0, kChars));
  }
  return kOk;
}

// A number of an encumbrance file: a decimal comma is allowed, 0 when none can be read.
double ParseNumber(std::string text) {
  if (const size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  return platform::ParseReal(text);
}

}  // namespace

LDTPEEK32_API int16_t _GetLdtInfo1(const char* path, const char* series, int* count,
                                   char (*codes)[20], int capacity, char* text1, char* text2,
                                   int* kind, s_figura* figure, s_guide* guides,
                                   s_limiti* limits) {
  HeaderQuery q;
  q.series = series, q.count = count, q.codes = codes, q.capacity = capacity;
  q.text1 = text1, q.text2 = text2, q.kind = kind;
  q.figure = figure, q.guides = guides, q.limits = limits;
  return RunHeaderQuery(path, q);
}

LDTPEEK32_API int16_t _GetLdtInfo4(const char* path, const char* series, const char* code,
                                   char* text1, char* text2, int* kind, s_figura* figure,
                                   s_guide* guides, s_limiti* limits, uint8_t* version) {
  HeaderQuery q;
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
  const LdtHeader& h = query.Header();
  if (h.mode != 2 || h.version < 36) return 0;
  std::string data;
  switch (query.File().CodeChunk(true, &data)) {
    case LdtPeekFile::Chunk::kFound: return CodeCapacity(h.version, data.size());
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
  if (!zones) return kOk;
  std::memset(zones, 0, sizeof *zones);
  const platform::IniDocument ini = platform::IniDocument::Parse(bytes);
  auto number = [&](const std::string& section, const char* key) {
    return ParseNumber(ini.Get(section, key).value_or(""));
  };
  const int n = std::clamp(Truncate<int>(number("ENCUMBRANCES", "NUM")), 0, kMaxZones);
  for (int i = 0; i < n; ++i) {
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
  if (probing) *probing = false;
  QueryFile query(path);
  if (const Status s = query.Open(); s != kOk) return s;
  const LdtHeader& h = query.Header();
  if (h.version < 100) return kTooOld;
  LdtPeekFile& file = query.File();
  if (const Status s = file.ReadUnits([](RecordBytes&) { return kOk; }); s != kOk) return s;
  for (int i = 0; i < h.Cuts(); ++i) {
    std::string bytes;
    if (!file.ReadRecord(2048, &bytes)) return kBadFormat;
    const int type = RecordBytes(std::move(bytes)).I16(4);
    if (type >= 27 && type <= 29) {
      if (probing) *probing = true;
      return kOk;
    }
    if (h.cutSize > 2048 && !file.Skip(786)) return kBadFormat;
    if (h.version >= 104 && !file.Skip(1024)) return kBadFormat;
  }
  return kOk;
}
