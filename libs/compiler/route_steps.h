#pragma once
// Steps the compile routes share: reading the temporary list, choosing the output file, the
// profile of a bar, and locating, loading and checking one LDT entry into the working piece.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ldt/ldt_reader.h"
#include "ldt/qutensile.h"
#include "libs/compiler/lda_format.h"
#include "libs/compiler/machining_prep.h"
#include "print/lists/bin_list.h"

class CTornixRuntimeData;
class QBar;

namespace compiler {

// The folders of the compile and the record layout.
struct RouteFolders {
  std::string work, ldt, lda, dxf;
  int ldaVersion = 0;       // the configuration's, 0 without one
  bool newLayout = false;
};
// The folders of the configuration (DXF from "GLOBAL" first) and its LDA version; without a
// configuration or configurator the runtime data's folders, "c:\" for the LDA folder and the old
// layout. The work, LDT, LDA and DXF folders are stored in the runtime data, and with
// `temporary` the work folder's "~TMP\" as its temporary folder.
RouteFolders SetUpRouteFolders(CTornixRuntimeData& data, const std::string& configuration, bool temporary);

// The preparation settings of the runtime data's machine and program settings.
PrepSettings PrepSettingsOf(const CTornixRuntimeData& data, int ldaVersion, PrepRoute route);

// The entries of the list (bars with their pieces, or pieces); the read errors are shown. False
// when the list cannot be opened, holds nothing, or its last entry could not be read.
bool ReadCompileList(const std::string& listPath, bool barList, std::vector<lists::QBinEdtBar>& entries);

// How the output file is chosen: the dialog first (when `dialogFirst`), else the proposed name
// with the overwrite question, whose "No" opens the dialog.
struct OutputChoice {
  std::string path;        // proposed name; the chosen one after the call
  std::string title;       // dialog title
  std::string askTitle;    // title of the overwrite question
  std::string filter, extension;
  bool dialogFirst = false;
};
// 1 chosen (an existing file the user allowed to overwrite is deleted), 3 cancelled.
int ChooseOutputFile(OutputChoice& choice);

// The date, user and computer of the program's information block, now.
LdaInfo CurrentLdaInfo();

// The bar record's fields that come straight from the list entry, with `quantity` as its
// repetition (a bar list writes each bar once).
void FillBarRecord(LdaBar& record, const lists::QBinEdtBar& bar, int quantity);

// Loads the profile of the list entry into the working piece and fills the extents, rotation and
// mirror of the bar record; the profile file used is stored in the entry. Empty on success, else
// the error text.
std::string LoadEntryProfile(QBar& piece, lists::QBinEdtBar& entry, const std::string& dxfFolder, LdaBar& record);

// A name that stays inside the folder it is put in: not empty, no folder part, not "." or "..".
bool IsSingleName(const std::string& name);

// The bytes of a file (empty when it cannot be read).
std::string ReadAll(const std::filesystem::path& file);
// The only LDT file of the folder of `path` when the path does not exist; else the path.
std::string ResolveSingleLdtFile(const std::string& path);
// A machining whose LAV program did not parse or evaluate when the piece was read.
bool HasFailedLav(const QBar& piece);

// What locating and loading an LDT entry needs and gives.
struct LdtEntryLoad {
  LdtEntryLoad(std::string list, std::string folder, bool beside, std::string tmp)
      : listPath(std::move(list)), ldtFolder(std::move(folder)), besideListFirst(beside), tmpFolder(std::move(tmp)) {}
  std::string listPath, ldtFolder;
  bool besideListFirst = false;
  std::string tmpFolder;  // where the piece file of an LDT package is extracted
  std::string found;      // the file located (of a package, the package)
  std::string path;       // the file loaded
  bool packed = false;    // `found` is an LDT package and `path` its extracted piece file
  std::string bytes;      // contents of `path`
  ldt::LdtHeader header;
  ldt::LdtLoadInfo info;
  int code = 0;           // LoadLDT's result
};
// An entry's LDT located and read, touching nothing but the file system (safe on any thread).
struct FoundLdt {
  const char* errorKey = nullptr;  // the message key when it was not found
  std::string trace;               // told when it is used
  std::string path, bytes;
  bool packed = false;             // an LDT package, whose piece file is still to be extracted
};
FoundLdt FindEntryLdt(const std::string& listPath, const std::string& ldtFolder, bool besideListFirst,
                      const lists::QBinListLDT& entry, const std::string& series);
// The two steps of FindEntryLdt: where the file is (or the error), then its bytes.
FoundLdt LocateLdt(const std::string& listPath, const std::string& ldtFolder, bool besideListFirst,
                   const lists::QBinListLDT& entry, const std::string& series);
void ReadLocatedLdt(FoundLdt& found);
// Takes a found LDT into `load` on the route's thread: its trace told, a package's piece file
// extracted. Empty on success, else the error text.
std::string UseFoundLdt(FoundLdt found, LdtEntryLoad& load, const lists::QBinListLDT& entry,
                        const std::string& owner);
// Locates the entry's LDT: beside the list first when asked, else in the LDT folder tree under
// the bar's series; of a package, its piece file extracted. Empty on success, else the error text
// (`owner` names the bar and piece in it).
std::string LocateEntryLdt(LdtEntryLoad& load, const lists::QBinListLDT& entry, const lists::QBinEdtBar& bar,
                           const std::string& owner);
// Reads the located file into `piece`; the reader's result is in load.code. The settings changes
// the load asks for (load.info.effects) are made unless `applyEffects` is false.
void ReadEntryLdt(LdtEntryLoad& load, const lists::QBinListLDT& entry, QBar& piece, ToolArray& tools,
                  bool applyEffects = true);
// What every route checks of a read entry: a clean load, no machining lost, a profile and a
// length the piece is valid for. Empty on success, else the error text.
std::string CheckEntryLdt(const LdtEntryLoad& load, const lists::QBinListLDT& entry, const lists::QBinEdtBar& bar,
                          const std::string& owner, const QBar& piece);
// The piece file found for `entry` read into `piece` and checked: the steps after it is found.
std::string ReadAndCheckEntryLdt(LdtEntryLoad& load, const lists::QBinListLDT& entry, const lists::QBinEdtBar& bar,
                                 const std::string& owner, QBar& piece, ToolArray& tools, bool applyEffects = true);
// The three steps above in order.
std::string LoadEntryLdt(LdtEntryLoad& load, const lists::QBinListLDT& entry, const lists::QBinEdtBar& bar,
                         const std::string& owner, QBar& piece, ToolArray& tools);

// The spindle configuration of an LDT against the bar's, which the bar's first LDT sets
// (`barConfiguration` -1 until then); the record's byte follows it. False when they differ.
bool MatchBarSpindle(int& barConfiguration, int configuration, LdaBar& record);

// A piece of a bar list and the cuts of its entries.
struct PieceOut {
  LdaPiece record;
  std::vector<std::vector<LdaCut>> entries;
};
// The end angles of a bar of a piece list (degrees) on the piece.
void SetBarEnds(QBar& piece, const lists::QBinEdtBar& bar);
// Length and end angles (thousandths of a degree) of a piece of a bar list on the piece, and its
// record with the list's texts, angles and corrections.
PieceOut StartListPiece(QBar& piece, const lists::QBinListPieces& p);
// The error text of a piece of zero length or of one the records cannot hold, or empty.
std::string PieceLengthError(const lists::QBinEdtBar& bar, const lists::QBinListPieces& p);
// The error text of a list entry (piece, or bar of a bar list) of zero length, or whose length,
// angles or count the records cannot hold; empty when it can be compiled.
std::string EntryValuesError(const lists::QBinEdtBar& bar, bool barList);

}  // namespace compiler
