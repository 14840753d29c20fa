#pragma once
// A bar with a rectangular profile and a scripted UI that records the message boxes.
#include <memory>
#include <string>

#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/ui_service.h"

struct ModelFixtureBase {
  ModelFixtureBase() {
    auto ui = std::make_unique<platform::ScriptedUi>();
    boxes = ui.get();
    scoped = std::make_unique<platform::ScopedUi>(std::move(ui));
    ModelEnv::Get() = ModelEnv{};
    bar = std::make_unique<QBar>();
    bar->length = 1000;
    auto* p = new QProfileBase(bar.get());
    p->ymin = 0, p->ymax = 60, p->zmin = 0, p->zmax = 80;
    p->cDimension = 12;
    bar->SetProfile(p);
  }
  // Texts of the boxes shown so far (the key itself, no message file is loaded).
  std::string LastBox() const {
    auto b = boxes->Boxes();
    return b.empty() ? std::string() : b.back().text;
  }
  size_t BoxCount() const { return boxes->Boxes().size(); }

  platform::ScriptedUi* boxes = nullptr;
  std::unique_ptr<platform::ScopedUi> scoped;
  std::unique_ptr<QBar> bar;
};

// Adds a parameter to a machining's LAV table.
inline LavParam& AddParam(QCut& cut, const std::string& name, double value, int type = 0,
                          const std::string& description = "d") {
  cut.Lav.EnsureParamTable();
  LavParam& p = (*cut.Lav.params)[cut.Lav.paramCount++];
  p = LavParam{};
  p.name = name;
  p.value = value;
  p.type = type;
  p.description = description;
  return p;
}
