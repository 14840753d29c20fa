/*
 * Builds, merges and stores lots and the profile and colour lists that go with them. A lot owns
 * its job orders, pieces and machinings, and job orders own their structures; the links between
 * them are plain pointers, which the archive replaces by positions and reading turns back into
 * pointers. A schema number decides which fields an archive holds, so each writer and its reader
 * must test the same schema limits in the same order. The persistent lists share one frame of
 * header, schema and items, and each list type supplies its own item reader and writer.
 */
#include "libs/lottara/lot_model.h"

#include <atomic>
#include <mutex>
#include <filesystem>
#include <random>
#include <system_error>
#include <unordered_map>

#include "core/messages.h"
#include "libs/lottara/lot_archive.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace lottara {

namespace {

// Borrowed, not owned: the caller keeps the translator alive while structures can still be made.
// Null selects the built-in Italian name.
std::atomic<const MTranslator*> g_translator{nullptr};

// Lot files hold a few thousand pieces; anything far larger is not a lot file.
constexpr uintmax_t kMaxArchiveBytes = 256u << 20;

// Smallest archive size of one item, which bounds the counts a file may claim.
constexpr uint32_t kMinJobOrder = 20, kMinStructure = 12, kMinPiece = 72, kMinMachining = 14,
                   kMinVariable = 10, kMinProfile = 20, kMinColour = 12, kMinClamp = 8;

// Gives 64 random bits as 16 upper-case hex digits, padded with zeros. The engine is shared by all
// threads and changes with every draw, hence the lock.
std::string NewPieceId() {
  static std::mt19937_64 engine{std::random_device{}()};
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  return platform::Format("%016llX", static_cast<unsigned long long>(engine()));
}

bool ReadArchiveFile(const std::string& path, std::string& bytes) {
  const auto host = platform::ToHostPath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(host, ec)) return false;
  const auto size = std::filesystem::file_size(host, ec);
  // The size is checked before reading, so an oversized file is refused without being loaded.
  if (ec || size > kMaxArchiveBytes) return false;
  return platform::ReadFileBytes(host, bytes);
}

bool WriteArchiveFile(const std::string& path, const std::string& bytes) {
  return platform::WriteFileAtomic(platform::ToHostPath(path), bytes);
}

void WriteColour(ArchiveWriter& out, const MColore& c) {
  for (const auto& t : c.texts) out.Text(t);
}
bool ReadColour(ArchiveReader& in, MColore& c) {
  for (auto& t : c.texts)
    if (!in.Text(t)) return false;
  return true;
}

// Head of every archive: its header text and schema.
bool ReadHead(ArchiveReader& in, std::string& header, int& schema) {
  // A schema above the current one is refused, because the readers would not know its layout and
  // would lose their place in the bytes.
  return in.Text(header) && in.I32(schema) && schema >= 0 && schema <= kCurrentSchema;
}

}  // namespace

// Numbers below 100 are schemas already and pass unchanged; larger ones are program versions. For
// example 20200 gives 3, 30205 gives 7, 30206 gives 10 and 30300 gives 13.
int LotSchemaOfVersion(int version) {
  if (version < 0) return kCurrentSchema;
  if (version < 100) return version;
  if (version <= 20200) return 3;
  if (version <= 30205) return 7;
  if (version <= 30299) return 10;
  return 13;
}

// Lists move to schema 10 earlier than lots do: version 30100 gives 10 here but 7 in
// LotSchemaOfVersion, so the two tables cannot be merged.
int ListSchemaOfVersion(int version) {
  if (version < 0) return kCurrentSchema;
  if (version < 100) return version;
  if (version <= 20200) return 3;
  if (version <= 29999) return 7;
  if (version <= 30299) return 10;
  return 13;
}

int LibraryVersion() { return kLibraryVersion; }

void SetTranslator(const MTranslator* translator) { g_translator = translator; }

// Every new piece draws a fresh id; Add and FromBytes then overwrite it with the id of the piece
// they reproduce.
MPezzo::MPezzo(MStruttura* s) : structure(s), id(NewPieceId()) {}

MStruttura::MStruttura(MCommessa* j) : jobOrder(j) {
  MLotto* lot = j ? j->lot : nullptr;
  // The counter is raised before use, so a lot whose counter stands at 4 numbers its next
  // structure 5. With no job order or no lot, no counter moves, which the copying and reading code
  // relies on.
  if (lot) number = ++lot->structureCounter;
  const MTranslator* t = g_translator.load();
  const std::string name = t ? t->Message("ID_MSG_NOME_NUOVA_STRTTURA") : "Nuova Struttura";
  label = description = name + " " + std::to_string(number);
}

// Takes the lot's texts as starting values only; later changes to the lot do not reach the job
// order.
MCommessa::MCommessa(MLotto* l) : lot(l) {
  if (l) code = l->code, description = l->description, date = l->date;
}

MLotto::MLotto() = default;

// The list borrows the machinings, so it must not be used after the lot has released them.
MListaLavorazioni::MListaLavorazioni(const MLotto& lot) {
  for (const auto& m : lot.machinings) items.push_back(m.get());
}

// Appends to what the output list already holds. That list must not be this one, since growing it
// would invalidate the running loop.
void MListaLavorazioni::GetListaLavorazioniDiPezzo(const MPezzo* piece, MListaLavorazioni* out) const {
  for (MLavorazione* m : items)
    if (m->piece == piece) out->items.push_back(m);
}

// Appends a deep copy of the other lot, following job order, structure, piece and machining so
// that each copy can be linked to its new parent. The lot's own texts are filled only where empty.
// The other lot must be a different object, because its vectors are walked while this lot's grow.
void MLotto::Add(const MLotto* other) {
  if (code.empty()) code = other->code;
  if (description.empty()) description = other->description;
  if (date.empty()) date = other->date;
  for (const auto& job : other->jobOrders) {
    auto copy = std::make_unique<MCommessa>(this);
    copy->code = job->code, copy->description = job->description, copy->date = job->date;
    copy->machine = job->machine, copy->note = job->note;
    for (const auto& s : job->structures) {
      // Built without the constructor's numbering: the copy keeps its number.
      auto sc = std::make_unique<MStruttura>(nullptr);
      // The address stays valid when the unique_ptr is later moved into jobOrders, since only the
      // pointer moves and not the object.
      sc->jobOrder = copy.get();
      sc->label = s->label, sc->description = s->description, sc->number = s->number;
      // Keep the counter ahead of every number the lot holds, so a new structure is not a twin.
      if (sc->number > structureCounter) structureCounter = sc->number;
      // Pieces sit in one flat vector, so the whole vector is searched for each structure. The
      // copies therefore end up grouped by structure, whatever their order was in the source.
      for (const auto& p : other->pieces) {
        if (p->structure != s.get()) continue;
        auto pc = std::make_unique<MPezzo>(sc.get());
        // The id is kept, so a piece has the same id in both lots, and adding one lot twice gives
        // pieces with equal ids.
        pc->id = p->id, pc->code = p->code, pc->series = p->series, pc->drawingFile = p->drawingFile;
        pc->barCode = p->barCode;
        for (int i = 0; i < 4; ++i) pc->info[i] = p->info[i];
        pc->quantity = p->quantity * 1, pc->length = p->length, pc->positioning = p->positioning;
        pc->angleTSX = p->angleTSX, pc->angleTDX = p->angleTDX;
        pc->angleBSX = p->angleBSX, pc->angleBDX = p->angleBDX;
        pc->view = p->view, pc->bottomCutLeft = p->bottomCutLeft, pc->bottomCutRight = p->bottomCutRight;
        pc->outerColour.Clone(&p->outerColour), pc->innerColour.Clone(&p->innerColour);
        pc->clamps = p->clamps;
        // Taken before the move, which leaves pc null; the machinings below need the new piece's
        // address.
        MPezzo* piece = pc.get();
        pieces.push_back(std::move(pc));
        for (const auto& m : other->machinings) {
          if (m->piece != p.get()) continue;
          auto mc = std::make_unique<MLavorazione>();
          mc->piece = piece, mc->name = m->name, mc->kind = m->kind;
          for (const auto& v : m->variables)
            mc->variables.push_back(std::make_unique<MVariabile>(v->name, v->value, v->type));
          machinings.push_back(std::move(mc));
        }
      }
      copy->structures.push_back(std::move(sc));
    }
    jobOrders.push_back(std::move(copy));
  }
}

// Fields the requested schema does not know are left out, so saving with an old schema loses them.
// Schema 7 adds the other info texts, bar code and colours, 10 the positioning, bottom cuts and
// clamps, and 12 the note and view.
std::string MLotto::ToBytes(int schema) const {
  ArchiveWriter out;
  out.Text(header);
  out.I32(schema);
  out.Text(code), out.Text(description), out.Text(date);
  out.I32(structureCounter);
  // Pieces and machinings name their structure and piece by position.
  std::unordered_map<const MStruttura*, std::pair<int, int>> structureAt;
  out.U32(static_cast<uint32_t>(jobOrders.size()));
  for (size_t j = 0; j < jobOrders.size(); ++j) {
    const MCommessa& job = *jobOrders[j];
    out.Text(job.code), out.Text(job.description), out.Text(job.date), out.Text(job.machine);
    if (schema >= 12) out.Text(job.note);
    out.U32(static_cast<uint32_t>(job.structures.size()));
    for (size_t s = 0; s < job.structures.size(); ++s) {
      const MStruttura& st = *job.structures[s];
      // Recorded while the job orders are written, so this loop must come before the pieces, just
      // as the pieces must come before the machinings.
      structureAt[&st] = {static_cast<int>(j), static_cast<int>(s)};
      out.I32(st.number), out.Text(st.label), out.Text(st.description);
    }
  }
  std::unordered_map<const MPezzo*, int> pieceAt;
  out.U32(static_cast<uint32_t>(pieces.size()));
  for (size_t i = 0; i < pieces.size(); ++i) {
    const MPezzo& p = *pieces[i];
    pieceAt[&p] = static_cast<int>(i);
    const auto at = structureAt.find(p.structure);
    // A piece with no structure, or with one outside this lot, is written as -1, -1.
    const auto place = at == structureAt.end() ? std::pair{-1, -1} : at->second;
    out.I32(place.first), out.I32(place.second);
    out.Text(p.id), out.Text(p.code), out.Text(p.series), out.Text(p.drawingFile);
    out.I32(p.quantity);
    out.F64(p.length), out.F64(p.angleTSX), out.F64(p.angleTDX), out.F64(p.angleBSX), out.F64(p.angleBDX);
    out.Text(p.info[0]);
    if (schema >= 7) {
      out.Text(p.info[1]), out.Text(p.info[2]), out.Text(p.info[3]), out.Text(p.barCode);
      WriteColour(out, p.outerColour);
      WriteColour(out, p.innerColour);
    }
    if (schema >= 10) {
      out.F64(p.positioning), out.I16(p.bottomCutLeft), out.I16(p.bottomCutRight);
      out.U32(static_cast<uint32_t>(p.clamps.size()));
      for (double c : p.clamps) out.F64(c);
    }
    if (schema >= 12) out.I16(p.view);
  }
  out.U32(static_cast<uint32_t>(machinings.size()));
  for (const auto& m : machinings) {
    const auto at = pieceAt.find(m->piece);
    // The position in the pieces vector, or -1 for a machining whose piece is null or not in this
    // lot.
    out.I32(at == pieceAt.end() ? -1 : at->second);
    out.Text(m->name), out.I16(m->kind);
    out.U32(static_cast<uint32_t>(m->variables.size()));
    for (const auto& v : m->variables) out.Text(v->name), out.Text(v->value), out.I16(v->type);
  }
  return out.Bytes();
}

// Rebuilds a lot in the order ToBytes writes it. The first unreadable or inconsistent value gives
// null, the half-built lot is released with its unique_ptr, and schemaOut is left untouched.
std::unique_ptr<MLotto> MLotto::FromBytes(const std::string& bytes, int* schemaOut) {
  ArchiveReader in(bytes);
  auto lot = std::make_unique<MLotto>();
  int schema = 0;
  std::string header;
  if (!ReadHead(in, header, schema) || header != lot->header) return nullptr;
  if (!in.Text(lot->code) || !in.Text(lot->description) || !in.Text(lot->date) ||
      !in.I32(lot->structureCounter))
    return nullptr;
  uint32_t jobs = 0;
  // The smallest job order takes 20 bytes: four empty texts of 4 bytes each and a structure count
  // of 4. With 100 bytes left, a count above 5 is refused before the loop starts.
  if (!in.Count(jobs, kMinJobOrder)) return nullptr;
  for (uint32_t j = 0; j < jobs; ++j) {
    auto job = std::make_unique<MCommessa>(lot.get());
    if (!in.Text(job->code) || !in.Text(job->description) || !in.Text(job->date) ||
        !in.Text(job->machine) || (schema >= 12 && !in.Text(job->note)))
      return nullptr;
    uint32_t count = 0;
    if (!in.Count(count, kMinStructure)) return nullptr;
    for (uint32_t s = 0; s < count; ++s) {
      // Made without a job order so that the constructor does not raise the structureCounter just
      // read from the file.
      auto st = std::make_unique<MStruttura>(nullptr);
      st->jobOrder = job.get();
      if (!in.I32(st->number) || !in.Text(st->label) || !in.Text(st->description)) return nullptr;
      job->structures.push_back(std::move(st));
    }
    lot->jobOrders.push_back(std::move(job));
  }
  uint32_t count = 0;
  // The minimum of 72 is a piece in the oldest layout: 8 bytes of position, 16 for four empty
  // texts, 4 of quantity, 40 for five numbers and 4 for the first info text. A field added to
  // every schema would raise it.
  if (!in.Count(count, kMinPiece)) return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    int j = 0, s = 0;
    if (!in.I32(j) || !in.I32(s)) return nullptr;
    MStruttura* st = nullptr;
    // Two negative positions mean no structure. If only one is negative, or either is past its
    // end, the file is refused; the job order is checked before it is used to index the
    // structures.
    if (j >= 0 || s >= 0) {
      if (j < 0 || s < 0 || static_cast<size_t>(j) >= lot->jobOrders.size() ||
          static_cast<size_t>(s) >= lot->jobOrders[j]->structures.size())
        return nullptr;
      st = lot->jobOrders[j]->structures[s].get();
    }
    auto p = std::make_unique<MPezzo>(st);
    if (!in.Text(p->id) || !in.Text(p->code) || !in.Text(p->series) || !in.Text(p->drawingFile) ||
        !in.I32(p->quantity) || !in.F64(p->length) || !in.F64(p->angleTSX) || !in.F64(p->angleTDX) ||
        !in.F64(p->angleBSX) || !in.F64(p->angleBDX) || !in.Text(p->info[0]))
      return nullptr;
    // For older schemas the fields are not read at all and keep the values the constructor gave
    // them.
    if (schema >= 7 && (!in.Text(p->info[1]) || !in.Text(p->info[2]) || !in.Text(p->info[3]) ||
                        !in.Text(p->barCode) || !ReadColour(in, p->outerColour) ||
                        !ReadColour(in, p->innerColour)))
      return nullptr;
    if (schema >= 10) {
      uint32_t clamps = 0;
      if (!in.F64(p->positioning) || !in.I16(p->bottomCutLeft) || !in.I16(p->bottomCutRight) ||
          !in.Count(clamps, kMinClamp))
        return nullptr;
      // Count has already limited the number to the 8-byte values that fit in the remaining bytes,
      // so this cannot allocate more than the file could fill.
      p->clamps.resize(clamps);
      for (double& c : p->clamps)
        if (!in.F64(c)) return nullptr;
    }
    if (schema >= 12 && !in.I16(p->view)) return nullptr;
    lot->pieces.push_back(std::move(p));
  }
  if (!in.Count(count, kMinMachining)) return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    auto m = std::make_unique<MLavorazione>();
    int piece = 0;
    uint32_t vars = 0;
    if (!in.I32(piece) || !in.Text(m->name) || !in.I16(m->kind) || !in.Count(vars, kMinVariable))
      return nullptr;
    // Positions refer to the pieces read above. Only -1 stands for no piece; other negative
    // numbers are refused.
    if (piece >= 0) {
      if (static_cast<size_t>(piece) >= lot->pieces.size()) return nullptr;
      m->piece = lot->pieces[piece].get();
    } else if (piece != -1) {
      return nullptr;
    }
    for (uint32_t v = 0; v < vars; ++v) {
      std::string name, value;
      short type = 0;
      if (!in.Text(name) || !in.Text(value) || !in.I16(type)) return nullptr;
      m->variables.push_back(std::make_unique<MVariabile>(std::move(name), std::move(value), type));
    }
    lot->machinings.push_back(std::move(m));
  }
  // Left-over bytes mean the layout was not the one the schema promised, so the lot is refused
  // even though every field could be read.
  if (!in.AtEnd()) return nullptr;
  if (schemaOut) *schemaOut = schema;
  return lot;
}

std::unique_ptr<MLotto> MLotto::LoadFromFile(const std::string& path) {
  std::string bytes;
  if (!ReadArchiveFile(path, bytes)) return nullptr;
  return FromBytes(bytes);
}

// A negative version means the current schema here, whereas a persistent list saved that way keeps
// its own schema.
bool MLotto::SaveToFile(const std::string& path, int version) {
  return WriteArchiveFile(path, ToBytes(LotSchemaOfVersion(version)));
}

std::string MListaPersistente::ToBytes(int s) const {
  ArchiveWriter out;
  out.Text(header);
  out.I32(s);
  WriteItems(out, s);
  return out.Bytes();
}

bool MListaPersistente::FromBytes(const std::string& bytes) {
  ArchiveReader in(bytes);
  std::string text;
  int s = 0;
  // The order is fixed: the schema from the head decides how ReadItems walks the bytes, and the
  // header is checked before any item is read. The header and schema members are set only after
  // all checks pass.
  if (!ReadHead(in, text, s) || !AcceptsHeader(text) || !ReadItems(in, s) || !in.AtEnd()) return false;
  header = text;
  schema = s;
  return true;
}

bool MListaPersistente::LoadFromFile(const std::string& path) {
  std::string bytes;
  return ReadArchiveFile(path, bytes) && FromBytes(bytes);
}

bool MListaPersistente::SaveToFile(const std::string& path, int version) {
  // Below 0: the schema this list was made or read with.
  const int s = version < 0 ? schema : ListSchemaOfVersion(version);
  // If writing fails, changed keeps its value, so unsaved edits still count as unsaved.
  if (!WriteArchiveFile(path, ToBytes(s))) return false;
  changed = false;
  return true;
}

MListaProfili::MListaProfili() : MListaPersistente("TAK.PROFILI 3.00") {}

// Chooses header and schema for a new list. Version 30100 gives the 3.00 header with schema 10,
// and 30300 or above the current schema. Version 25000 gives the 2.00 header with schema 7, 20200
// the same header with 3, and a small number such as 7 is taken as the schema itself.
MListaProfili::MListaProfili(int version) : MListaPersistente("TAK.PROFILI 3.00") {
  if (version >= 30000) {
    schema = version < 30300 ? 10 : kCurrentSchema;
  } else {
    header = "TAK.PROFILI 2.00";
    schema = version < 100 ? version : version <= 20200 ? 3 : 7;
  }
}

// Both headers are accepted whichever one this list was made with; FromBytes then takes over the
// one it found.
bool MListaProfili::AcceptsHeader(std::string_view text) const {
  return text == "TAK.PROFILI 3.00" || text == "TAK.PROFILI 2.00";
}

void MListaProfili::WriteItems(ArchiveWriter& out, int s) const {
  out.U32(static_cast<uint32_t>(profiles.size()));
  for (const auto& p : profiles) {
    out.Text(p->code), out.Text(p->series), out.Text(p->drawingFile), out.F64(p->counterShape);
    // These limits must match those in ReadItems: schema 7 adds three numbers, 24 bytes per
    // profile, and schema 10 another 4.
    if (s >= 7) out.F64(p->width), out.F64(p->leftWedge), out.F64(p->rightWedge);
    if (s >= 10) out.I32(p->multiBar);
  }
}

bool MListaProfili::ReadItems(ArchiveReader& in, int s) {
  uint32_t count = 0;
  if (!in.Count(count, kMinProfile)) return false;
  // Profiles are gathered apart and replace the old ones only when every record has been read, so
  // a record that breaks off leaves the previous profiles in place.
  std::vector<std::unique_ptr<MProfilo>> read;
  for (uint32_t i = 0; i < count; ++i) {
    auto p = std::make_unique<MProfilo>();
    if (!in.Text(p->code) || !in.Text(p->series) || !in.Text(p->drawingFile) || !in.F64(p->counterShape))
      return false;
    if (s >= 7 && (!in.F64(p->width) || !in.F64(p->leftWedge) || !in.F64(p->rightWedge))) return false;
    if (s >= 10 && !in.I32(p->multiBar)) return false;
    read.push_back(std::move(p));
  }
  profiles = std::move(read);
  return true;
}

// The schema is ignored because a colour has the same layout in all of them; a field added for a
// newer schema would need the test here and in ReadItems.
void MListaColori::WriteItems(ArchiveWriter& out, int) const {
  out.U32(static_cast<uint32_t>(colours.size()));
  for (const auto& c : colours) WriteColour(out, *c);
}

bool MListaColori::ReadItems(ArchiveReader& in, int) {
  uint32_t count = 0;
  if (!in.Count(count, kMinColour)) return false;
  std::vector<std::unique_ptr<MColore>> read;
  for (uint32_t i = 0; i < count; ++i) {
    auto c = std::make_unique<MColore>();
    if (!ReadColour(in, *c)) return false;
    read.push_back(std::move(c));
  }
  // As with the profiles, the old colours are dropped only after the last new one has been read.
  colours = std::move(read);
  return true;
}

}  // namespace lottara
