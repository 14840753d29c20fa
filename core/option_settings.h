#pragma once
// The writes of the option pages: each key is written from its runtime field through the row
// the start-up loader reads it with, so the text written is the form that loader reads back.
#include <string_view>
#include <utility>
#include <vector>

class CTornixRuntimeData;

using ProgramKey = std::pair<std::string_view, std::string_view>;  // section, key

// Writes the keys of the program INI in the given order; false when a key has no loader row or a
// write failed (the other keys are written all the same).
bool WriteProgramKeys(CTornixRuntimeData& data, const std::vector<ProgramKey>& keys);
// The same for the keys of Machine.ini of the current configuration.
bool WriteMachineKeys(CTornixRuntimeData& data, const std::vector<ProgramKey>& keys);
// Reads the keys again into their runtime fields (defaults where missing).
void ReadProgramKeys(CTornixRuntimeData& data, const std::vector<ProgramKey>& keys);
