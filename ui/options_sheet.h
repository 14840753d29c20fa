#pragma once
// The options sheet: the pages of the program's settings in one modal dialog. A page loads its
// controls when it is first shown; OK and Apply check every shown page first and then apply
// each of them (pages never shown write nothing); Cancel runs no page code.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCAMDoc;
class CTornixRuntimeData;
class QDialogButtonBox;
class QTabWidget;

namespace ui {

class COptionsPage : public QWidget {
  Q_OBJECT
 public:
  explicit COptionsPage(std::string titleKey, QWidget* parent = nullptr);
  const std::string& TitleKey() const { return titleKey_; }
  // Fills the controls from the settings; the sheet calls it when the page is first shown.
  virtual void Load() = 0;
  // False, after telling the user, when a value is refused: nothing is applied and the page stays.
  virtual bool Validate() { return true; }
  // Takes the values into the runtime data and the program INI.
  virtual void Apply() = 0;
  bool Loaded() const { return loaded_; }
  void MarkLoaded() { loaded_ = true; }

 signals:
  void Modified();

 protected:
  // Every check box, radio button, edit, spin box, combo box and slider of the page marks it
  // modified when the user changes it; called once the controls are built.
  void WatchChanges();

 private:
  std::string titleKey_;
  bool loaded_ = false;
};

// A page made by another part of the program: any widget with its own load, check and apply.
struct OptionsPageParts {
  QWidget* widget = nullptr;  // taken over by the sheet
  std::function<void()> load;
  std::function<bool()> validate;  // may be empty: always accepted
  std::function<void()> apply;
};
// Makes such a page for one run of the sheet (the document may be null).
using OptionsPageMaker = std::function<OptionsPageParts(CTornixRuntimeData& data, CCAMDoc* doc)>;
// Registers a page under its title key. The sheet shows it at that key's place in its order
// (the rules database under "IDS_DB_CONF", the shape macros under "RIB_LAV_SHAPE"); a key that is
// not in the order is shown after the others. A second registration of a key replaces the first.
void RegisterOptionsPage(const std::string& titleKey, OptionsPageMaker maker);
void UnregisterOptionsPage(const std::string& titleKey);

// The title keys of the sheet's pages, in order.
const std::vector<std::string>& OptionsPageOrder();

class CPreferenzeSheet : public QDialog {
  Q_OBJECT
 public:
  // `doc` may be null (no document open).
  CPreferenzeSheet(CTornixRuntimeData& data, CCAMDoc* doc, QWidget* parent = nullptr);
  ~CPreferenzeSheet() override;

  int PageCount() const;
  COptionsPage* Page(int index) const;
  // The page of a title key, null when the sheet does not show it.
  COptionsPage* PageOf(const std::string& titleKey) const;
  void ShowPage(int index);
  QTabWidget* Tabs() const { return tabs_; }
  // The Apply button's step: checks and applies the shown pages; false when a page refused.
  bool ApplyShownPages();

 public slots:
  void accept() override;

 private:
  void PageShown(int index);
  CTornixRuntimeData& data_;
  QTabWidget* tabs_;
  QDialogButtonBox* buttons_;
  std::vector<COptionsPage*> pages_;
  int current_ = -1;
  bool switching_ = false;
};

// Opens the sheet modally over the main window; false when no window can be shown.
bool RunOptionsSheet(CTornixRuntimeData& data, CCAMDoc* doc);

}  // namespace ui
