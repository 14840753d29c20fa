// Merging piece files into the current piece (command 33019) and inserting a generic piece file
// at a host machining.
#include "document/ldt_merge.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/app_log.h"
#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/piece_order.h"
#include "ldt/ldt_env.h"
#include "ldt/ldt_format.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "profiles/dprofile_ini.h"

namespace document {

namespace fs = std::filesystem;

// Validity 0 or a version below 25 means the file makes no claim about its profile. With validity
// 1 only the header's own profile fits; with other values a match among the specific codes is
// enough. Case is ignored throughout.
bool LdtMergeFacts::ProfileDiffers(const std::string& s, const std::string& c) const {
  if (version < 25 || validity == 0) return false;
  // The header names the file's own profile; specific codes add others.
  if (platform::EqualsNoCase(series, s) && platform::EqualsNoCase(code, c)) return false;
  if (validity == 1) return true;
  return std::none_of(specificCodes.begin(), specificCodes.end(), [&](const auto& sc) {
    return platform::EqualsNoCase(sc.first, s) && platform::EqualsNoCase(sc.second, c);
  });
}

bool ReadLdtMergeFacts(std::string_view bytes, LdtMergeFacts& f) {
  f = LdtMergeFacts{};
  // The length test has to come before the header is decoded.
  if (!ldt::HasLdtSignature(bytes) || bytes.size() < 512) return false;
  ldt::LdtHeader h;
  ldt::DecodeHeaderFields(bytes, h);
  f.version = h.version;
  f.ordered = h.ordered == 1;
  f.series = h.series;
  f.code = h.code;
  f.validity = static_cast<int16_t>(h.validity);
  f.placeRot = h.placeRot;
  // These header values are compared later with the placement of the piece's profile in
  // MergeLdtFile.
  f.placeMirror = h.placeMirror;
  // A file too old to merge is told apart from a broken one by its header alone.
  if (f.version < 100) return true;
  const ldt::LdtReadResult read = ldt::ReadLdtBytes(bytes);
  if (read.status != ldt::ReadStatus::Ok) return false;
  for (const ldt::TaggedBlock& b : read.file.blocks)
    if (b.tag == "CODS") f.specificCodes = ldt::DecodeSpecificCodes(b.body);
  for (const ldt::LdtCut& c : read.file.cuts) {
    // Cut kinds 27 to 29 count as probing. One such cut is enough to make MergeLdt refuse the
    // file.
    if (c.kind >= 27 && c.kind <= 29) f.probing = true;
    if (c.refPoint != 0) ++f.referencePoints;
  }
  // Kinds 3 and 4 are generic files, with more than one cut and with at most one; the callers part
  // at 3. Others start at 1 and become 2 when a named guide of kind 1 or 2 is found.
  f.kind = h.generic != 0 ? (h.cutCountWord > 1 ? 3 : 4) : 1;
  if (f.kind == 1)
    for (const ldt::LdtUnit& u : read.file.units) {
      if (u.type != ldt::kTypeRLine) continue;
      const ldt::GuideFields line = ldt::DecodeGuideFields(u.body, f.version);
      if (line.lineByte != 0 && (line.kind == 1 || line.kind == 2) && !line.name.empty()) {
        f.kind = 2;
        break;
      }
    }
  return true;
}

// Accepts a bare piece file or a package and brings both to the same form: one piece's bytes plus
// companion files. The reason is filled in only on failure.
bool ReadMergeSource(const std::string& path, MergeSource& source, std::string& why) {
  source = MergeSource{};
  const fs::path host = platform::ToHostPath(path);
  std::string bytes;
  std::error_code ec;
  if (!fs::is_regular_file(host, ec) || !platform::ReadFileBytes(host, bytes)) {
    why = GetMessageText("ERR_FILE_NON_LEGGIBILE");
    return false;
  }
  // Zip archives begin with these two letters. An empty file passes as a bare one here and is
  // turned down by the signature test in ReadLdtMergeFacts.
  if (bytes.compare(0, 2, "PK") != 0) {
    source.ldtName = platform::GetFileName(path);
    source.bytes = std::move(bytes);
    return true;
  }
  std::vector<PackageMember> members;
  if (!ReadPackageMembers(host.string(), members)) {
    why = GetMessageText("ERR_IMP_CARICARE_LDT");
    return false;
  }
  for (PackageMember& m : members) {
    if (!IsSingleFileName(m.name)) continue;  // a folder or ".." in a received package
    const bool ldt = platform::EqualsNoCase(platform::GetExtension(m.name), ".ldt");
    // The first .ldt member with a valid signature is the piece; later ones, and any without the
    // signature, travel as companions.
    if (ldt && source.bytes.empty() && ldt::HasLdtSignature(m.bytes)) {
      source.ldtName = m.name;
      source.bytes = std::move(m.bytes);
    } else {
      source.companions.push_back(std::move(m));
    }
  }
  if (source.bytes.empty()) {
    why = GetMessageText("ERR_IMP_CARICARE_LDT");
    return false;
  }
  return true;
}

void PlaceCompanions(const std::vector<PackageMember>& companions, const std::string& folder) {
  const fs::path dir = platform::ToHostPath(folder);
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (const PackageMember& m : companions) {
    // A file already in the folder is kept, so a package cannot overwrite it.
    if (!IsSingleFileName(m.name) || fs::exists(dir / m.name, ec)) continue;
    platform::WriteFileAtomic(dir / m.name, m.bytes);
  }
}

}  // namespace document

using namespace document;

namespace {

void Say(const std::string& text, unsigned icon = platform::MB_ICONWARNING) {
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | icon);
}

bool Ask(const std::string& text) {
  return platform::Ui().MessageBox(text, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

// The sum equals the link id when one slot is filled: 0, 57, 0 gives 57. With no slot filled it is
// 0, meaning no link.
int ProbeLinkId(const QCut& c) { return c.probeSlots[0] + c.probeSlots[1] + c.probeSlots[2]; }

// The mark tells what a read brought in from what the piece already had. It lasts until
// InstallMergedPiece clears it.
bool IsCameIn(const CyberSpace* o) { return (o->flags & 0x100) != 0; }

// The piece fields a read in append mode takes from the file; the piece keeps its own.
void KeepPieceFields(QBar& merged, const QBar& piece) {
  merged.lavOrdinateMode = piece.lavOrdinateMode;
  merged.editPassword = piece.editPassword;
  merged.drillDef = piece.drillDef;
  merged.ldtValidity = piece.ldtValidity;
  merged.rotateWithProfile = piece.rotateWithProfile;
  merged.preservePosition = piece.preservePosition;
  merged.isGeneric = piece.isGeneric;
  merged.symmetryMode = piece.symmetryMode;
  merged.machiningCode = piece.machiningCode;
  merged.minLength = piece.minLength;
  merged.maxLength = piece.maxLength;
  merged.autoProcessingState = piece.autoProcessingState;
  merged.customProfiles = piece.customProfiles;
  merged.description = piece.description;
  merged.notes = piece.notes;
}

}  // namespace

// Reads the file into a snapshot, so the piece itself is untouched if anything fails. Returns null
// after telling the user, or a piece the caller owns and must either install or delete.
QBar* CCAMDoc::ReadIntoCopy(QBar& piece, const std::string& path, const MergeSource& source) {
  QBar* copy = Snapshot(piece);
  // Whatever is not in this set after the load came from the file. The pointers are those of the
  // copy, not of the original piece.
  std::set<const CyberSpace*> before(copy->objects.begin(), copy->objects.end());
  before.insert(copy->cuts.begin(), copy->cuts.end());
  std::set<CMGuid, bool (*)(const CMGuid&, const CMGuid&)> guids(
      [](const CMGuid& a, const CMGuid& b) { return a.Bytes() < b.Bytes(); });
  for (const QCut* c : copy->cuts) guids.insert(c->guid1);
  ldt::LdtLoadInfo info;
  ldt::LdtArchive archive{path, source.bytes, this};
  // The loader gets the address of the pointer, so the result is checked for null as well as for
  // an error code.
  const int rc = ldt::LoadLDT(archive, nullptr, &copy, m_tools, 0, 1, {}, 0, &info);
  if (rc >= 1 || !copy) {
    DeleteBar(copy);
    Say(GetMessageText("ERR_IMP_CARICARE_LDT") + "\n" + path + "\n" + GetMessageText("ERR_LOADING_LDT") + " - Error " +
        std::to_string(rc));
    return nullptr;
  }
  // Has to follow the load, which overwrites these fields with the file's.
  KeepPieceFields(*copy, piece);
  // The package's other files join the temporary folder only for a piece that was read.
  PlaceCompanions(source.companions, TempFolder());
  // What came in takes ids above every id of the program, and machinings a GUID of their own
  // when theirs is taken (the same file merged twice).
  for (CyberSpace* o : copy->objects)
    if (!before.count(o)) o->id = ++cyberSpaceCount;
  for (QCut* c : copy->cuts)
    if (!before.count(c)) {
      c->id = ++cyberSpaceCount;
      // The insert fails when the GUID belongs to the piece or to an earlier cut of the same file,
      // and then a new one is made. A null GUID stays null.
      if (!c->guid1.IsNull() && !guids.insert(c->guid1).second) c->guid1 = CMGuid::New();
    }
  return copy;
}

// Takes over the merged piece in each case: it becomes the current one, or is deleted when there
// is no current piece to replace.
void CCAMDoc::InstallMergedPiece(QBar* merged) {
  if (IndexOf(m_currentBar) < 0) {
    DeleteBar(merged);
    return;
  }
  // Anything that needs IsCameIn has to be finished before this point.
  for (QCut* c : merged->cuts) c->flags &= ~0x100;
  for (CyberSpace* o : merged->objects) o->flags &= ~0x100;
  // The views drop the old piece's objects before that piece is replaced.
  Present(Presentation::RemoveAll);
  ReplaceCurrentBar(merged);
  CompileMissingShapes();
  SetModifiedFlag(true);
  RedrawCurrentObject(0, true, kHintAll);
}

void CCAMDoc::OnInserisciLdt() {
  if (!m_currentBar) return;
  // MergeLdtFile takes no snapshot of its own, so it is taken here, ahead of the merge.
  PushUndo(GetMessageText("RIB_INSERISCI_LDT"));
  std::string folder = settings.ldtFolder;
  if (settings.useLastSerie && !settings.lastSerie.empty()) {
    // The dialog opens in the last series' folder only when that folder exists, else in the
    // general one.
    const std::string series = platform::JoinWindows(settings.ldtFolder, settings.lastSerie) + "\\";
    std::error_code ec;
    if (fs::is_directory(platform::ToHostPath(series), ec)) folder = series;
  }
  platform::FileChoice choice;
  choice.title = GetMessageText("IDS_CARICA_LDT");
  choice.filter = "Tornix Files (*.ldt;*.zud)|*.ldt;*.zud||";
  choice.defaultExtension = "ldt";
  choice.initialPath = folder;
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return;
  MergeLdtFile(*chosen);
}

// Returns the number of machinings added, or -1 when the merge was refused or failed. The refusals
// come before ReadIntoCopy, so up to there nothing needs to be taken back.
int CCAMDoc::MergeLdtFile(const std::string& path) {
  QBar* piece = m_currentBar;
  if (!piece || !piece->profile) return -1;
  MergeSource source;
  std::string why;
  if (!ReadMergeSource(path, source, why)) {
    Say(why + "\n" + path);
    return -1;
  }
  LdtMergeFacts facts;
  if (!ReadLdtMergeFacts(source.bytes, facts)) {
    Say(GetMessageText("ERR_IMP_CARICARE_LDT") + "\n" + path);
    return -1;
  }
  // Must come before the tests on kind and probing data, because for such versions
  // ReadLdtMergeFacts stops after the header.
  if (facts.version < 100) {
    Say(GetMessageText("IDS_MERGE_WITH_CAM_LDT_NOT_ALLOWED"));
    return -1;
  }
  // Ordered and unordered pieces do not mix: the renumbering further down is applied to the merged
  // piece as a whole.
  if (facts.ordered != IsOrdered(*piece)) {
    Say(GetMessageText("IDS_MERGE_NOT_POSSIBLE__ORDERED_AND_NOT_ORDERED_LDT"));
    return -1;
  }
  const ldt::ProfileFacts own = ldt::Profiles().Facts(*piece->profile);
  // The file's profile is looked up by series and code in the profile table. Its rotation must
  // equal the piece's; mirroring is compared as yes or no, so 1 and 2 agree.
  const profiles::PlacementRecord theirs =
      profiles::ReadPlacementRecord(settings.workFolder + profiles::kDprofileFileName, facts.series, facts.code);
  // The reader turns every object of the piece when the file's stored placement differs, so
  // that placement has to agree too, not only the profile reference data.
  if (theirs.rotation != own.placeRot || (theirs.mirror != 0) != (own.placeMirror != 0) ||
      (facts.validity == 1 && (facts.placeRot != own.placeRot || (facts.placeMirror != 0) != (own.placeMirror != 0)))) {
    Say(GetMessageText("ERR_ROTAZIONE_PROFILI_NON_COMPATIBILE"));
    return -1;
  }
  if (facts.kind >= 3) {
    Say(GetMessageText("ERR_SOLO_LDT_ASSOLUTI_O_RELATIVI"));
    return -1;
  }
  // A different profile is a question for the user, except when the file's cuts use reference
  // points the piece's profile lacks. Exactly one of the two questions is asked before the merge
  // goes on.
  if (facts.ProfileDiffers(piece->profile->series, piece->profile->code)) {
    if (facts.referencePoints > 0 && !own.hasReferencePoints) {
      Say(GetMessageText("ERR_PROFILO_NON_DI_QVPRO"));
      return -1;
    }
    if (!Ask(GetMessageText("ERR_PROFILO_NON_COMPATIBILE_PROSEGUIRE"))) return -1;
  } else if (!Ask(GetMessageText("IDS_MERGE_LDT"))) {
    return -1;
  }
  const size_t countBefore = piece->cuts.size();
  QBar* merged = ReadIntoCopy(*piece, path, source);
  if (!merged) return -1;

  // Named guides of the file become ordinary guides at a value the user gives.
  for (CyberSpace* o : merged->objects) {
    if (o->GetType() != OT_QRLINE || !IsCameIn(o)) continue;
    auto* line = static_cast<QRLine*>(o);
    if (!line->IsNamedLine()) continue;
    // In mode -1 the guide is switched to mode 0; in other modes losing the unpositioned flag is
    // enough.
    if (line->position.mode == -1) line->position.mode = 0;
    else line->position.start.flags &= ~VEC_UNPOSITIONED;
    if (line->shown) {
      const std::string current = line->position.start.GetText(false);
      std::string proposed = current;
      // Question marks are taken out of the proposal, so a text such as "120?" is offered as
      // "120".
      proposed.erase(std::remove(proposed.begin(), proposed.end(), '?'), proposed.end());
      const auto typed = platform::Ui().AskTextValue(
          GetMessageText("IDS_INSERT_VAL_FOR") + "\n " + line->name + " =  " + current,
          GetMessageText("IDS_FOUND_NOT_POS_RLINE"), proposed);
      // If the user cancels, the guide keeps the value it came with.
      if (typed) line->position.start.SetFromText(*typed, false);
    }
  }
  if (IsOrdered(*merged)) {
    // Numbers run from 1 in list order over old and new machinings alike, replacing the numbers
    // both had.
    uint16_t n = 1;
    for (QCut* c : merged->cuts) SetOrderNumber(*c, n++);
  }
  // Probe links: the file's probing operations came in with ids of their own, so a link id of
  // the file that equals one of the piece now names the new probing operation, and the new
  // machinings follow it; the piece's own links stay as they were.
  std::vector<QCut*> oldCuts, newCuts;
  for (QCut* c : merged->cuts) (IsCameIn(c) ? newCuts : oldCuts).push_back(c);
  const bool oldUseProbes = std::any_of(oldCuts.begin(), oldCuts.end(), [](const QCut* c) {
    return !IsProbing(*c) && c->probeLinks[0] + c->probeLinks[1] + c->probeLinks[2] != 0;
  });
  const bool oldHaveProbes = std::any_of(oldCuts.begin(), oldCuts.end(), [](const QCut* c) { return IsProbing(*c); });
  // This only warns that the piece's own machinings link to probings it does not have; the merge
  // goes on.
  if (oldUseProbes && !oldHaveProbes) Say(GetMessageText("ERR_PROBE_1"));
  for (QCut* probe : newCuts) {
    if (!IsProbing(*probe)) continue;
    // Read before the slots are rewritten, since it is the file's old id. If it is 12 and the
    // probing now has id 530, its filled slots become 530, and so does each link of 12 among the
    // new machinings.
    const int link = ProbeLinkId(*probe);
    if (link == 0) continue;
    for (int& slot : probe->probeSlots)
      if (slot != 0) slot = probe->id;
    for (QCut* c : newCuts)
      for (int32_t& ref : c->probeLinks)
        if (ref == link && c != probe) ref = probe->id;
  }
  // Probe groups of an ordered piece: a group number of the file that the piece uses already
  // moves above every group of the piece.
  if (IsOrdered(*merged)) {
    std::set<uint16_t> oldGroups;
    for (const QCut* c : oldCuts)
      if (IsProbing(*c) && GroupNumber(*c) != 0) oldGroups.insert(GroupNumber(*c));
    for (uint16_t s : oldGroups) {
      uint16_t top = s;
      // The highest group is taken over the whole merged piece, file included, and again each
      // round because the last one may have raised it. With groups 1 and 2 in the piece and 1 and
      // 3 in the file, the file's 1 becomes 4.
      for (const QCut* c : merged->cuts)
        if (IsProbing(*c)) top = std::max(top, GroupNumber(*c));
      const uint16_t fresh = static_cast<uint16_t>(top + 1);
      bool moved = false;
      for (QCut* c : newCuts) {
        if (IsProbing(*c) && GroupNumber(*c) == s) SetGroupNumber(*c, fresh), moved = true;
        else if (!IsProbing(*c) && static_cast<uint16_t>(c->angularGroup) == s) c->angularGroup = static_cast<int16_t>(fresh);
      }
      (void)moved;
    }
  }
  // Counted while merged is still in this method's hands.
  const int added = static_cast<int>(merged->cuts.size()) - static_cast<int>(countBefore);
  InstallMergedPiece(merged);
  if (added > 0) Say(platform::Format("Aggiunte %d lavorazioni", added), platform::MB_ICONINFORMATION);
  return std::max(added, 0);
}

// Inserts a generic file at the host and returns 1, or 0 if nothing was merged. On success the
// current piece has been replaced, so the caller must look the host up again instead of using its
// old pointer.
int CCAMDoc::MergeLdt(QBar* piece, const std::string& path, QCut* host) {
  if (!piece || piece != m_currentBar || !host || !piece->profile) return 0;
  PushUndo(GetMessageText("RIB_INSERISCI_LDT_GENERICO"));
  std::error_code ec;
  if (!fs::exists(platform::ToHostPath(path), ec)) {
    Say(GetMessageText("ERR_FILE_NOT_FOUND") + ": " + path);
    return 0;
  }
  MergeSource source;
  std::string why;
  LdtMergeFacts facts;
  if (!ReadMergeSource(path, source, why) || !ReadLdtMergeFacts(source.bytes, facts)) {
    // The reason is empty when the file could be read but its contents were rejected; the general
    // text then stands in.
    Say((why.empty() ? GetMessageText("ERR_IMP_CARICARE_LDT") : why) + "\n" + path);
    return 0;
  }
  // The counterpart of the test in MergeLdtFile: each entry takes the kinds the other refuses.
  if (facts.kind < 3) {
    Say(GetMessageText("ERR_SOLO_LDT_GENERICI"));
    return 0;
  }
  if (facts.probing) {
    Say(GetMessageText("IDS_MERGE_WITH_PROBE_OPS_NOT_ALLOWED"));
    return 0;
  }
  // Taken from the piece before the file's machinings arrive, so the number is free in the piece
  // they join.
  const int group = piece->GetFirstFreeCutNumber();
  QBar* merged = ReadIntoCopy(*piece, path, source);
  if (!merged) return 0;
  // The host as the copy holds it (the copy keeps the piece's ids).
  QCut* place = nullptr;
  // Works because Snapshot gives the copied cuts their originals' ids and ReadIntoCopy renumbers
  // only the newcomers.
  for (QCut* c : merged->cuts)
    if (!IsCameIn(c) && c->id == host->id) place = c;
  if (!place) {
    DeleteBar(merged);
    return 0;
  }
  const std::string title = platform::GetFileTitle(path);
  for (QCut* c : merged->cuts) {
    if (!IsCameIn(c)) continue;
    if (c->sideCode == 3) {
      // Has to run before the references are redirected below; afterwards they lead to the host's
      // lines, which would lose their names and flags.
      for (MultiVector* m : {&c->position, &c->sectionRepeat})
        if (CyberSpace* r = m->start.reference; r && r->GetType() == OT_QRLINE) {
          auto* line = static_cast<QRLine*>(r);
          line->position.mode = 0;
          line->flags &= 0x100;  // only the merge mark stays until the end
          line->name.clear();
        }
      // The machining leaves the file's axis lines and hangs on the host's references instead.
      c->position.start.SetReference(place->position.start.reference);
      c->sectionRepeat.start.SetReference(place->sectionRepeat.start.reference);
      c->offsetW.SetReference(place->offsetW.reference);
      c->offsetH.SetReference(place->offsetH.reference);
      c->position.start.SetDirection(1, 0, 0);
      // Offsets add up: with the host at 250 and the machining at 30 in its file, it lands at 280.
      c->position.start.offset += place->position.start.offset;
      c->offsetW.offset += place->offsetW.offset;
      c->offsetH.offset += place->offsetH.offset;
      // Unlike the offsets, the angles are taken from the host outright and the file's own are
      // dropped.
      c->alpha = place->alpha;
      c->beta = place->beta;
      c->sideCode = 0;
      // The derived directions and values come last, once references, offsets and angles are
      // final.
      c->UpdateAxisDirections(false);
      c->EvaluateLav(0);
    }
    if (GroupNumber(*c) != 0) {
      // Grouped machinings of the file share this one new number and take the file's title, cut to
      // 39 characters, as label. Those with group 0 keep their own.
      SetGroupNumber(*c, static_cast<uint16_t>(group));
      c->label = title.substr(0, 39);
    }
  }
  merged->defaultSide = 0;
  merged->isGeneric = 0;
  InstallMergedPiece(merged);
  return 1;
}

void CCAMDoc::InsertLdtFromFile() {
  // Needs exactly one selected object, and it must be a machining, because that one is the host to
  // be replaced.
  if (!m_currentBar || m_selection.size() != 1 || m_selection[0]->GetType() != OT_QCUT) {
    UpdateAllViewsEx(nullptr, kHintAll);
    return;
  }
  auto* host = static_cast<QCut*>(m_selection[0]);
  // Noted now because the merge swaps in another piece and the host pointer no longer leads into
  // the current one.
  const int hostId = host->id;
  const CMGuid hostGuid = host->guid1;
  // The selection points into the piece that is about to be replaced.
  m_selection.clear();
  platform::FileChoice choice;
  choice.title = GetMessageText("IDS_CARICA_LDT");
  choice.filter = "Tornix Files (*.ldt;*.zud)|*.ldt;*.zud||";
  choice.defaultExtension = "ldt";
  choice.initialPath = settings.ldtFolder;
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return;
  if (MergeLdt(m_currentBar, *chosen, host) != 1) {
    UpdateAllViewsEx(nullptr, kHintAll);
    return;
  }
  // The host of the merged piece, by its GUID (by id when it has none); the new machinings
  // take its place.
  auto& cuts = m_currentBar->cuts;
  auto it = std::find_if(cuts.begin(), cuts.end(), [&](const QCut* c) {
    // The merged piece holds its own copy of the host, with the same id and GUID, so either finds
    // it.
    return hostGuid.IsNull() ? c->id == hostId : c->guid1 == hostGuid;
  });
  if (it == cuts.end()) return;
  QCut* gone = *it;
  // The order matters: views, list, references and shape store all let go of the cut by its
  // pointer, and only then is it deleted.
  Present(Presentation::RemoveObject, gone);
  cuts.erase(it);
  m_currentBar->UnlinkReferencesTo(gone);
  m_shapes.Forget(gone);
  delete gone;
  UpdateAllViewsEx(nullptr, kHintAll);
}
