#pragma once
// The key tables of the program INI, Recognition.ini and Machine.ini: one row per key with its
// section, type, default and the runtime-data field it fills. The loaders walk these tables in
// order; the option pages use the same rows to write a changed field back.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/guid.h"

class CTornixRuntimeData;

enum class SettingType {
  Int32,        // profile integer rule
  Int16,        // the same, stored in 16 bits
  Int8,         // the same, stored in 8 bits
  Flag,         // integer, stored as 1 when not 0
  FlagExact1,   // integer, stored as 1 only when exactly 1
  Real,         // '.' or ',' decimal separator
  RealFromInt,  // integer rule, stored as a real
  Text,         // at most 1023 characters
  Colour,       // component 0..255 stored as a real / 255
  Guid,         // GUID text
};

// The field of a row, given the runtime data and the slot (0-based) of a "%i" key.
template <class T>
using SettingAccessor = T* (*)(CTornixRuntimeData&, int slot);
using SettingField =
    std::variant<SettingAccessor<bool>, SettingAccessor<uint8_t>, SettingAccessor<int16_t>,
                 SettingAccessor<int32_t>, SettingAccessor<double>, SettingAccessor<std::string>,
                 SettingAccessor<CMGuid>>;

struct SettingKey {
  const char* Section;
  const char* Key;          // "%i" is replaced by the slot number (1-based)
  SettingType Type;
  double Number;            // default of a numeric key
  const char* Text;         // default of a text key
  SettingField Field;
  // Optional rules, evaluated when the row is read:
  // the default computed from fields read before (nullptr: Number / Text above)
  double (*NumberDefault)(const CTornixRuntimeData&) = nullptr;
  std::string (*TextDefault)(const CTornixRuntimeData&) = nullptr;
  // read only when this says so (nullptr: always)
  bool (*When)(const CTornixRuntimeData&) = nullptr;
  // runs after the value was stored (derived values, write-backs), with the file read
  void (*After)(CTornixRuntimeData&, const std::string& file) = nullptr;
  // number of slots of a "%i" key for the current data (nullptr: not a slot key)
  int (*Slots)(const CTornixRuntimeData&) = nullptr;
  // a row the generic walk skips: its value is read by the loader's own code (After)
  bool Manual = false;
};

const std::vector<SettingKey>& ProgramSettingKeys();      // Tornix.INI
const std::vector<SettingKey>& RecognitionSettingKeys();  // Recognition.ini
const std::vector<SettingKey>& MachineSettingKeys();      // Machine.ini

// The row of a key (section and key compared without regard to case), nullptr when none.
const SettingKey* FindSettingKey(const std::vector<SettingKey>& table, std::string_view section,
                                 std::string_view key);
// The key name of a row for a slot (0-based).
std::string SettingKeyName(const SettingKey& row, int slot = 0);

// Reads one row into its field (default when missing) for a slot.
void ReadSetting(const SettingKey& row, CTornixRuntimeData& data, const std::string& file,
                 int slot = 0);
// Stores the row's default into its field.
void ApplySettingDefault(const SettingKey& row, CTornixRuntimeData& data, int slot = 0);
// The field of a row as INI text (integers "%d", reals "%f", colours back to 0..255).
std::string SettingValueText(const SettingKey& row, CTornixRuntimeData& data, int slot = 0);
// Writes the field of a row to its key; false when the file cannot be written.
bool WriteSetting(const SettingKey& row, CTornixRuntimeData& data, const std::string& file,
                  int slot = 0);
// Reads every row of a table in order (the loaders use this).
void ReadSettingTable(const std::vector<SettingKey>& table, CTornixRuntimeData& data,
                      const std::string& file);

// The LDA version of the current configuration ("lda_version" of the configurator); installed by
// the configurator client. Without it, or when it gives 0 or less, the version is 100.
using LdaVersionLookup = int (*)(CTornixRuntimeData& data);
void SetLdaVersionLookup(LdaVersionLookup lookup);
// The version the configuration itself gives; 0 when it has none (or nothing is installed).
int ConfigurationLdaVersion(CTornixRuntimeData& data);
