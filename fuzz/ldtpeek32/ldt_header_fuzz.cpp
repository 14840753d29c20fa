// Arbitrary bytes read as an LDT file (or a zipped package) by every header query.
#include <cstdint>
#include <string>

#include "fuzz/ldtpeek32/fuzz_input_file.h"
#include "libs/utilities/ldtpeek32/ldtpeek32.h"

// Stores the input in the process's input file and runs the header queries on it one after
// another, reusing the same output variables. Their results are not compared with anything, so
// only a crash, a hang or a sanitizer report fails the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz_support::WriteInputFile(data, size);
  if (path.empty()) return 0;
  const char* p = path.c_str();
  int count = 0, kind = 0, a = 0, b = 0, version = 0, ordered = 0;
  char codes[8][20], text1[40], text2[160];
  uint8_t byteVersion = 0;
  bool probing = false;
  static s_figura figure;
  static s_guide guides;
  static s_limiti limits;
  static s_zone_ingombro zones;
  static SERIECODICE2 basic;
  _GetLdtInfo1Ex(p, "SER", &count, codes, 8, text1, text2, &kind, &figure, &guides, &limits);
  _GetLdtInfo4(p, "SER", "C", text1, text2, &kind, &figure, &guides, &limits, &byteVersion);
  _GetLdtInfo3(p, "SER", "C", text1, text2, &kind, &a, &b, &figure, &guides, &limits);
  _GetLdtBasicInfo(p, &basic);
  _GetLdtFileVersion(p, &version, &ordered);
  _GetLdtProbeInfo(p, &probing);
  _GetZoneIngombro(p, &zones);
  const int n = _GetNumCustom(p);
  // The count comes from the input, so it is bounded before it sizes the arrays; 4095 is the
  // largest accepted.
  if (n > 0 && n < 4096) {
    auto* list = new SERIECODICE[n];
    auto* list2 = new SERIECODICE2[n];
    _GetCustomList(p, list);
    _GetCustomList2(p, list2);
    delete[] list;
    delete[] list2;
  }
  return 0;
}
