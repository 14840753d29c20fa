/*
 * Translates hole sub-kinds to tool kinds and back; a pair added to one switch belongs in the
 * other too.
 */
#include "model/machining_kind.h"

int ToolKindOfSubKind(int subKind) {
  switch (subKind) {
    case 1: return 1;
    case 2: return 0;
    case 10: return 2;
    case 11: return 4;
    default: return -1;
  }
}

uint8_t SubKindOfToolKind(int toolKind) {
  switch (toolKind) {
    case 1: return 1;
    case 0: return 2;
    case 2: return 10;
    case 4: return 11;
    default: return 0;
  }
}
