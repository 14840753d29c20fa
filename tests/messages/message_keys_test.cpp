// Every message key the program's sources use has its text in each shipped message file, and the
// files agree with each other on the conversions a text is formatted with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/message_file.h"

namespace {

namespace fs = std::filesystem;

struct Use {
  std::string file;
  int line = 0;
};

// A string literal of a source file: its text (escapes left as written), its line and the name
// of the function it is the first argument of (empty when it is not).
struct Literal {
  std::string text;
  int line = 0;
  std::string callee;
};

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The string literals of C++ source text; comments, character literals and raw strings skipped.
std::vector<Literal> Literals(const std::string& src) {
  std::vector<Literal> out;
  int line = 1;
  const size_t n = src.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = src[i];
    if (c == '\n') {
      ++line;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      while (i < n && src[i] != '\n') ++i;
      --i;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      for (i += 2; i + 1 < n && !(src[i] == '*' && src[i + 1] == '/'); ++i)
        if (src[i] == '\n') ++line;
      ++i;
    } else if (c == '\'') {
      for (++i; i < n && src[i] != '\''; ++i)
        if (src[i] == '\\') ++i;
    } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' && (i == 0 || !IsIdentChar(src[i - 1]))) {
      const size_t open = src.find('(', i);
      const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      const size_t end = src.find(close, open);
      for (size_t k = i; k < end && k < n; ++k)
        if (src[k] == '\n') ++line;
      i = end == std::string::npos ? n : end + close.size() - 1;
    } else if (c == '"') {
      Literal lit;
      lit.line = line;
      // The callee: an identifier, then "(", then blanks before the literal.
      size_t k = i;
      while (k > 0 && std::isspace(static_cast<unsigned char>(src[k - 1]))) --k;
      if (k > 0 && src[k - 1] == '(') {
        size_t e = k - 1;
        while (e > 0 && std::isspace(static_cast<unsigned char>(src[e - 1]))) --e;
        size_t b = e;
        while (b > 0 && IsIdentChar(src[b - 1])) --b;
        lit.callee = src.substr(b, e - b);
      }
      for (++i; i < n && src[i] != '"' && src[i] != '\n'; ++i) {
        if (src[i] == '\\' && i + 1 < n) lit.text += src[i++];
        lit.text += src[i];
      }
      out.push_back(std::move(lit));
    }
  }
  return out;
}

// Keys are named by their prefix; the ribbon's tips join several keys with "+" or "|".
bool LooksLikeKey(const std::string& s) {
  static const char* const kPrefixes[] = {"IDS_", "ERR_", "RIB_"};
  bool prefixed = false;
  for (const char* p : kPrefixes) prefixed = prefixed || s.rfind(p, 0) == 0;
  if (!prefixed || s.size() <= 4) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return IsIdentChar(c) || c == '-'; });
}

// `ownMsg`: the file's Msg reads another message file (the configurator's, LDT2KPX's).
std::vector<std::string> KeysOfLiteral(const Literal& lit, bool ownMsg = false) {
  // A literal handed straight to a message lookup is a key whatever it looks like.
  static const std::set<std::string> kLookups = {"GetMessageText", "GetMessageTextStd", "ModelMessage", "Msg"};
  if (ownMsg && lit.callee == "Msg") return {};
  if (kLookups.count(lit.callee) && !lit.text.empty()) return {lit.text};
  std::vector<std::string> pieces;
  for (size_t from = 0; from <= lit.text.size();) {
    const size_t at = lit.text.find_first_of("+|", from);
    pieces.push_back(lit.text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  if (!std::all_of(pieces.begin(), pieces.end(), LooksLikeKey)) return {};
  return pieces;
}

// Every key the program's own sources use, with its first use.
std::map<std::string, Use> UsedKeys(const fs::path& root) {
  static const std::set<std::string> kSkipped = {"tests", "fuzz", "bench", "samples", "scripts", "cmake", ".git"};
  std::map<std::string, Use> keys;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), root);
    const std::string top = rel.begin()->string();
    if (it->is_directory() && it.depth() == 0 && (kSkipped.count(top) || top.rfind("build", 0) == 0)) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool ownMsg = rel.string().rfind("libs/bvtconf/", 0) == 0 || rel.string().rfind("tools/ldt2kpx/", 0) == 0;
    for (const Literal& lit : Literals(src))
      for (const std::string& key : KeysOfLiteral(lit, ownMsg)) keys.try_emplace(key, Use{rel.string(), lit.line});
  }
  return keys;
}

// The keys of a message file with their raw texts, in file order (duplicates kept).
std::vector<std::pair<std::string, std::string>> FileMessages(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::pair<std::string, std::string>> out;
  platform::ForEachMessageLine(data, [&](std::string_view k, std::string_view t) { out.emplace_back(k, t); });
  return out;
}

// The printf conversions of a text in order ("%s", "%d", ...; "%%" is none).
std::string Conversions(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t k = i + 1;
    while (k < text.size() && std::strchr("-+ #0123456789.lhz", text[k])) ++k;
    if (k < text.size() && std::strchr("sdiufgeExXc", text[k])) out += text[k];
    i = k;
  }
  return out;
}

const fs::path kRoot = TORNIX_SOURCE_DIR;
const fs::path kShipped[] = {kRoot / "samples/config/Tornix.MSG", kRoot / "samples/config/ITA/Tornix.MSG"};

TEST(MessageKeys, TheScanFindsKeysOfCallsTablesAndJoinedTips) {
  Literal call{"ERR_FILE_NOT_FOUND: ", 1, "GetMessageText"};
  EXPECT_EQ(KeysOfLiteral(call), std::vector<std::string>{"ERR_FILE_NOT_FOUND: "});
  EXPECT_EQ(KeysOfLiteral({"RIB_NUOVO+RIB_NUOVO_STANDARD", 1, ""}),
            (std::vector<std::string>{"RIB_NUOVO", "RIB_NUOVO_STANDARD"}));
  EXPECT_EQ(KeysOfLiteral({"IDS_-H", 1, ""}), std::vector<std::string>{"IDS_-H"});
  for (const char* notKey : {"IDS_", "Error loading LDT: ", "ERR_LOADINNG_FILE ", "WIDTH_COL"})
    EXPECT_TRUE(KeysOfLiteral({notKey, 1, ""}).empty()) << notKey;
  const auto lits = Literals("// \"IDS_NOT\"\nf(\"IDS_A\"); /* \"IDS_B\" */ x = R\"(IDS_C)\"; g( \"IDS_D\");\n");
  ASSERT_EQ(lits.size(), 2u);
  EXPECT_EQ(lits[0].text, "IDS_A");
  EXPECT_EQ(lits[0].line, 2);
  EXPECT_EQ(lits[1].callee, "g");

  // The program's own tables are seen: a context menu, the ribbon, a dialog.
  const auto used = UsedKeys(kRoot);
  for (const char* key : {"IDS_PROPRIETA", "RIB_NUOVO_STANDARD", "IDS_SHORTCUT_TAB", "IDS_SALVA_LDT"})
    EXPECT_TRUE(used.count(key)) << key;
  EXPECT_GT(used.size(), 500u);
}

TEST(MessageKeys, EveryKeyTheProgramUsesHasItsTextInEachShippedFile) {
  const auto used = UsedKeys(kRoot);
  for (const fs::path& file : kShipped) {
    SCOPED_TRACE(file.string());
    std::set<std::string> have;
    for (const auto& [key, text] : FileMessages(file)) have.insert(key);
    ASSERT_FALSE(have.empty());
    std::string missing;
    for (const auto& [key, use] : used)
      if (!have.count(key)) missing += "\n  " + key + "  (" + use.file + ":" + std::to_string(use.line) + ")";
    EXPECT_TRUE(missing.empty()) << "keys without a text:" << missing;
  }
}

TEST(MessageKeys, EachFileHoldsAKeyOnceAndBothFormatTheSameWay) {
  std::map<std::string, std::string> first;
  for (const fs::path& file : kShipped) {
    SCOPED_TRACE(file.string());
    std::map<std::string, std::string> texts;
    for (const auto& [key, text] : FileMessages(file))
      EXPECT_TRUE(texts.emplace(key, text).second) << "a second line for " << key << " is never read";
    if (first.empty()) {
      first = texts;
      continue;
    }
    for (const auto& [key, text] : texts) {
      auto other = first.find(key);
      if (other != first.end())
        EXPECT_EQ(Conversions(text), Conversions(other->second)) << key << ": " << text << " / " << other->second;
    }
  }
}

}  // namespace
