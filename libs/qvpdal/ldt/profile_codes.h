#pragma once
#include <cstdint>

namespace qvpdal {
// The base profile lookup into buffers of a known size (the exports' buffers: 31 bytes).
int32_t GetProfBase(const char* machine, const char* ldt, const char* series, const char* code, char* baseSeries,
                    char* baseCode, uint16_t size);
}  // namespace qvpdal
