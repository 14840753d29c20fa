#pragma once
// MUtensa: the machine's tool lists (native, MECAL and KW-T forms) read into fixed-size tool
// records, the tool checks with their reason codes, and the choice of the best tool of a list.
// Loaded at run time by name; every export reads its list anew and keeps nothing.
//
// The caller asks a counting function for the number of tools, allocates that many zeroed
// records and lets the matching filling function fill them. A filling function never writes
// more records than its counting function reports for the same file.
#include <cstdint>

#define MUTENSA_API extern "C" __attribute__((visibility("default")))

#pragma pack(push, 1)

// Tool kinds.
enum : int32_t { kToolMill = 0, kToolDrill = 1, kToolCountersink = 2, kToolBlade = 3, kToolTap = 4,
                 kToolKind5 = 5 };

struct ToolListRecord {  // 120 bytes
  char name[20];
  int32_t kind;
  float value24;
  int32_t value28;
  int32_t value32;
  float stepDiameter[3];
  float stepLength[3];
  float totalLength;
  float shankDiameter;
  float mountDiameter;
  float mountLength;
  float value76;
  float value80;
  int32_t value84;
  float value88;
  float value92;
  char angleHead[20];  // "None" without an angle head, "Orient" for an orientable one
  uint8_t unused[4];
};

struct ToolListRecordEx {  // 112 bytes
  char name[20];
  int32_t kind;
  float value24;
  int32_t value28;
  int32_t value32;
  float stepDiameter[3];
  float stepLength[3];
  float totalLength;
  float shankDiameter;
  float mountDiameter;
  float mountLength;
  int32_t value76;
  float value80;
  float value84;
  char angleHead[20];
  uint8_t unused[4];
};

struct ToolListRecordBasic {  // 97 bytes
  char name[5];
  int32_t kind;
  float value9;
  int32_t value13;
  int32_t value17;
  float stepDiameter[3];
  float stepLength[3];
  float totalLength;
  float shankDiameter;
  float mountDiameter;
  float mountLength;
  int32_t value61;
  float value65;
  float value69;
  char angleHead[20];
  uint8_t unused[4];
};

struct ToolRequest {
  int32_t ID_Macchina;  // machine type; -1 a KW-T machine
  int32_t TipoLav;      // machining type
  int32_t BAngle;       // thousandths of a degree
  int32_t tiltAngle;    // thousandths of a degree
  int32_t MaxDrill;     // size asked for, thousandths of a millimetre
  int32_t singleStep;   // non-zero: only step 1 of each tool is checked
};

#pragma pack(pop)

static_assert(sizeof(ToolListRecord) == 120 && sizeof(ToolListRecordEx) == 112 &&
              sizeof(ToolListRecordBasic) == 97 && sizeof(ToolRequest) == 24);

// Counting functions: the number of tools; 0 (after the box "PATH_ERROR") when the list cannot
// be opened. Filling functions: 0 when the list was read, 1 (after the box "TOOL LIST PATH
// ERROR") when it cannot be opened.
MUTENSA_API int GetNumTools(const char* path);
MUTENSA_API int GetNumToolsEx(const char* path);
MUTENSA_API int FillToolList(const char* path, ToolListRecordBasic* records);
MUTENSA_API int FillToolListEx(const char* path, ToolListRecordEx* records);
MUTENSA_API int FillToolListEx2(const char* path, ToolListRecord* records);
MUTENSA_API int MCL_GetNumTools(const char* path);
MUTENSA_API int MCL_FillToolList(const char* path, ToolListRecordEx* records);
MUTENSA_API int KWT_GetNumTools(const char* path);
MUTENSA_API int KWT_FillToolList(const char* path, ToolListRecord* records);

// 0 when the tool suits the machining, else a negative reason code (-10 to -39). `stepIndex`
// (0 to 2) chooses the step diameter compared with `size` (mm); diameters are equal when they
// differ by less than ten to the minus `decimals`.
MUTENSA_API int CheckToolEx2(int machineType, int bAngle, int tiltAngle, int machiningType,
                             double size, const ToolListRecord* tool, int stepIndex, int decimals);
MUTENSA_API int CheckToolEx(int machineType, int bAngle, int tiltAngle, int machiningType,
                            double size, const ToolListRecordEx* tool, int stepIndex, int decimals);
MUTENSA_API int CheckTool(int machineType, int bAngle, int tiltAngle, int machiningType,
                          double size, const ToolListRecordBasic* tool, int stepIndex,
                          int decimals);
MUTENSA_API int MCL_CheckTool(int machineType, int bAngle, int tiltAngle, int machiningType,
                              double size, const ToolListRecordEx* tool, int stepIndex,
                              int decimals);
MUTENSA_API int KWT_CheckTool(int machineType, int bAngle, int tiltAngle, int machiningType,
                              double size, const ToolListRecord* tool, int stepIndex, int decimals);

// The best tool of the list at `listPath` for the request: 1 and its name in `result` (at least
// 20 bytes), or 0 with `result` untouched. `filter`: ";T1;T2;" allows only those tools,
// "#AVOID#;T3;" allows all but those (native lists only); null or empty for no filter.
MUTENSA_API int GetBestTool(char* result, const char* listPath, const ToolRequest* request,
                            const char* filter);
