#pragma once
// The options sheet's page of the shape macros: the folder of the shape files, the prefix of
// new shape names and the default shape tool, whose diameter becomes the largest shape diameter.
#include <QWidget>

#include "ldt/qutensile.h"

class CTornixRuntimeData;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace ui {

class CShapePage : public QWidget {
  Q_OBJECT
 public:
  // `tools` is the document's tool list (may be null: no document open).
  CShapePage(CTornixRuntimeData& data, const ToolArray* tools, QWidget* parent = nullptr);
  void Load();
  void Apply();

 private:
  CTornixRuntimeData& data_;
  const ToolArray* tools_;
  QLineEdit *folder_, *prefix_;
  QComboBox* tool_;
  QGroupBox* machine_;
};

// The page under "RIB_LAV_SHAPE" in the options sheet.
void RegisterShapeOptionsPage();

}  // namespace ui
