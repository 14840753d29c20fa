#include "core/string_lists.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <set>

#include "platform/text.h"
#include "platform/numbers.h"

std::string FormatSourceRef(std::string_view text, std::string_view file, int line) {
  if (file.empty() && line < 0) return std::string(text);
  return platform::Format("%.*s [%.*s, line %d]", int(text.size()), text.data(), int(file.size()),
                          file.data(), line);
}

std::string FormatErrorText(std::string_view context, std::string_view message,
                            std::string_view file, int line) {
  std::string s(context);
  s += ": ";
  s += message;
  return FormatSourceRef(s, file, line);
}

std::string FormatMethodError(std::string_view method, std::string_view message) {
  return FormatErrorText(method, message, {}, -1);
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Digit runs as integers: the longer run is larger; else the first differing digit.
int CompareRightAligned(const char* a, const char* b) {
  int bias = 0;
  for (;; ++a, ++b) {
    bool da = IsDigit(*a), db = IsDigit(*b);
    if (!da && !db) return bias;
    if (!da) return -1;
    if (!db) return 1;
    if (*a < *b) {
      if (!bias) bias = -1;
    } else if (*a > *b) {
      if (!bias) bias = 1;
    }
  }
}

// Digit runs as fractions: the first differing digit decides, a shorter run is smaller.
int CompareLeftAligned(const char* a, const char* b) {
  for (;; ++a, ++b) {
    bool da = IsDigit(*a), db = IsDigit(*b);
    if (!da && !db) return 0;
    if (!da) return -1;
    if (!db) return 1;
    if (*a < *b) return -1;
    if (*a > *b) return 1;
  }
}
}  // namespace

int strnatcmp(const char* a, const char* b) {
  assert(a && b);
  size_t ai = 0, bi = 0;
  for (;;) {
    char ca = a[ai], cb = b[bi];
    while (IsSpace(ca)) ca = a[++ai];
    while (IsSpace(cb)) cb = b[++bi];
    if (IsDigit(ca) && IsDigit(cb)) {
      int r = (ca == '0' || cb == '0') ? CompareLeftAligned(a + ai, b + bi)
                                       : CompareRightAligned(a + ai, b + bi);
      if (r != 0) return r;
    }
    if (!ca && !cb) return 0;
    ca = UpperAscii(ca);
    cb = UpperAscii(cb);
    if (ca == '_' && cb != '_') return -1;
    if (cb == '_' && ca != '_') return 1;
    signed char sa = static_cast<signed char>(ca), sb = static_cast<signed char>(cb);
    if (sa < sb) return -1;
    if (sa > sb) return 1;
    ++ai;
    ++bi;
  }
}

void SortStringArrayNatural(std::vector<std::string>& array) {
  if (array.size() < 2) return;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (size_t i = 0; i + 1 < array.size(); ++i) {
      if (strnatcmp(array[i].c_str(), array[i + 1].c_str()) == 1) {
        std::swap(array[i], array[i + 1]);
        swapped = true;
      }
    }
  }
}

void TokenizeString(std::string_view delimiter, std::string_view marker,
                    std::vector<std::string>& array, std::string_view text) {
  array.clear();
  if (text == marker) return;
  if (delimiter.empty()) {
    array.emplace_back(text);
    return;
  }
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(delimiter, pos);
    if (hit == std::string_view::npos) break;
    array.emplace_back(text.substr(pos, hit - pos));
    pos = hit + delimiter.size();
  }
  std::string_view rest = text.substr(pos);
  if (!rest.empty())
    array.emplace_back(rest);
  else if (!text.empty() && pos == text.size() && pos >= delimiter.size())
    array.emplace_back();  // the text ends with the delimiter
}

int TokenizeStringSafe(std::string_view text, std::string_view delimiter, std::string_view marker,
                       std::vector<std::string>* array) {
  if (!array) return 0;
  try {
    TokenizeString(delimiter, marker, *array, text);
    return 1;
  } catch (...) {
    return 0;
  }
}

std::string JoinStringArray(const std::vector<std::string>& array, std::string_view separator,
                            std::string_view def) {
  if (array.empty()) return std::string(def);
  std::string out;
  for (const std::string& item : array) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

int SplitString(std::string_view text, std::string_view separator, std::vector<std::string>& array) {
  array.clear();
  std::string work(platform::Trim(text));
  if (separator.empty()) return 0;
  if (work.size() >= separator.size() &&
      work.compare(work.size() - separator.size(), separator.size(), separator) != 0)
    work += separator;
  std::string_view rest = work;
  for (;;) {
    size_t hit = rest.find(separator);
    if (hit == std::string_view::npos) break;
    array.emplace_back(platform::Trim(rest.substr(0, hit)));
    rest = rest.substr(hit + 1);
  }
  return static_cast<int>(array.size());
}

int SplitStringToReals(std::string_view text, std::string_view separator,
                       std::vector<double>& values, bool keepEmpty) {
  values.clear();
  std::vector<std::string> items;
  SplitString(text, separator, items);
  for (const std::string& item : items) {
    if (item.empty()) {
      if (keepEmpty) values.push_back(0.0);
      continue;
    }
    values.push_back(platform::ParseReal(item));
  }
  return static_cast<int>(values.size());
}

int FindStringNoCase(const std::vector<std::string>& array, std::string_view text) {
  for (int i = static_cast<int>(array.size()) - 1; i >= 0; --i)
    if (platform::EqualsNoCase(array[i], text)) return i;
  return -1;
}

bool StringArrayContains(const std::vector<std::string>& array, std::string_view text) {
  return std::find(array.begin(), array.end(), text) != array.end();
}

bool StringToInt(std::string_view text, int& value) {
  value = platform::ParseInt(text);
  return true;
}

namespace {
struct FreeNumberState {
  std::set<int> used;
  int last = 0;
  bool exhausted = false;
};
FreeNumberState& FreeNumbers() {
  static FreeNumberState state;
  return state;
}
}  // namespace

int GetNextFreeNumber(int& ok, const std::vector<int>* used, int start) {
  FreeNumberState& st = FreeNumbers();
  if (!used && st.exhausted) {
    ok = 0;
    return 0;
  }
  ok = 1;
  if (used) {
    st.exhausted = false;
    st.used.clear();
    st.last = (start == kNoStartNumber) ? 0 : start;
    if (used->empty()) return ++st.last;
    st.used.insert(used->begin(), used->end());
  }
  long long candidate = static_cast<long long>(start == kNoStartNumber ? st.last : start) + 1;
  for (int tries = 0; st.used.count(static_cast<int>(candidate)); ++candidate) {
    if (++tries >= 100001) {
      st.exhausted = true;
      ok = 0;
      return 0;
    }
  }
  st.last = static_cast<int>(candidate);
  return st.last;
}
