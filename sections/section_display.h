#pragma once
// What the section machinery shows in the 3D view of a developer run: the section's wires and
// tagged edges, and the buckets, vertices and corrections the section was built from. The
// items carry the colour codes of the view's colour table; the view installs the sink that
// draws them into its display context.
#include <Geom_Plane.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <functional>
#include <vector>

namespace sections {

class CProfileSectionBuilder;

struct SectionPresentationItem {
  TopoDS_Shape shape;  // null for a point marker
  gp_Pnt point;        // of a point marker
  int colour = 0;      // colour code of the view's table
  double lineWidth = 3.0;
  double markerSize = 0;  // > 0: a point marker
};

// The builder's section wires (colour 25) and its tagged edges below tag 2, by tag.
std::vector<SectionPresentationItem> SectionShapesPresentation(const CProfileSectionBuilder& builder);
// The shape groups, active bucket entries, graph vertices and corrections, projected onto `plane`.
std::vector<SectionPresentationItem> SectionConstructionPresentation(const CProfileSectionBuilder& builder,
                                                                    const Handle(Geom_Plane)& plane,
                                                                    const gp_Pnt& reference);

// Draws items into a display context (the builder's) and updates the viewer once.
using SectionDisplaySink = std::function<void(const void* context, const std::vector<SectionPresentationItem>&)>;
void InstallSectionDisplaySink(SectionDisplaySink sink);

// Both show only when the builder has a display context and a sink is installed.
void ShowSectionShapes(CProfileSectionBuilder& builder);
void ShowSectionConstruction(CProfileSectionBuilder& builder, const Handle(Geom_Plane)& plane, const gp_Pnt& reference);

}  // namespace sections
