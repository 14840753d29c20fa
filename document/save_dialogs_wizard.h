#pragma once
// The save wizard without widgets: the LDT fields of the piece on four pages, the design
// database's machining codes and brands, and the proposed folder and name of the piece file.
// The pages edit a draft; the piece changes only when the wizard finishes, so Cancel leaves it
// exactly as it was.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/qbar.h"

class CCAMDoc;

namespace document {

// A machining code of the design database.
struct DesignCode {
  int type = 0, code = 0;
  std::string description;
  int symmetryClass = 0;   // which turned copies of the piece the code allows
  bool interaxis = false;  // the code is named with an interaxis
};

// What the wizard reads of the design database.
class DesignCatalogue {
 public:
  virtual ~DesignCatalogue() = default;
  virtual bool IsOpen() const = 0;
  virtual std::vector<std::pair<int, std::string>> MachiningTypes() const = 0;
  virtual std::vector<DesignCode> CodesOfType(int type) const = 0;
  virtual std::optional<DesignCode> Code(int code) const = 0;
  // Brands of accessories as (name, code); brands without a code are not listed.
  virtual std::vector<std::pair<std::string, std::string>> Brands() const = 0;
};

// The design database through the bound data-access library of the runtime data: opened here
// and closed again on destruction when this opened it. Closed (IsOpen false) when not bound.
std::unique_ptr<DesignCatalogue> OpenDesignCatalogue();

// The guide test of the pages: 0 unless the current piece has exactly one guide, of kind 2 and
// placed by name; 2 without machinings; 0 when a machining in use is not placed on that guide or
// has a C angle; else 1 when the guide lies in the far half of the piece, 2 in the near half.
int ClassifyGuideReference(const CCAMDoc& doc);

// Symmetry radio buttons of pages 1 and 2.
enum SymmetryControl : int {
  kSymNone = 1407, kSymAutomatic = 1410, kSymTurnable = 1411,                       // page 1
  kSym2None = 1452, kSym2Automatic = 1453, kSymTurnX = 1600, kSymTurnV = 1601,      // page 2
  kSymTurnXV = 1602, kSymAutomaticTurnV = 1604,
};

class SaveWizard {
 public:
  // The fields of the piece the pages edit.
  struct Draft {
    std::string description, notes;
    int validity = 0;  // 0 all codes, 1 native code, 2 specific codes
    std::vector<CProfiloCustom> specificCodes;
    int rotateWithDxf = 0;
    int minLength = 0, maxLength = 0;  // whole millimetres
    int symmetry = 0;
    int machiningCode = 0;
  };

  // `unit` is UNIT of section GENERAL (1: lengths in inches); `createSeriesFolder` is
  // CREATE_SERIE_FOLDER_IN_LDTPATH; `compQvPro` is COMP_QV_PRO.
  SaveWizard(CCAMDoc& doc, const DesignCatalogue& catalogue, bool settingsOnly, int unit = 0,
             bool createSeriesFolder = true, bool compQvPro = true);

  Draft draft;
  bool SettingsOnly() const { return settingsOnly_; }
  void LeaveSettingsOnly() { settingsOnly_ = false; }  // page 2's "IDS_SALVA"
  const char* CaptionKey() const { return settingsOnly_ ? "IDS_IMPOSTAZIONI_LDT" : "IDS_SALVA_LDT"; }

  // --- page 0 ---
  bool Generic() const;
  // The limit texts: whole numbers of the millimetres (inches with UNIT 1), both empty when both 0.
  std::pair<std::string, std::string> LimitTexts() const;
  bool SetLimits(const std::string& minText, const std::string& maxText);
  // A validity radio: chooses only (the specific codes stay until Finish).
  void ChooseValidity(int validity) { draft.validity = validity; }
  bool RotateEnabled() const { return !Generic() && draft.validity != 1; }
  // Next: the page that follows, 1 or 2.
  int NextFromPage0();

  // --- pages 1 and 2 ---
  // The radio buttons of the symmetry that can be chosen now.
  std::vector<int> EnabledSymmetry(int page) const;
  bool AdvancedEnabled() const;
  std::vector<std::pair<int, std::string>> MachiningTypes() const { return catalogue_.MachiningTypes(); }
  std::vector<DesignCode> CodesOfType(int type) const { return catalogue_.CodesOfType(type); }
  // The type chosen in the combo (0 "IDS_NON_DEFINITO") and the code chosen in the list (0 none).
  int Type() const { return type_; }
  void ChooseType(int type);
  void ChooseCode(int code);
  // Page 2's Next/Finish: false after "IDS_SELEZIONARE_COD_LAVORAZIONE" when a type has no
  // code; `toPage3` says whether page 3 follows (a code chosen) or the wizard ends.
  bool LeavePage2(bool& toPage3);

  // --- page 3 ---
  struct Name {
    std::string brand = "000", interaxis, progressive = "00";
    bool head = false;
  } name;
  void ParseName(const std::string& fileName);  // the parts of an existing name
  bool InteraxisEnabled() const;
  std::vector<std::pair<std::string, std::string>> Brands() const { return catalogue_.Brands(); }
  void ChooseBrand(const std::string& code);   // "" for "IDS_NESSUNA"; the first free progressive
  void NameChanged();                          // interaxis or head changed: the first free progressive
  std::string ProposedName() const;

  // --- the end ---
  // The proposed path for `fileName` (pages 1 and 2: the document's title; page 3: the name with
  // ".ldt"); empty after "IDS_PERCORSO_LDT_ERRATO" when the LDT folder is missing.
  std::string ProposePath(const std::string& fileName);
  // Writes the draft into the piece (the document marked modified where a field changed) and
  // keeps the proposed path for `fileName` (the document's title when empty). False when the path
  // cannot be proposed.
  bool Finish(const std::string& fileName = {});
  const std::string& Path() const { return path_; }

 private:
  std::string Folder(bool& ldtFolderMissing);
  void FirstFree();
  CCAMDoc& doc_;
  QBar& bar_;
  const DesignCatalogue& catalogue_;
  bool settingsOnly_;
  int unit_;
  bool createSeriesFolder_, compQvPro_;
  int type_ = 0;
  std::string path_;
};

}  // namespace document
