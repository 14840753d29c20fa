#pragma once
// The lot data library: the lot with its job orders, structures, pieces and machinings, and the
// profile and colour archives of the lot program, with their archive files (FORMAT.md).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libs/lottara/lottara_api.h"

class MTranslator;

namespace lottara {

// The newest archive schema this library writes.
inline constexpr int kCurrentSchema = 13;

// Archive schema of a lot written with a library version (below 0 the current schema).
LOTTARA_API int LotSchemaOfVersion(int version);
// Archive schema of a persistent list written with a library version.
LOTTARA_API int ListSchemaOfVersion(int version);

// Texts of the library (the name of a new structure): none by default, then "Nuova Struttura".
LOTTARA_API void SetTranslator(const MTranslator* translator);

class MLotto;
class MCommessa;
class MStruttura;

class LOTTARA_API MColore {
 public:
  MColore() = default;
  void Clone(const MColore* other) { texts = other->texts; }
  bool IsEqual(const MColore* other) const { return texts == other->texts; }
  // Code, description and reference text.
  std::vector<std::string> texts = std::vector<std::string>(3);
};

class LOTTARA_API MVariabile {
 public:
  MVariabile(std::string name, std::string value, short type)
      : name(std::move(name)), value(std::move(value)), type(type) {}
  std::string name, value;
  short type = 0;
};

class MPezzo;

class LOTTARA_API MLavorazione {
 public:
  MLavorazione() = default;
  MLavorazione(const MLavorazione&) = delete;
  MLavorazione& operator=(const MLavorazione&) = delete;
  MPezzo* piece = nullptr;
  std::string name;
  short kind = 0;  // 1 without variables, 2 with variables
  std::vector<std::unique_ptr<MVariabile>> variables;
};

class LOTTARA_API MPezzo {
 public:
  // A piece of the structure with a new generated ID; it joins no list.
  explicit MPezzo(MStruttura* structure);
  MPezzo(const MPezzo&) = delete;
  MPezzo& operator=(const MPezzo&) = delete;
  MStruttura* structure = nullptr;
  std::string id, code, series, drawingFile, barCode;
  std::string info[4];
  int quantity = 1;
  double length = 0, positioning = 0;
  double angleTSX = 90, angleTDX = 90, angleBSX = 0, angleBDX = 0;
  short view = 2;
  short bottomCutLeft = 0, bottomCutRight = 0;
  MColore outerColour, innerColour;
  std::vector<double> clamps;
};

class LOTTARA_API MStruttura {
 public:
  // A structure of the job order: takes the next number of the owning lot's counter. It joins no
  // list.
  explicit MStruttura(MCommessa* jobOrder);
  MStruttura(const MStruttura&) = delete;
  MStruttura& operator=(const MStruttura&) = delete;
  MCommessa* jobOrder = nullptr;
  std::string label, description;
  int number = 0;
};

class LOTTARA_API MCommessa {
 public:
  // A job order of the lot with the lot's code, description and date; it joins no list.
  explicit MCommessa(MLotto* lot);
  MCommessa(const MCommessa&) = delete;
  MCommessa& operator=(const MCommessa&) = delete;
  MLotto* lot = nullptr;
  std::string code, description, date, machine, note;
  std::vector<std::unique_ptr<MStruttura>> structures;
};

// The lot owns its job orders, pieces and machinings.
class LOTTARA_API MLotto {
 public:
  MLotto();
  MLotto(const MLotto&) = delete;
  MLotto& operator=(const MLotto&) = delete;

  // The lot of a file; null when it cannot be opened or read.
  static std::unique_ptr<MLotto> LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path) { return SaveToFile(path, -1); }
  bool SaveToFile(const std::string& path, int version);
  // The lot as archive bytes in a schema; false when the bytes are not a lot.
  std::string ToBytes(int schema) const;
  static std::unique_ptr<MLotto> FromBytes(const std::string& bytes, int* schema = nullptr);

  // Merges copies of the other lot's job orders, structures, their pieces and the machinings of
  // those pieces; the code, description and date only where this lot's are empty.
  void Add(const MLotto* other);

  std::string header = "TAK.LOTTO 3.00";
  std::string code, description, date;
  int structureCounter = 0;
  std::vector<std::unique_ptr<MCommessa>> jobOrders;
  std::vector<std::unique_ptr<MPezzo>> pieces;
  std::vector<std::unique_ptr<MLavorazione>> machinings;
};

class LOTTARA_API MProfilo {
 public:
  std::string code, series = "---", drawingFile;
  int multiBar = 0;
  double counterShape = 0, width = 0, leftWedge = 0, rightWedge = 0;
};

// A list kept in an archive file, with the header of its kind and a changed flag.
class LOTTARA_API MListaPersistente {
 public:
  virtual ~MListaPersistente() = default;
  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path) { return SaveToFile(path, -1); }
  bool SaveToFile(const std::string& path, int version);
  std::string ToBytes(int schema) const;
  bool FromBytes(const std::string& bytes);

  std::string header;
  int schema = kCurrentSchema;
  bool changed = false;

 protected:
  explicit MListaPersistente(std::string headerText) : header(std::move(headerText)) {}
  virtual bool AcceptsHeader(std::string_view text) const { return text == header; }
  virtual void WriteItems(class ArchiveWriter& out, int schema) const = 0;
  virtual bool ReadItems(class ArchiveReader& in, int schema) = 0;
};

class LOTTARA_API MListaProfili : public MListaPersistente {
 public:
  MListaProfili();
  // Header and schema of a library version: from 30000 "TAK.PROFILI 3.00", else "2.00".
  explicit MListaProfili(int version);
  std::vector<std::unique_ptr<MProfilo>> profiles;

 protected:
  bool AcceptsHeader(std::string_view text) const override;
  void WriteItems(ArchiveWriter& out, int schema) const override;
  bool ReadItems(ArchiveReader& in, int schema) override;
};

class LOTTARA_API MListaColori : public MListaPersistente {
 public:
  MListaColori() : MListaPersistente("TAK.COLORI 3.00") {}
  std::vector<std::unique_ptr<MColore>> colours;

 protected:
  void WriteItems(ArchiveWriter& out, int schema) const override;
  bool ReadItems(ArchiveReader& in, int schema) override;
};

// Machinings it does not own.
class LOTTARA_API MListaLavorazioni {
 public:
  MListaLavorazioni() = default;
  // The lot's machinings, in its order.
  explicit MListaLavorazioni(const MLotto& lot);
  // Appends to `out`, in list order, every machining of this list whose piece is `piece`.
  void GetListaLavorazioniDiPezzo(const MPezzo* piece, MListaLavorazioni* out) const;
  std::vector<MLavorazione*> items;
};

}  // namespace lottara
