/*
 * Finds a section among the stored profiles and keeps its entries in the database file. [GENERAL]
 * gives each group, such as N_12, its length; in a group's section A0 holds the signature of
 * letter A, and A1, A2 and so on name its drawings as SERIES|NAME|. FindInIdentDb narrows the
 * search from length to signature to the wires of the drawings and leaves the next keys in the
 * record, which WriteToIdentDb then uses. The order of a letter's entries is kept in the machine
 * file and in [LAST_SEQ], brought together by SyncEntryOrder. No method here takes the database
 * lock.
 */
#include "sections/identification/ident_lookup.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "geom3d/occ_geom3d.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/reals.h"
#include "platform/text.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_builder.h"

namespace sections {
namespace {

using platform::RealEqual;
using platform::RealGreater;
using platform::RoundToDecimals;

constexpr const char* kGeneral = "GENERAL";
constexpr const char* kLastSeq = "LAST_SEQ";
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string Trimmed(std::string_view t) { return std::string(platform::Trim(t)); }
std::string Upper(std::string_view t) { return platform::ToUpper(t); }

// A bar at the end adds no item but an empty one inside stays: A||B| gives A, an empty text and B.
std::vector<std::string> SplitAtBars(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
    items.push_back(text.substr(start, bar - start));
  if (start < text.size()) items.push_back(text.substr(start));
  return items;
}

std::vector<double> SplitToReals(const std::string& text) {
  std::vector<double> values;
  for (const std::string& item : SplitAtBars(text))
    if (!Trimmed(item).empty()) values.push_back(platform::ParseReal(Trimmed(item)));
  return values;
}

// Natural order: runs of digits compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      // Digit runs compare as numbers, so A9 comes before A10; equal ones such as 07 and 7 are
      // passed over together.
      const long va = platform::ParseLongPrefix(a.substr(i, ei - i)), vb = platform::ParseLongPrefix(b.substr(j, ej - j));
      if (va != vb) return va < vb;
      i = ei, j = ej;
      continue;
    }
    const char ca = platform::ToUpperAnsi(a[i]), cb = platform::ToUpperAnsi(b[j]);
    if (ca != cb) return ca < cb;
    ++i, ++j;
  }
  return a.size() - i < b.size() - j;
}

bool ContainsNoCase(const std::vector<std::string>& list, const std::string& s) {
  const std::string u = Upper(s);
  return std::any_of(list.begin(), list.end(), [&](const std::string& x) { return Upper(x) == u; });
}

// A raw line break at the end of a file, as a text-mode append writes it.
void AppendLineBreak(const std::string& file) {
  std::ofstream out(platform::ToHostPath(file), std::ios::binary | std::ios::app);
  if (out) out << "\r\n";
}

// Over the edges alone: the mass is the total length of the curves, and centre and moments are
// those of the curves, not of the enclosed surface.
void LinearMeasures(const TopoDS_Shape& shape, GProp_GProps& props) { BRepGProp::LinearProperties(shape, props); }

// The [GENERAL] groups of a database file by their length, made again when the file changes.
struct GroupIndex {
  struct Group {
    std::string key, lengthText;
    double length = 0;
    // Place in the file, needed because the map sorts by length and ties go to the later group.
    size_t order = 0;
  };
  // Held to notice a change: as long as it is kept, a newly loaded document cannot get the same
  // address.
  std::shared_ptr<const platform::IniDocument> document;
  std::multimap<double, Group> byLength;
  long largestNumber = 0;
};

// The reference leads into a static map, and a later call that finds the file changed replaces
// what it shows; use it up before writing to the file.
const GroupIndex& GroupIndexOf(const std::string& file) {
  static std::mutex guard;
  static std::map<std::string, GroupIndex> indexes;
  std::shared_ptr<const platform::IniDocument> doc = platform::IniLoad(file);
  std::lock_guard<std::mutex> lock(guard);
  GroupIndex& index = indexes[file];
  if (index.document == doc) return index;
  index = GroupIndex();
  index.document = doc;
  size_t order = 0;
  for (const auto& [key, value] : doc->Entries(kGeneral)) {
    // The number is the run of digits at the end of the key: N_7 and N_12 make the largest 12, and
    // a key without digits counts as 0.
    size_t digits = key.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(key[digits - 1]))) --digits;
    index.largestNumber =
        std::max(index.largestNumber, platform::ParseLongPrefix(digits < key.size() ? key.substr(digits) : "0"));
    GroupIndex::Group g;
    g.key = key;
    g.lengthText = Trimmed(value);
    g.length = platform::ParseReal(g.lengthText);
    g.order = order++;
    index.byLength.emplace(g.length, g);
  }
  return index;
}

}  // namespace

// ---- Signature

int ComputeSectionSignature(const TopoDS_Shape& shape, std::vector<double>& measures, double* area) {
  measures.clear();
  if (area) *area = 0;
  if (shape.IsNull()) return 0;
  COCCGeom3D tk;
  if (area) *area = shape.ShapeType() == TopAbs_WIRE ? tk.GetWireArea(TopoDS::Wire(shape)) : tk.GetArea(shape);
  GProp_GProps props;
  LinearMeasures(shape, props);
  double m1, m2, m3;
  props.PrincipalProperties().Moments(m1, m2, m3);
  // Length, then the three principal moments, which do not change when the section is moved or
  // turned. The length keeps three decimals, the moments one.
  measures = {RoundToDecimals(3, props.Mass()), RoundToDecimals(1, m1), RoundToDecimals(1, m2),
              RoundToDecimals(1, m3)};
  return static_cast<int>(measures.size());
}

std::string FormatSignatureEntry(const std::vector<double>& measures) {
  std::string text;
  // Each value is followed by a bar, the last one too: 250 and 12.5 give 250.000 | 12.500 |, which
  // SplitToReals reads back.
  for (double m : measures) text += platform::FormatFixed(m, 3) + " | ";
  return Trimmed(text);
}

// ---- Wire sets

bool SectionMatchItem::IsEqual(const SectionMatchItem& o) const {
  // Without four measures nothing is equal, not even an item to itself.
  if (measures.size() < 4 || o.measures.size() < 4) return false;
  // Areas are compared only when both items have one; otherwise the length takes their place, and
  // it is checked once more below in either case.
  const bool byArea = area >= 0.0001 && o.area >= 0.0001;
  if (!RealEqual(2, byArea ? area : measures[0], byArea ? o.area : o.measures[0])) return false;
  if (!RealEqual(2, measures[0], o.measures[0])) return false;
  for (int i = 1; i < 4; ++i)
    if (!RealEqual(0, measures[i], o.measures[i])) return false;
  // Only the lengths of the offsets count, not their directions, so a turned set of wires still
  // matches.
  return RealEqual(2, offsetFromFirst.SquareMagnitude(), o.offsetFromFirst.SquareMagnitude()) &&
         RealEqual(2, offsetFromMean.SquareMagnitude(), o.offsetFromMean.SquareMagnitude());
}

int SectionMatchData::Fill(const TopTools_ListOfShape& shapes) {
  *this = SectionMatchData();
  COCCGeom3D tk;
  for (TopTools_ListOfShape::Iterator it(shapes); it.More(); it.Next()) {
    const TopoDS_Shape& s = it.Value();
    if (s.IsNull()) {
      ++skipped;
      continue;
    }
    SectionMatchItem item;
    item.shape = s;
    // The sign of a wire's area is dropped, as it would make otherwise equal wires differ.
    item.area = s.ShapeType() == TopAbs_WIRE ? std::fabs(tk.GetWireArea(TopoDS::Wire(s))) : tk.GetArea(s);
    ComputeSectionSignature(s, item.measures);
    GProp_GProps props;
    LinearMeasures(s, props);
    item.centre = props.CentreOfMass();
    item.isFirst = items.empty() ? 1 : 0;
    items.push_back(item);
  }
  if (!items.empty()) {
    state = 1;
    gp_XYZ sum(0, 0, 0);
    for (const SectionMatchItem& i : items) sum += i.centre.XYZ();
    // The plain mean of the wires' centres, each with the same weight whatever its length; the
    // offsets need a second loop because the mean is known only after the first.
    centresMean = gp_Pnt(sum / static_cast<double>(items.size()));
    for (SectionMatchItem& i : items) {
      i.offsetFromFirst = gp_Vec(items.front().centre, i.centre);
      i.offsetFromMean = gp_Vec(centresMean, i.centre);
    }
  }
  return static_cast<int>(items.size());
}

// State 1 means filled and 2 ordered; ordering twice does nothing, and an empty set cannot be
// ordered.
int SectionMatchData::Order() {
  if (state == 2) return 1;
  if (items.empty()) return 0;
  // T ranks before X: larger size, then shorter, then larger moments, then nearer the mean.
  auto ranksBefore = [](const SectionMatchItem& t, const SectionMatchItem& x) {
    // The key depends on the pair: area if both have one, length if not. With area and length
    // 10/1, 5/100 and 0/50, each item ranks before the next and the last before the first, so this
    // must not be given to std::sort, which needs a consistent order; the insertion below does
    // not.
    const bool byArea = RealGreater(4, x.area, 0) && RealGreater(4, t.area, 0);
    const double kt = byArea ? t.area : t.measures[0], kx = byArea ? x.area : x.measures[0];
    if (!RealEqual(4, kt, kx)) return kt > kx;
    if (!RealEqual(2, t.measures[0], x.measures[0])) return t.measures[0] < x.measures[0];
    for (int i = 1; i < 4; ++i)
      if (!RealEqual(0, t.measures[i], x.measures[i])) return x.measures[i] < t.measures[i];
    return RealGreater(2, x.offsetFromMean.Magnitude(), t.offsetFromMean.Magnitude());
  };
  std::vector<SectionMatchItem> sorted;
  for (SectionMatchItem& x : items) {
    size_t at = 0;
    // X goes behind the last item that ranks before it; of two equal items the later one from the
    // list comes first.
    for (size_t k = sorted.size(); k > 0; --k)
      if (ranksBefore(sorted[k - 1], x)) {
        at = k;
        break;
      }
    sorted.insert(sorted.begin() + static_cast<long>(at), x);
  }
  items.swap(sorted);
  state = 2;
  return 1;
}

int SectionMatchData::FillAndOrder(const TopTools_ListOfShape& shapes) {
  Fill(shapes);
  if (Order() != 1 || state != 2) return 0;
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].isFirst = i == 0 ? 1 : 0;
    // Ordering may have brought another item to the front, so the offsets from the first are taken
    // again; those from the mean are unaffected.
    items[i].offsetFromFirst = gp_Vec(items.front().centre, items[i].centre);
  }
  return 1;
}

int SectionMatchData::IsSameAs(const SectionMatchData& o) const {
  // Items are compared place by place, so both sets must be in the same state and ordered alike;
  // empty sets never match.
  if (state != o.state || state < 1 || state > 3 || items.empty() || items.size() != o.items.size()) return 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i].IsEqual(o.items[i])) return 0;
  return 1;
}

// ---- Names

bool IsLettersOnly(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const char u = platform::ToUpperAnsi(c);
    return u >= 'A' && u <= 'Z';
  });
}

// The list itself is padded and sorted, so pass a copy if it is still needed. A, B gives C; after
// Z comes ZA, then ZB; an empty list gives an empty text, for which WriteToIdentDb takes A.
std::string NextProvisionalLetters(std::vector<std::string>& used) {
  if (used.empty()) return "";
  size_t longest = 0;
  for (const std::string& u : used) longest = std::max(longest, u.size());
  if (longest > 1)
    for (std::string& u : used) u.resize(longest, ' ');
  std::sort(used.begin(), used.end(), NaturalLess);
  const std::string last = used.back();
  const std::string prefix = last.substr(0, last.size() - 1);
  const char c = last.back();
  const char* p = std::strchr(kLetters, c);
  if (!p || c == '\0') return Trimmed(prefix) + "A";
  const long pos = p - kLetters;
  if (pos < 25) return prefix + kLetters[pos + 1];
  return last + "A";
}

bool GetSignatureEntryLetters(const std::string& key, std::string& letters) {
  letters.clear();
  // AB0 gives AB; A10 fails because A1 is left, which is not letters only: A10 is an entry, not a
  // signature.
  if (key.size() < 2 || key.back() != '0') return false;
  const std::string rest = key.substr(0, key.size() - 1);
  if (!IsLettersOnly(rest)) return false;
  letters = rest;
  return true;
}

// True for an entry key: AB12 gives number 12 and letters AB. A signature key such as AB0 returns
// false but is handed back in signatureKey, so callers can tell it from foreign keys. With empty
// letters they are read from the key's leading capitals.
bool MatchEntryKey(const std::string& key, std::string letters, long* number, std::string* lettersOut,
                   std::string* signatureKey) {
  if (number) *number = -1;
  if (lettersOut) lettersOut->clear();
  if (signatureKey) signatureKey->clear();
  letters = Trimmed(letters);
  if (letters.empty())
    for (char c : key) {
      if (c < 'A' || c > 'Z') break;
      letters += c;
    }
  if (letters.empty() || letters.size() >= key.size() || key.compare(0, letters.size(), letters) != 0) return false;
  if (key == letters + "0") {
    if (signatureKey) *signatureKey = key;
    return false;
  }
  const std::string rest = key.substr(letters.size());
  if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  if (number) *number = platform::ParseLongPrefix(rest);
  if (lettersOut) *lettersOut = letters;
  return true;
}

void SplitFileExtension(const std::string& name, bool withPoint, std::string& base, std::string& extension) {
  // The first point divides, not the last: P7.A.DXF gives P7 and .A.DXF. A name without a point is
  // taken as a DXF drawing.
  const size_t p = name.find('.');
  if (p == std::string::npos) {
    base = name;
    extension = withPoint ? ".DXF" : "DXF";
  } else if (p == 0) {
    base.clear();
    extension = withPoint ? name : name.substr(1);
  } else {
    base = name.substr(0, p);
    extension = withPoint ? name.substr(p) : name.substr(p + 1);
  }
}

// Keeps the order of the first list, drops what the second lacks and appends what only the second
// has: A3|A1|A9| and A1|A2|A3| give A3|A1|A2|.
std::string MergeEntryOrder(const std::string& first, const std::string& second) {
  std::string merged;
  auto has = [](const std::string& list, const std::string& item) {
    for (const std::string& x : SplitAtBars(list))
      if (Trimmed(x) == item) return true;
    return false;
  };
  for (const std::string& raw : SplitAtBars(first)) {
    const std::string item = Trimmed(raw);
    if (!item.empty() && has(second, item) && !has(merged, item)) merged += item + "|";
  }
  for (const std::string& raw : SplitAtBars(second)) {
    const std::string item = Trimmed(raw);
    if (!item.empty() && !has(merged, item)) merged += item + "|";
  }
  return merged;
}

// ---- The database

IdentLookupDb::IdentLookupDb(IdentDbPlaces places)
    : files_(places), dxfFolder_(places.dxfFolder), shadowExtension_(places.shadowExtension) {}

void IdentLookupDb::EnsureFiles() {
  if (filesMade_) return;
  // Made, and this station recorded in the history, only when missing: not at every write.
  if (!files_.DatabaseFilesPresent()) files_.CreateDatabaseFiles();
  filesMade_ = true;
}

std::string IdentLookupDb::DxfPathOf(const std::string& series, const std::string& name) const {
  std::string base, extension;
  // Entries may lack the extension; .DXF is then filled in, so series s1 and name p7 lead to
  // S1\P7.DXF.
  SplitFileExtension(Upper(name), true, base, extension);
  const std::string folder = dxfFolder_.empty() || dxfFolder_.back() == '\\' || dxfFolder_.back() == '/'
                                 ? dxfFolder_
                                 : dxfFolder_ + "\\";
  return platform::ResolveCase(platform::ToHostPath(folder + Upper(series) + "\\" + base + extension)).string();
}

int IdentLookupDb::ListGroupLetters(const std::string& group, std::vector<std::string>& letters,
                                    std::vector<std::string>* keys) {
  letters.clear();
  if (keys) keys->clear();
  for (const auto& [key, value] : platform::IniSectionEntries(files_.DatabaseFile(), group)) {
    std::string l;
    if (GetSignatureEntryLetters(key, l) && !ContainsNoCase(letters, l)) letters.push_back(l);
    if (keys) keys->push_back(key);
  }
  if (letters.size() > 1) std::sort(letters.begin(), letters.end(), NaturalLess);
  return static_cast<int>(letters.size());
}

int IdentLookupDb::ListGroupEntriesByLetters(const std::string& group, std::vector<std::string>& lines) {
  lines.clear();
  std::vector<std::string> letters, keys;
  if (ListGroupLetters(group, letters, &keys) == 0) return 0;
  for (const std::string& l : letters) {
    // A line lists the entry keys of one letter, such as A=A1|A2|; MatchEntryKey turns A0 away.
    std::string line = l + "=";
    for (const std::string& k : keys)
      if (MatchEntryKey(k, l)) line += k + "|";
    lines.push_back(line);
  }
  return static_cast<int>(lines.size());
}

// Brings three lists together per letter: the entries present, this station's order in the machine
// file and the shared order in [LAST_SEQ]. The machine's order goes first and the shared one
// serves only where the machine has none. Without write the result is worked out for out alone.
int IdentLookupDb::SyncEntryOrder(const std::string& group, std::vector<std::string>* out, bool write) {
  if (out) out->clear();
  std::vector<std::string> lines;
  if (ListGroupEntriesByLetters(group, lines) == 0) return 0;
  const std::string& machine = files_.MachineFile();
  if (write) EnsureFiles();
  if (write && platform::IniSectionEntries(machine, group).empty()) AppendLineBreak(machine);
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    const std::string l = Trimmed(line.substr(0, eq));
    std::string current = Trimmed(line.substr(eq + 1));
    if (!current.empty() && current.back() != '|') current += "|";
    const std::string orderKey = group + "_" + l;
    const std::string stored = Trimmed(platform::IniReadString(files_.DatabaseFile(), kLastSeq, orderKey));
    std::string mine = Trimmed(platform::IniReadString(machine, group, l));
    std::string merged;
    if (!mine.empty()) {
      if (mine.back() != '|') mine += "|";
      // With A2|A1| here and A1|A2|A3| present the result is A2|A1|A3|: own ranking kept, new
      // entry last.
      merged = MergeEntryOrder(mine, current);
      if (write && merged != mine) platform::IniWriteString(machine, group, l, merged);
      if (write && merged != stored) platform::IniWriteString(files_.DatabaseFile(), kLastSeq, orderKey, merged);
    } else {
      merged = stored.empty() ? current : MergeEntryOrder(stored, current);
      if (write) {
        platform::IniWriteString(machine, group, l, merged);
        platform::IniWriteString(files_.DatabaseFile(), kLastSeq, orderKey, merged);
      }
    }
    if (out) out->push_back(l + "=" + merged);
  }
  return 1;
}

int IdentLookupDb::ReadGroupEntries(const std::string& group, std::vector<std::string>& keys,
                                    std::vector<std::string>& values) {
  keys.clear(), values.clear();
  const auto entries = platform::IniSectionEntries(files_.DatabaseFile(), group);
  if (entries.size() >= 3) {
    std::vector<std::string> lines;
    SyncEntryOrder(group, &lines, false);  // the order as it would be written; a read writes nothing
    for (const std::string& line : lines) {
      const size_t eq = line.find('=');
      const std::string l = line.substr(0, eq), list = Trimmed(line.substr(eq + 1));
      if (list.empty()) continue;
      // The signature key is put before its entries, so callers meet A0 before A1.
      for (const std::string& raw : SplitAtBars(l + "0|" + list)) {
        const std::string item = Upper(Trimmed(raw));
        if (item.empty()) continue;
        for (const auto& [k, v] : entries)
          if (Upper(Trimmed(k)) == item) {
            keys.push_back(k);
            values.push_back(v);
            break;
          }
      }
    }
    if (!keys.empty()) return static_cast<int>(keys.size());
  }
  for (const auto& [k, v] : entries) {
    keys.push_back(k);
    values.push_back(v);
  }
  return static_cast<int>(keys.size());
}

// Returns -1 without a signature, 0 when no stored drawing matches, else the number of matching
// entries whose drawings exist. The record also receives the keys a later write needs: a new
// group, new letters in the group or the next entry of the matched letters.
int IdentLookupDb::FindInIdentDb(const TopTools_ListOfShape* wires, IdentLookup& r, const TopoDS_Shape& given) {
  const TopoDS_Shape shape = given;  // may be the record's own, which the reset clears
  // Kept over the reset because a caller without wires may have filled it beforehand.
  const SectionMatchData keptMatch = r.matchData;
  r = IdentLookup();
  r.matchData = keptMatch;
  r.shape = shape;
  if (ComputeSectionSignature(shape, r.signature) < 4) return -1;
  r.searched = true;
  r.groupLengthText = platform::FormatFixed(r.signature[0], 3);
  const std::string& db = files_.DatabaseFile();
  // The groups near the section's length, from the index of the file as it is now.
  const GroupIndex& index = GroupIndexOf(db);
  double best = 1000000.0;
  std::string group;
  const GroupIndex::Group* chosen = nullptr;
  // The window is a little wider than the tolerance of 1.0, so that the rounded test in the loop
  // decides at the edge. For a length of 250, groups at 249.2 and 250.5 are 0.8 and 0.5 away and
  // the second is chosen.
  for (auto it = index.byLength.lower_bound(r.signature[0] - 1.001); it != index.byLength.end(); ++it) {
    if (it->first > r.signature[0] + 1.001) break;
    const GroupIndex::Group& g = it->second;
    const double d = std::fabs(r.signature[0] - g.length);
    if (RealGreater(4, d, 1.0) || !platform::RealLessOrEqual(4, d, best)) continue;
    // At the same distance the later group of the file wins.
    if (chosen && platform::RealEqual(4, d, best) && g.order < chosen->order) continue;
    chosen = &g;
    best = d;
  }
  if (chosen) {
    group = chosen->key;
    r.groupLengthText = chosen->lengthText;
  }
  const long largest = index.largestNumber;
  // One above the largest number in use, so gaps below it stay unused and N_12 is followed by
  // N_13.
  r.newGroupKey = "N_" + std::to_string(largest + 1);
  if (group.empty()) return 0;
  r.groupKey = group;
  if (wires) r.matchData.FillAndOrder(*wires);

  std::vector<std::string> keys, values;
  ReadGroupEntries(group, keys, values);
  std::vector<std::string> used, found;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string l;
    if (!GetSignatureEntryLetters(keys[i], l)) continue;
    if (!ContainsNoCase(used, l)) used.push_back(l);
    const std::vector<double> stored = SplitToReals(values[i]);
    if (stored.size() < 4) continue;
    bool near = true;
    // Each of the four values may differ by up to 1.0, length and moments alike; this only
    // preselects letters whose drawings are then compared.
    for (int m = 0; m < 4; ++m) near = near && !RealGreater(4, std::fabs(r.signature[m] - stored[m]), 1.0);
    if (near) found.push_back(l);
  }
  std::vector<std::string> usedCopy = used;
  r.newLetters = NextProvisionalLetters(usedCopy);
  if (found.empty()) return 0;

  // The drawing of an entry, read as wires; false when its file is gone.
  auto entryWires = [&](const std::string& value, std::string& series, std::string& base, std::string& ext,
                        TopTools_ListOfShape* read) {
    const std::vector<std::string> items = SplitAtBars(value);
    // 0 for a value that is no entry, -1 for a missing drawing, 1 otherwise; callers test for more
    // than 0.
    if (items.size() < 2) return 0;
    series = Upper(Trimmed(items[0]));
    SplitFileExtension(Upper(Trimmed(items[1])), true, base, ext);
    const std::string path = DxfPathOf(series, base + ext);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return -1;
    if (read) {
      CProfileSectionBuilder reader;
      ReadDxfEdges(reader, path, nullptr, *read, 1);
    }
    return 1;
  };
  std::string matched, signatureText;
  for (const std::string& l : found) {
    signatureText.clear();
    for (size_t i = 0; i < keys.size() && matched.empty(); ++i) {
      std::string sigKey;
      if (MatchEntryKey(keys[i], l, nullptr, nullptr, &sigKey)) {
        std::string series, base, ext;
        TopTools_ListOfShape read;
        const int state = entryWires(values[i], series, base, ext, &read);
        // A drawing that cannot be found now (an unreachable share) keeps its entry.
        if (state > 0 && !read.IsEmpty()) {
          SectionMatchData stored;
          stored.FillAndOrder(read);
          if (stored.IsSameAs(r.matchData)) matched = l;
        }
      } else if (!sigKey.empty()) {
        signatureText = values[i];
      }
    }
    if (!matched.empty()) break;
  }
  if (matched.empty()) return 0;
  r.matchedLetters = matched;
  // The search stops at the match, so a signature key standing after that entry has not been read
  // yet.
  if (signatureText.empty())
    for (size_t i = 0; i < keys.size(); ++i)
      if (Upper(keys[i]) == Upper(matched + "0")) signatureText = values[i];
  r.matchedSignature = SplitToReals(signatureText);

  long largestEntry = 0;
  ReadGroupEntries(group, keys, values);
  for (size_t i = 0; i < keys.size(); ++i) {
    long n = -1;
    if (!MatchEntryKey(keys[i], matched, &n)) continue;
    std::string series, base, ext;
    // The next key follows every entry, also those of drawings not found now.
    largestEntry = std::max(largestEntry, n);
    if (entryWires(values[i], series, base, ext, nullptr) > 0) r.candidates.push_back({keys[i], series, base, ext});
  }
  r.nextEntryKey = matched + std::to_string(largestEntry + 1);
  return static_cast<int>(r.candidates.size());
}

// Uses the keys the search left in the record, searching first if that has not been done. Returns
// 1 only when it got as far as writing the entry; an existing signature of the letters is kept.
int IdentLookupDb::WriteToIdentDb(IdentLookup& r, const std::string& series, const std::string& code,
                                  const TopTools_ListOfShape* wires) {
  if (!r.searched && FindInIdentDb(wires, r, r.shape) < 0) return 0;
  if (r.signature.size() < 4) ComputeSectionSignature(r.shape, r.signature);
  if (r.signature.size() < 4) return 0;
  EnsureFiles();
  const std::string& db = files_.DatabaseFile();
  r.groupWritten = false;
  const std::string length = r.groupLengthText.empty() ? platform::FormatFixed(r.signature[0], 3) : r.groupLengthText;
  std::string group = r.groupKey.empty() ? r.newGroupKey : r.groupKey;
  if (group.empty()) return 0;
  if (r.groupKey.empty()) {
    platform::IniWriteString(db, kGeneral, group, length);
    r.groupWritten = true;
    r.newGroupKey.clear();
  }
  r.groupKey = group;
  std::string letters, entryKey;
  if (!r.matchedLetters.empty()) {
    letters = r.matchedLetters;
    entryKey = r.nextEntryKey;
  } else {
    letters = r.newLetters.empty() ? "A" : r.newLetters;
    entryKey = letters + "1";
  }
  if (entryKey.empty()) return 0;
  r.matchedLetters = letters;
  // Each found key serves for one write: a second call with this record stops at the empty key
  // until a new search is made.
  r.nextEntryKey.clear();
  // Refuses a key that got a value since the search, so another drawing's entry is not
  // overwritten.
  if (platform::IniHasKey(db, group, entryKey) && !platform::IniReadString(db, group, entryKey).empty()) return 0;
  const std::string signatureKey = letters + "0";
  if (platform::IniReadString(db, group, signatureKey).empty()) {
    // A0 is the first key of a new group, whose section is set off by a blank line.
    if (signatureKey == "A0") AppendLineBreak(db);
    platform::IniWriteString(db, group, signatureKey, FormatSignatureEntry(r.signature));
  }
  platform::IniWriteString(db, group, entryKey, series + "|" + code + "|");
  SyncEntryOrder(group, nullptr);
  return 1;
}

namespace {

// True when an entry value SERIES|NAME| names the drawing series/code (and extension when given).
bool EntryNames(const std::string& value, const std::string& series, const std::string& code,
                const std::string* extension) {
  // The extension is compared only when given, and then must be upper case with its point; an
  // entry without one counts as .DXF, so S1|P7| names the drawing P7.DXF.
  const std::vector<std::string> parts = SplitAtBars(value);
  if (parts.size() < 2) return false;
  std::string base, ext;
  SplitFileExtension(Upper(Trimmed(parts[1])), true, base, ext);
  return Upper(Trimmed(parts[0])) == Upper(Trimmed(series)) && base == Upper(Trimmed(code)) &&
         (!extension || ext == *extension);
}

}  // namespace

std::string IdentLookupDb::FindProfileGroup(const std::string& series, const std::string& code, std::string extension) {
  extension = Upper(Trimmed(extension));
  // Shadow copies are found only under their own extension; an empty one asks for the plain
  // drawing.
  if (extension.empty()) extension = ".DXF";
  const std::string& db = files_.DatabaseFile();
  for (const auto& [group, length] : platform::IniSectionEntries(db, kGeneral)) {
    (void)length;
    for (const auto& [key, value] : platform::IniSectionEntries(db, Trimmed(group)))
      if (MatchEntryKey(key, "") && EntryNames(value, series, code, &extension)) return Trimmed(group);
  }
  return "";
}

// Removes the entries of the drawing whatever their extension, so those of its shadow copies go
// too; the signature and the drawing files stay.
int IdentLookupDb::RemoveProfileEntries(const std::string& group, const std::string& series, const std::string& code) {
  if (group.empty()) return 0;
  EnsureFiles();
  const std::string& db = files_.DatabaseFile();
  int removed = 0;
  for (const auto& [key, value] : platform::IniSectionEntries(db, group))
    if (MatchEntryKey(key, "") && EntryNames(value, series, code, nullptr) && platform::IniDeleteKey(db, group, key))
      ++removed;
  if (removed > 0) SyncEntryOrder(group, nullptr);
  return removed;
}

// The position counts from 0 among the entries of one letter; letters without the drawing, or with
// too few entries, are left as they are, and the result is still 1.
int IdentLookupDb::SetProfileRank(const std::string& series, const std::string& code, const std::string& group,
                                  const std::string& letters, int position) {
  if (position < 0 || group.empty()) return 0;
  std::vector<std::string> codes;
  if (letters.empty()) ListGroupLetters(group, codes);
  else codes.push_back(letters);
  std::vector<std::string> keys, values;
  ReadGroupEntries(group, keys, values);
  for (const std::string& l : codes) {
    std::vector<std::string> own;
    int at = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (!MatchEntryKey(keys[i], l) || SplitAtBars(values[i]).size() < 2) continue;
      if (EntryNames(values[i], series, code, nullptr)) at = static_cast<int>(own.size());
      own.push_back(keys[i]);
    }
    if (at < 0 || position >= static_cast<int>(own.size()) || position == at) continue;
    const std::string moved = own[static_cast<size_t>(at)];
    own.erase(own.begin() + at);
    // After the erase the position is the final one: A1, A2, A3 with A3 moved to 0 become A3, A1,
    // A2.
    own.insert(own.begin() + position, moved);
    std::string order;
    for (const std::string& k : own) order += k + "|";
    EnsureFiles();
    // Written to the machine file first, because SyncEntryOrder gives it precedence and passes it
    // on to the shared order.
    platform::IniWriteString(files_.MachineFile(), group, l, order);
    SyncEntryOrder(group, nullptr);
  }
  return 1;
}

// Repointing changes only the values; the keys stay, and with them the rank in the stored orders.
int IdentLookupDb::RepointProfileEntries(const std::string& oldSeries, const std::string& oldCode,
                                         const std::string& newSeries, const std::string& newCode) {
  if (Upper(Trimmed(oldSeries)) == Upper(Trimmed(newSeries)) && Upper(Trimmed(oldCode)) == Upper(Trimmed(newCode)))
    return 0;
  const std::string& db = files_.DatabaseFile();
  int changed = 0;
  for (const auto& [rawGroup, length] : platform::IniSectionEntries(db, kGeneral)) {
    (void)length;
    const std::string group = Trimmed(rawGroup);
    std::vector<std::string> repointed;
    bool alreadyNew = false;
    for (const auto& [key, value] : platform::IniSectionEntries(db, group)) {
      if (!MatchEntryKey(key, "")) continue;
      if (EntryNames(value, newSeries, newCode, nullptr)) alreadyNew = true;
      if (!EntryNames(value, oldSeries, oldCode, nullptr)) continue;
      EnsureFiles();
      // The extension the entry named stays; an entry without one keeps none.
      const std::string name = Upper(Trimmed(SplitAtBars(value)[1]));
      // Keeps a shadow copy a shadow copy: S1|P1._XF02| renamed to S2 and P9 becomes S2|P9._XF02|.
      const std::string kept = name.find('.') == std::string::npos ? "" : name.substr(name.find('.'));
      if (platform::IniWriteString(db, group, key, Upper(newSeries) + "|" + Upper(newCode) + kept + "|")) {
        repointed.push_back(key);
        ++changed;
      }
    }
    // The new drawing had its own entry already: one entry per drawing stays.
    if (alreadyNew)
      for (auto k = repointed.rbegin(); k != repointed.rend(); ++k) platform::IniDeleteKey(db, group, *k);
    if (!repointed.empty()) SyncEntryOrder(group, nullptr);
  }
  return changed;
}


// The series is the name of the folder that holds the drawing; separators at its end must go, or
// no name would remain after the last one.
std::string SeriesOfDrawingPath(const std::string& path) {
  std::string folder = platform::GetFolder(path);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return platform::GetFileName(folder);
}

std::string CodeOfDrawingPath(const std::string& path) { return platform::GetFileTitle(path); }

// Returns the rank from 0 within the entry's letters, -1 when no group has the drawing and -2 when
// the group does not. An empty group is searched for and handed back.
int IdentLookupDb::FindProfileEntry(std::string& group, const std::string& series, const std::string& code,
                                    const std::string& extension, std::string& letters,
                                    std::vector<std::string>* list) {
  letters.clear();
  if (group.empty()) group = FindProfileGroup(series, code, extension);
  if (group.empty()) return -1;
  std::vector<std::string> keys, values;
  ReadGroupEntries(group, keys, values);
  std::map<std::string, int> counters;
  int found = -2;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string l;
    if (!MatchEntryKey(keys[i], "", nullptr, &l) || SplitAtBars(values[i]).size() < 2) continue;
    l = Upper(l);
    auto counter = counters.emplace(l, -1).first;
    const int rank = ++counter->second;
    if (!EntryNames(values[i], series, code, nullptr)) continue;
    if (found < 0) {
      found = rank;
      letters = l;
    }
    // Without a list the first entry is enough; otherwise each one is appended, for example
    // 0|A1|A|.
    if (!list) break;
    list->push_back(std::to_string(rank) + "|" + keys[i] + "|" + l + "|");
  }
  return found;
}

int IdentLookupDb::DeleteDbKey(const std::string& section, const std::string& key) {
  const std::string& db = files_.DatabaseFile();
  if (platform::IniReadString(db, section, key, "EMPTY") == "EMPTY") return 0;
  return platform::IniDeleteKey(db, section, key) ? 1 : 0;
}

// Deletes the drawing files as well as the entries. The score adds 1 for each file and 2 for each
// key, so one entry with its drawing gives 3 and one whose file was already gone gives 2.
int IdentLookupDb::DeleteProfileEntries(const std::string& series, const std::string& code, const std::string& group,
                                        const std::string& letters) {
  if (group.empty()) return -1;
  const std::string& db = files_.DatabaseFile();
  int score = 0;
  bool removed = false;
  for (const auto& [key, value] : platform::IniSectionEntries(db, group)) {
    if (!MatchEntryKey(key, letters) || !EntryNames(value, series, code, nullptr)) continue;
    std::error_code ec;
    if (std::filesystem::remove(DxfPathOf(series, Trimmed(SplitAtBars(value)[1])), ec)) score += 1;
    if (platform::IniDeleteKey(db, group, key)) {
      score += 2;
      removed = true;
    }
    if (!letters.empty()) break;
  }
  if (removed) SyncEntryOrder(group, nullptr);
  return score;
}

int IdentLookupDb::ParseShadowExtension(const std::string& fileName, int& number, std::string& extension) const {
  const std::string shadow = Upper(shadowExtension_);
  const size_t dot = fileName.rfind('.');
  if (shadow.size() < 2 || dot == std::string::npos) return 0;
  const std::string ext = fileName.substr(dot);
  // A number must follow: with ._XF the name P7._XF02 gives 2 and the extension ._XF02, while
  // P7._XF alone is refused.
  if (ext.size() <= shadow.size() || Upper(ext.substr(0, shadow.size())) != shadow) return 0;
  const std::string digits = ext.substr(shadow.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  extension = ext;
  number = static_cast<int>(platform::ParseLongPrefix(digits));
  return 1;
}

int IdentLookupDb::ListShadowCopies(const std::string& dxfPath, std::string* nextFree, std::vector<std::string>* list,
                                    bool checkEntries) {
  if (nextFree) nextFree->clear();
  if (list) list->clear();
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file = platform::ToHostPath(dxfPath);
  if (!fs::is_regular_file(file, ec)) return -1;
  const fs::path folder = file.parent_path();
  const std::string series = Upper(folder.filename().string()), code = Upper(file.stem().string());
  const std::string prefix = code + Upper(shadowExtension_);
  bool used[100] = {};
  int greatest = -1;
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    int number = 0;
    std::string extension;
    if (Upper(name).rfind(prefix, 0) != 0 || !ParseShadowExtension(name, number, extension)) continue;
    // Turns away names with a further extension between, such as P7._XF1._XF02, whose stem is not
    // P7.
    if (Upper(entry.path().stem().string()) != code) continue;
    if (checkEntries && FindProfileGroup(series, code, extension).empty()) continue;
    if (number < 100) used[number] = true;
    greatest = std::max(greatest, number);
    found.push_back(entry.path().string());
  }
  if (ec) return -1;
  if (nextFree) {
    // The lowest free number below 100 is taken, so copies 00 and 02 give 01. With those used up
    // the search goes on up to 999; nextFree stays empty when nothing is free.
    int start = 0;
    while (start < 100 && used[start]) ++start;
    if (start == 100) start = greatest >= 100 && greatest <= 999 ? greatest : 0;
    for (int n = start; n <= 999; ++n) {
      const std::string digits = n < 10 ? "0" + std::to_string(n) : std::to_string(n);
      const fs::path candidate = folder / (file.stem().string() + shadowExtension_ + digits);
      // A file left out of the list by checkEntries still occupies its name, hence the look at the
      // disk.
      if (!fs::exists(platform::ResolveCase(candidate), ec)) {
        *nextFree = candidate.string();
        break;
      }
    }
  }
  std::sort(found.begin(), found.end());
  if (list) list->insert(list->end(), found.begin(), found.end());
  return static_cast<int>(found.size());
}

// Mode 1 moves the drawing to newPath, mode 2 next to it as the next free shadow copy, for which a
// drawing must already exist at newPath. Another mode moves nothing. The extension is filled only
// in mode 2.
int IdentLookupDb::MoveProfileDxfFile(bool allowNonDxf, int mode, const std::string& oldPath,
                                      const std::string& newPath, std::string& extension, const std::string& group,
                                      const std::string& letters) {
  namespace fs = std::filesystem;
  extension.clear();
  const std::string series = Upper(SeriesOfDrawingPath(oldPath)), code = Upper(CodeOfDrawingPath(oldPath));
  std::error_code ec;
  const fs::path from = platform::ToHostPath(oldPath);
  if (!fs::is_regular_file(from, ec)) {
    // The drawing is gone, so its entries in the group go too; the result is still 0, as nothing
    // was moved.
    DeleteProfileEntries(series, code, group, letters);
    return 0;
  }
  if (!allowNonDxf && Upper(from.extension().string()) != ".DXF") return 0;
  fs::path to;
  if (mode == 1) {
    to = platform::ToHostPath(newPath);
  } else if (mode == 2) {
    std::string next;
    ListShadowCopies(newPath, &next, nullptr, false);
    if (next.empty()) return 0;
    to = next;
    extension = to.extension().string();
  } else {
    return 0;
  }
  // A move never replaces a file: the caller deletes one that the user agreed to replace.
  if (fs::exists(to, ec) && !fs::equivalent(from, to, ec)) return 0;
  fs::rename(from, to, ec);
  return ec ? 0 : 1;
}

// Moves the drawing and points its entries in the group to the new name. The result tells whether
// the file was moved, not how many entries changed.
int IdentLookupDb::RelinkProfileDxf(const std::string& oldPath, const std::string& group, const std::string& newPath,
                                    const std::string& otherGroup, int mode, const std::string& letters,
                                    bool allowNonDxf) {
  const std::string oldSeries = Upper(SeriesOfDrawingPath(oldPath)), oldCode = Upper(CodeOfDrawingPath(oldPath));
  const std::string newSeries = Upper(SeriesOfDrawingPath(newPath)), newCode = Upper(CodeOfDrawingPath(newPath));
  if ((oldSeries == newSeries && oldCode == newCode) || group.empty()) return 0;
  EnsureFiles();
  const std::string& db = files_.DatabaseFile();
  std::vector<std::string> keys, values, repointed;
  ReadGroupEntries(group, keys, values);
  bool moved = false, alreadyNew = false;
  std::string movedExtension;  // empty after a plain move, the shadow copy's after mode 2
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!MatchEntryKey(keys[i], letters) || SplitAtBars(values[i]).size() < 2) continue;
    if (EntryNames(values[i], newSeries, newCode, nullptr)) {
      alreadyNew = true;
      continue;
    }
    if (!EntryNames(values[i], oldSeries, oldCode, nullptr) || (!letters.empty() && !repointed.empty())) continue;
    // The file moves once, at the first matching entry and before any value is written, so a
    // failed move leaves no entry pointing to a drawing that is not there.
    if (!moved) {
      if (!MoveProfileDxfFile(allowNonDxf, mode, oldPath, newPath, movedExtension, group, letters)) return 0;
      moved = true;
      // The moved file now bears the new name, so entries under that name in another group would
      // point to the wrong profile.
      if (mode == 1 && !otherGroup.empty() && otherGroup != group)
        RemoveProfileEntries(otherGroup, newSeries, newCode);
      movedExtension = Upper(movedExtension);
    }
    // After mode 2 the value names the copy, such as S2|P9._XF01|; after mode 1 the extension is
    // empty and means .DXF.
    platform::IniWriteString(db, group, keys[i], newSeries + "|" + newCode + movedExtension + "|");
    repointed.push_back(keys[i]);
  }
  bool deleted = false;
  if (!repointed.empty() && alreadyNew)
    for (auto k = repointed.rbegin(); k != repointed.rend(); ++k) deleted |= DeleteDbKey(group, *k) == 1;
  // Only a deletion changes the set of keys; repointed entries keep theirs, so the stored orders
  // still hold.
  if (deleted) SyncEntryOrder(group, nullptr);
  return moved ? 1 : 0;
}

}  // namespace sections
