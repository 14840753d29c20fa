/*
 * Turns the lines of three tool-list formats into ToolValues and copies those into the caller's
 * records. ReadListLines supplies the lines, a parser for each format fills the neutral form, and
 * the WriteRecord overloads map it onto three record layouts. An optional left empty means "keep
 * what the record holds", so the parsers set a zero or a default wherever an old value must not
 * survive. Numbers are read leniently: unreadable text leaves the target at its start value
 * instead of raising an error.
 */
#include "libs/utilities/mutensa/tool_lists.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/numbers.h"

namespace mutensa {

namespace {

// The most characters CopyName takes from a text; the field needs one byte more for the closing
// zero.
constexpr size_t kNameChars = 19;
constexpr size_t kBasicNameChars = 4;
constexpr const char* kNoHead = "None";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Sequential conversions in the manner of sscanf: each skips blanks, and the first that fails
// leaves it and all later ones unread.
class Scanner {
 public:
  // Keeps pointers into the text and no copy, so the text must outlive the scanner.
  explicit Scanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}
  bool Token(std::string* out) {
    if (!Skip()) return false;
    const char* start = p_;
    while (p_ < end_ && !IsBlank(*p_)) ++p_;
    *out = std::string(start, p_);
    return true;
  }
  template <typename Int>
  bool Integer(Int* out) {
    if (!Skip()) return false;
    const char* start = p_;
    bool negative = false;
    // from_chars accepts no leading '+', so the sign is consumed by hand; if no digits follow, p_
    // goes back to the start of the number.
    if (*p_ == '+' || *p_ == '-') negative = *p_++ == '-';
    long long v = 0;
    auto [next, ec] = std::from_chars(p_, end_, v);
    if (ec == std::errc::result_out_of_range) {
      while (next < end_ && *next >= '0' && *next <= '9') ++next;
      // from_chars leaves v untouched on overflow, so a limit is put in its place. Values that fit
      // long long but not 32 bits are clamped further down: 3000000000 becomes 2147483647.
      v = INT32_MAX;
    } else if (ec != std::errc()) {
      p_ = start;
      ok_ = false;
      return false;
    }
    p_ = next;
    v = negative ? -v : v;
    *out = static_cast<Int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    return true;
  }
  bool Real(float* out) {
    if (!Skip()) return false;
    size_t used = 0;
    const double v = platform::ParseRealPrefix(std::string_view(p_, end_ - p_), &used);
    if (used == 0) {
      ok_ = false;
      return false;
    }
    p_ += used;
    *out = static_cast<float>(v);
    return true;
  }

 private:
  bool Skip() {
    if (!ok_) return false;
    while (p_ < end_ && IsBlank(*p_)) ++p_;
    // Running out of text counts as a failure too, and ok_ is never set again, so each later
    // conversion returns false and leaves its target alone.
    if (p_ == end_) ok_ = false;
    return ok_;
  }
  const char* p_;
  const char* end_;
  bool ok_ = true;
};

// atof / atoi: the leading number of the text, 0 when there is none.
float LeadingReal(std::string_view text) {
  float v = 0;
  Scanner(text).Real(&v);
  return v;
}
// "12abc" gives 12; "abc" and an empty text give 0, because a failed conversion does not touch v.
int32_t LeadingInt(std::string_view text) {
  int32_t v = 0;
  Scanner(text).Integer(&v);
  return v;
}

// Longer text is cut at `chars`, and the zero is written behind the last copied character, so the
// field must hold chars + 1 bytes.
void CopyName(char* field, size_t chars, std::string_view text) {
  const size_t n = std::min(text.size(), chars);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace

// On failure the caller's lines stay as they were, since they are cleared only after the file has
// been read. maxLength must be above 0, or pos would not advance.
bool ReadListLines(const char* path, size_t maxLength, std::vector<std::string>* lines) {
  std::string bytes;
  if (!path || !platform::ReadFileBytes(platform::ToHostPath(path), bytes)) return false;
  lines->clear();
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = pos;
    while (end < bytes.size() && end - pos < maxLength && bytes[end] != '\n') ++end;
    std::string piece = bytes.substr(pos, end - pos);
    // The line end is consumed only if it still fits into maxLength. With a limit of 98, a line of
    // exactly 98 characters fills one piece, and its '\n' then yields an extra empty piece.
    if (end < bytes.size() && bytes[end] == '\n' && end - pos < maxLength) {
      ++end;  // the line end belongs to this piece
      if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    }
    lines->push_back(std::move(piece));
    pos = end;
  }
  return true;
}

std::vector<ToolValues> ParseNativeList(const std::vector<std::string>& lines) {
  std::vector<ToolValues> tools;
  const size_t n = lines.size();
  size_t pos = 0;
  while (pos < n) {
    if (lines[pos].empty() || lines[pos][0] != '*') {
      ++pos;  // comments and anything else before a tool
      continue;
    }
    // A tool needs at least five lines from its '*' line on; a shorter remainder is dropped, and
    // the tools read so far are still returned.
    if (pos + 4 >= n) break;  // cut off by the end of the file
    ToolValues t;
    std::string name;
    int32_t kind = 0, value32 = 0, line2Int = 0;
    float value24 = 0, r1 = 0, r2 = 0, l3[6] = {}, l4[6] = {};
    {
      Scanner s(std::string_view(lines[pos]).substr(1));
      // The && chain stops at the first value that cannot be read, so a short line leaves the
      // remaining ones at 0.
      s.Token(&name) && s.Integer(&kind) && s.Real(&value24) && s.Integer(&value32);
    }
    {
      Scanner s(lines[pos + 1]);
      s.Integer(&line2Int) && s.Real(&r1) && s.Real(&r2);
    }
    for (auto [line, values] : {std::pair{&lines[pos + 2], l3}, std::pair{&lines[pos + 3], l4}}) {
      Scanner s(*line);
      for (int i = 0; i < 6 && s.Real(&values[i]); ++i) {
      }
    }
    t.name = name;
    t.kind = kind;
    t.value24 = value24;
    t.value32 = value32;
    t.line2Int = line2Int;
    t.line2Real1 = r1;
    t.line2Real2 = r2;
    // Both lines are read by column: the first three pair up as diameter and length of each step,
    // while the other three go to different fields for each line.
    for (int i = 0; i < 3; ++i) t.stepDiameter[i] = l3[i], t.stepLength[i] = l4[i];
    t.shankDiameter = l3[3];
    t.mountDiameter = l3[4];
    t.sixth3 = l3[5];
    t.mountLength = l4[3];
    t.totalLength = l4[4];
    t.sixth4 = l4[5];
    t.value28 = 0;

    const std::string& line5 = lines[pos + 4];
    if (line5.empty()) {  // no angle head: the tool ends here
      t.angleHead = kNoHead;
      tools.push_back(std::move(t));
      pos += 5;
      continue;
    }
    std::string head;
    Scanner(line5).Token(&head);
    t.angleHead = head;
    if (pos + 5 >= n) break;
    const std::string& line6 = lines[pos + 5];
    if (!line6.empty() && line6[0] == '*') {  // also line 1 of the next tool
      tools.push_back(std::move(t));
      // Moves on by five lines, not six, so that the next round meets the '*' line again as the
      // start of a tool. This tool keeps the value28 of 0 set above.
      pos += 5;
      continue;
    }
    int32_t value28 = 0;
    Scanner(line6).Integer(&value28);
    t.value28 = value28;
    tools.push_back(std::move(t));
    pos += 6;
  }
  return tools;
}

ToolValues ParseMecalLine(std::string_view line, int32_t callerKind) {
  ToolValues t;
  int32_t kind = callerKind;
  int position = 0;
  size_t pos = 0;
  while (pos < line.size()) {
    // A run of semicolons counts as one separator, so an empty field takes up no position: in
    // "A;;3" the 3 has position 1, not 2.
    const size_t start = line.find_first_not_of(';', pos);
    if (start == std::string_view::npos) break;
    size_t end = line.find(';', start);
    if (end == std::string_view::npos) end = line.size();
    std::string token(line.substr(start, end - start));
    pos = end;
    // Counted before the character test below, so a token that is skipped there still uses up its
    // position and the later ones keep theirs.
    const int at = position++;
    const unsigned char first = static_cast<unsigned char>(token[0]);
    if (first < 32 || first > 127) continue;
    // Makes a decimal comma readable, "12,5" becoming 12.5. Only the first comma is replaced, and
    // this happens to the name token as well.
    if (const size_t comma = token.find(','); comma != std::string::npos) token[comma] = '.';
    switch (at) {
      case 0: t.name = token; break;
      case 1:
        // For an unknown code t.kind stays empty and the record keeps its kind, while the local
        // `kind` still holds callerKind for the choices that follow.
        switch (LeadingInt(token)) {
          case 1: kind = kToolMill, t.kind = kind; break;
          case 2: kind = kToolBlade, t.kind = kind; break;
          case 3: kind = kToolDrill, t.kind = kind; break;
          case 4: kind = kToolTap, t.kind = kind; break;
          default: break;
        }
        break;
      case 3: t.stepDiameter[0] = LeadingReal(token); break;
      // The cutting length is taken from position 8 for a blade and from position 10 for a mill.
      // Other kinds leave stepLength[0] empty, so the record keeps its own. The kind is already
      // known here because it comes at position 1.
      case 8:
        if (kind == kToolBlade) t.stepLength[0] = LeadingReal(token);
        break;
      case 10:
        if (kind == kToolMill) t.stepLength[0] = LeadingReal(token);
        break;
      case 12: t.totalLength = LeadingReal(token); break;
      default: break;
    }
  }
  // Written as zeros, not left empty, so that steps two and three of an earlier tool do not
  // survive in the record.
  for (int i = 1; i < 3; ++i) t.stepDiameter[i] = 0, t.stepLength[i] = 0;
  // Outside the blade case the shank equals the first step, or 0 if position 3 gave no value.
  t.shankDiameter = kind == kToolBlade ? 10.0f : t.stepDiameter[0].value_or(0.0f);
  t.mountDiameter = 60;
  t.mountLength = 70;
  t.line2Int = 0;
  t.line2Real1 = 0;
  t.line2Real2 = 0;
  t.angleHead = kNoHead;
  return t;
}

namespace {

// The values index both kKwtKeys and KwtTool::text, so a new key must be inserted at the same
// place here and in the key table.
enum KwtKey {
  kOScale, kOUnitScale, kTIdent, kTDiameter, kTShankDiameter, kTDiamMount, kT2DiamMount, kTKind,
  kTLengthCutting, kTLengthTotal, kTLengthMount2, kTLengthMount, kTAngleHeadIdent, kTAngleHead,
  kKeyCount
};

// In the order the lines are tested: a longer key before the shorter one it begins with.
constexpr const char* kKwtKeys[kKeyCount] = {
    "oscale",          "ounitscale",    "tident",         "tdiameter",     "tshankdiameter",
    "tdiammount",      "t2diammount",   "tkind",          "tlength_cutting", "tlength_total",
    "tlengthmount2",   "tlengthmount",  "tangleheadident", "tanglehead"};

// Collects the raw texts of one tool until its section ends. The name is held apart because its
// quotes are removed; kind and scale are kept by ParseKwtList, so Clear does not reset them.
struct KwtTool {
  std::optional<std::string> text[kKeyCount];
  std::optional<std::string> name;
  void Clear() { *this = KwtTool(); }
};

// The tool's record values, or nothing when one of the required keys is missing.
std::optional<ToolValues> KwtValues(const KwtTool& c, int32_t kind, float scale) {
  // This test also rejects the empty collection that is closed by the first ":TOOL" line.
  if (!c.name || !c.text[kTDiameter] || !c.text[kTLengthCutting] || !c.text[kTLengthTotal])
    return std::nullopt;
  auto real = [&](KwtKey k) { return c.text[k] ? LeadingReal(*c.text[k]) : 0.0f; };
  ToolValues t;
  t.name = *c.name;
  t.kind = kind;
  t.stepDiameter[0] = real(kTDiameter) * scale;
  t.stepLength[0] = real(kTLengthCutting) * scale;
  for (int i = 1; i < 3; ++i) t.stepDiameter[i] = 0, t.stepLength[i] = 0;
  t.totalLength = real(kTLengthTotal) * scale;
  t.shankDiameter = (c.text[kTShankDiameter] ? real(kTShankDiameter) : real(kTDiameter)) * scale;
  // Of two mount diameters the larger counts, whereas two mount lengths are added: 4 and 3 at
  // scale 10 give 70. The defaults 60 and 70 are not scaled.
  t.mountDiameter = c.text[kTDiamMount] || c.text[kT2DiamMount]
                        ? std::max(real(kTDiamMount), real(kT2DiamMount)) * scale
                        : 60.0f;
  t.mountLength = c.text[kTLengthMount] || c.text[kTLengthMount2]
                      ? (real(kTLengthMount) + real(kTLengthMount2)) * scale
                      : 70.0f;
  t.sixth3 = 0, t.sixth4 = 0;
  t.line2Int = 0, t.line2Real1 = 0, t.line2Real2 = 0;
  // An identifier alone is not enough: the head counts only if its switch reads as 1; otherwise
  // the record gets "None".
  const bool head = c.text[kTAngleHead] && LeadingInt(*c.text[kTAngleHead]) == 1 &&
                    c.text[kTAngleHeadIdent];
  t.angleHead = head ? *c.text[kTAngleHeadIdent] : std::string(kNoHead);
  return t;
}

}  // namespace

int CountKwtTools(const std::vector<std::string>& lines) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find(":TOOL") != std::string::npos;
  }));
}

// Gathers key lines into `collected` and turns them into a tool when the next ":TOOL" line or the
// end of the list arrives. Kind and scale carry over from one tool to the next until a line
// changes them.
std::vector<ToolValues> ParseKwtList(const std::vector<std::string>& lines) {
  const size_t room = static_cast<size_t>(CountKwtTools(lines));
  std::vector<ToolValues> tools;
  KwtTool collected;
  int32_t kind = kToolMill;
  float scale = 1;
  auto close = [&] {
    if (auto t = KwtValues(collected, kind, scale); t && tools.size() < room)
      tools.push_back(std::move(*t));
    // Cleared in every case, so that a defective tool lends nothing to the next one.
    collected.Clear();
  };
  for (const std::string& line : lines) {
    const std::string lower = platform::ToLower(line);
    int key = -1;
    // The first match in table order wins, wherever it stands in the line. A line with
    // "tangleheadident" also contains "tanglehead", so reordering the table would file it under
    // the wrong key.
    for (int k = 0; k < kKeyCount && key < 0; ++k)
      if (lower.find(kKwtKeys[k]) != std::string::npos) key = k;
    if (key < 0) {
      if (line.find(":TOOL") != std::string::npos) close();
      continue;
    }
    const size_t eq = line.find('=');
    // The value begins two characters after '=', which passes over the blank in "= 12.5". The
    // length test keeps substr from throwing when '=' ends the line.
    const std::string value = eq == std::string::npos || eq + 2 > line.size()
                                  ? std::string()
                                  : line.substr(eq + 2);
    switch (key) {
      case kOScale:
      // The scale is applied when a tool is closed, so it covers the whole tool being collected,
      // including values read before this line.
      case kOUnitScale: scale = LeadingReal(value); break;
      case kTIdent: {
        const size_t open = value.find('"');
        if (open == std::string::npos) {
          collected.name = value;
        } else {
          // If the closing quote is missing, the rest of the line becomes the name.
          const size_t shut = value.find('"', open + 1);
          collected.name = value.substr(open + 1, shut == std::string::npos ? std::string::npos
                                                                           : shut - open - 1);
        }
        break;
      }
      case kTKind:
        // Searches the line as written, not its lower-case copy, so these words must be in
        // capitals; an unknown word makes the tool a mill.
        if (line.find("\"MILL\"") != std::string::npos) kind = kToolMill;
        else if (line.find("\"DRILL\"") != std::string::npos) kind = kToolDrill;
        else if (line.find("\"CUTTER\"") != std::string::npos ||
                 line.find("\"SAW\"") != std::string::npos) kind = kToolBlade;
        else if (line.find("\"BURR\"") != std::string::npos) kind = kToolCountersink;
        else kind = kToolMill;
        break;
      default: collected.text[key] = value; break;
    }
  }
  // The last tool has no ":TOOL" line after it that would close it.
  close();
  return tools;
}

namespace {

// The fields the three record forms share, by member name.
template <typename Record>
void WriteCommon(const ToolValues& t, Record* r, size_t nameChars) {
  if (t.name) CopyName(r->name, nameChars, *t.name);
  if (t.kind) r->kind = *t.kind;
  for (int i = 0; i < 3; ++i) {
    if (t.stepDiameter[i]) r->stepDiameter[i] = *t.stepDiameter[i];
    if (t.stepLength[i]) r->stepLength[i] = *t.stepLength[i];
  }
  if (t.totalLength) r->totalLength = *t.totalLength;
  if (t.shankDiameter) r->shankDiameter = *t.shankDiameter;
  if (t.mountDiameter) r->mountDiameter = *t.mountDiameter;
  if (t.mountLength) r->mountLength = *t.mountLength;
  if (t.angleHead) CopyName(r->angleHead, kNameChars, *t.angleHead);
}

template <typename T, typename F>
void Set(const std::optional<T>& v, F&& assign) {
  if (v) assign(*v);
}

}  // namespace

// The only overload that stores sixth3 and sixth4.
void WriteRecord(const ToolValues& t, ToolListRecord* r) {
  WriteCommon(t, r, kNameChars);
  Set(t.value24, [&](float v) { r->value24 = v; });
  Set(t.value28, [&](int32_t v) { r->value28 = v; });
  Set(t.value32, [&](int32_t v) { r->value32 = v; });
  Set(t.sixth3, [&](float v) { r->value76 = v; });
  Set(t.sixth4, [&](float v) { r->value80 = v; });
  Set(t.line2Int, [&](int32_t v) { r->value84 = v; });
  Set(t.line2Real1, [&](float v) { r->value88 = v; });
  Set(t.line2Real2, [&](float v) { r->value92 = v; });
}

void WriteRecord(const ToolValues& t, ToolListRecordEx* r) {
  WriteCommon(t, r, kNameChars);
  Set(t.value24, [&](float v) { r->value24 = v; });
  Set(t.value28, [&](int32_t v) { r->value28 = v; });
  Set(t.value32, [&](int32_t v) { r->value32 = v; });
  // value76 takes line2Int here but sixth3 in ToolListRecord: equal member names do not mean equal
  // contents across the record forms.
  Set(t.line2Int, [&](int32_t v) { r->value76 = v; });
  Set(t.line2Real1, [&](float v) { r->value80 = v; });
  Set(t.line2Real2, [&](float v) { r->value84 = v; });
}

// The numbers in these member names are 15 below those of ToolListRecordEx (24 becomes 9, 76
// becomes 61), the same difference as between the name lengths 19 and 4.
void WriteRecord(const ToolValues& t, ToolListRecordBasic* r) {
  WriteCommon(t, r, kBasicNameChars);
  Set(t.value24, [&](float v) { r->value9 = v; });
  Set(t.value28, [&](int32_t v) { r->value13 = v; });
  Set(t.value32, [&](int32_t v) { r->value17 = v; });
  Set(t.line2Int, [&](int32_t v) { r->value61 = v; });
  Set(t.line2Real1, [&](float v) { r->value65 = v; });
  Set(t.line2Real2, [&](float v) { r->value69 = v; });
}

}  // namespace mutensa
