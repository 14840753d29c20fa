/*
 * Fills a tool array from whichever tool list the machine uses, then reads the magazine that
 * refers to those tools. LoadMachineTools takes the settings, optionally has a station merge
 * produce a combined list, chooses one source and passes it to the matching reader. The readers
 * turn rows into QUtensile objects and, like the plain list's loop, hand them to Take, which
 * appends or compares them. The path read and the magazine are left in the shared state of
 * LoadedToolTables. The magazine has to come last, because its names are looked up in the loaded
 * array.
 */
#include "ldt/tool_tables.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "ldt/ldt_env.h"
#include "platform/dynlib.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "platform/numbers.h"

namespace ldt {
namespace {

using platform::Format;

// Not owned: the settings object must outlive its use as the override. Null returns to the runtime
// data.
const ToolTableSettings* g_override = nullptr;

void ErrorBox(std::string_view text) {
  platform::Ui().MessageBox(text, Settings().applicationName,
                            platform::MB_OK | platform::MB_ICONERROR);
}

std::string Folder(std::string_view folder, const ToolTableSettings& s) {
  return folder.empty() ? s.workFolder : std::string(folder);
}

std::string MachineIni(const ToolTableSettings& s) { return AddTrailingBackslash(s.machineFolder) + "machine.ini"; }

// Appends `tool` (replace) or merges it; `changed` counts held tools that differ.
void Take(ToolArray& tools, std::unique_ptr<QUtensile> tool, bool replace, int& changed) {
  // A held tool is never overwritten when merging: the one just read is dropped, and a difference
  // is just counted. With replace there is no name check, so rows sharing a name are all appended.
  if (!replace) {
    if (QUtensile* held = FindToolByName(tools, tool->name)) {
      if (!held->IsEqual(*tool)) ++changed;
      return;
    }
  }
  tools.push_back(std::move(tool));
}

// The caller must keep the returned library alive while it uses functions bound from it. Null
// means the message has already been shown.
std::unique_ptr<platform::DynLib> LoadToolLibrary() {
  auto lib = platform::DynLib::Load("MUtensa.dll");
  if (!lib) ErrorBox("Can't find MUtensa.dll");
  return lib;
}

using CountFn = int (*)(const char*);
using Fill120Fn = int (*)(const char*, ToolListRecord*);
using Fill112Fn = int (*)(const char*, ToolListRecordEx*);

// Record texts may fill their field without a terminating zero, so the scan stops at the field
// width.
std::string Text(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

// Returns 0 when the library or its functions can't be bound. A table without tools counts as read
// and returns 1, leaving the empty-array message to LoadMachineTools.
int ReadKwt(const std::string& table, ToolArray& tools, CCAMDoc* doc, bool replace, int& changed) {
  auto lib = LoadToolLibrary();
  if (!lib) return 0;
  auto count = lib->Function<CountFn>("KWT_GetNumTools");
  auto fill = lib->Function<Fill120Fn>("KWT_FillToolList");
  if (!count || !fill) {
    ErrorBox("Error loading MUtensa.DLL");
    return 0;
  }
  const int n = count(table.c_str());
  if (n <= 0) return 1;
  std::vector<ToolListRecord> records(static_cast<size_t>(n));
  std::memset(records.data(), 0, records.size() * sizeof(ToolListRecord));
  fill(table.c_str(), records.data());
  // Iterates by value because two fields are zeroed before the record is stored in the tool.
  for (ToolListRecord r : records) {
    r.value76 = r.value80 = 0;
    auto t = std::make_unique<QUtensile>(doc);
    t->SetRecord(r);
    t->name = Text(r.name, sizeof r.name);
    t->angleHead = Text(r.angleHead, sizeof r.angleHead);
    t->kind = r.kind;
    double shank = r.shankDiameter, holder = r.mountDiameter, holderLength = r.mountLength;
    // Blades take fixed shank and holder sizes in place of those in the record.
    if (r.kind == kToolBlade) shank = 20, holder = 63, holderLength = 60;
    t->AddSection(r.stepDiameter[0], r.stepLength[0], QUtensile::kCutting);
    t->AddSection(shank, r.totalLength, QUtensile::kShank);
    t->AddSection(holder, holderLength, QUtensile::kHolder);
    // The tool's total is the record's length plus 70, so 150 in the table becomes 220, while the
    // shank section above keeps 150.
    t->totalLength = r.totalLength + 70;
    Take(tools, std::move(t), replace, changed);
  }
  return 1;
}

int ReadMecal(const std::string& table, const ToolTableSettings& s, ToolArray& tools, CCAMDoc* doc,
              bool replace, int& changed) {
  auto lib = LoadToolLibrary();
  if (!lib) return 0;
  auto count = lib->Function<CountFn>("MCL_GetNumTools");
  auto fill = lib->Function<Fill112Fn>("MCL_FillToolList");
  if (!count || !fill) {
    ErrorBox("Error loading MUtensa.DLL");
    return 0;
  }
  const int n = count(table.c_str());
  // Must be tested before the fill call: that function receives no buffer size, and the buffer
  // below holds exactly 200 records.
  if (n > 200) {
    ErrorBox(GetMessageText("IDS_TOO_MANY_TOOLS"));
    return 0;
  }
  if (n <= 0) return 1;
  std::vector<ToolListRecordEx> records(200);
  std::memset(records.data(), 0, records.size() * sizeof(ToolListRecordEx));
  fill(table.c_str(), records.data());
  const std::string ini = MachineIni(s);
  // The defaults differ in effect: without an ini entry the diameter is 0, which selects the
  // record's own mount diameter below, while the length is 62 and overrides the record. An ini
  // length of 0 or less brings the record's length back.
  const double diamHolder = ReadIniReal(ini, "MCL", "DIAM_TOOL_HOLDER", 0);
  const double lengthHolder = ReadIniReal(ini, "MCL", "LENGTH_TOOL_HOLDER", 62);
  const double diamTap = ReadIniReal(ini, "MCL", "DIAM_TAP_TOOL_HOLDER", 60);
  const double lengthTap = ReadIniReal(ini, "MCL", "LENGTH_TAP_TOOL_HOLDER", 130);
  for (int i = 0; i < n; ++i) {
    const ToolListRecordEx& m = records[static_cast<size_t>(i)];
    ToolListRecord r{};
    std::memcpy(&r, &m, sizeof m);  // the 112 bytes; the last 8 stay zero
    auto t = std::make_unique<QUtensile>(doc);
    t->SetRecord(r);
    t->name = Text(m.name, sizeof m.name);
    t->angleHead = Text(m.angleHead, sizeof m.angleHead);
    t->kind = m.kind;
    t->totalLength = m.totalLength;
    double dh = diamHolder > 0 ? diamHolder : m.mountDiameter;
    double lh = lengthHolder > 0 ? lengthHolder : m.mountLength;
    // Taps use their own pair of ini values, with no fallback to the record.
    if (m.kind == kToolTap) dh = diamTap, lh = lengthTap;
    double cutD = m.stepDiameter[0], cutL = m.stepLength[0];
    // The shank is what the cutting part and holder leave of the total: 180 long with a 50 cut and
    // a 62 holder gives 68.
    double shankD = m.shankDiameter, shankL = m.totalLength - cutL - lh;
    // Drills and taps have no separate shank: the cutting section runs up to the holder at the
    // cutting diameter, so the same 180 and 62 give a cut of 118 and a shank of 0.
    if (m.kind == kToolDrill || m.kind == kToolTap) {
      shankD = cutD;
      cutL = m.totalLength - lh;
      shankL = 0;
    }
    t->AddSection(cutD, cutL, QUtensile::kCutting);
    t->AddSection(shankD, shankL, QUtensile::kShank);
    t->AddSection(dh, lh, QUtensile::kHolder);
    Take(tools, std::move(t), replace, changed);
  }
  return 1;
}

int ReadNative(const std::string& list, ToolArray& tools, CCAMDoc* doc, bool replace, int& changed) {
  auto lib = LoadToolLibrary();
  if (!lib) return 0;
  auto count = lib->Function<CountFn>("GetNumToolsEx");
  auto fill = lib->Function<Fill120Fn>("FillToolListEx2");
  if (!count || !fill) {
    ErrorBox("Error loading MUTENSA.DLL");
    return 0;
  }
  const int n = count(list.c_str());
  if (n <= 0) return 1;
  std::vector<ToolListRecord> records(static_cast<size_t>(n));
  std::memset(records.data(), 0, records.size() * sizeof(ToolListRecord));
  fill(list.c_str(), records.data());
  // No sections are added here, unlike the other two readers: the record goes straight to the
  // QUtensile constructor.
  for (const ToolListRecord& r : records) Take(tools, std::make_unique<QUtensile>(doc, r), replace, changed);
  return 1;
}

}  // namespace

ToolTableState& LoadedToolTables() {
  static ToolTableState state;
  return state;
}

// Returns a copy, so a load works on one consistent set of settings. Without runtime data the
// folders are empty and the machine id is 0, which selects the native list.
ToolTableSettings ToolTableSettings::Current() {
  if (g_override) return *g_override;
  ToolTableSettings s;
  if (cpdata) {
    s.workFolder = cpdata->WorkFolders.WorkFolder;
    s.machineFolder = cpdata->WorkFolders.MachineFolder;
    s.programFolder = cpdata->ProgramFolder;
    s.machineId = cpdata->MachineDescription.IdMachine;
    s.unitInch = cpdata->Units == 1 ? 1 : 0;
    s.kwtToolTable = cpdata->MachineDescription.KwtToolTable;
    s.mclToolTable = cpdata->MachineDescription.MclToolTable;
  }
  return s;
}

void SetToolTableSettingsOverride(const ToolTableSettings* settings) { g_override = settings; }

// Works as a small state machine over the lines, with `field` giving the meaning of the next value
// line. The lines "D8", "120", "8", "40", "*" give a tool D8 with total length 120 and one cutting
// section of diameter 8 and length 40.
std::vector<std::unique_ptr<QUtensile>> ParseDrillList(std::string_view text, bool inch, CCAMDoc* doc) {
  std::vector<std::unique_ptr<QUtensile>> out;
  std::unique_ptr<QUtensile> tool;
  int field = 0;  // 0 name, 1 total, then diameter/length pairs
  double pendingDiameter = 0;
  // Lengths are kept in millimetres: an inch list is converted on reading.
  const double factor = inch ? 25.4 : 1.0;
  // Moving the tool out leaves the pointer null, so a second "*" in a row adds nothing.
  auto store = [&] {
    if (tool) out.push_back(std::move(tool));
    field = 0;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string line(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    // Advanced before any of the `continue` statements below, so every pass consumes a line and
    // the loop ends.
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (line.size() > 159) line.resize(159);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // "#" ends the whole list, and text after it is ignored.
    if (!line.empty() && line[0] == '#') {
      store();
      return out;
    }
    if (!line.empty() && line[0] == '*') {
      store();
      continue;
    }
    // Blank and "&" lines don't advance `field`, so they may stand even between a diameter and its
    // length.
    if (line.empty() || line[0] == '&') continue;
    if (field == 0) {
      tool = std::make_unique<QUtensile>(doc);
      tool->name = line.substr(0, 40);
      field = 1;
      continue;
    }
    // The inch factor applies to the total length, diameters and lengths alike: 0.5 becomes 12.7.
    const double value = platform::ParseReal(line) * factor;
    if (field == 1) {
      tool->totalLength = value;
    } else if (field % 2 == 0) {
      // Even fields hold a diameter until the odd field after it supplies the length. Once the
      // tool has nine sections, further pairs are read but not added.
      pendingDiameter = value;
    } else if (tool->sectionCount < 9) {
      tool->AddSection(pendingDiameter, value, QUtensile::kCutting);
    }
    ++field;
  }
  return out;  // a tool not closed by "*" or "#" is dropped
}

std::vector<StorePosition> ReadToolStore(std::string_view ini, const ToolArray& tools) {
  const int size = static_cast<int16_t>(ReadIniInt(ini, "CONF_STORE", "DIM", 16));
  // A negative DIM gives an empty magazine, and the loop below then doesn't run.
  std::vector<StorePosition> store(static_cast<size_t>(std::max(size, 0)));
  for (int i = 1; i <= size; ++i) {
    const std::string name = ReadIniString(ini, "CONF_STORE", Format("T%i", i), "");
    // "0" marks an empty position and skips the lookup. An unknown name is reported and its entry
    // keeps its defaults, but it still occupies its place, so index i - 1 goes on matching key
    // T<i>.
    if (name != "0" && !FindToolByName(tools, name)) {
      ErrorBox(Format("%s: %s", GetMessageText("IDS_TOOL_IN_STORE_NOT_DEFINED").c_str(), name.c_str()));
      continue;
    }
    StorePosition& p = store[static_cast<size_t>(i - 1)];
    p.name = name.substr(0, 23);
    p.direction = ReadIniReal(ini, "CONF_STORE", Format("T%i_DIR", i), 0);
    p.drill = static_cast<int16_t>(ReadIniInt(ini, "CONF_STORE", Format("T%i_DRILL", i), 0));
    p.blockCount = static_cast<int16_t>(ReadIniInt(ini, "CONF_STORE", Format("T%i_NUMBLOCK_DRILLS", i), 0));
    // Keys count blocks from 1 and the arrays from 0: T3_BLOCK_DRILL2 goes to blocks[1] of
    // store[2].
    for (int k = 1; k <= 4; ++k) {
      p.blocks[k - 1] =
          static_cast<int16_t>(ReadIniInt(ini, "CONF_STORE", Format("T%i_BLOCK_DRILL%i", i, k), 0));
      p.blockDirections[k - 1] = ReadIniReal(ini, "CONF_STORE", Format("T%i_BLOCK_DRILL%i_DIR", i, k), 0);
    }
  }
  return store;
}

int LoadMachineTools(std::string_view folderIn, ToolArray& tools, CCAMDoc* doc, int replaceFlag) {
  const ToolTableSettings s = ToolTableSettings::Current();
  const bool replace = replaceFlag != 0;
  const std::string folder = AddTrailingBackslash(Folder(folderIn, s));
  if (!FolderExists(folder)) {
    // Just the message depends on this test: when the missing folder is the work folder itself, an
    // extra line says so.
    if (platform::CompareNoCase(folder, AddTrailingBackslash(s.workFolder)) != 0)
      ErrorBox(GetMessageText("IDS_PLEASE_CHECK_CONFIGURATION"));
    else
      ErrorBox(GetMessageText("IDS_PERCORSO_LAVORO_ERRATO") + "\n" +
               GetMessageText("IDS_PLEASE_CHECK_CONFIGURATION"));
    return 0;
  }
  // Cleared only once the folder is known to exist, so a wrong folder leaves the array as it was.
  // Failures after this point leave it emptied.
  if (replace) tools.clear();
  ToolTableState& state = LoadedToolTables();
  int changed = 0;

  std::string merged;
  const std::string machineIni = MachineIni(s);
  if (ReadIniInt(machineIni, "STATIONSPLITTER", "ENABLE", 0) == 1) {
    merged = AddTrailingBackslash(s.workFolder) + "mergerd_tools.txt";
    // The program folder's copy is preferred, and the plain name is the fallback.
    auto lib = platform::DynLib::Load(AddTrailingBackslash(s.programFolder) + "StationSplitter.dll");
    if (!lib) lib = platform::DynLib::Load("StationSplitter.dll");
    using MergeFn = int (*)(const char*, const char*);
    auto merge = lib ? lib->Function<MergeFn>("MergeTools") : nullptr;
    if (!merge) {
      ErrorBox("Error loading StationSplitter.dll");
    } else {
      // The library gets host paths, as do the table readers below, rather than the program's own
      // path form.
      const std::string hostMerged = platform::ToHostPath(merged).string();
      const std::string hostIni = platform::ToHostPath(machineIni).string();
      // A result of 0 from the merge ends the load, whereas a library that can't be bound just
      // shows a message and the load goes on.
      if (merge(hostMerged.c_str(), hostIni.c_str()) == 0) {
        ErrorBox(GetMessageText("IDS_STATIONSPLITTER_TOOL_MERGE_ERROR"));
        return 0;
      }
    }
  }
  std::string native = !merged.empty() && FileExists(merged) ? merged : folder + "TOOLS.TXT";
  int ok = 1;
  // A native list takes precedence even for a negative id. The other formats are tried only when
  // that list is absent.
  if (s.machineId < 0 && !FileExists(native)) {
    DebugTrace("Machine.ID < 0");
    std::string table = !s.kwtToolTable.empty() ? s.kwtToolTable
                        : !s.mclToolTable.empty() ? s.mclToolTable : folder + "TOOLS.NCT";
    const std::string hostTable = platform::ToHostPath(table).string();
    if (s.machineId == -1 && FileExists(table)) {
      state.listPath = table;
      ok = ReadKwt(hostTable, tools, doc, replace, changed);
    } else if (s.machineId == -2 && FileExists(table)) {
      state.listPath = table;
      ok = ReadMecal(hostTable, s, tools, doc, replace, changed);
    } else {
      // Reached for other negative ids, or when the chosen table doesn't exist. DRILL.TXT is taken
      // from the work folder, not from the folder passed in.
      const std::string drill = AddTrailingBackslash(s.workFolder) + "DRILL.TXT";
      std::string text;
      if (!platform::ReadFileBytes(platform::ToHostPath(drill), text)) {
        ErrorBox(GetMessageText("ERR_CARICA_TOOLS_DRILL"));
        return 0;
      }
      state.listPath = drill;
      for (auto& t : ParseDrillList(text, s.unitInch != 0, doc)) Take(tools, std::move(t), replace, changed);
    }
  } else {
    // Only ids of 0 and above can fail here, since a negative id enters this branch only when the
    // list exists.
    if (!FileExists(native)) {
      ErrorBox(GetMessageText("ERR_CARICA_TOOLS_DRILL"));
      return 0;
    }
    state.listPath = native;
    ok = ReadNative(platform::ToHostPath(native).string(), tools, doc, replace, changed);
    if (ok && s.machineId < 0) state.nativeOnNegativeId = true;
  }
  if (!ok) return 0;
  const std::string store = AddTrailingBackslash(s.workFolder) + "store.ini";
  if (FileExists(store)) state.store = ReadToolStore(store, tools);
  // A merge that met differing tools returns 0 without a message here. Tools with new names have
  // been appended by then and the held ones are unchanged, so 0 doesn't mean that the array is
  // untouched.
  if (replace || changed == 0) {
    if (!tools.empty()) return 1;
    ErrorBox(GetMessageText("IDS_EMPTY_TOOLTABLE"));
    return 0;
  }
  return 0;
}

}  // namespace ldt
