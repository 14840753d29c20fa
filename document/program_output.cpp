/*
 * Turns the pieces of a document into a temporary list file and has a compiler library make the
 * machine output or a printout from it. A run checks the input, saves a changed document, chooses
 * the pieces, encodes a header plus a record, a machining and variables for each piece, calls the
 * library and deletes the list. Saving must come before choosing, because saving several pieces
 * fills the names under which the compiler looks for them. Printing takes the same path for the
 * current piece alone and then reloads the document. A result of -1 stands for a stop before the
 * library was called.
 */
#include "document/program_output.h"

#include <charconv>
#include <filesystem>

#include "core/messages.h"
#include "document/automation.h"
#include "document/cam_doc.h"
#include "document/doc_edit_limits.h"
#include "document/save_path.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "print/lists/dlw_records.h"

namespace document {

namespace {

void Warn(const char* key) {
  platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

// Every ".ldt" of a file name becomes ".tmp", the name in lower case (the folder untouched).
std::string ListFileName(const std::string& name) {
  // "Part.LDT" becomes "part.tmp". The replacement is as long as what it replaces and contains no
  // ".ldt" itself, so the loop comes to an end.
  std::string lower = platform::ToLower(name);
  for (size_t at; (at = lower.find(".ldt")) != std::string::npos;) lower.replace(at, 4, ".tmp");
  return lower;
}

std::string WithoutSuffixes(std::string name, std::initializer_list<const char*> suffixes) {
  // The texts are removed wherever they occur, not just at the end, and the search restarts from
  // the beginning after each removal: "a.tmp.ldt" becomes "a".
  for (const char* s : suffixes)
    for (size_t at; (at = name.find(s)) != std::string::npos;) name.erase(at, std::string_view(s).size());
  return name;
}

}  // namespace

// Reads leading blanks, a sign and digits, and ignores what follows: " 12x" gives 12, "-3" gives
// -3, "abc" gives 0. Run refuses everything below 1, so 0 serves as the answer for unusable text.
int ParseRepetitions(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  bool any = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    any = true;
    value = value * 10 + (text[i] - '0');
    // Testing after each digit also keeps `value` small: it can reach at most 32767 * 10 + 9
    // before the function returns. "40000" is refused at its fifth digit.
    if (value > 32767) return 0;  // does not fit the list: refused, not wrapped
  }
  if (!any) return 0;
  return static_cast<int>(negative ? -value : value);
}

ProgramOutput::ProgramOutput(CCAMDoc& doc, std::string compilerLibrary)
    : doc_(doc), compilerLibrary_(std::move(compilerLibrary)) {}

// Collects name and position of each named line of the bar. Lines with flag 1 have their position
// asked from the user, the others are evaluated as they stand. False means that the user dismissed
// a question or typed a value that was not accepted; `values` may then be partly filled.
bool ProgramOutput::GuideValues(const QBar& bar, std::vector<std::pair<std::string, double>>& values) const {
  for (const CyberSpace* object : bar.objects) {
    if (object->GetType() != OT_QRLINE) continue;
    const auto* line = static_cast<const QRLine*>(object);
    if (!line->IsNamedLine()) continue;
    double value = 0;
    const Vector& own = line->position.Member(0);
    if (line->lineFlag != 1) {
      value = own.EvaluateValue();
    } else {
      const std::string shown = own.GetText(false);
      std::string initial = shown;
      // The prompt shows the text with its question marks, while the edit field starts without
      // them: "120?" is offered as "120".
      std::erase(initial, '?');
      auto typed = platform::Ui().AskTextValue(
          GetMessageText("IDS_INSERT_VAL_FOR") + "\n " + line->name + " =  " + shown,
          GetMessageText("IDS_FOUND_NOT_POS_RLINE"), initial);
      if (!typed) return false;
      // The typed position belongs to the piece being written, so its length is the one used.
      Vector typedPosition(const_cast<QBar*>(&bar));
      typedPosition.SetFromText(*typed, false);
      value = typedPosition.EvaluateValue();
      if (!CheckTypedValue(TypedField::Position, value, false, *typed)) return false;
    }
    values.emplace_back(line->name, value);
  }
  return true;
}

// `cancelled` separates the two reasons for false: callers stay silent when the user gave up and
// show the error messages only when the file could not be written.
bool ProgramOutput::WriteList(OutputRoute route, const std::vector<ListPiece>& pieces, const std::string& hostPath,
                              int repetitions, const OutputRibbon& ribbon, bool& cancelled) const {
  cancelled = false;
  std::string out;
  lists::DlwHeader header;
  header.format = route == OutputRoute::Lda ? "Direct LDA" : "Direct KWT";
  // "DLW 100" needs all three conditions. A document with two bars of which only one enters the
  // list still gets "DLW 102".
  header.versionText = route == OutputRoute::Lda && pieces.size() == 1 && doc_.BarCount() < 2 ? "DLW 100" : "DLW 102";
  header.pieceCount = static_cast<int32_t>(pieces.size());
  out += lists::Encode(header);
  for (const ListPiece& piece : pieces) {
    const QBar& bar = *piece.bar;
    std::vector<std::pair<std::string, double>> values;
    // Everything is gathered in `out` and written at the end, so giving up at the question for a
    // later piece leaves no partial list on disk.
    if (!GuideValues(bar, values)) {
      cancelled = true;
      return false;
    }
    lists::DlwPiece record;
    record.id = piece.identifier;
    if (bar.profile) {
      record.series = bar.profile->series;
      record.code = bar.profile->code;
    }
    record.length = bar.length;
    record.angle1Left = bar.endAngle1;
    record.angle1Right = bar.endAngle2;
    record.angle2Left = bar.endAngle3;
    record.angle2Right = bar.endAngle4;
    record.quantity = repetitions;
    record.followCount = 1;
    if (route != OutputRoute::Lda) {
      // "00001" and its terminating zero over the bar code and the first further value.
      record.barCode = "0000";
      record.values[0] = '1';
    }
    out += lists::Encode(record);
    lists::DlwMachining ldt;
    ldt.name = piece.ldtName;
    // The mode depends on whether variable records follow; their number must match variableCount,
    // which is why both come from `values`.
    ldt.variableMode = values.empty() ? 1 : 2;
    ldt.variableCount = static_cast<int32_t>(values.size());
    // The two flips are separate bits: flipX alone gives 1, flipV alone 2, both together 3.
    ldt.mirror = static_cast<int16_t>((ribbon.flipX ? 1 : 0) + (ribbon.flipV ? 2 : 0));
    out += lists::Encode(ldt);
    for (const auto& [name, value] : values) {
      lists::DlwVariable variable;
      variable.name = name;
      variable.value = ListValueText(value);
      out += lists::Encode(variable);
    }
  }
  return platform::WriteFileAtomic(hostPath, out);
}

// Needs a current bar, which Run has checked. Returns exactly one piece for Mecal or a document
// with a single bar; otherwise it returns the bars that pass the filter below, possibly none.
std::vector<ListPiece> ProgramOutput::EnteringPieces(OutputRoute route) const {
  std::vector<ListPiece> pieces;
  const std::string title = platform::GetFileTitle(doc_.GetPathName());
  if (route == OutputRoute::Mecal || doc_.BarCount() < 2) {
    ListPiece p{doc_.m_currentBar, route == OutputRoute::Mecal ? "000000000001" : doc_.m_currentBar->name,
                platform::ToLower(title)};
    // This route identifies the piece by the title of its model file and not by the bar's name, as
    // the list of several pieces does too.
    if (route == OutputRoute::Kwt) p.identifier = platform::GetFileTitle(doc_.m_currentBar->stepFile);
    pieces.push_back(p);
    return pieces;
  }
  for (int i = 0; i < doc_.BarCount(); ++i) {
    const QBar* bar = doc_.m_vBar[i];
    // Skipped bars leave the index `i` untouched, so `ldtNames` must stay indexed by bar and not
    // by position in the list.
    if (doc_.IsBarDisabled(i) || bar->name.empty() || bar->cuts.empty()) continue;
    // The compiler finds the piece by the name of the file the multi-piece save wrote.
    const std::string saved = i < static_cast<int>(ldtNames.size()) ? ldtNames[i] : std::string();
    pieces.push_back({bar, platform::GetFileTitle(bar->stepFile), saved.empty() ? bar->name : saved});
  }
  if (route == OutputRoute::Kwt)
    std::stable_sort(pieces.begin(), pieces.end(), [](const ListPiece& a, const ListPiece& b) {
      auto key = [](const ListPiece& p) {
        return p.bar->profile ? std::pair(p.bar->profile->series, p.bar->profile->code) : std::pair<std::string, std::string>();
      };
      return key(a) < key(b);
    });
  return pieces;
}

// Once the library has been called its own result is returned, with 0 treated as failure.
int ProgramOutput::Run(OutputRoute route, const OutputRibbon& ribbon) {
  listPath_.clear();
  outputName_.clear();
  const int repetitions = ParseRepetitions(ribbon.repetitions);
  // For this route the repetitions are checked before the bars are looked at; the other routes
  // reach the same check after the one for generic pieces, which decides the message shown when
  // both apply.
  if (route == OutputRoute::Mecal && repetitions < 1) {
    Warn("IDS_ERRORE_RIPETIZIONI");
    return -1;
  }
  if (doc_.BarCount() == 0 || !doc_.m_currentBar) return -1;
  if (route == OutputRoute::Lda && doc_.app.editedRibbonBox != -1) return -1;
  if (doc_.m_currentBar->isGeneric) {
    Warn("IDS_LDT_GENERICO_NO_LDADIRETTO");
    return -1;
  }
  if (repetitions < 1) {
    Warn("IDS_ERRORE_RIPETIZIONI");
    return -1;
  }
  // This must remain the opposite of the single-piece condition in EnteringPieces, because the
  // access to pieces[0] further down relies on it.
  const bool several = route != OutputRoute::Mecal && doc_.BarCount() > 1;
  if (doc_.IsModified()) {
    if (several) {
      // Fills `ldtNames`, which EnteringPieces reads later. An unmodified document skips this step
      // and keeps whatever names are there, with the bar's name as the fallback.
      if (!SaveAllPieces(doc_, ldtNames)) return -1;
    } else if (!doc_.OnFileSave() || doc_.IsModified()) {
      return -1;
    }
  }
  // The list: in the temporary folder for LDA, beside the piece file (or in the LDT folder for
  // several pieces) for the work files.
  const std::string& docPath = doc_.GetPathName();
  // Several pieces get a fixed list name, so only a single piece needs the document to have a
  // path.
  if (!several && docPath.empty()) return -1;
  std::string folder = route == OutputRoute::Lda ? doc_.settings.tmpFolder : platform::GetFolder(docPath);
  if (route == OutputRoute::Lda && folder.empty()) folder = platform::PrivateTempFolder().string() + "/";
  if (several && route == OutputRoute::Kwt) folder = doc_.settings.ldtFolder;
  const std::string fileName = several ? "templda.tmp" : ListFileName(platform::GetFileName(docPath));
  listPath_ = folder + fileName;
  const auto host = platform::ToHostPath(listPath_);
  std::error_code ec;
  std::filesystem::remove(host, ec);
  std::filesystem::create_directories(host.parent_path(), ec);

  std::vector<ListPiece> pieces = EnteringPieces(route);
  // The piece name is the list name without its four-character ending, so "part.tmp" gives "part".
  if (route != OutputRoute::Lda && !several) pieces[0].ldtName = fileName.substr(0, fileName.size() - 4);
  bool cancelled = false;
  if (!WriteList(route, pieces, host.string(), repetitions, ribbon, cancelled)) {
    if (cancelled) return -1;
    platform::Ui().MessageBox(GetMessageText("IDS_ERRORE_CREAZIONE_LDA1"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    platform::Ui().MessageBox(GetMessageText("IDS_VERIFICARE_LDAPATH"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    return -1;
  }
  // Galvorn mode replaces this value in the KWT branch rather than adding to it.
  int flags = several ? 0 : 2;
  switch (route) {
    case OutputRoute::Lda:
      outputName_ = WithoutSuffixes(platform::ToLower(fileName), {".tmp", ".clt", ".ldt"}) + ".lda";
      break;
    case OutputRoute::Kwt:
      outputName_ = fileName.substr(0, fileName.size() - 4) + ".ncw";
      if (doc_.app.galvornMode) flags = 272;
      break;
    case OutputRoute::Mecal:
      outputName_ = fileName.substr(0, fileName.size() - 4) + ".cms";
      flags = 2;
      break;
  }
  // The library is loaded for this call only, so that a new build of it is picked up; when the
  // machine asks for the outside KW-T compiler the library starts it, and only the library.
  const int result = Automation(compilerLibrary_).CompileLDA(listPath_, outputName_, doc_.settings.machineName, flags);
  // The list is removed whatever the result, so after the call `listPath_` names a file that
  // normally no longer exists.
  std::filesystem::remove(host, ec);
  if (result == 0)
    platform::Ui().MessageBox(GetMessageText("IDS_EXPORTATION_ERROR"), "Tornix", platform::MB_OK);
  return result;
}

std::string ListValueText(double value) {
  // The record keeps 11 bytes: a longer text would be cut ("-1.23457e-05" read back as -1.23457).
  constexpr size_t kWidth = 10;
  std::string text = lists::FormatListNumber(value);
  // Drops one significant digit at a time until the text fits. For -1.23457e-05, five digits give
  // "-1.2346e-05" with 11 characters, still too long; four give "-1.235e-05" with 10, which is
  // kept.
  for (int digits = 5; text.size() > kWidth && digits >= 1; --digits) {
    char buffer[64];
    auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    text.assign(buffer, res.ptr);
  }
  return text;
}

// Uses the LDA form of the list with the identifier "1", one repetition and no mirroring. Nothing
// is saved first, as the command is enabled only for an unmodified bar.
int ProgramOutput::Print() {
  listPath_.clear();
  if (!doc_.m_currentBar) return -1;
  if (doc_.m_currentBar->isGeneric) {
    Warn("IDS_LDT_GENERICO_NO_LDADIRETTO");
    return -1;
  }
  const std::string& docPath = doc_.GetPathName();
  if (docPath.empty()) return -1;
  const std::string fileName = ListFileName(platform::GetFileName(docPath));
  listPath_ = platform::GetFolder(docPath) + fileName;
  const auto host = platform::ToHostPath(listPath_);
  std::error_code ec;
  std::filesystem::remove(host, ec);
  const std::string title = platform::ToLower(platform::GetFileTitle(docPath));
  bool cancelled = false;
  if (!WriteList(OutputRoute::Lda, {{doc_.m_currentBar, "1", title}}, host.string(), 1, {}, cancelled)) {
    if (cancelled) return -1;
    platform::Ui().MessageBox(GetMessageText("IDS_ERRORE_CREAZIONE_LDA1"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    platform::Ui().MessageBox(GetMessageText("IDS_VERIFICARE_LDAPATH"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    return -1;
  }
  const int result = Automation(compilerLibrary_).CompileText(listPath_, "", doc_.settings.machineName, -1);
  std::filesystem::remove(host, ec);
  // The piece as it is stored, whatever the print did with the one in memory.
  const std::string path = docPath;
  // Opening takes a copy of the path, because `docPath` may refer to the document's own string,
  // which opening can change while it is still being read.
  doc_.OnOpenDocument(path);
  return result;
}

// Requires an unmodified bar because Print reloads the stored document at its end, which would
// discard unsaved changes.
bool ProgramOutput::PrintEnabled(const CCAMDoc& doc) {
  const int index = doc.GetCurrentBarIndex();
  return doc.BarCount() == 1 && doc.m_currentBar && !doc.IsBarModified(index) && !doc.m_currentBar->isGeneric &&
         !doc.app.modelessWizard;
}

}  // namespace document
