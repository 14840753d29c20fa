// List templates, the data table, GUID texts and the conversions of database values.
#include <gtest/gtest.h>

#include <clocale>

#include "rules/data/data_table.h"
#include "rules/data/guid_text.h"

using namespace BVT_Lib;

namespace {

struct Tracked {
  explicit Tracked(int* deaths) : deaths(deaths) {}
  ~Tracked() { ++*deaths; }
  int* deaths;
};

CMGuid G(int n) {
  CMGuid g;
  g.Data1 = static_cast<uint32_t>(n);
  return g;
}

CMGuidValueList Guids(int n) {
  CMGuidValueList l;
  for (int i = 1; i <= n; ++i) l.Add(G(i));
  return l;
}

}  // namespace

TEST(RulesLists, PtrListDeletesOnlyOwnedItems) {
  int deaths = 0;
  Tracked* kept = new Tracked(&deaths);
  {
    CMPtrList<Tracked> list;
    list.Add(kept);
    list.Add(new Tracked(&deaths));
    Tracked stranger(&deaths);
    EXPECT_THROW(list.Remove(&stranger), std::invalid_argument);
    EXPECT_EQ(list.GetCount(), 2);
    list.SetOwnedTo(kept, false);
    list.Remove(kept);  // out of the list, still alive
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_THROW(list.GetAt(1), std::out_of_range);
    try {
      list.SetOwnedTo(kept, true);
      FAIL();
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "CMPtrList<T>::SetOwnedTo: target item not found");
    }
  }
  EXPECT_EQ(deaths, 2);  // the owned item and the stack object
  delete kept;
}

TEST(RulesLists, SimplePtrListDeletesOnRequestOnly) {
  int deaths = 0;
  auto* item = new Tracked(&deaths);
  { CMSimplePtrList<Tracked> list; list.Add(item); }
  EXPECT_EQ(deaths, 0);
  CMSimplePtrList<Tracked> list;
  list.Add(item);
  list.RemoveAll(true);
  EXPECT_EQ(deaths, 1);
}

TEST(RulesLists, SplitGuidListForQuery) {
  const struct { int n, rest, chunk; } cases[] = {{0, 0, 0}, {1, 0, 1}, {50, 0, 50}, {51, 50, 1}, {100, 50, 50}, {120, 100, 20}};
  for (const auto& c : cases) {
    CMGuidValueList rest, chunk;
    SplitGuidListForQuery(Guids(c.n), rest, chunk);
    EXPECT_EQ(rest.GetCount(), c.rest) << c.n;
    EXPECT_EQ(chunk.GetCount(), c.chunk) << c.n;
    if (c.chunk > 0) EXPECT_EQ(chunk.GetAt(c.chunk - 1), G(c.n)) << "the chunk is the tail";
  }
}

TEST(RulesLists, AssignDistinctKeepsFirstOccurrences) {
  CMGuidValueList in, out;
  for (int n : {1, 2, 1, 3}) in.Add(G(n));
  out.AssignDistinct(in);
  ASSERT_EQ(out.GetCount(), 3);
  EXPECT_EQ(out.GetAt(2), G(3));
  CMGuidPtrList owned;
  owned.AddCopy(G(7));
  const CMGuid* second = owned.AddCopy(G(7));
  EXPECT_EQ(owned.GetCount(), 2);
  EXPECT_NE(owned.Find(G(7)), second);
}

TEST(RulesDataTable, ColumnsRowsAndNames) {
  CMDataTable t;
  EXPECT_THROW(t.CoreNewRow(), std::runtime_error);
  t.CoreAddColumn_Clone({"Name", kColText});
  t.CoreAddColumn_Clone({"Id", kColGuid});
  EXPECT_EQ(t.RowCount(), 0);
  try {
    t.CoreAddColumn_Clone({"NAME", kColText});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "CMDataTable::CoreAddColumn_Clone: Data column already exists: NAME");
  }
  t.CoreNewRow();
  t.CoreNewRow();
  t.CoreAddColumn_Clone({"Third", kColInt});
  EXPECT_TRUE(t.GetValue(2, 1).IsEmpty());
  try {
    t.GetValue_ByColName(0, "name");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), " CMDataTable::GetValue_ByColName: Data column not found: name");
  }
}

TEST(RulesDataTable, AppendRowsMapsFieldsWithoutCase) {
  CMDataTable t;
  t.CoreAddColumn_Clone({"name", kColText});
  t.CoreAddColumn_Clone({"id", kColInt});
  std::vector<std::string> fields = {"ID", "Name", "Extra"};
  RowBlock data;
  data.records.push_back({DbValue::Int(7), DbValue::Text("seven"), DbValue::Null()});
  t.AppendRows(&fields, &data);
  ASSERT_EQ(t.RowCount(), 1);
  EXPECT_EQ(t.GetValue(0, 0), DbValue::Text("seven"));
  EXPECT_EQ(t.GetValue(1, 0), DbValue::Int(7));
  RowBlock none;
  std::vector<std::string> other = {"x"};
  t.AppendRows(&other, &none);  // no records: nothing, whatever the names
  std::vector<std::string> two = {"id", "name"};
  try {
    t.AppendRows(&two, &data);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "CMDataTable::AppendRows(SafeArray): Input parameter - Columns names count(2) not equal to data columns count(3)");
  }
  CMSimpleValueList<DbValue> values;
  data.records.push_back(data.records.front());
  data.records.push_back({DbValue::Int(9), DbValue::Text("nine"), DbValue::Null()});
  t.AppendRows(&fields, &data);
  t.GetDistinctValues("id", values);
  ASSERT_EQ(values.GetCount(), 4);  // duplicates kept
  EXPECT_EQ(values.GetAt(1), values.GetAt(2));
}

TEST(RulesDataTable, GuidTextsAndBooleans) {
  const CMGuid g = GuidFromString("6F1C2A10-0000-4000-8000-0000000000AB");
  EXPECT_EQ(GuidToString(g), "6f1c2a10-0000-4000-8000-0000000000ab");
  for (const char* bad : {"{6F1C2A10-0000-4000-8000-0000000000AB}", " 6F1C2A10-0000-4000-8000-0000000000AB", "x"})
    EXPECT_THROW(GuidFromString(bad), std::invalid_argument) << bad;
  const struct { const char* text; bool def; bool expected; } bools[] = {
      {"1", false, true}, {"1x", false, true}, {"0", true, false}, {"2", true, true}, {"-1", false, false},
      {"", true, false}, {"yes", true, false}};
  for (const auto& b : bools) EXPECT_EQ(StringToBool(b.text, b.def), b.expected) << b.text;
  bool v = false;
  EXPECT_TRUE(TextToBool(" true ", v));
  EXPECT_TRUE(v);
  EXPECT_FALSE(TextToBool("1", v));
}

TEST(RulesDataTable, DatabaseValueConversions) {
  EXPECT_THROW(DBValue_ToString(nullptr, ""), std::invalid_argument);
  DbValue null = DbValue::Null();
  EXPECT_EQ(DBValue_ToString(&null, "dflt"), "dflt");
  EXPECT_EQ(DBValue_ToInt(&null, -1), -1);
  EXPECT_TRUE(DBValue_ToGuid(&null, nullptr).IsNull());
  DbValue text = DbValue::Text("12");
  EXPECT_EQ(DBValue_ToInt(&text, 0), 12);
  DbValue word = DbValue::Text("twelve");
  EXPECT_THROW(DBValue_ToInt(&word, 0), DbValueConversionError);
  DbValue half = DbValue::Real(2.5);
  EXPECT_EQ(DBValue_ToInt(&half, 0), 2);  // half to even, as the variant conversion
  CMGuid g = GuidFromString("6f1c2a10-0000-4000-8000-0000000000ab");
  EXPECT_EQ(DbValueToGuid(&g), DbValue::Text("6F1C2A10-0000-4000-8000-0000000000AB"));
  // Whatever the locale of the process.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "it_IT.UTF-8");
  EXPECT_EQ(StringToDouble(" 1.5 ", 0), 1.5);
  EXPECT_EQ(StringToDouble("1.5x", -1), -1);
  EXPECT_EQ(StringToDouble("", -1), -1);
  std::setlocale(LC_NUMERIC, saved.c_str());
}
