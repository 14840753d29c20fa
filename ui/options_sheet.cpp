/*
 * Builds a tabbed settings dialog from built-in pages and from pages registered by title key, and
 * takes each one through load, check and apply. Registered makers wait in one process-wide map and
 * are called when a sheet is constructed. From then on a tab change drives PageShown, which loads
 * a page on its first visit, while OK and Apply both go through ApplyShownPages. A page's tab
 * index and its index in pages_ must stay equal, because current_ is used for both.
 */
#include "ui/options_sheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "ui/options_pages.h"
#include "ui/qt_ui_service.h"
#include "ui/ui_helpers.h"

namespace ui {

namespace {

// The map is a function-local static, so it is built on first use and a registration made during
// static initialisation still finds it.
std::map<std::string, OptionsPageMaker>& Registered() {
  static std::map<std::string, OptionsPageMaker> makers;
  return makers;
}

// A page made elsewhere, run through its own parts.
class CExternalOptionsPage : public COptionsPage {
 public:
  CExternalOptionsPage(std::string titleKey, OptionsPageParts parts)
      : COptionsPage(std::move(titleKey)), parts_(std::move(parts)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (parts_.widget) layout->addWidget(parts_.widget);
    // Only controls that exist now are found, so this has to follow addWidget, which makes the
    // widget a child of this page. The type of the widget is unknown here, hence the signal lookup
    // by name below.
    WatchChanges();
    // A page that tells of its own changes (a configuration dialog of its own, say).
    if (parts_.widget && parts_.widget->metaObject()->indexOfSignal("Modified()") >= 0)
      connect(parts_.widget, SIGNAL(Modified()), this, SIGNAL(Modified()));
  }
  void Load() override {
    if (parts_.load) parts_.load();
  }
  bool Validate() override { return !parts_.validate || parts_.validate(); }
  void Apply() override {
    if (parts_.apply) parts_.apply();
  }

 private:
  OptionsPageParts parts_;
};

}  // namespace

COptionsPage::COptionsPage(std::string titleKey, QWidget* parent) : QWidget(parent), titleKey_(std::move(titleKey)) {}

void COptionsPage::WatchChanges() {
  // Filling a control in Load also fires its change signal. loaded_ is still false at that point,
  // so those changes do not count as the user's.
  auto mark = [this] {
    if (loaded_) emit Modified();
  };
  for (auto* b : findChildren<QAbstractButton*>())
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) connect(b, &QAbstractButton::toggled, this, mark);
  for (auto* e : findChildren<QLineEdit*>()) connect(e, &QLineEdit::textEdited, this, mark);
  for (auto* s : findChildren<QSpinBox*>()) connect(s, &QSpinBox::valueChanged, this, mark);
  for (auto* c : findChildren<QComboBox*>()) connect(c, &QComboBox::currentIndexChanged, this, mark);
  for (auto* s : findChildren<QSlider*>()) connect(s, &QSlider::valueChanged, this, mark);
}

// A sheet that is already open keeps its pages; the change shows in the next one constructed.
void RegisterOptionsPage(const std::string& titleKey, OptionsPageMaker maker) {
  Registered()[titleKey] = std::move(maker);
}

void UnregisterOptionsPage(const std::string& titleKey) { Registered().erase(titleKey); }

const std::vector<std::string>& OptionsPageOrder() {
  static const std::vector<std::string> order = {
      "IDS_CONFIGURAZIONE", "IDS_GENERALE",   "IDS_INTERFACCIA_UTENTE", "IDS_RENDER_OPTIONS", "IDS_UNITA_DI_MISURA",
      "IDS_DEFAULT_LAVORAZIONE", "IDS_SIMULAZIONE", "IDS_CONFMACCHINA", "IDS_COMPILATION", "IDS_QVPDBCONF",
      "RIB_GALVORN", "IDS_DB_CONF", "RIB_LAV_SHAPE"};
  return order;
}

CPreferenzeSheet::CPreferenzeSheet(CTornixRuntimeData& data, CCAMDoc* doc, QWidget* parent)
    : QDialog(parent), data_(data) {
  setObjectName("CPreferenzeSheet");
  setWindowTitle(ToQt(GetMessageText("IDS_OPZIONI")));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("pages");
  tabs_->setUsesScrollButtons(true);
  layout->addWidget(tabs_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  buttons_->button(QDialogButtonBox::Ok)->setObjectName("OK");
  buttons_->button(QDialogButtonBox::Cancel)->setObjectName("Cancel");
  QPushButton* apply = buttons_->button(QDialogButtonBox::Apply);
  apply->setObjectName("Apply");
  apply->setText(ToQt(GetMessageText("IDS_APPLICA")));
  apply->setEnabled(false);
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &CPreferenzeSheet::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &CPreferenzeSheet::reject);
  connect(apply, &QPushButton::clicked, this, [this] { ApplyShownPages(); });

  // Registered keys outside the fixed order go to the end, sorted by the map. With "IDS_DB_CONF"
  // and "X_PAGE" registered, the first keeps its place at index 11 and only "X_PAGE" is appended,
  // at index 13.
  std::vector<std::string> keys = OptionsPageOrder();
  for (const auto& [key, maker] : Registered())
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  for (const std::string& key : keys) {
    COptionsPage* page = nullptr;
    // A registered maker wins over the built-in page of the same key.
    if (auto it = Registered().find(key); it != Registered().end()) {
      page = new CExternalOptionsPage(key, it->second(data, doc));
    } else {
      page = MakeOptionsPage(key, data, doc);
    }
    // A key without a page gets neither a tab nor an entry in pages_, which keeps the two indexes
    // in step.
    if (!page) continue;
    pages_.push_back(page);
    tabs_->addTab(page, ToQt(GetMessageText(key)));
    connect(page, &COptionsPage::Modified, apply, [apply] { apply->setEnabled(true); });
  }
  // Connected only after the tabs are in, since adding the first one already emits currentChanged.
  // The first page is therefore shown by hand below.
  connect(tabs_, &QTabWidget::currentChanged, this, &CPreferenzeSheet::PageShown);
  if (!pages_.empty()) PageShown(0);
}

CPreferenzeSheet::~CPreferenzeSheet() = default;

int CPreferenzeSheet::PageCount() const { return static_cast<int>(pages_.size()); }

COptionsPage* CPreferenzeSheet::Page(int index) const {
  // current_ is -1 until the first page is shown, and the range check turns that into null.
  return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

COptionsPage* CPreferenzeSheet::PageOf(const std::string& titleKey) const {
  for (COptionsPage* p : pages_)
    if (p->TitleKey() == titleKey) return p;
  return nullptr;
}

// Goes through currentChanged like a click on the tab, so the page being left can refuse here too.
void CPreferenzeSheet::ShowPage(int index) { tabs_->setCurrentIndex(index); }

void CPreferenzeSheet::PageShown(int index) {
  if (switching_) return;
  // Leaving a page checks it first; a refused value keeps the user there.
  if (COptionsPage* old = Page(current_); old && old->Loaded() && index != current_ && !old->Validate()) {
    // setCurrentIndex calls back into PageShown at once, and switching_ makes that inner call
    // return. Going from tab 2 to tab 4 with page 2 refusing, the tab returns to 2 and current_
    // has never left 2.
    switching_ = true;
    tabs_->setCurrentIndex(current_);
    switching_ = false;
    return;
  }
  current_ = index;
  COptionsPage* page = Page(index);
  if (page && !page->Loaded()) {
    // Load must come before MarkLoaded, or filling the controls would enable Apply.
    page->Load();
    page->MarkLoaded();
  }
}

bool CPreferenzeSheet::ApplyShownPages() {
  // All loaded pages are checked before the first one is applied, so a refusal on a late page
  // leaves nothing half applied.
  for (int i = 0; i < PageCount(); ++i) {
    COptionsPage* page = pages_[static_cast<size_t>(i)];
    if (page->Loaded() && !page->Validate()) {
      if (i != current_) {
        switching_ = true;
        tabs_->setCurrentIndex(i);
        switching_ = false;
        // PageShown was held off by switching_, so current_ is set here. The page is already
        // loaded and needs nothing else.
        current_ = i;
      }
      return false;
    }
  }
  bool applied = false;
  for (COptionsPage* page : pages_)
    if (page->Loaded()) page->Apply(), applied = true;
  // One sorted rewrite for all the pages' keys.
  if (applied) SortIniFile(data_.IniPath);
  buttons_->button(QDialogButtonBox::Apply)->setEnabled(false);
  return true;
}

void CPreferenzeSheet::accept() {
  if (ApplyShownPages()) QDialog::accept();
}

// True means that the sheet was shown, whether it was closed with OK or Cancel.
bool RunOptionsSheet(CTornixRuntimeData& data, CCAMDoc* doc) {
  if (!HasDisplay()) return false;
  CPreferenzeSheet sheet(data, doc, DialogOwner());
  sheet.exec();
  return true;
}

}  // namespace ui
