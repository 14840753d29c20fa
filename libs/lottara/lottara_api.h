#pragma once
// What libLottara.so exports (the library is built with hidden visibility).
#define LOTTARA_API __attribute__((visibility("default")))

namespace lottara {

// The library's version as one number: major * 10000 + minor * 100 + build.
inline constexpr int kLibraryVersion = 30300;
// kLibraryVersion as the loaded library has it.
LOTTARA_API int LibraryVersion();

}  // namespace lottara
