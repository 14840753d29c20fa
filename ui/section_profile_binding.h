#pragma once
// The automatic section of a loaded 3D bar: the import asks the section launcher for the bar's
// cross-section and gets back a profile drawing saved for it.
#include <memory>
#include <vector>

namespace import3d {
class SectionProfileProvider;
}

namespace sections {
struct SectionPresentationItem;
}

namespace ui {

// Draws the section items of a developer run into the view context the builder carries.
void DrawSectionItems(const void* context, const std::vector<sections::SectionPresentationItem>& items);

// The provider the program installs into the 3D import.
std::shared_ptr<import3d::SectionProfileProvider> MakeSectionProfileProvider();
// Installs it once (the main frame calls this with its other bindings).
void InstallSectionProfiles();

}  // namespace ui
