#pragma once
// The options sheet's own pages: general, user interface, rendering, units, simulation,
// compilation and machine configuration. Each reads its controls from the runtime data and, when
// applied, stores them there and writes its keys to the program INI in the loader's forms.
#include <QColor>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/options_sheet.h"

class CConfiguratore2;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace ui {

// The page of a title key, null for a page this program does not build.
COptionsPage* MakeOptionsPage(const std::string& titleKey, CTornixRuntimeData& data, CCAMDoc* doc);

// The colour dialog of the rendering page: the colour chosen, or nothing when cancelled. Tests
// install their own; null restores the system dialog.
using ColourChooser = std::function<std::optional<QColor>(const QColor& current, bool background)>;
void SetColourChooser(ColourChooser chooser);

// An integer typed into a page: the whole text a number within [low, high]; else a message and
// false.
bool TypedIntegerInRange(const QString& text, int low, int high, int& value);

// The machine configuration and its work folders; OK stores the choice and the folders and
// prepares the profile reference file of the work folder.
class CConfigurazionePage : public COptionsPage {
  Q_OBJECT
 public:
  CConfigurazionePage(CTornixRuntimeData& data, QWidget* parent = nullptr);
  ~CConfigurazionePage() override;
  void Load() override;
  // Stores the typed folders (whatever the outcome) and checks that they exist.
  bool Validate() override;
  void Apply() override;
  // Button "IDS_APRI_CONFIGURATORE".
  void OpenConfigurator();

 private:
  void FillConfigurations();
  void ShowFolders(const std::string& configuration);
  CTornixRuntimeData& data_;
  std::unique_ptr<CConfiguratore2> configurator_;
  QComboBox* names_;
  QLineEdit *work_, *ldt_, *lda_, *special_, *machine_, *dxf_;
  std::string confFolder_, prgFolder_, selected_;
};

class CGeneralePage : public COptionsPage {
  Q_OBJECT
 public:
  CGeneralePage(CTornixRuntimeData& data, QWidget* parent = nullptr);
  void Load() override;
  bool Validate() override;
  void Apply() override;

 private:
  CTornixRuntimeData& data_;
  QCheckBox *compatible_, *longDxf_, *backup_, *serieFolder_, *autoSave_;
  QRadioButton *rotate1_, *rotate2_;
  QLineEdit *minutes_, *undo_;
};

class CViewsPage : public COptionsPage {
  Q_OBJECT
 public:
  CViewsPage(CTornixRuntimeData& data, QWidget* parent = nullptr);
  void Load() override;
  void Apply() override;
  // Button "IDS_RESET_WORKSPACE": every saved dialog place is forgotten.
  void ResetWorkspace();
  // The 28 sections whose places the reset forgets, in order.
  static const std::vector<const char*>& SavedPlaceSections();

 private:
  CTornixRuntimeData& data_;
  QCheckBox *docking_, *grid_, *rotation_, *mouse3d_, *zoomCursor_, *reverseWheel_, *noCopy_;
  QComboBox* wizardPlace_;
};

class CRenderOptionsPage : public COptionsPage {
  Q_OBJECT
 public:
  CRenderOptionsPage(CTornixRuntimeData& data, CCAMDoc* doc, QWidget* parent = nullptr);
  void Load() override;
  void Apply() override;
  // The colour of a swatch: 0 background 1, 1 background 2, 2 extruded piece, 3 solid piece.
  QColor Colour(int which) const;

 private:
  void Choose(int which);
  void ShowSwatches();
  CTornixRuntimeData& data_;
  CCAMDoc* doc_;
  int colours_[4][3]{};
  QPushButton* buttons_[4]{};
  QPushButton* swatches_[4]{};
  QSlider *arc_, *shape_;
  QCheckBox *spindle_, *machine_, *clamps_, *blended_, *animate_, *angles_;
};

class CUnitaMisuraPage : public COptionsPage {
  Q_OBJECT
 public:
  CUnitaMisuraPage(CTornixRuntimeData& data, QWidget* parent = nullptr);
  void Load() override;
  void Apply() override;

 private:
  CTornixRuntimeData& data_;
  QRadioButton *mm_, *inches_, *removal_, *machining_;
};

class CSimulationPage : public COptionsPage {
  Q_OBJECT
 public:
  CSimulationPage(CTornixRuntimeData& data, QWidget* parent = nullptr);
  void Load() override;
  bool Validate() override;
  void Apply() override;

 private:
  void CollisionToggled(bool on);
  CTornixRuntimeData& data_;
  QCheckBox *collision_, *stop_, *beforeSave_;
  QLineEdit* step_;
};

class CCompilationParamPage : public COptionsPage {
  Q_OBJECT
 public:
  CCompilationParamPage(CTornixRuntimeData& data, QWidget* parent = nullptr);
  void Load() override;
  void Apply() override;

 private:
  CTornixRuntimeData& data_;
  QCheckBox *chooseLda_, *badTool_;
  QRadioButton *skip_, *stop_, *compile_;
};

class CDefaultLavPage : public COptionsPage {
  Q_OBJECT
 public:
  CDefaultLavPage(CTornixRuntimeData& data, QWidget* parent = nullptr);
  void Load() override;
  bool Validate() override;
  void Apply() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CTornixRuntimeData& data_;
  QRadioButton *standard_, *zeta_;
  QComboBox *mid_, *end_, *blade_;
  QLineEdit *start_, *finish_, *addDepth_, *clearance_, *machine_;
  int shownUnit_ = 0;
  QString shown_[4];  // the lengths as shown: start, finish, added depth, clearance
};

class CGalvornPage : public COptionsPage {
  Q_OBJECT
 public:
  CGalvornPage(CTornixRuntimeData& data, QWidget* parent = nullptr);
  void Load() override;
  bool Validate() override;
  void Apply() override;

 private:
  CTornixRuntimeData& data_;
  QCheckBox *separate_, *noFilter_, *rotate_, *dummySerie_, *recognition_;
  QLineEdit* maxSize_;
  QString maxSizeShown_;
};

class CConfMacchinaPage : public COptionsPage {
  Q_OBJECT
 public:
  CConfMacchinaPage(CTornixRuntimeData& data, QWidget* parent = nullptr);
  void Load() override;
  void Apply() override;

 private:
  CTornixRuntimeData& data_;
  QLineEdit* name_;
  QCheckBox* noSupport_;
};

}  // namespace ui
