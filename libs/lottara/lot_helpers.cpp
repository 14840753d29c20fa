/*
 * Splits Windows and host paths by text alone, asks the disk whether a folder or file exists, and
 * writes today's date the way the user's locale orders it. The path functions share one pair of
 * separators and keep no state. The date goes through three steps: GetLocalDateText fetches the
 * locale's format, DateOrderOfFormat reduces it to an order number and a separator, and
 * FormatDateText puts the two-digit parts together.
 */
#include "libs/lottara/lot_helpers.h"

#include <langinfo.h>
#include <locale.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace lottara {

namespace fs = std::filesystem;

namespace {

// Host paths ("/home/x/L1/") pass through the same helpers, so '/' separates too.
bool IsSep(char c) { return c == '\\' || c == '/'; }
constexpr std::string_view kSeps = "\\/";

}  // namespace

std::string AddTrailingBackslash(std::string_view text) {
  std::string out(text);
  if (!out.empty() && !IsSep(out.back())) out += '\\';
  return out;
}

std::string RemoveTrailingBackslash(std::string_view text) {
  if (!text.empty() && IsSep(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The folder part is cut off first, so the dot search sees the file name alone. Only the last dot
// counts: "L1.old.KPX" gives "L1.old", and a name that begins with its only dot gives an empty
// title.
std::string ExtractFileTitle(std::string_view path) {
  const size_t slash = path.find_last_of(kSeps);
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::string ExtractParentFolderName(std::string_view path) {
  const size_t last = path.find_last_of(kSeps);
  // A separator at position 0 has nothing before it, and last - 1 would wrap round to a search of
  // the whole text.
  if (last == std::string_view::npos || last == 0) return {};
  const size_t before = path.find_last_of(kSeps, last - 1);
  const size_t from = before == std::string_view::npos ? 0 : before + 1;
  return std::string(path.substr(from, last - from));
}

std::string FolderOfPath(std::string_view path) {
  const size_t slash = path.find_last_of(kSeps);
  if (slash == std::string_view::npos || slash == 0) return std::string(path);
  return std::string(path.substr(0, slash + 1));
}

bool FolderExists(std::string_view folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  return fs::is_directory(platform::ToHostPath(folder), ec);
}

bool IsExistingFile(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  const fs::path host = platform::ToHostPath(path);
  return fs::exists(host, ec) && !fs::is_directory(host, ec);
}

std::string FormatDateText(int year, int month, int day, int order, std::string_view separator) {
  auto two = [](int v) {
    // Keeps the last two digits, 2025 giving "25". A negative remainder is lifted by 100, so both
    // characters stay digits.
    v %= 100;
    if (v < 0) v += 100;
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  };
  const std::string y = two(year), m = two(month), d = two(day), s(separator);
  switch (order) {
    case 0: return m + s + d + s + y;
    case 2: return y + s + m + s + d;
    default: return d + s + m + s + y;
  }
}

void DateOrderOfFormat(std::string_view format, int& order, std::string& separator) {
  size_t posDay = std::string_view::npos, posMonth = posDay, posYear = posDay;
  separator.clear();
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    const char c = format[i + 1];
    if (c == 'd' || c == 'e') posDay = i;
    else if (c == 'm' || c == 'b' || c == 'B') posMonth = i;
    else if (c == 'y' || c == 'Y') posYear = i;
    // The separator is what follows the first field.
    if (separator.empty() && i + 2 < format.size() && format[i + 2] != '%') separator = format[i + 2];
    // Steps over the letter as well, so the second sign of "%%" is not taken for the start of a
    // field.
    ++i;
  }
  if (posDay == std::string_view::npos || posMonth == std::string_view::npos ||
      posYear == std::string_view::npos) {
    order = 1;
    separator = "/";
    return;
  }
  // The positions decide: "%Y-%m-%d" has year 0, month 3 and day 6, which gives 2. Without a
  // leading year followed by the month, only month against day matters.
  if (posYear < posMonth && posMonth < posDay) order = 2;
  else if (posMonth < posDay) order = 0;
  else order = 1;
  if (separator.empty()) separator = "/";
}

std::string GetLocalDateText() {
  int order = 1;
  std::string separator = "/";
  // The user's date format, not the C locale the program's numbers use.
  if (locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
    // The format text belongs to the locale object, so it is parsed before freelocale. If
    // newlocale fails, day-month-year with "/" stays.
    DateOrderOfFormat(nl_langinfo_l(D_FMT, user), order, separator);
    freelocale(user);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FormatDateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, order, separator);
}

}  // namespace lottara
