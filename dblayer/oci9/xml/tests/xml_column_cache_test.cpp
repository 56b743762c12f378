// The XML column cache's list and the XML columns of a stream's handle,
// without a database.
#include "tables/xml_columns/xml_column_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "xml/xml_doc_handle.h"

namespace
{

VL_XMLCOLUMNINFO xml_column(int32_t id, const char *table, const char *column)
{
  VL_XMLCOLUMNINFO c{};
  c.column_id = id;
  std::snprintf(c.table, sizeof c.table, "%s", table);
  std::snprintf(c.column, sizeof c.column, "%s", column);
  std::strcpy(c.config_keyword, "XML");
  return c;
}

std::vector<int32_t> cached_ids(DB_INSTANCE &instance)
{
  std::vector<int32_t> ids;
  XmlColumnCacheEntry **head = nullptr;
  db_get_xml_cache_handle(&instance, &head);
  for (XmlColumnCacheEntry *e = *head; e; e = e->next)
    ids.push_back(e->column_id);
  return ids;
}

TEST(XmlColumnCache, RemovingAnEntryKeepsTheOthers)
{
  DB_INSTANCE instance{};
  std::strcpy(instance.user_name, "ME");
  for (int32_t id = 1; id <= 4; ++id) {
    const VL_XMLCOLUMNINFO c = xml_column(id, "ME.DOCS", ("C" + std::to_string(id)).c_str());
    ASSERT_EQ(db_xml_cache_add(&instance, &c, 7), 0);
  }
  EXPECT_EQ(cached_ids(instance), (std::vector<int32_t>{4, 3, 2, 1}));
  const VL_XMLCOLUMNINFO third = xml_column(2, "docs", "C2");
  db_xml_cache_delete(&instance, &third);
  EXPECT_EQ(cached_ids(instance), (std::vector<int32_t>{4, 3, 1}));

  // The same column again takes the new values in place.
  VL_XMLCOLUMNINFO changed = xml_column(9, "ME.DOCS", "C3");
  changed.flags = VL_XML_COLUMN_CLOB;
  ASSERT_EQ(db_xml_cache_add(&instance, &changed, 7), 0);
  EXPECT_EQ(cached_ids(instance), (std::vector<int32_t>{4, 9, 1}));
  EXPECT_EQ(instance.xml_column_cache->next->flags, VL_XML_COLUMN_CLOB);
  EXPECT_EQ(instance.xml_column_cache->next->registration_id, 7);
  db_xml_cache_free(&instance);
  EXPECT_EQ(instance.xml_column_cache, nullptr);
}

TEST(XmlColumnCache, StreamColumnsAreFoundByNameAndTable)
{
  DB_INSTANCE instance{};
  DB_STREAM stream{};
  stream.instance = &instance;
  stream.default_owner = "ME";
  XmlDocHandle handle;
  std::strcpy(handle.owner, "ME");
  std::strcpy(handle.table, "DOCS");
  handle.columns = {{"BODY", 1, -1}, {"NOTE", 2, -1}};
  stream.xml_handle = &handle;
  struct Case {
    const char *name;
    int32_t found;
  } cases[] = {{"note", 1},       {"DOCS.NOTE", 1},     {"ME.DOCS.BODY", 1},
               {"OTHER.NOTE", 0}, {"YOU.DOCS.NOTE", 0}, {"TITLE", 0}};
  int32_t position = 10;
  for (const Case &c : cases)
    EXPECT_EQ(db_is_xml_column(&stream, c.name, position++), c.found) << c.name;
  EXPECT_EQ(handle.columns[0].stream_index, 12);
  EXPECT_EQ(handle.columns[1].stream_index, 11);
  stream.xml_handle = nullptr;
}

} // namespace
