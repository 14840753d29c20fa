#pragma once
// LdtPeek32: questions about an LDT piece file (or a zipped LDT package) answered from its header
// and the few records after it, without loading the piece. Every export opens, reads and closes
// the file; nothing survives a call.
//
// Paths are zero-terminated 8-bit texts in Windows or host form. Results are 16-bit statuses:
//   0 success; 1 custom LDT not made for the given series and code (_GetLdtInfo2/3/4);
//  -1 the file cannot be opened (for _GetZoneIngombro: no encumbrance file);
//  -2 a read failed, the file is not an LDT, or the code chunk is missing;
//  -3 old-format reference line without a name; -4 / -5 more than 49 vertical / horizontal
//  guides; -10 (_GetLdtProbeInfo) format version below 100.
#include <cstdint>

#define LDTPEEK32_API extern "C" __attribute__((visibility("default")))

#pragma pack(push, 1)

struct s_limiti {
  int16_t flag;    // 1 when `second` is greater than `first`
  int32_t first;   // minimum piece length
  int32_t second;  // maximum piece length
};

struct s_guide_values {
  int32_t first;
  int32_t second;
  double third;
};

struct s_guide {
  int16_t numVertical;  // line kind 2, at most 49
  char verticalNames[50][40];
  s_guide_values verticalValues[50];
  int16_t numHorizontal;  // line kind 1, at most 49
  char horizontalNames[50][40];
  s_guide_values horizontalValues[50];
};

struct s_figura {
  double first;
  double second;
  int16_t count;  // at most 20
  double values[20];
  int16_t kinds[20];
};

struct SERIECODICE {
  char serie[9];
  char codice[9];
};

struct SERIECODICE2 {
  char serie[20];
  char codice[20];
};

struct s_zona {
  int16_t type;
  int16_t reference;
  char refName[40];
  double xMin;
  double xMax;
};

struct s_zone_ingombro {
  int16_t numZones;
  s_zona zones[50];
};

#pragma pack(pop)

static_assert(sizeof(s_limiti) == 10 && sizeof(s_guide) == 5604 && sizeof(s_figura) == 218 &&
              sizeof(SERIECODICE) == 18 && sizeof(SERIECODICE2) == 40 &&
              sizeof(s_zone_ingombro) == 3002);

// The most entries _GetLdtInfo1 writes into `codes`.
#define LDTPEEK32_INFO1_MAX_CODES 1000

// The codes valid for `series` into `codes` (entries of 20 bytes, each code cut to 8
// characters): at most as many as the file's code chunk has room for (_GetNumCustom; 1 for the
// header's own code), and never more than LDTPEEK32_INFO1_MAX_CODES. `*count` is the number of
// codes found, which may exceed the entries written, or -1 for a file without custom codes.
// `text1` takes 40 bytes, `text2` 160; `figure`, `guides` and `limits` may be null.
LDTPEEK32_API int16_t _GetLdtInfo1(const char* path, const char* series, int* count,
                                   char (*codes)[20], char* text1, char* text2, int* kind,
                                   s_figura* figure, s_guide* guides, s_limiti* limits);
// The same, writing at most `capacity` entries into `codes`.
LDTPEEK32_API int16_t _GetLdtInfo1Ex(const char* path, const char* series, int* count,
                                     char (*codes)[20], int capacity, char* text1, char* text2,
                                     int* kind, s_figura* figure, s_guide* guides,
                                     s_limiti* limits);
// 0 when the piece may be used for `series` and `code`, 1 when it is a custom LDT for others.
LDTPEEK32_API int16_t _GetLdtInfo4(const char* path, const char* series, const char* code,
                                   char* text1, char* text2, int* kind, s_figura* figure,
                                   s_guide* guides, s_limiti* limits, uint8_t* version);
LDTPEEK32_API int16_t _GetLdtInfo2(const char* path, const char* series, const char* code,
                                   char* text1, char* text2, int* kind, s_figura* figure,
                                   s_guide* guides, s_limiti* limits);
// Also the header's symmetry mode (`valueA`) and design-database machining code (`valueB`).
LDTPEEK32_API int16_t _GetLdtInfo3(const char* path, const char* series, const char* code,
                                   char* text1, char* text2, int* kind, int* valueA, int* valueB,
                                   s_figura* figure, s_guide* guides, s_limiti* limits);
// The number of series and code pairs the code chunk has room for (0 when none); negative on error.
LDTPEEK32_API int16_t _GetNumCustom(const char* path);
// All pairs of the code chunk, at most _GetNumCustom entries.
LDTPEEK32_API int16_t _GetCustomList(const char* path, SERIECODICE* list);
LDTPEEK32_API int16_t _GetCustomList2(const char* path, SERIECODICE2* list);
// The encumbrance zones of an LDT package's "encumbrance.txt".
LDTPEEK32_API int16_t _GetZoneIngombro(const char* path, s_zone_ingombro* zones);
// Series and code of the header.
LDTPEEK32_API int16_t _GetLdtBasicInfo(const char* path, SERIECODICE2* info);
// Format version, and 1 in `ordered` when the piece keeps its machinings in a fixed order.
LDTPEEK32_API int16_t _GetLdtFileVersion(const char* path, int* version, int* ordered);
// Whether one of the machinings is a probing (kinds 27 to 29).
LDTPEEK32_API int16_t _GetLdtProbeInfo(const char* path, bool* probing);
