#pragma once
// StationSplitter: adapts one LDA machine program and the tool tables to a machine with two
// stations, V1 and V2. Loaded at run time by name; settings come from section STATIONSPLITTER
// and the tool layout from section TOOLS_LAYOUT of the machine INI.

#define STATIONSPLITTER_API extern "C" __attribute__((visibility("default")))

// Splits the LDA program at `ldaPath` into the station programs of V1 and V2: 1 when both were
// written (the source is then deleted), 0 after a message box on any failure (the LDA is then
// back at `ldaPath` and no partial station program is left).
STATIONSPLITTER_API int FilterLDA(const char* ldaPath, const char* machineIniPath);

// Joins the tool tables TOOLTABLE_V1 and TOOLTABLE_V2 into the list at `mergedPath`: 1 when
// written, 0 after a message box.
STATIONSPLITTER_API int MergeTools(const char* mergedPath, const char* machineIniPath);
