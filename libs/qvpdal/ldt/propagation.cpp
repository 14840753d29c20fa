// Propagation of accessory rows to specific codes: every stored row of a base LDT code is copied,
// kind by kind, onto the specific codes of its profiles, as added rows linked to the row they came
// from. The whole call is one transaction: it stores every copy or, after any database error,
// none of them.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/ldt/ldt_kinds.h"
#include "libs/qvpdal/ldt/ldt_row.h"
#include "libs/qvpdal/qvpdal.h"

namespace qvpdal {
int32_t GetLdtDataAllFirst(const char* code, LdtAccessoryRow* row, int32_t origin, uint8_t flag);
}

using namespace qvpdal;

namespace {

// Differs from NamesLdt in accepting the text "EMPTY" as well; MakeCopies depends on the
// difference.
bool NonEmpty(const char* ldt) { return ldt && *ldt; }

// The 31 bytes match what the specific code exports write, so a Profile can be handed to them as
// both input and output.
struct Profile {
  char serie[31];
  char codice[31];
};

struct Entry {
  std::string serie, codice;
};

// Does one propagation run. `row_` is the filter for the first read, the buffer for each row read,
// and the draft that is altered and stored for each copy. Whatever changes a profile in it must
// therefore put it back before the next copy is built.
class Propagation {
 public:
  // Scanning needs the caller's code buffer, because the LDT found for each row is written there;
  // without a buffer `scan` is ignored.
  Propagation(char* code, int32_t kind, const char* machine, int32_t key, bool scan, DalProgressFn rowReport,
              DalProgressFn copyReport)
      : code_(code), kind_(kind), key_(key), scan_(scan && code), rowReport_(rowReport), copyReport_(copyReport) {
    ClearLdtAccessoryRow(&row_);
    row_.TipoLav = kind;
    CopyText(machine ? machine : "", row_.Macchina, sizeof row_.Macchina);
    // A key of 0 leaves PkId at the 0 set by the clearing above.
    if (key_ != 0) row_.PkId = key_;
  }

  // The number of copies stored; -1 when a database error struck (the caller rolls back). The
  // first error ends the work: the transaction cannot go on after it.
  int32_t Run() {
    int32_t r;
    if (scan_) {
      // Rows are counted only when scanning; otherwise total_ stays 0 and the row report passes 0
      // as its total.
      total_ = dalCountLdtDataAll(row_.Macchina, kind_, 0, 1);
      r = GetLdtDataAllFirst(nullptr, &row_, 0, 1);
    } else {
      r = GetLdtDataAllFirst(code_, &row_, 0, 1);
    }
    // The second test inside the loop keeps the next row from being fetched after HandleRow has
    // met an error.
    while (r > 0 && !Failed()) {
      HandleRow();
      if (Failed()) break;
      r = dalGetLdtDataAll_next(&row_, 0);
    }
    if (r < 0 || Failed()) return -1;
    return copies_;
  }

 private:
  // Errors show up as a change in the report counter since construction. This also catches
  // failures in calls whose results are not looked at, such as the flag updates in HandleRow.
  bool Failed() const { return ErrorReportCount() != reportsBefore_; }

  const char* BaseCode() const { return code_ ? code_ : ""; }

  void ReportRow() {
    ++rowIndex_;
    if (rowReport_) rowReport_(rowIndex_, total_);
  }

  int32_t HasSpecCodes(int position) {
    Profile p = ProfileAt(position);
    return dalLdtHasSpecCodes(row_.Macchina, LdtOf(row_, position), p.serie, p.codice);
  }

  // Returns a copy, so the saved profile stays intact while SetProfile overwrites the row.
  Profile ProfileAt(int position) {
    Profile p{};
    CopyText(SerieOf(row_, position), p.serie, sizeof p.serie);
    CopyText(CodiceOf(row_, position), p.codice, sizeof p.codice);
    return p;
  }

  void SetProfile(int position, const char* serie, const char* codice) {
    CopyText(serie, SerieOf(row_, position), 31);
    CopyText(codice, CodiceOf(row_, position), 31);
  }

  // The specific codes of an LDT for the profile of a position, in order.
  std::vector<Entry> SpecCodes(const char* ldt, int position) {
    std::vector<Entry> out;
    Profile b = ProfileAt(position);
    // `b` holds the wanted profile only for the first call; after that it receives each code in
    // turn, so every pair is copied into the list at once.
    for (int32_t r = dalGetLdtSpecCodes_first(row_.Macchina, ldt, b.serie, b.codice); r > 0;
         r = dalGetLdtSpecCodes_next(b.serie, b.codice, 0))
      out.push_back({b.serie, b.codice});
    return out;
  }

  // Handles one stored row: finds which LDT and how many codes apply, makes the copies, then
  // writes the flags back to the base row and reports progress.
  void HandleRow() {
    insertIndex_ = 0;
    specCount_ = 0;
    if (scan_) {
      code_[0] = '\0';
      // Takes the first position that names an LDT with specific codes and puts that LDT into the
      // caller's buffer, which must hold 256 bytes. BaseCode then returns it for this row.
      for (int p = 1; p <= 4 && code_[0] == '\0'; ++p) {
        if (!NamesLdt(LdtOf(row_, p))) continue;
        specCount_ = HasSpecCodes(p);
        if (specCount_ > 0) CopyText(LdtOf(row_, p), code_, 256, false);
      }
      // No position has specific codes: the row counts as progress, but nothing is copied and its
      // flags are left alone.
      if (code_[0] == '\0') {
        ReportRow();
        return;
      }
    } else if (code_ && *code_ && copyReport_) {
      // The count serves only as the total for the copy report, so the lookup is skipped when
      // there is no such callback.
      for (int p = 1; p <= 4; ++p) {
        if (std::strcmp(LdtOf(row_, p), code_) == 0) {
          specCount_ = HasSpecCodes(p);
          break;
        }
      }
    }
    // Must come before MakeCopies, since the rule and the saved key and flags describe the base
    // row, and MakeCopies rewrites profiles and LDT fields in `row_`.
    seriesRule_ = SeriesRule();
    basePk_ = row_.PkId;
    disabled_ = row_.Disabled;
    lk_ = row_.Lk;
    // The whole LK text goes on: the row's field holds up to 13 characters.
    lkText_ = lk_ >= 1 ? row_.Gammista : "";
    // An unknown kind gets no copies, but its flags are still written and the row reported.
    if (const Kind* kind = KindByCode(row_.TipoLav)) MakeCopies(*kind);
    if (Failed()) return;
    dalLdtUpdateDisabledFlag(basePk_, disabled_ != 0 ? 1 : 0);
    // With a record key, the update takes its one-record form and ignores the kind 0 and the null
    // name.
    dalLdtUpdateLkFlag(basePk_, 0, nullptr, lk_ != 0 ? 1 : 0, lkText_.c_str());
    ReportRow();
  }

  // On when a position has specific codes in another series and the row's positions share one.
  bool SeriesRule() {
    const char* noted[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int p = 1; p <= 4; ++p) {
      if (NamesLdt(LdtOf(row_, p))) noted[p - 1] = SerieOf(row_, p);
    }
    bool found = false;
    for (int p = 1; p <= 4 && !found; ++p) {
      if (!NamesLdt(LdtOf(row_, p)) || HasSpecCodes(p) <= 0) continue;
      Profile b = ProfileAt(p);
      for (int32_t r = dalGetLdtSpecCodes_first(row_.Macchina, LdtOf(row_, p), b.serie, b.codice); r > 0;
           r = dalGetLdtSpecCodes_next(b.serie, b.codice, 0)) {
        if (std::strcmp(b.serie, SerieOf(row_, p)) != 0) {
          found = true;
          // Leaving the loop early would keep the walk open, so a last call with stop = 1 ends it.
          dalGetLdtSpecCodes_next(b.serie, b.codice, 1);
          break;
        }
      }
    }
    return found && HaveSameSeries(noted[0], noted[1], noted[2], noted[3]);
  }

  // Stores `row_` as it stands as one added row. insertIndex_ counts every attempt, including
  // those dropped by the series rule or refused as duplicates, while copies_ counts only what was
  // stored.
  void Copy(const Kind& kind, int32_t stepTotal) {
    if (Failed()) return;
    ++insertIndex_;
    if (copyReport_) copyReport_(insertIndex_, stepTotal);
    if (seriesRule_ && !LdtRowHasSameSeries(&row_)) return;
    // The link to the base row is set just for the insert and cleared again, so the draft does not
    // carry it further.
    row_.CodCompatLink = basePk_;
    // A copy that is stored already is refused by the insert's duplicate test; that is no error.
    int32_t stored = SetLdtData(kind, &row_, 1);
    row_.CodCompatLink = 0;
    if (stored > 0) copies_ += stored;
  }

  // Makes one copy for each specific code of the base LDT, changing the profile of this position
  // alone and restoring it each time.
  void SinglePosition(const Kind& kind, int position) {
    Profile own = ProfileAt(position);
    for (const Entry& e : SpecCodesOfBase(position)) {
      SetProfile(position, e.serie.c_str(), e.codice.c_str());
      Copy(kind, specCount_);
      SetProfile(position, own.serie, own.codice);
    }
  }

  // The base code's specific codes for the profile of a position.
  std::vector<Entry> SpecCodesOfBase(int position) { return SpecCodes(BaseCode(), position); }

  // Gives both positions the same specific code in each copy. If only one side names an LDT, the
  // other is marked "EMPTY" and the base code's list is used; if both do, only codes shared by the
  // two LDTs count. The lookup starts from the profile of position 1 in each case.
  void Pair(const Kind& kind) {
    std::vector<Entry> codes;
    if (!NamesLdt(row_.Ldt2)) {
      CopyText("EMPTY", row_.Ldt2, sizeof row_.Ldt2);
      codes = SpecCodesOfBase(1);
    } else if (!NamesLdt(row_.Ldt)) {
      CopyText("EMPTY", row_.Ldt, sizeof row_.Ldt);
      codes = SpecCodesOfBase(1);
    } else {
      Profile b = ProfileAt(1);
      for (int32_t r = dalGetLdtSpecCodesIntersect_first(row_.Macchina, row_.Ldt, row_.Ldt2, b.serie, b.codice);
           r > 0; r = dalGetLdtSpecCodesIntersect_next(b.serie, b.codice, 0))
        codes.push_back({b.serie, b.codice});
    }
    // The two positions may have different profiles in the base row, so each is saved and restored
    // separately.
    Profile p1 = ProfileAt(1), p2 = ProfileAt(2);
    for (const Entry& e : codes) {
      SetProfile(1, e.serie.c_str(), e.codice.c_str());
      SetProfile(2, e.serie.c_str(), e.codice.c_str());
      Copy(kind, specCount_);
      SetProfile(1, p1.serie, p1.codice);
      SetProfile(2, p2.serie, p2.codice);
    }
  }

  // Positions 1..count, each with the codes of its own LDT (or its own profile under `ownEntry`);
  // every combination is one copy, `accept` deciding which combinations are stored.
  void List(const Kind& kind, int count, const std::function<bool(int)>& ownEntry, bool unitAnchor) {
    std::vector<Entry> lists[4];
    for (int n = 1; n <= count; ++n) {
      lists[n - 1] = SpecCodes(LdtOf(row_, n), n);
      // Without specific codes, a position may still take part with its present profile, which
      // then stays the same in every copy. If `ownEntry` refuses, its list stays empty and the
      // walk passes over it.
      if (lists[n - 1].empty() && ownEntry(n)) lists[n - 1].push_back({SerieOf(row_, n), CodiceOf(row_, n)});
    }
    // Position 1 leads: without an entry for it, nothing is copied.
    if (lists[0].empty()) return;
    int32_t total = 1;
    // An empty list counts as one, because the walk goes through it once: lists of 2, 0 and 3 give
    // 6 combinations.
    for (int n = 0; n < count; ++n) total *= std::max<int32_t>(1, static_cast<int32_t>(lists[n].size()));
    if (unitAnchor) total = static_cast<int32_t>(lists[0].size());
    Profile saved[4];
    for (int n = 1; n <= count; ++n) saved[n - 1] = ProfileAt(n);
    // Sets position n to each of its entries and recurses to the next; past the last position,
    // `row_` holds one full combination.
    std::function<void(int)> walk = [&](int n) {
      if (n > count) {
        // Under the anchor, positions 2 and 3 must carry the same series and code as position 1,
        // unless their list is empty. With lists {X, Y}, {X, Y} and {}, four combinations are
        // walked and two are copied, which is the total reported.
        if (unitAnchor) {
          for (int k = 2; k <= 3; ++k) {
            if (!lists[k - 1].empty() && (std::strcmp(SerieOf(row_, k), row_.SerieProfilo1) != 0 ||
                                          std::strcmp(CodiceOf(row_, k), row_.CodiceProfilo1) != 0))
              return;
          }
        }
        Copy(kind, total);
        return;
      }
      if (lists[n - 1].empty()) {
        walk(n + 1);
        return;
      }
      for (const Entry& e : lists[n - 1]) {
        SetProfile(n, e.serie.c_str(), e.codice.c_str());
        walk(n + 1);
      }
    };
    walk(1);
    // The walk leaves its last combination in the row, so the base profiles are put back here.
    for (int n = 1; n <= count; ++n) SetProfile(n, saved[n - 1].serie, saved[n - 1].codice);
  }

  // Chooses by kind which positions vary and whether they do so alone, as a pair or in
  // combinations. LDT fields set to "EMPTY" on the way are not restored here, so later steps must
  // not expect the base row's names in them.
  void MakeCopies(const Kind& kind) {
    auto always = [](int) { return true; };
    switch (kind.row.code) {
      // Direzione tells which side of the row to vary: 0 means position 1, anything else position
      // 2.
      case 1: SinglePosition(kind, row_.Direzione != 0 ? 2 : 1); break;
      case 2: case 3: case 9: case 12: case 100: case 101: case 102: case 107: SinglePosition(kind, 1); break;
      case 4: Pair(kind); break;
      case 5:
        if (row_.Direzione == 0) SinglePosition(kind, 1);
        else List(kind, 2, always, false);
        break;
      case 6: case 11: case 13:
        // NonEmpty lets a field holding "EMPTY" through, so such a row is still combined, with
        // that position able to keep its own profile.
        if (NonEmpty(row_.Ldt) && NonEmpty(row_.Ldt2)) List(kind, 2, always, false);
        break;
      case 7:
        // Positions 1 and 2 fall back to their own profile in any case; 3 and 4 do so only if
        // their LDT field has a text.
        if (NonEmpty(row_.Ldt) && (NonEmpty(row_.Ldt2) || NonEmpty(row_.Ldt3) || NonEmpty(row_.Ldt4)))
          List(kind, 4, [&](int n) { return n <= 2 || NonEmpty(LdtOf(row_, n)); }, false);
        break;
      case 8:
        // Only position 2 counts for this kind, so position 1 is marked "EMPTY" before copying.
        if (NamesLdt(row_.Ldt2)) {
          CopyText("EMPTY", row_.Ldt, sizeof row_.Ldt);
          SinglePosition(kind, 2);
        }
        break;
      case 10: case 99:
        if (NonEmpty(row_.Ldt) || NonEmpty(row_.Ldt2) || NonEmpty(row_.Ldt3)) List(kind, 3, always, false);
        break;
      case 103:
        if (NonEmpty(row_.Ldt) || NonEmpty(row_.Ldt2)) List(kind, 2, always, false);
        break;
      case 105:
        // Two named LDTs are combined, each with its own codes. With one, the other field is
        // marked "EMPTY" and the named position takes the codes of the base LDT.
        if (NamesLdt(row_.Ldt) && NamesLdt(row_.Ldt2)) {
          List(kind, 2, always, false);
        } else if (NamesLdt(row_.Ldt)) {
          CopyText("EMPTY", row_.Ldt2, sizeof row_.Ldt2);
          SinglePosition(kind, 1);
        } else if (NamesLdt(row_.Ldt2)) {
          CopyText("EMPTY", row_.Ldt, sizeof row_.Ldt);
          SinglePosition(kind, 2);
        }
        break;
      case 106:
        // A position that names no LDT gets no fallback entry, and the anchor keeps the remaining
        // ones on a single profile.
        if (NonEmpty(row_.Ldt) || NonEmpty(row_.Ldt2) || NonEmpty(row_.Ldt3))
          List(kind, 3, [&](int n) { return NamesLdt(LdtOf(row_, n)); }, true);
        break;
      default: break;
    }
  }

  // Taken when the object is built, so errors reported earlier do not count against this run.
  const uint64_t reportsBefore_ = ErrorReportCount();
  char* code_;
  int32_t kind_;
  int32_t key_;
  bool scan_;
  DalProgressFn rowReport_, copyReport_;
  LdtAccessoryRow row_;
  int32_t rowIndex_ = 0, total_ = 0, copies_ = 0;
  int32_t specCount_ = 0, insertIndex_ = 0;
  bool seriesRule_ = false;
  int32_t basePk_ = 0, disabled_ = 0, lk_ = 0;
  std::string lkText_;
};

}  // namespace

extern "C" {

// Returns the number of copies stored, or -1 on failure. When scanning, `code` is an output buffer
// that is rewritten for each row, so its content on entry is not used.
DAL_EXPORT int32_t dalUpdLdtAccessoriFromSpecCodeEx2(char* code, int32_t kind, const char* machine, int32_t key,
                                                     uint8_t scan, DalProgressFn rowReport, DalProgressFn copyReport) {
  return desc::Guarded("dalUpdLdtAccessoriFromSpecCodeEx2", [&]() -> int32_t {
    // Propagations queue behind each other; writers of single rows go on beside them, the
    // unique keys of the rows keeping every copy single.
    ScopedTransaction transaction(MainConnectionToExecute(), WriterLock::Propagation);
    // Built after the transaction has been opened, so its error baseline covers just the work done
    // inside it.
    Propagation p(code, kind, machine, key, scan != 0, rowReport, copyReport);
    const int32_t copies = p.Run();
    if (copies < 0) return -1;  // the transaction rolls back; the failure has been reported
    transaction.Commit();
    return copies;
  });
}

DAL_EXPORT int32_t dalUpdLdtAccessoriFromSpecCode(char* code) {
  // Widest form: kind 0, machine "%" and no key, so neither a kind nor a single row is singled
  // out.
  return dalUpdLdtAccessoriFromSpecCodeEx2(code, 0, "%", 0, 0, nullptr, nullptr);
}

DAL_EXPORT int32_t dalUpdLdtAccessoriFromSpecCodeEx(char* code, int32_t kind, const char* machine) {
  return dalUpdLdtAccessoriFromSpecCodeEx2(code, kind, machine, 0, 0, nullptr, nullptr);
}

DAL_EXPORT int32_t dalUpdLdtAccessoriFromSpecCodeEx_FromLdtData(char* code, int32_t kind, const char* machine,
                                                               const LdtAccessoryRow* row, DalProgressFn rowReport,
                                                               DalProgressFn copyReport) {
  // Stays 0 without a row or with an unknown kind; the run is then not tied to one stored row.
  int32_t key = 0;
  if (row) {
    if (const Kind* k = KindByCode(row->TipoLav)) key = GetPkId(*k, row);
  }
  return dalUpdLdtAccessoriFromSpecCodeEx2(code, kind, machine, key, 0, rowReport, copyReport);
}

}  // extern "C"
