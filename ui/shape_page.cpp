/*
 * Builds the options page for shape machinings and moves its values between the widgets and the
 * runtime data. Load fills the widgets from the data, and Apply takes them back, derives the
 * largest shape diameter from the chosen tool and writes the settings out. The registration at the
 * end hands both to the options sheet as callbacks. Load must run before Apply, because the
 * constructor leaves the fields and the tool list empty.
 */
#include "ui/shape_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/option_settings.h"
#include "core/runtime_data.h"
#include "core/settings_tables.h"
#include "document/cam_doc.h"
#include "platform/paths.h"
#include "ui/options_sheet.h"
#include "ui/qt_ui_service.h"

namespace ui {

namespace {

// Tool kinds that never mill a shape: drills, blades, taps and the kind after them.
bool MillsShapes(const QUtensile& tool) { return tool.kind != 1 && tool.kind != 3 && tool.kind != 4 && tool.kind != 5; }

// Puts an edit field, with a label in front when `label` is not null, on a row of its own in
// `layout`. The control id becomes the object name, so the field can be found by number.
QLineEdit* Edit(QWidget* parent, QBoxLayout* layout, int id, const char* label) {
  auto* row = new QHBoxLayout;
  if (label) row->addWidget(new QLabel(ToQt(GetMessageText(label)), parent));
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::number(id));
  row->addWidget(edit, 1);
  layout->addLayout(row);
  return edit;
}

}  // namespace

CShapePage::CShapePage(CTornixRuntimeData& data, const ToolArray* tools, QWidget* parent)
    : QWidget(parent), data_(data), tools_(tools) {
  setObjectName("5332");
  setWindowTitle(ToQt(GetMessageText("IDS_SHAPE")));
  auto* layout = new QVBoxLayout(this);
  auto* path = new QGroupBox(ToQt(GetMessageText("IDS_SHP_PATH")), this);
  layout->addWidget(path);
  folder_ = Edit(path, new QVBoxLayout(path), 1339, nullptr);
  machine_ = new QGroupBox(this);
  machine_->setObjectName("1457");
  layout->addWidget(machine_);
  auto* inner = new QVBoxLayout(machine_);
  prefix_ = Edit(machine_, inner, 1403, "IDS_PREFIX");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(ToQt(GetMessageText("IDS_DEFAULT_TOOL")), machine_));
  tool_ = new QComboBox(machine_);
  tool_->setObjectName("1452");
  row->addWidget(tool_, 1);
  inner->addLayout(row);
  layout->addStretch();
}

void CShapePage::Load() {
  const CadImportSettingsData& c = data_.CadImportSettings;
  machine_->setTitle(ToQt(GetMessageText("IDS_PARAM_DIP_DA_CONF") + ": " + data_.MachineName));
  tool_->clear();
  if (tools_)
    for (const auto& t : *tools_)
      if (t && MillsShapes(*t)) tool_->addItem(ToQt(t->name));
  // A default tool that is not in the list stays chosen until the user picks another.
  if (tool_->findText(ToQt(c.ShapeDefaultTool)) < 0) tool_->addItem(ToQt(c.ShapeDefaultTool));
  // This lookup finds a row because the line above adds the name when it was missing, so the combo
  // box does not fall back to its first tool.
  tool_->setCurrentIndex(tool_->findText(ToQt(c.ShapeDefaultTool)));
  prefix_->setText(ToQt(c.ShapePrefix));
  folder_->setText(ToQt(data_.WorkFolders.ShpFolder));
}

// The tool name is stored before the search below, which compares against the stored value.
// Without a document there is no tool list and the largest diameter keeps its value.
void CShapePage::Apply() {
  CadImportSettingsData& c = data_.CadImportSettings;
  c.ShapePrefix = FromQt(prefix_->text());
  data_.WorkFolders.ShpFolder = platform::AppendBackslash(FromQt(folder_->text()));
  c.ShapeDefaultTool = FromQt(tool_->currentText());
  // The default tool's diameter is the largest shape diameter; an unknown name keeps the last.
  if (tools_)
    for (const auto& t : *tools_)
      if (t && t->name == c.ShapeDefaultTool && t->sectionCount > 0) {
        c.ShapeMaxDiam = t->diameters[0];
        break;
      }
  WriteProgramKeys(data_, {{"CAM", "SHP_DIR"}});
  // Both keys go to the recognition INI, while the folder above is a program key. A key that the
  // settings table does not hold is skipped.
  for (const char* key : {"PREFIX", "DEFAULT_TOOL"})
    if (const SettingKey* row = FindSettingKey(RecognitionSettingKeys(), "SHAPE", key))
      WriteSetting(*row, data_, data_.RecognitionIniPath);
}

void RegisterShapeOptionsPage() {
  RegisterOptionsPage("RIB_LAV_SHAPE", [](CTornixRuntimeData& data, CCAMDoc* doc) {
    auto* page = new CShapePage(data, doc ? &doc->m_tools : nullptr);
    OptionsPageParts parts;
    parts.widget = page;
    parts.load = [page] { page->Load(); };
    parts.apply = [page] { page->Apply(); };
    return parts;
  });
}

}  // namespace ui
