/*
 * Exposes the station splitter as two C entry points. Each turns a null path into an empty string
 * before a std::string is built from it, and the bool result into 1 or 0.
 */
#include "libs/utilities/stationsplitter/stationsplitter.h"

#include "libs/utilities/stationsplitter/station_splitter.h"

STATIONSPLITTER_API int FilterLDA(const char* ldaPath, const char* machineIniPath) {
  stationsplitter::Splitter splitter(machineIniPath ? machineIniPath : "");
  return splitter.Run(ldaPath ? ldaPath : "") ? 1 : 0;
}

STATIONSPLITTER_API int MergeTools(const char* mergedPath, const char* machineIniPath) {
  return stationsplitter::MergeToolTables(mergedPath ? mergedPath : "",
                                          machineIniPath ? machineIniPath : "")
             ? 1
             : 0;
}
