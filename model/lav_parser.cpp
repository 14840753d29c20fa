/*
 * Turns the text of a LAV macro into the statements and parameters of a machining. ParseLav takes
 * the words from the cache of the current scope or from disk, ParseLavText splits text it is
 * handed, and both end in ParseLavWords, which walks the words by the keyword table. Statement
 * operands are stored as text; only the three numbers of an INPUT are evaluated on the way, so the
 * formula context has to be filled first. A syntax error is kept in lastErrorKey, shown, and
 * returned as 0.
 */
#include <algorithm>
#include <cstring>

#include "lav_file_cache.h"
#include "lav_language.h"
#include "model_env.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "qbar.h"
#include "qcut.h"

namespace {

// The mask bits are collected by ParseLavWords to see whether the macro is complete. Rows with
// code 0 are told apart by their operand count alone: one operand is handled as NAME, anything
// else as INPUT.
const LavKeyword kKeywords[] = {
    {"NAME", 1, 0, 0x01},        {"INPUT", 5, 0, 0},          {"INSERT", 2, LAV_INSERT, 0x02},
    {"START", 3, LAV_START, 0x04}, {"MOVE", 2, LAV_MOVE, 0},  {"LINE", 2, LAV_LINE, 0},
    {"ARC", 3, LAV_ARC, 0},      {"END", 0, LAV_END, 0x08},   {"ARC_C", 3, LAV_ARC_C, 0},
    {"REL", 0, LAV_REL, 0},      {"ABS", 0, LAV_ABS, 0},      {"CUT", 0, LAV_CUT, 0},
    {"DRILL", 0, LAV_DRILL, 0},  {"MAX_DRILL", 1, LAV_MAX_DRILL, 0}, {"SET", 2, LAV_SET, 0},
    {"SET_MINMAX", 4, LAV_SET_MINMAX, 0}, {"SET_VAR", 1, LAV_SET_VAR, 0x10},
    {"CALL_ISO", 2, LAV_CALL_ISO, 0x20}, {"DIAM_DRILL", 1, LAV_DIAM_DRILL, 0},
    {"BOUNDARY", 4, LAV_BOUNDARY, 0}, {"SHP_SIDE", 1, LAV_SHP_SIDE, 0},
};

constexpr size_t kMaxLine = 1023;
constexpr size_t kMaxWord = 127;

bool IsSeparator(unsigned char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n' || c == 6;
}

}  // namespace

const LavKeyword* FindLavKeyword(std::string_view word) {
  for (const auto& k : kKeywords)
    if (platform::EqualsNoCase(word, k.name)) return &k;
  return nullptr;
}

// Code 0 is excluded because NAME and INPUT share it.
const LavKeyword* FindLavKeywordByCode(int code) {
  for (const auto& k : kKeywords)
    if (k.code == code && code != 0) return &k;
  return nullptr;
}

// ComputeFormula switches on the index of the first four names, so their places must not change.
const std::vector<std::string>& LavReservedNames() {
  static const std::vector<std::string> names = {
      "SIN",  "COS",  "ATAN", "SQR",  "XMIN",   "XMAX",   "YMIN", "YMAX", "ZMIN",
      "ZMAX", "EXTMIN", "EXTMAX", "HMIN", "HMAX", "WMIN", "WMAX", "HEXT", "WEXT"};
  return names;
}

bool IsLavReservedName(std::string_view name) {
  for (const auto& r : LavReservedNames())
    if (platform::EqualsNoCase(name, r)) return true;
  return false;
}

// Works piece by piece; an open quote or unfinished word does not carry over into the next piece.
std::vector<std::string> SplitLavWords(std::string_view text) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < text.size()) {
    // One line piece: up to and including its line feed, at most kMaxLine characters.
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    if (end - pos > kMaxLine) end = pos + kMaxLine;
    std::string_view line = text.substr(pos, end - pos);
    bool lastPiece = end == text.size();
    pos = end;
    if (line.empty() || line[0] == '&' || line[0] == '\n' || line == "\r\n") continue;
    std::string word;
    // Once dropped is set, the rest of the piece and the word in progress are lost, but words
    // already stored stay.
    bool quoted = false, dropped = false;
    for (unsigned char c : line) {
      if (c == 0xFF) {
        dropped = true;
        break;
      }
      // Quotes only switch the separators off and do not end a word: ab"c d"e gives the single
      // word abc de.
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      // An empty word, also an empty quoted text, is never stored: in `INPUT P "" 5 0 9` the
      // next word becomes the description, and stored macros are written for that.
      if (!quoted && IsSeparator(c)) {
        if (!word.empty()) words.push_back(word);
        word.clear();
        continue;
      }
      if (word.size() >= kMaxWord) {
        dropped = true;
        break;
      }
      word += static_cast<char>(c);
    }
    // The file's last word needs no separator after it.
    if (!dropped && lastPiece && !word.empty()) words.push_back(word);
  }
  return words;
}

// Everything is reset before the file is sought, so a failed read leaves an empty machining and
// not the previous one. An unreadable file returns 0 without a message from here.
int QCut::ParseLav(const std::string& pathIn) {
  const bool fromShp = ModelEnv::Get().compileLavFromShpFile != 0;
  ClearSegments();
  Lav.ClearProgram();
  Lav.headAngle = Lav.maxDrill = 0;
  std::fill(std::begin(Lav.boundary), std::end(Lav.boundary), 0.0);
  std::fill(std::begin(Lav.extents), std::end(Lav.extents), 0.0);
  Lav.hasBoundary = Lav.valueCount = Lav.kind = 0;
  Lav.usageFlags = 0;
  Lav.fileName.clear();
  Lav.name.clear();
  // Holding the shared pointer keeps the cache alive even if its scope ends on another thread
  // during the parse.
  const std::shared_ptr<LavFileScope::Cache> cache = LavFileScope::Current();
  // The prefix separates the two modes, in which one path can lead to different files.
  const std::string key = cache ? (fromShp ? "S" : "L") + pathIn : std::string();
  std::shared_ptr<const LavFileWords> file = cache ? LavFileScope::Find(*cache, key) : nullptr;
  if (!file) {
    const std::string path = fromShp ? ResolveLavFile(pathIn, false) : pathIn;
    std::string bytes;
    // An empty path means ResolveLavFile has already shown its error.
    if (path.empty() || !platform::ReadFileBytes(platform::ToHostPath(path), bytes)) return 0;
    auto read = std::make_shared<LavFileWords>();
    const size_t slash = path.find_last_of("\\/");
    read->fileName = path.substr(slash == std::string::npos ? 0 : slash + 1);
    read->words = SplitLavWords(bytes);
    // A macro made from a shape file is looked up again: its shape may be compiled anew.
    if (cache && path == pathIn) LavFileScope::Keep(*cache, key, read);
    file = std::move(read);
  }
  return ParseLavWords(file->words, file->fileName);
}

// Uses no cache and goes without the resets that ParseLav makes before reading.
int QCut::ParseLavText(std::string_view text, const std::string& fileName) {
  return ParseLavWords(SplitLavWords(text), fileName);
}

int QCut::ParseLavWords(const std::vector<std::string>& words, const std::string& fileName) {
  lastErrorKey.clear();
  Lav.ClearProgram();
  // Has to follow ClearProgram, which drops the parameters.
  Lav.EnsureParamTable();
  Lav.paramCount = 0;
  // Fills the context so that INPUT values can use names such as XMAX or HEXT.
  EvaluateFormula();
  // Statements and parameters read before the error stay in Lav, so callers must go by the result.
  auto fail = [this](const char* key) {
    lastErrorKey = key;
    ShowLavError(key);
    return 0;
  };
  unsigned mask = 0;
  size_t i = 0, n = words.size();
  while (i < n) {
    // Each branch below steps past exactly its own words, so a surplus operand lands here and is
    // refused as an unknown keyword.
    const LavKeyword* k = FindLavKeyword(words[i]);
    if (!k) return fail("ERR_SINTASSI");
    if (k->code == 0 && k->operands == 1) {  // NAME
      if (i + 1 >= n) return fail("ERR_PAR_INSUFF");
      Lav.name = words[i + 1].substr(0, 40);
      i += 2;
    } else if (k->code == 0) {  // INPUT
      if (i + 5 >= n) return fail("ERR_PAR_INSUFF");
      const std::string& pname = words[i + 1];
      if (IsLavReservedName(pname)) return fail("ERR_VAR_RISERVATA");
      // Names are compared as they will be stored: CLEARANCE_1 and CLEARANCE_2 agree in ten
      // characters and count as duplicates.
      for (int p = 0; p < Lav.paramCount; ++p)
        if (platform::EqualsNoCase(std::string_view(pname).substr(0, std::min<size_t>(10, pname.size())),
                                   (*Lav.params)[p].name.substr(0, 10)))
          return fail("ERR_VAR_DUPLICATA");
      // The formula can use parameters declared earlier, but not this one, which FindParam sees
      // only once paramCount is raised.
      double def = EvaluateFormula(words[i + 3]);
      if (Lav.formulaError) return fail("ERR_PAR_DEFAULT");
      if (Lav.paramCount >= kLavMaxParams) return fail("ERR_VAR_ECCESSO");
      LavParam& p = (*Lav.params)[Lav.paramCount];
      p = LavParam{};
      p.name = platform::ToUpper(pname.substr(0, 10));
      p.description = words[i + 2].substr(0, 79);
      p.value = def;
      p.minimum = EvaluateFormula(words[i + 4]);
      if (Lav.formulaError) return fail("ERR_PAR_DEFAULT");
      p.maximum = EvaluateFormula(words[i + 5]);
      if (Lav.formulaError) return fail("ERR_PAR_DEFAULT");
      p.type = 0;
      i += 6;
      // LENGTH is an optional seventh word: INPUT W Width 100 0 500 LENGTH gives type 1, and
      // without it the type stays 0.
      if (i < n && platform::EqualsNoCase(words[i], "LENGTH")) {
        p.type = 1;
        ++i;
      }
      ++Lav.paramCount;
    } else {
      // The last operand must still be a word of the file: a LINE at index 8 needs at least 11
      // words.
      if (k->operands > 0 && i + k->operands >= n) return fail("ERR_PAR_INSUFF");
      auto tok = std::make_unique<QToken>();
      tok->code = k->code;
      for (int o = 0; o < k->operands; ++o) tok->operands[o] = words[i + 1 + o].substr(0, 127);
      Lav.tokens.push_back(std::move(tok));
      i += 1 + k->operands;
    }
    mask |= k->mask;
  }
  // NAME, INSERT, START and END together make 0x0F, in whatever order they came. SET_VAR and
  // CALL_ISO need each other: 0x1F fails, 0x3F passes.
  bool complete = (mask & 0x0F) == 0x0F && (((mask & 0x10) != 0) == ((mask & 0x20) != 0));
  if (!complete) return fail("ERR_LAV_INCOMPLETA");
  Lav.fileName = fileName.substr(0, 64);
  return 1;
}
