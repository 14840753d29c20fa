/*
 * Checks the entity lists without any files: small 2D and 3D lists are filled, changed through
 * their methods, and then examined through count, first, last, the limits and the flags of single
 * entities. Most tests run several steps on one list, so a later expectation depends on all calls
 * before it, and a step put in between shifts the counts that follow. The entities form a ring,
 * with first and last linked to each other, and deletions have to keep it closed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "test_util.h"

using namespace mdxftest;

namespace {

TEST(EntitiesList, NewListAndRing) {
  MEntitiesList list;
  EXPECT_EQ(list.count, 0);
  // An empty list has its limits inside out, minimum 1e15 and maximum -1e15, so the first point
  // counted replaces both. GetLimits on an empty list leaves them that way.
  EXPECT_EQ(list.minX, 1e15);
  EXPECT_EQ(list.maxY, -1e15);
  EXPECT_EQ(list.scale, 1.0);
  list.GetLimits();
  EXPECT_EQ(list.minY, 1e15);
  for (int i = 0; i < 4; ++i) AddLine(list, i, 0, i + 1, 0);
  EXPECT_EQ(list.first->prev, list.last);
  EXPECT_EQ(list.last->next, list.first);
  // Removes the head (x1 = 0) and then the tail (x1 = 3). The lines with x1 = 1 and 2 remain and
  // must be linked to each other again.
  list.DeleteEntity(list.first);
  list.DeleteEntity(list.last);
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(list.first->x1, 1);
  EXPECT_EQ(list.first->prev, list.last);
  list.DeleteEntity(list.first);
  list.DeleteEntity(list.first);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(list.last, nullptr);
  list.DeleteEntity(nullptr);
}

TEST(EntitiesList, EntityConstruction) {
  MEntity plain;
  EXPECT_EQ(plain.type, 1);
  EXPECT_EQ(plain.vJustify, 3);
  EXPECT_EQ(plain.hJustify, 0);
  std::string longText(300, 'x');
  // The text of 300 characters is cut to 255, and a null layer becomes an empty string. The arc
  // gets direction 1, whereas the line below, with the same trailing arguments, gets 0.
  MEntity arc(2, 0, 0, 1, 1, 0, 0, 5.0, longText.c_str(), nullptr, 0, 0, 0, 0, 0.0, 0, 0);
  EXPECT_EQ(arc.direction, 1);
  EXPECT_EQ(std::strlen(arc.text), 255u);
  EXPECT_STREQ(arc.layer, "");
  MEntity line(1, 0, 0, 1, 1, 0, 0, 0.0, "", "L", 0, 0, 0, 0, 0.0, 0, 0);
  EXPECT_EQ(line.direction, 0);
  line.InvertEntity();
  EXPECT_EQ(line.x1, 1);
  // An arc is inverted by its direction alone, from 1 to -1, and keeps its end points; a line
  // swaps its ends instead.
  arc.InvertEntity();
  EXPECT_EQ(arc.direction, -1);
  EXPECT_EQ(arc.x1, 0);
}

TEST(EntitiesList, LimitsOfLayerCountLastRunOnly) {
  MEntitiesList list;
  AddLine(list, 0, 0, 1, 1, "A");
  AddLine(list, 10, 10, 11, 11, "B");
  AddLine(list, 20, 20, 21, 21, "A");
  AddLine(list, 30, 30, 31, 31, "B");
  // The first B line spans 10 to 11, but an A line follows it, so only the last B line counts and
  // the result is 30 to 31, not 10 to 31.
  list.GetLimits("B");
  EXPECT_EQ(list.minX, 30);
  EXPECT_EQ(list.maxX, 31);
}

TEST(EntitiesList, LimitsOfCurvesAndTexts) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    double minX, minY, maxX, maxY;
  };
  // Arcs of radius 10 around (0, 0).
  const double s = 10 * std::sin(10 * 3.141592654 / 180), c = 10 * std::cos(10 * 3.141592654 / 180);
  // The first arc goes from -10 to +10 degrees: both ends have x of about 9.848, but the arc
  // passes angle 0, so maxX is 10. Equal start and end points mean a full circle, hence -10 to 10
  // both ways.
  for (const Case& k : std::vector<Case>{
           {"WrapsThroughZero", c, -s, c, s, c, -s, 10, s},
           {"Quarter", 10, 0, 0, 10, 0, 0, 10, 10},
           {"EndsCoincide", 10, 0, 10, 0, -10, -10, 10, 10},
       }) {
    SCOPED_TRACE(k.name);
    MEntitiesList list;
    AddArc(list, k.x1, k.y1, k.x2, k.y2, 0, 0, 10);
    list.GetLimits();
    // The shortened pi leaves quarter-turn points a few 1e-9 off the axes.
    EXPECT_NEAR(list.minX, k.minX, 1e-8);
    EXPECT_NEAR(list.minY, k.minY, 1e-8);
    EXPECT_NEAR(list.maxX, k.maxX, 1e-8);
    EXPECT_NEAR(list.maxY, k.maxY, 1e-8);
  }
  MEntitiesList texts;
  // Only the first point of a text counts, so 50 and 60 have no effect. The ATTDEF at (-5, -6) is
  // left out altogether, otherwise minX would be -5.
  texts.AddEntity(MENTITY_TEXT, 5, 6, 50, 60, 0, 0, 0.0, "T", "0", 0, 0, 0, 0, 0, 0.0, 0, 0);
  texts.AddEntity(MENTITY_ATTDEF, -5, -6, 0, 0, 0, 0, 0.0, "A", "0", 0, 0, 0, 0, 0, 0.0, 0, 0);
  texts.GetLimits();
  EXPECT_EQ(texts.minX, 5);
  EXPECT_EQ(texts.maxX, 5);
  EXPECT_EQ(texts.maxY, 6);
}

TEST(EntitiesList, TextsAttributesLayers) {
  MEntitiesList list;
  AddLine(list, 0, 0, 1, 1, "PRO");
  AddLine(list, 0, 0, 1, 1, "PROFILE");
  AddLine(list, 0, 0, 1, 1, "PRO_2");
  AddLine(list, 0, 0, 1, 1, "OTHER");
  list.AddText(1, 2, "HELLO", "T", 0, 0, 0);
  list.AddText(7, 8, "HELLO", "U", 0, 0, 1);  // moves the existing text
  EXPECT_EQ(list.count, 5);
  EXPECT_EQ(list.last->x1, 7);
  EXPECT_STREQ(list.last->layer, "U");
  EXPECT_EQ(list.TextExists("HELLO"), 1);
  EXPECT_EQ(list.ExistsLayer("PRO_2"), 1);
  EXPECT_EQ(list.ExistsLayer("PR"), 0);
  // The name works as a prefix: PRO, PROFILE and PRO_2 all go, leaving the OTHER line and the
  // text. ExistsLayer, in contrast, wants the whole name.
  list.DeleteLayer("PRO");
  EXPECT_EQ(list.count, 2);
  EXPECT_STREQ(list.first->layer, "OTHER");

  AddTyped(list, MENTITY_ATTDEF, 0, 0, "CODE=1", "A");
  AddTyped(list, MENTITY_ATTDEF, 0, 0, "CODE=4711", "A");
  // Returns what follows the given prefix. Both attributes begin with "CODE=", and the one added
  // later is found.
  EXPECT_STREQ(list.GetAttributeTag("CODE="), "4711");
  list.ModifyAttribute("CODE=4711", "CODE=5");
  EXPECT_STREQ(list.GetAttributeTag("CODE="), "5");
  EXPECT_EQ(list.GetAttributeTag("NONE"), nullptr);
  list.DeleteAttributes(nullptr, "CODE=1");
  list.DeleteText("U", nullptr);
  EXPECT_EQ(list.count, 2);
  // The two entities left are the OTHER line and the attribute "CODE=5"; only the line is counted
  // here, while count includes both.
  EXPECT_EQ(list.EnumEntities(), 1);
}

TEST(EntitiesList, CopiesAndSelection) {
  MEntitiesList list;
  AddLine(list, 1, 1, 2, 2, "A");
  AddLine(list, 5, 5, 20, 20, "B");
  list.first->chained = 1;
  list.first->colour = 4;
  MEntitiesList copied, appended, dup;
  // Takes only layer A and puts the copy on layer N with its colour reset to 0. AppendTo below
  // keeps the colour but clears the chained flag, and Duplicate keeps that flag as well.
  list.CopyTo(&copied, "A", "N");
  ASSERT_EQ(copied.count, 1);
  EXPECT_STREQ(copied.first->layer, "N");
  EXPECT_EQ(copied.first->colour, 0);
  EXPECT_STREQ(list.first->layer, "A");
  list.AppendTo(&appended, "Z", 1);
  EXPECT_EQ(appended.count, 2);
  EXPECT_EQ(appended.first->chained, 0);
  EXPECT_EQ(appended.first->colour, 4);
  EXPECT_EQ(appended.maxX, 20);
  list.Duplicate(&dup);
  EXPECT_EQ(dup.first->chained, 1);

  // The second line starts inside the rectangle at (5, 5) but ends outside at (20, 20), so it is
  // not selected: both ends have to lie inside.
  list.SelectEntitiesInRect(0, 0, 10, 10, nullptr);
  EXPECT_EQ(list.first->selected, 1);
  EXPECT_EQ(list.last->selected, 0);
  list.SelectAll();
  // Nothing drawn since the selection: nothing deleted.
  list.DeleteSelectedEntities();
  EXPECT_EQ(list.count, 2);
  tagRECT rect{0, 0, 99, 99};
  // Drawing sets selectedDrawn to the number of selected entities, here 2, and
  // DeleteSelectedEntities does nothing until that has happened.
  list.Draw(nullptr, rect, 0, 0, nullptr);
  EXPECT_EQ(list.selectedDrawn, 2);
  list.DeleteSelectedEntities();
  EXPECT_EQ(list.count, 0);
}

TEST(EntitiesList, FirstNotChainedEntity) {
  MEntitiesList list;
  EXPECT_EQ(list.FirstNotChainedEntity(), nullptr);
  for (int i = 0; i < 3; ++i) AddLine(list, i, 0, i + 1, 0);
  list.last->chained = 1;
  EXPECT_EQ(list.FirstNotChainedEntity(), nullptr);  // the head is not chained
  list.first->chained = 1;
  // Once the head is chained, the search gives the first entity after it that is not.
  EXPECT_EQ(list.FirstNotChainedEntity(), list.first->next);
  list.ZeroChainFlag();
  EXPECT_EQ(list.first->chained, 0);
}

TEST(EntitiesList, ThreeD) {
  MEntities3DList list;
  list.AddEntity(MENTITY_FACE, 0, 0, 0, 1, 0, 5, 1, 1, 0, 0, 1, -2, 0, 0, 0, 1, 0.0, "", "F", 1, 0,
                 0, 0, 0, 0.0, 0, 0);
  list.AddEntity(MENTITY_TEXT, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, "T", "F", 1, 0,
                 0, 0, 0, 0.0, 0, 0);
  EXPECT_EQ(list.maxZ, 9);
  EXPECT_EQ(list.minZ, -2);
  EXPECT_EQ(list.EnumEntities(), 1);
  // The text at z = 9 had raised maxZ above the face, whose highest corner is at 5; with it gone,
  // GetLimits has to bring the limit down again.
  list.DeleteText(nullptr, "T");
  list.GetLimits();
  EXPECT_EQ(list.maxZ, 5);
  list.Move(1, 2, 3);
  // The move shifts the face to z from 1 to 8. Bringing its minimum to 0 puts the fourth corner at
  // 0 and the top at 5 - (-2) = 7.
  list.MoveToOrigin(1);
  EXPECT_EQ(list.first->z4, 0);
  EXPECT_EQ(list.maxZ, 7);
  MEntities3DList dup;
  list.Duplicate(&dup);
  EXPECT_EQ(dup.count, 1);
  list.Connect(0, 0, 0, 10, 0, 0, 0.5, "L");
  EXPECT_EQ(list.maxX, 10);
  double x = 10.01, y = 0.02, z = 0.3;
  list.scale = 0.1;
  // The point lies about 0.3 from the connection's end at (10, 0, 0), and the snap overwrites the
  // caller's x, y and z with that end.
  EXPECT_EQ(list.SnapToPoints(&x, &y, &z, nullptr), 1);  // faces are no snap targets
  EXPECT_EQ(x, 10);
  EXPECT_EQ(z, 0);
  char layer[256] = {};
  // The middle of the connection is hit, not an end point. The layer name is copied into the
  // caller's buffer.
  EXPECT_EQ(list.EntityClicked(5, 0, 0, layer), list.last);
  EXPECT_STREQ(layer, "L");
}

}  // namespace
