#pragma once
// Marks the classes and functions that libMDxfCore.so offers; everything else stays hidden.
#if defined(MDXFCORE_BUILD_SHARED)
#define MDXFCORE_API __attribute__((visibility("default")))
#else
#define MDXFCORE_API
#endif
