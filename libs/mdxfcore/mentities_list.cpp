// List management of 2D entity lists: the ring, adding, deleting, lookups and limits.
#include "mentities_list.h"

#include <cmath>
#include <cstring>

#include "internal.h"

using namespace mdxf;

MEntitiesList::MEntitiesList() { ResetLimits(); }

MEntitiesList::~MEntitiesList() { Clear(); }

// Turns the box inside out, so that the first point included replaces both the minimum and the
// maximum. A list without any entity that has an extent keeps these values, so test for minX >
// maxX before using the limits.
void MEntitiesList::ResetLimits() {
  minX = minY = kLimitSentinel;
  maxX = maxY = -kLimitSentinel;
}

void MEntitiesList::Link(MEntity* entity) { RingLink(first, last, count, entity); }

void MEntitiesList::Unlink(MEntity* entity) { RingUnlink(first, last, count, entity); }

void MEntitiesList::Clear() {
  RingFree(first, last, count);
  ResetLimits();
}

void MEntitiesList::AddEntity(int type, double x1, double y1, double x2, double y2, double xc,
                              double yc, int direction, double value, const char* text,
                              const char* layer, int recomputeLimits, int hJustify, int vJustify,
                              int penStyle, int colour, double lineWidth, int selected,
                              int chained) {
  AddEntity(new MEntity(type, x1, y1, x2, y2, xc, yc, direction, value, text, layer, hJustify,
                        vJustify, penStyle, colour, lineWidth, selected, chained),
            recomputeLimits);
}

void MEntitiesList::AddEntity(int type, double x1, double y1, double x2, double y2, double xc,
                              double yc, double value, const char* text, const char* layer,
                              int recomputeLimits, int hJustify, int vJustify, int penStyle,
                              int colour, double lineWidth, int selected, int chained) {
  AddEntity(new MEntity(type, x1, y1, x2, y2, xc, yc, value, text, layer, hJustify, vJustify,
                        penStyle, colour, lineWidth, selected, chained),
            recomputeLimits);
}

// Both overloads above end here. A null entity is ignored. Recomputing walks the whole ring again,
// so code that adds many entities should pass 0 and call GetLimits once afterwards.
void MEntitiesList::AddEntity(MEntity* entity, int recomputeLimits) {
  if (!entity) return;
  Link(entity);
  if (recomputeLimits) GetLimits(nullptr);
}

void MEntitiesList::CreateLine(double x1, double y1, double x2, double y2, const char* layer,
                               int penStyle, int colour, int recomputeLimits, double lineWidth) {
  AddEntity(MENTITY_LINE, x1, y1, x2, y2, 0, 0, 0, 0.0, "", layer, recomputeLimits, 0, 0, penStyle,
            colour, lineWidth, 0, 0);
}

void MEntitiesList::AddText(double x, double y, const char* text, const char* layer, int hJustify,
                            int vJustify, int replace) {
  if (replace && text) {
    MEntity* e = first;
    for (int i = 0; i < count; ++i, e = e->next) {
      // The match ignores the layer. A hit keeps its justification and its place in the ring; only
      // the position and the layer change. Without a match the code falls through and appends a
      // new text.
      if (e->type == MENTITY_TEXT && SameName(e->text, text)) {
        e->x1 = x;
        e->y1 = y;
        e->SetLayer(layer);
        return;
      }
    }
  }
  AddEntity(MENTITY_TEXT, x, y, 0, 0, 0, 0, 0, 0.0, text, layer, 1, hJustify, vJustify, 0, 0, 0.0,
            0, 0);
}

void MEntitiesList::DeleteEntity(MEntity* entity) {
  if (!entity || count == 0) return;
  // Unlinking reads the neighbours from the entity, so it has to come before the delete. Limits
  // and selectedDrawn are left as they were; callers that need them must update them.
  Unlink(entity);
  delete entity;
}

namespace {

// Walks every entity once; `pred` may delete the entity it is given.
template <typename F>
void ForEachSafe(MEntitiesList& list, F&& visit) {
  MEntity* e = list.first;
  for (int n = list.count; n > 0 && e; --n) {
    // The successor is read before the visit because the visitor may free `e`. The ring has no
    // null end, so the walk is bounded by the count taken at the start, which deletions do not
    // shorten. After the final visit `next` may point to freed memory, but n is then 0 and it is
    // not read.
    MEntity* next = e->next;
    visit(e);
    e = next;
  }
}

}  // namespace

void MEntitiesList::DeleteLayer(const char* prefix) {
  // Null deletes nothing here, unlike in DeleteText and DeleteAttributes, where a null argument
  // matches everything.
  if (!prefix) return;
  ForEachSafe(*this, [&](MEntity* e) {
    if (StartsWith(e->layer, prefix)) DeleteEntity(e);
  });
}

void MEntitiesList::DeleteText(const char* layer, const char* text) {
  ForEachSafe(*this, [&](MEntity* e) {
    if (e->type == MENTITY_TEXT && (!layer || SameName(e->layer, layer)) &&
        (!text || SameName(e->text, text)))
      DeleteEntity(e);
  });
}

void MEntitiesList::DeleteAttributes(const char* layer, const char* tag) {
  ForEachSafe(*this, [&](MEntity* e) {
    if (e->type == MENTITY_ATTDEF && (!layer || SameName(e->layer, layer)) &&
        (!tag || SameName(e->text, tag)))
      DeleteEntity(e);
  });
}

void MEntitiesList::DeleteSelectedEntities() {
  if (count == 0 || selectedDrawn <= 0) return;
  // Starts one before the tail and makes at most one full turn, so the order matters when
  // selectedDrawn is smaller than the number of selected entities. In a ring A B C D E the visits
  // run D, E, A, B, C; with A and E selected and selectedDrawn 1, only E is deleted and A stays
  // selected.
  MEntity* e = last->prev;
  for (int n = count; n > 0 && selectedDrawn > 0 && count > 0; --n) {
    MEntity* next = e->next;
    if (e->selected) {
      DeleteEntity(e);
      --selectedDrawn;
    }
    e = next;
  }
}

int MEntitiesList::ExistsLayer(const char* layer) {
  if (!layer) return 0;
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next)
    if (SameName(e->layer, layer)) return 1;
  return 0;
}

int MEntitiesList::TextExists(const char* text) {
  if (!text) return 0;
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next)
    if (e->type == MENTITY_TEXT && SameName(e->text, text)) return 1;
  return 0;
}

// Searches from the tail, so the newest match wins. The result points into the entity's own text:
// with prefix "NAME=" and tag "NAME=Bolt" it is the "Bolt" part of that buffer. It is valid only
// while the entity lives, and SetText on the entity changes what it shows.
char* MEntitiesList::GetAttributeTag(const char* prefix) {
  if (!prefix) return nullptr;
  MEntity* e = last;
  for (int i = 0; i < count; ++i, e = e->prev)
    if (e->type == MENTITY_ATTDEF && StartsWith(e->text, prefix)) return e->text + strlen(prefix);
  return nullptr;
}

// Changes one definition only, the last one whose whole tag matches, searching from the tail as
// GetAttributeTag does.
void MEntitiesList::ModifyAttribute(const char* tag, const char* newTag) {
  if (!tag) return;
  MEntity* e = last;
  for (int i = 0; i < count; ++i, e = e->prev) {
    if (e->type == MENTITY_ATTDEF && SameName(e->text, tag)) {
      e->SetText(newTag);
      return;
    }
  }
}

int MEntitiesList::EnumEntities() {
  int n = 0;
  MEntity* e = first;
  // The range test relies on line, arc and circle having the adjacent codes 1 to 3.
  for (int i = 0; i < count; ++i, e = e->next)
    if (e->type >= MENTITY_LINE && e->type <= MENTITY_CIRCLE) ++n;
  return n;
}

namespace {

// The four tests are independent rather than else-if pairs, because the first point after a reset
// has to set both the minimum and the maximum of each axis.
void Include(MEntitiesList& l, double x, double y) {
  if (x < l.minX) l.minX = x;
  if (x > l.maxX) l.maxX = x;
  if (y < l.minY) l.minY = y;
  if (y > l.maxY) l.maxY = y;
}

void IncludeEntity(MEntitiesList& l, const MEntity& e) {
  switch (e.type) {
    case MENTITY_LINE: case MENTITY_ARC: case MENTITY_CIRCLE:
    case MENTITY_TEXT: case MENTITY_POINT:
      break;
    default:
      return;
  }
  // Each type stops as soon as its extent is covered. Texts and points count with their anchor
  // alone, not with the size of the lettering, and attribute definitions have already returned
  // above.
  Include(l, e.x1, e.y1);
  if (e.type == MENTITY_TEXT || e.type == MENTITY_POINT) return;
  Include(l, e.x2, e.y2);
  if (e.type == MENTITY_LINE) return;
  // A curve can reach beyond its end points. A half circle of radius 1 from (1, 0) over the top to
  // (-1, 0) has both ends at y = 0, so its maximum y of 1 has to come from the extremes.
  CurveExtremes(e.type == MENTITY_CIRCLE, e.x1, e.y1, e.x2, e.y2, e.xc, e.yc, e.value,
                [&](double x, double y) { Include(l, x, y); });
}

}  // namespace

void MEntitiesList::GetLimits(const char* layer) {
  ResetLimits();
  VisitLayer(first, last, count, layer, [&](MEntity* e) {
    IncludeEntity(*this, *e);
    return false;
  });
}

void MEntitiesList::Duplicate(MEntitiesList* target) {
  // Appending to the list being walked would raise `count` with every step, and the loop would not
  // end. AppendTo and CopyTo refuse the same case.
  if (!target || target == this) return;
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) target->AddEntity(e->Duplicate(), 1);
}

void MEntitiesList::AppendTo(MEntitiesList* target, const char* newLayer, int recomputeLimits) {
  if (!target || target == this) return;
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    MEntity* copy = e->Duplicate();
    // The copies start as not chained in the target, whatever ordering state the source was in.
    copy->chained = 0;
    if (newLayer) copy->SetLayer(newLayer);
    target->AddEntity(copy, 0);
  }
  if (recomputeLimits) target->GetLimits(nullptr);
}

void MEntitiesList::CopyTo(MEntitiesList* target, const char* layer, const char* newLayer) {
  if (!target || target == this) return;
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) {
    if (layer && !SameName(e->layer, layer)) continue;
    // Builds new entities instead of duplicating, so pen style, colour, line width, selection and
    // chain flag all restart at 0. The limits of the target are not updated; the caller has to run
    // GetLimits.
    target->AddEntity(e->type, e->x1, e->y1, e->x2, e->y2, e->xc, e->yc, e->direction, e->value,
                      e->text, newLayer ? newLayer : e->layer, 0, e->hJustify, e->vJustify, 0, 0,
                      0.0, 0, 0);
  }
}

void MEntitiesList::SelectAll() {
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) e->selected = 1;
}

void MEntitiesList::DeselectAll() {
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) e->selected = 0;
}

void MEntitiesList::SelectEntitiesInRect(double x1, double y1, double x2, double y2,
                                         MEntity* except) {
  // The bounds are strict and expect x1 < x2 and y1 < y2; with swapped corners nothing is inside.
  // In a rectangle from 0 to 10, an end point at exactly 10 is outside. Entities outside keep the
  // selection they had, so calls add up.
  auto inside = [&](double x, double y) { return x1 < x && x < x2 && y1 < y && y < y2; };
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next)
    if (e != except && inside(e->x1, e->y1) && inside(e->x2, e->y2)) e->selected = 1;
}

void MEntitiesList::ZeroChainFlag() {
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next) e->chained = 0;
}

MEntity* MEntitiesList::FirstNotChainedEntity() {
  // Stays null for a list whose head is not chained: ordering relies on this to turn the ring.
  if (count == 0 || first->chained != 1) return nullptr;
  MEntity* e = first;
  for (int i = 0; i < count; ++i, e = e->next)
    if (e->chained != 1) return e;
  return nullptr;
}

void MEntitiesList::InsertAfter(MEntity* position, MEntity* entity) {
  if (!position) {
    Link(entity);
    // The slot behind the tail of a ring is also the slot before its head, so moving both ends by
    // one step is enough. A B C becomes A B C X through Link, and then X A B C with C as the tail.
    first = entity;
    last = entity->prev;
    return;
  }
  // The old successor is reachable only through position->next, so it must be stored and have its
  // prev corrected before position->next is overwritten.
  entity->prev = position;
  entity->next = position->next;
  position->next->prev = entity;
  position->next = entity;
  if (position == last) last = entity;
  // This branch bypasses Link, so it has to keep the count itself.
  ++count;
}
