/*
 * Reads a DLW or DLX piece file and builds one QBar from it. ParseDlw turns the bytes into a
 * DlwFile, bringing a DLX piece record into the DLW layout on the way. ImportDlwPiece then checks
 * folders, names and tools, gives the bar a solid model or a DXF profile, sets its length and cut
 * angles, and hands the LDT records to LoadRecord. That loads each LDT's machinings and applies
 * the record's tokens to them through ApplyDlwToken. A bad file ends the import with a message and
 * a null result, while an LDT that cannot be found only adds a warning shown at the end.
 */
#include "document/dlw_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/ldt_package.h"
#include "document/piece_order.h"
#include "document/save_path.h"
#include "ldt/ldt_env.h"
#include "ldt/ldt_reader.h"
#include "ldt/tool_tables.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/binary.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace document {

namespace {

// The origin value of each add-in is its two-digit number times its own factor.
constexpr int kInventorOriginFactor = 3;
constexpr int kSolidWorksOriginFactor = 7;

// The text ends at the first NUL or at the field's width, and a field that starts past the end
// reads as empty. The result is a view, valid only as long as `bytes` is.
std::string_view Field(std::string_view bytes, size_t at, size_t width) {
  if (at >= bytes.size()) return {};
  std::string_view f = bytes.substr(at, std::min(width, bytes.size() - at));
  const size_t nul = f.find('\0');
  return nul == std::string_view::npos ? f : f.substr(0, nul);
}

// On failure neither `rest` nor `record` changes, so the caller can report the error without
// having lost its place.
bool Take(std::string_view& rest, size_t size, std::string_view& record) {
  if (rest.size() < size) return false;
  record = rest.substr(0, size);
  rest.remove_prefix(size);
  return true;
}

// Copied with memcpy because the packed records put numbers at offsets that need not be aligned.
// There is no bounds check here: the caller must pass a record of full size.
template <typename T>
T Number(std::string_view bytes, size_t at) {
  T v{};
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

// A date that starts with "12" needs an origin of 84 for SolidWorks and 36 or 0 for Inventor. Any
// other source passes without a test. An empty result means the origin fits.
std::string OriginError(const lists::DlwHeader& header, int source) {
  if (source != kDlwInventor && source != kDlwSolidWorks) return {};
  const int number = platform::ParseInt(header.date.substr(0, 2));
  if (source == kDlwSolidWorks)
    return header.origin == number * kSolidWorksOriginFactor ? "" : "IDS_NOT_VALID_DLW_SOLIDWORKS_FORMAT";
  return header.origin == 0 || header.origin == number * kInventorOriginFactor ? ""
                                                                                  : "IDS_NOT_VALID_DLW_INVENTOR_FORMAT";
}

}  // namespace

// Bytes without a counterpart in the DLX record stay zero, and input shorter than a piece record
// gives a record of zeros.
std::string DlxPieceToDlw(std::string_view dlx) {
  std::string out(lists::kDlwPieceSize, '\0');
  if (dlx.size() < lists::kDlwPieceSize) return out;
  auto copy = [&](size_t from, size_t to, size_t width) { std::memcpy(out.data() + to, dlx.data() + from, width); };
  for (auto [at, width] : {std::pair<size_t, size_t>{0, 81}, {81, 260}, {341, 260}, {601, 81}, {786, 4}, {822, 20},
                           {842, 20}, {862, 20}})
    copy(at, at, width);
  // In DLX the 4-byte field at 682 comes before the 8-byte ones and another follows the 40-byte
  // field. DLW keeps both together at 706 and 710, so the 8-byte fields before them move down by 4
  // (686 to 682) and those after them move up by 4 (710 to 714).
  copy(726, 730, 40);
  copy(682, 706, 4);
  copy(766, 710, 4);
  for (auto [from, to] : {std::pair<size_t, size_t>{686, 682}, {694, 690}, {702, 698}, {710, 714}, {718, 722},
                          {770, 770}, {778, 778}, {806, 806}, {814, 814}})
    copy(from, to, 8);
  return out;
}

// Returns an empty string on success, else the id of the message to show. `out` is reset first and
// may be partly filled after an error, so it is of use only when the result is empty.
std::string ParseDlw(std::string_view bytes, int source, DlwFile& out) {
  out = DlwFile{};
  std::string_view rest = bytes, record;
  // The mark that tells DLX from DLW lies inside the header, so a file too short for one gets the
  // DLW message.
  if (!Take(rest, lists::kDlwHeaderSize, record)) return "ERR_READING_DLW_FILE";
  {
    platform::BinaryReader in{std::string(record)};
    lists::Read(in, out.header);
  }
  const std::string_view mark = record.substr(352, 3);
  if (mark != "DLW" && mark != "DLX") return "ERR_NO_DLW_FILE";
  out.dlx = mark == "DLX";
  const std::string readError = out.dlx ? "ERR_READING_DLX_FILE" : "ERR_READING_DLW_FILE";
  out.version = platform::ParseInt(Field(record, 356, 6));
  if (std::string origin = OriginError(out.header, source); !origin.empty()) return origin;
  if (out.header.pieceCount == 0) return "ERR_0_PARTS";
  if (out.header.pieceCount != 1) return "ERR_CANLOAD_ONLY_ONEPART";

  if (!Take(rest, lists::kDlwPieceSize, record)) return readError;
  // From here both formats have the DLW layout, so the offsets cleared below hold for a converted
  // DLX record too.
  std::string piece = out.dlx ? DlxPieceToDlw(record) : std::string(record);
  // Files before version 102 leave their newer fields undefined.
  if (out.version < 102) std::fill(piece.begin() + 786, piece.begin() + 882, '\0');
  {
    platform::BinaryReader in{piece};
    lists::Read(in, out.piece);
  }
  // Each LDT record and each token record takes its full size from what is left, so a count
  // larger than the file ends in a read error before anything is kept.
  if (out.piece.followCount < 0) return readError;
  for (int32_t i = 0; i < out.piece.followCount; ++i) {
    if (!Take(rest, lists::kDlwMachiningSize, record)) return readError;
    DlwLdt ldt;
    // The DLX id and its 256-byte name together fill the same 260 bytes as the DLW name, so the
    // fields read after them have the same offsets in both formats.
    if (out.dlx) {
      ldt.dlxId = Number<int32_t>(record, 0);
      ldt.name = std::string(Field(record, 4, 256));
    } else {
      ldt.name = std::string(Field(record, 0, 260));
    }
    const int32_t tokens = Number<int32_t>(record, 264);
    ldt.mirror = Number<int16_t>(record, 270);
    ldt.label = std::string(Field(record, 272, 40));
    ldt.noRootLookup = Number<int16_t>(record, 312);
    // Dividing what is left by the record size avoids a product that could overflow. Once the
    // count has passed, the Take in the loop below cannot fail, which is why its result is not
    // tested.
    if (tokens < 0 || static_cast<size_t>(tokens) > rest.size() / lists::kDlwVariableSize) return readError;
    for (int32_t t = 0; t < tokens; ++t) {
      Take(rest, lists::kDlwVariableSize, record);
      ldt.tokens.push_back({std::string(Field(record, 0, 81)), std::string(Field(record, 81, 527))});
    }
    out.ldts.push_back(std::move(ldt));
  }
  return {};
}

// Brings a stored angle to degrees. A negative one gets 180 added, so -45 becomes 135, and a
// result above 15 and up to 1000 is returned as it is.
double DecodeCutAngle(double a, bool leftEnd) {
  if (a < 0) a += 180;
  double whole = 0;
  const double fraction = std::modf(a, &whole);
  // With a whole part up to 15 the angle sits in the decimals, as a fraction of 100 degrees: 3.675
  // gives 67.5 and 0.9 gives 90. Without decimals the angle is 45.
  if (whole <= 15) a = fraction == 0 ? 45 : std::round(fraction * 1e6) / 1e4;
  if (a > 1000) {
    // Large values are decoded for the left end only. The upper bound also keeps the conversion to
    // long long below within range.
    if (!leftEnd || a >= 1e15) return 90;
    // The value as ten digits without decimals; its characters 5 to 9 are hundredths of a degree.
    std::string digits = std::to_string(static_cast<long long>(std::llround(a)));
    // Padding makes the digit positions fixed: 13500 becomes 0000013500, whose last five digits
    // give 135, while 1234512050 gives 120.5 directly.
    if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
    return platform::ParseInt(digits.substr(5, 5)) / 100.0;
  }
  return a;
}

// Brings the angle into -180 .. 180 with both ends kept, so 270 becomes -90.
double TokenAngleC(double v) {
  while (v > 180) v -= 360;
  while (v < -180) v += 360;
  return v;
}

namespace {

bool Is(const std::string& token, const char* name) { return token == name; }
bool IsNoCase(const std::string& token, const char* name) { return platform::CompareNoCase(token, name) == 0; }

QRLine* FindGuide(QBar& bar, const std::string& name) {
  for (CyberSpace* o : bar.objects)
    if (o->GetType() == OT_QRLINE && static_cast<QRLine*>(o)->name == name) return static_cast<QRLine*>(o);
  return nullptr;
}

// An indexed depth token "(ZD3)", "(ZM3@)", "(ZF3@)": the kind letter and the index, -1 when
// the token is not one or its index is 10 or more.
int DepthIndex(const std::string& token, char& kind) {
  // The shortest valid token has five characters, so this test also makes the reads of token[2]
  // and token[3] below valid.
  if (token.size() < 5 || token.compare(0, 2, "(Z") != 0) return -1;
  kind = token[2];
  if (kind != 'D' && kind != 'M' && kind != 'F') return -1;
  size_t used = 0;
  const long n = platform::ParseLongPrefix(std::string_view(token).substr(3), &used);
  // The index must begin with a digit, so a sign or a blank before it is refused here.
  if (used == 0 || token[3] == '-' || token[3] == '+' || token[3] == ' ') return -1;
  const std::string tail = token.substr(3 + used);
  // The ending must fit the kind: "(ZD3@)" and "(ZM3)" are both refused.
  if (tail != (kind == 'D' ? ")" : "@)")) return -1;
  return n >= 0 && n < 10 ? static_cast<int>(n) : -1;
}

// Sets the fraction to 0/1, where the [REF_X$] token uses 1/2 for MID and 1/1 for MAX. The offset
// is left to the caller, and the reference may be null.
void FromReference(Vector& v, CyberSpace* reference) {
  v.reference = reference;
  v.numerator = 0;
  v.denominator = 1;
}

// "ABC#2" gives the tool ABC with index 2; without a '#' the index is 0. Names are compared with
// their case and on their first 40 characters.
void SetTool(QCut& cut, const std::string& value, TokenContext& c) {
  std::string name = value;
  int index = 0;
  if (const size_t hash = value.find('#'); hash != std::string::npos) {
    name = value.substr(0, hash);
    index = platform::ParseInt(value.substr(hash + 1));
  }
  name = name.substr(0, 40);
  const QUtensile* found = nullptr;
  if (c.doc)
    for (const auto& t : c.doc->m_tools)
      if (t && t->name.substr(0, 40) == name) found = t.get();
  // The machining ends up with this one tool even when the table lacks it: the name and index are
  // kept, no length or diameter is filled in, and a warning is added if the caller collects them.
  cut.toolCount = 1;
  cut.tools[0] = ToolEntry{};
  cut.tools[0].name = name;
  cut.tools[0].index = static_cast<int16_t>(index);
  if (found) {
    cut.tools[0].length = found->totalLength;
    cut.tools[0].diameter = found->diameters[0];
    return;
  }
  if (!c.warnings) return;
  const std::string missing = GetMessageText("ERR_UTENSILE_NON_TROVATO");
  const std::string& piece = c.bar.name;
  c.warnings->push_back(piece.empty() ? platform::Format("%s%s\nLDT: %s\n", missing.c_str(), name.c_str(), c.ldtName.c_str())
                                      : platform::Format("%s:%s\n%s: %s\nLDT: %s\n", missing.c_str(), name.c_str(),
                                                         GetMessageText("IDS_PEZZO").c_str(), piece.c_str(),
                                                         c.ldtName.c_str()));
}

}  // namespace

// Returns true when the token is known, even if its value was out of range and ignored.
// Square-bracket names must match in case, most round-bracket ones need not. Tokens act in file
// order on the same fields, so a later [X] replaces a start reference set by [REF_X].
bool ApplyDlwToken(QCut& cut, const DlwToken& t, TokenContext& c) {
  const double v = platform::ParseReal(t.value);
  const std::string& k = t.token;
  if (Is(k, "[X]")) {
    for (Vector* x : {&cut.position.start, &cut.position.endV}) {
      // The value is added, not set, and to both ends, so their distance is kept: offsets of 10
      // and 60 with a value of 100 become 110 and 160.
      x->offset += v;
      x->reference = c.reference;
      x->SetDirection(1, 0, 0);
    }
  } else if (Is(k, "[W]")) {
    cut.offsetW.offset = v;
    FromReference(cut.offsetW, c.reference);
  } else if (Is(k, "[H]")) {
    cut.offsetH.offset = v;
    FromReference(cut.offsetH, c.reference);
  } else if (Is(k, "[B@]")) {
    cut.alpha = v + 90;
  } else if (Is(k, "[C@]")) {
    cut.beta = TokenAngleC(v);
  } else if (Is(k, "[G@]")) {
    if (v < 100) SetGroupNumber(cut, static_cast<uint16_t>(v));
  } else if (Is(k, "[P@]")) {
    if (v < 1000) SetOrderNumber(cut, static_cast<uint16_t>(v));
  } else if (Is(k, "[T$]")) {
    SetTool(cut, t.value, c);
  } else if (Is(k, "[REF_X$]")) {
    Vector& x = cut.position.start;
    if (IsNoCase(t.value, "MID")) x.numerator = 1, x.denominator = 2;
    else if (IsNoCase(t.value, "MAX")) x.numerator = 1, x.denominator = 1;
    else return false;
    x.SetAnchorCode(1);
  } else if (k.rfind("[REF_X]", 0) == 0 && k.size() > 7) {
    // The guide's name follows the bracket: "[REF_X]G1" means G1. The first use creates the guide
    // at the token's value; later machinings find it by name and share it, and a guide that
    // already exists is not moved.
    const std::string name = k.substr(7);
    QRLine* guide = FindGuide(c.bar, name);
    if (!guide) {
      guide = new QRLine(&c.bar);
      guide->kind = 2;
      guide->name = name;
      guide->position.mode = 0;
      guide->position.start.offset = v;
      c.bar.AddObject(guide);
    }
    cut.position.start.reference = guide;
  } else if (IsNoCase(k, "(STEP_Z@)")) {
    // One more than the value is stored, so 3 gives a count of 4. A value below 1 leaves the count
    // alone.
    if (v >= 1) cut.depthRepeat.countV.offset = v + 1;
  } else if (IsNoCase(k, "(D)")) {
    // The sign in the file does not matter: 12 and -12 both give an end depth of -12, while (ZH)
    // below makes the start positive.
    cut.depthRepeat.endV.offset = -std::fabs(v);
  } else if (IsNoCase(k, "(ZH)")) {
    cut.depthRepeat.start.offset = std::fabs(v);
  } else if (char kind = 0; DepthIndex(k, kind) >= 0) {
    const int n = DepthIndex(k, kind);
    DepthLevel& level = cut.depthLevels[n];
    if (kind == 'D') {
      level.z = -std::fabs(v);
      // The count reaches up to the highest index seen, so "(ZD3)" alone makes it 4. The M and F
      // tokens do not raise it.
      cut.depthLevelCount = std::max<uint16_t>(cut.depthLevelCount, static_cast<uint16_t>(n + 1));
    } else if (kind == 'M') {
      // Zero sets the lowest flag bit and any other value clears it; the other bits are kept.
      level.flags = v == 0 ? (level.flags | 1u) : (level.flags & ~1u);
    } else {
      level.advanceSpeed = static_cast<int32_t>(-v);
    }
  } else if (IsNoCase(k, "(E@)")) {
    cut.muted = v == 0 ? 1 : 0;
  } else if (!c.parametric && IsNoCase(k, "(ALAV@)")) {
    cut.alpha = v;
  } else if (!c.parametric && (IsNoCase(k, "(V1)") || IsNoCase(k, "(V2)") || IsNoCase(k, "(V3)"))) {
    const int n = k[2] - '0';
    // The digit in the token picks the variable. A blade also keeps the first two as text with six
    // decimals, so 12.5 is stored as "12.500000" and must change along with the number.
    cut.SetVariableValue(n, 1, v);
    if (cut.IsBlade() && n <= 2) cut.valueTexts[n - 1] = platform::FormatFixed(v, 6);
  } else {
    return false;
  }
  return true;
}

namespace {

void Box(const std::string& text, unsigned style) {
  platform::Ui().MessageBox(text, GetMessageText("IDS_DLW_IMPORTATION"), style);
}

// The error code overload turns a failed lookup into false instead of an exception, and a folder
// does not count as a file.
bool HostExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(platform::ToHostPath(path), ec);
}

// The LDT of a record: in the series folder below the root, else the root, else anywhere in
// the tree below it.
std::string FindLdt(const std::string& root, const std::string& series, const std::string& file) {
  for (const std::string& candidate : {root + series + "\\" + file, root + file})
    if (HostExists(candidate)) return candidate;
  std::error_code ec;
  const std::filesystem::path host = platform::ToHostPath(root);
  // Case is ignored in this search, and an error while walking the tree ends it with an empty
  // result instead of an exception.
  for (auto it = std::filesystem::recursive_directory_iterator(host, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && platform::CompareNoCase(it->path().filename().string(), file) == 0)
      return it->path().string();
  return {};
}

// The profile drawing of the piece: the series folder's, else one the user picks (copied into
// the series folder when it lies elsewhere). Empty when the import ends.
std::string ChooseProfileDxf(const CCAMDoc& doc, std::string& series, std::string& code) {
  const std::string dxfFolder = platform::AppendBackslash(doc.settings.dxfFolder);
  const std::string expected = dxfFolder + series + "\\" + code + ".DXF";
  if (HostExists(expected)) return expected;
  Box(platform::Format(GetMessageText("IDS_PROFILO_NON_ESISTE").c_str(), series.c_str(), code.c_str()),
      platform::MB_OK | platform::MB_ICONWARNING);
  platform::FileChoice choice;
  choice.initialPath = dxfFolder + "*.dxf";
  choice.filter = "DXF file (*.dxf)|*.dxf||";
  choice.defaultExtension = "dxf";
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return {};
  std::string path = *chosen;
  const std::string name = platform::GetFileTitle(path);
  std::string parent = platform::GetFolder(path);
  // Without its last character, the separator, the parent path ends in the folder's name, which
  // GetFileName can then return.
  if (!parent.empty()) parent.pop_back();
  std::string folder = platform::GetFileName(parent);
  const std::string chosenHost = platform::ToHostPath(path).string();
  const std::string dxfHost = platform::ToHostPath(dxfFolder).string();
  // Only the question is asked here. The copy waits until the name checks below have passed, so a
  // refused name leaves no file behind.
  if (chosenHost.rfind(dxfHost, 0) != 0) {
    if (platform::Ui().MessageBox(GetMessageText("IDS_COPIA_FILE_DXF"), GetMessageText("IDS_DLW_IMPORTATION"),
                                  platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
      return {};
  }
  // The whole path is tested for blanks, not just the file name, and this also holds for a file
  // that would be copied.
  if (path.find(' ') != std::string::npos) return Box(GetMessageText("IDS_DXF_NAME_WITH_SPACE"), platform::MB_OK), "";
  if (name.size() > 8) return Box(GetMessageText("IDS_DXF_MAX_8_CHAR"), platform::MB_OK), "";
  if (folder.size() > 8) return Box(GetMessageText("IDS_SERIE_MAX_8_CHAR"), platform::MB_OK), "";
  if (chosenHost.rfind(dxfHost, 0) != 0) {
    folder = series;
    const std::string target = dxfFolder + series + "\\" + name + ".DXF";
    std::error_code ec;
    std::filesystem::create_directories(platform::ToHostPath(dxfFolder + series), ec);
    if (ec) return Box(GetMessageText("IDS_CANT_CREATE_SERIES_FOLDER"), platform::MB_OK), "";
    // A drawing of that name already in the series folder is not overwritten; it is used in place
    // of the chosen one.
    if (!HostExists(target)) {
      std::filesystem::copy_file(chosenHost, platform::ToHostPath(target), ec);
      if (ec) return Box(GetMessageText("IDS_CANT_COPY_DXF_FILE"), platform::MB_OK), "";
    }
    path = target;
  }
  // The caller's series and code change only on this path, once a drawing has been accepted.
  code = name;
  series = folder;
  return path;
}

// The four cut angles of the piece from the decoded left and right angles.
void SetCutAngles(QBar& bar, const CCAMDoc& doc, double l1, double l2, double r1, double r2) {
  // The left pair goes to endAngle2 and endAngle1, the right pair to endAngle4 and endAngle3. With
  // cpdata present and CutWithoutQvProLcs off, the file's angles are dropped for square ends.
  if (!cpdata || cpdata->CutWithoutQvProLcs) {
    bar.endAngle2 = l1, bar.endAngle1 = l2, bar.endAngle4 = r1, bar.endAngle3 = r2;
  } else {
    bar.endAngle1 = bar.endAngle2 = bar.endAngle3 = bar.endAngle4 = 90;
  }
  // Catches decoded angles too small to be used: 5.005 decodes to 0.5 and ends up as 90.
  for (double* a : {&bar.endAngle1, &bar.endAngle2, &bar.endAngle3, &bar.endAngle4})
    if (*a < 1) *a = 90;
}

// Loads one LDT record onto the piece and applies its tokens; false when it was skipped.
bool LoadRecord(CCAMDoc& doc, QBar& piece, const DlwLdt& record, std::vector<std::string>& warnings) {
  QBar* bar = &piece;
  const std::string file = record.name + ".LDT";
  std::string path;
  if (IsSingleFileName(file))
    path = FindLdt(platform::AppendBackslash(doc.settings.ldtFolder), bar->profile ? bar->profile->series : "", file);
  std::string bytes;
  if (path.empty() || !ReadPieceFileBytes(path, bytes)) {
    warnings.push_back(GetMessageText("ERR_IMP_CARICARE_LDT") + " " + record.name);
    return false;
  }
  // The machinings present before the load, kept only to tell which ones this LDT adds. Tokens and
  // label must not touch those of earlier records.
  std::vector<const QCut*> before(bar->cuts.begin(), bar->cuts.end());
  const size_t paramsBefore = bar->params.Size();
  // The load brings the LDT's machinings; the piece keeps the values the DLW gave it.
  const double length = bar->length;
  const double angles[4] = {bar->endAngle1, bar->endAngle2, bar->endAngle3, bar->endAngle4};
  const std::string name = bar->name;
  ldt::LdtArchive archive{path, bytes, &doc};
  ldt::LdtLoadInfo info;
  const int rc = ldt::LoadLDT(archive, nullptr, &bar, doc.m_tools, 0, 1, {}, 0, &info);
  if (bar != &piece) return false;  // a reload into a piece keeps that piece
  // Put back before the result is tested, so a load that failed also leaves the piece with its own
  // length, angles and name.
  bar->length = length;
  bar->endAngle1 = angles[0], bar->endAngle2 = angles[1], bar->endAngle3 = angles[2], bar->endAngle4 = angles[3];
  bar->name = name;
  if (rc >= 1) return false;
  bar->symmetryMirror = record.mirror;
  // One common zero point for the [X], [W] and [H] tokens of this record.
  auto* reference = new QPoint3d(bar, 0, 0, 0);
  bar->AddObject(reference);
  // The record counts as parametric when the load added parameters to the piece. ApplyDlwToken
  // then refuses (ALAV@) and (V1) to (V3).
  TokenContext context{*bar, reference, &doc, bar->params.Size() > paramsBefore, record.name, &warnings};
  std::vector<QCut*> added;
  for (QCut* c : bar->cuts)
    if (std::find(before.begin(), before.end(), c) == before.end()) {
      c->label = record.label.substr(0, 40);
      added.push_back(c);
    }
  for (const DlwToken& token : record.tokens) {
    // A token that bears a guide's name moves that guide, measured from no reference. The token
    // still goes on to the machinings afterwards.
    if (QRLine* guide = FindGuide(*bar, token.token)) {
      guide->position.start.offset = platform::ParseReal(token.value);
      FromReference(guide->position.start, nullptr);
    }
    // Machinings that are muted or whose sideCode is not 3 keep the values from the LDT.
    for (QCut* c : added)
      if (!c->IsMuted() && c->sideCode == 3) ApplyDlwToken(*c, token, context);
  }
  // A point that no token used is taken out of the bar's list before it is deleted, so the list
  // never holds a dangling pointer.
  if (!bar->IsReferenced(reference)) {
    bar->objects.erase(std::remove(bar->objects.begin(), bar->objects.end(), reference), bar->objects.end());
    delete reference;
  }
  return true;
}

}  // namespace

// The caller owns the returned piece. Each early return gives null, and a bar already begun is
// freed by its unique_ptr.
std::unique_ptr<QBar> ImportDlwPiece(CCAMDoc& doc, const std::string& path, int source) {
  const DocSettings& s = doc.settings;
  if (s.workFolder.empty() || s.ldtFolder.empty() || s.dxfFolder.empty()) {
    Box(platform::Format("%s : %s ", GetMessageText("IDS_INCOMPLETE_CONFIGURATION").c_str(), s.machineName.c_str()),
        platform::MB_OK | platform::MB_ICONERROR);
    return nullptr;
  }
  std::string bytes;
  // An unreadable file is treated as an empty one, so ParseDlw reports it as a read error.
  if (!platform::ReadFileBytes(platform::ToHostPath(path), bytes)) bytes.clear();
  DlwFile file;
  if (const std::string error = ParseDlw(bytes, source, file); !error.empty()) {
    Box(GetMessageText(error), platform::MB_OK | platform::MB_ICONERROR);
    return nullptr;
  }
  // Names from the file become parts of paths: each must be one plain file name.
  std::string series(platform::TrimRight(file.piece.series)), code(platform::TrimRight(file.piece.code));
  const std::string model = file.piece.profileFile;
  const bool namesOk = IsSingleFileName(series) && IsSingleFileName(code) && (model.empty() || IsSingleFileName(model)) &&
                       std::all_of(file.ldts.begin(), file.ldts.end(),
                                   [](const DlwLdt& l) { return IsSingleFileName(l.name + ".LDT"); });
  if (!namesOk) {
    Box(GetMessageText(file.dlx ? "ERR_READING_DLX_FILE" : "ERR_READING_DLW_FILE"), platform::MB_OK | platform::MB_ICONERROR);
    return nullptr;
  }
  // The table is loaded once and stays in the document for later imports. It must be there before
  // the LDT records, whose [T$] tokens look their tools up in it.
  if (doc.m_tools.empty() && (!ldt::LoadMachineTools(s.workFolder, doc.m_tools, &doc, 1) || doc.m_tools.empty())) {
    Box(GetMessageText("IDS_EMPTY_TOOLTABLE"), platform::MB_OK | platform::MB_ICONERROR);
    return nullptr;
  }
  platform::Ui().SetBusy(true);
  // Ends the busy state on each way out of the function, including the early returns below.
  struct NotBusy {
    ~NotBusy() { platform::Ui().SetBusy(false); }
  } notBusy;

  auto bar = std::make_unique<QBar>(&doc);
  QBar* raw = bar.get();
  const std::string tmp = platform::AppendBackslash(s.tmpFolder);
  if (!model.empty() && HostExists(tmp + model)) {
    raw->stepFile = model;
    raw->isSolid = 1;
  }
  // When the solid model cannot be loaded, the piece falls back to a drawn profile and is no
  // longer marked as solid.
  if (!raw->isSolid || !doc.services->LoadPieceModel(doc, *raw)) {
    raw->isSolid = 0;
    const std::string dxf = ChooseProfileDxf(doc, series, code);
    // No message here: the user has cancelled or ChooseProfileDxf has already given the reason.
    if (dxf.empty()) return nullptr;
    QProfileBase* profile = ldt::Profiles().FromDxf(raw, dxf);
    if (!profile) {
      Box(GetMessageText("ERR_PROF_NOT_FOUND"), platform::MB_OK | platform::MB_ICONERROR);
      return nullptr;
    }
    raw->SetProfile(profile);
    if (profile->rotationValue < 0) profile->rotationValue += 360;
  }
  // Length, angles and name are set before the records are loaded, because LoadRecord saves and
  // restores them and SetTool names the piece in its warnings.
  raw->length = file.piece.length;
  // The piece record holds the left end's two angles at 690 and 698, the right end's at 714 and 722.
  const lists::DlwPiece& p = file.piece;
  SetCutAngles(*raw, doc, DecodeCutAngle(p.angle1Left, true), DecodeCutAngle(p.angle1Right, true),
               DecodeCutAngle(p.angle2Left, false), DecodeCutAngle(p.angle2Right, false));
  raw->name = std::string(platform::TrimRight(file.piece.info));
  std::vector<std::string> warnings;
  // The result is ignored on purpose of the loop: a skipped record does not stop the ones after
  // it.
  for (const DlwLdt& record : file.ldts) LoadRecord(doc, *raw, record, warnings);
  raw->defaultSide = 0;
  raw->carried.secondLength = 0;
  for (const std::string& w : warnings) Box(w, platform::MB_OK | platform::MB_ICONWARNING);
  return bar;
}

}  // namespace document
