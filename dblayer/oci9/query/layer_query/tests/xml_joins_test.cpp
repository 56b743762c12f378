// The FROM items and WHERE terms of XML restrictions over hand-made
// restriction sets: each document or log-file table named once, joined to
// its own table, properties OR'd in one group.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/state_filter.h"
#include "query/layer_query/xml_query.h"
#include "vlm_dblog.h"

namespace vlmdb::test
{
namespace
{

DB_XML_QUERY_COLUMN column(int32_t table_index, const char *name, int32_t id)
{
  DB_XML_QUERY_COLUMN c;
  c.owner = "GIS";
  c.table = table_index == 0 ? "DOCS" : "PLANS";
  c.column = name;
  c.column_id = id;
  c.table_index = table_index;
  c.document_table = "GIS.vlm_xml_doc" + std::to_string(id);
  return c;
}

void add_sql_xpath(DB_XML_QUERY &xml, DB_XML_QUERY_COLUMN on)
{
  DB_XML_XPATH xpath;
  xpath.sql.text = " " + on.document_table + ".VLM_XML_ID IN (SELECT 1)";
  xpath.column = std::move(on);
  xml.xpaths.push_back(std::move(xpath));
}

void add_log_xpath(DB_XML_QUERY &xml, DB_XML_QUERY_COLUMN on, int32_t data_id, int32_t flags)
{
  DB_XML_XPATH xpath;
  xpath.log.logfile_data_id = data_id;
  xpath.log.flags = flags;
  xpath.log_table = "GIS.VLM_LOGDATA_5";
  xpath.log_alias = "XLF_" + std::to_string(on.column_id);
  xpath.column = std::move(on);
  xml.xpaths.push_back(std::move(xpath));
}

void add_property(DB_XML_QUERY &xml, DB_XML_QUERY_COLUMN on, int32_t value)
{
  DB_XML_PROPERTY property;
  property.column = std::move(on);
  property.value = value;
  xml.properties.push_back(std::move(property));
}

class XmlJoins : public ::testing::Test
{
protected:
  std::string from(int32_t t)
  {
    std::string text;
    db_add_xml_from_tables(xml, t, text);
    return text;
  }
  std::string where(std::string text = "", const StateFilter *filter = nullptr)
  {
    db_add_xml_where_joins(xml, &construct, filter, text);
    return text;
  }

  char docs[8] = "docs";
  char plans[8] = "PLANS";
  char *tables[2] = {docs, plans};
  VL_SQL_CONSTRUCT construct{2, tables, nullptr};
  DB_XML_QUERY xml;
};

TEST_F(XmlJoins, AnXpathConditionJoinsItsDocumentTableOnce)
{
  add_sql_xpath(xml, column(0, "BODY", 100));
  add_sql_xpath(xml, column(0, "BODY", 100));
  EXPECT_EQ(from(0), " GIS.vlm_xml_doc100,");
  EXPECT_EQ(from(1), "");
  EXPECT_EQ(where(" WHERE (ID > 1)"),
            " WHERE (ID > 1) AND GIS.vlm_xml_doc100.VLM_XML_ID = docs.BODY"
            " AND ( GIS.vlm_xml_doc100.VLM_XML_ID IN (SELECT 1) )"
            " AND ( GIS.vlm_xml_doc100.VLM_XML_ID IN (SELECT 1) )");
}

TEST_F(XmlJoins, ALogFileResultJoinsItsIdTableWithTheDataIdWhenTheTableIsShared)
{
  const struct {
    int32_t flags;
    const char *where;
  } cases[] = {
      {0, " WHERE docs.BODY = XLF_100.vlm_row_id AND ( XLF_100.logfile_data_id = 7 )"},
      {DB_LOG_STANDALONE_TABLE, " WHERE docs.BODY = XLF_100.vlm_row_id"},
  };
  for (const auto &c : cases) {
    xml.xpaths.clear();
    add_log_xpath(xml, column(0, "BODY", 100), 7, c.flags);
    EXPECT_EQ(from(0), " GIS.VLM_LOGDATA_5 XLF_100,");
    EXPECT_EQ(where(), c.where) << c.flags;
  }
}

TEST_F(XmlJoins, PropertiesJoinTheirOwnTablesAndFormOneOrGroup)
{
  add_property(xml, column(1, "PLAN", 101), 4);
  EXPECT_EQ(from(0), "");
  EXPECT_EQ(from(1), " GIS.vlm_xml_doc101,");
  EXPECT_EQ(where(), " WHERE GIS.vlm_xml_doc101.VLM_XML_ID(+) = PLANS.PLAN"
                     " AND ( GIS.vlm_xml_doc101.doc_property = 4 )");
  add_property(xml, column(0, "BODY", 100), 9);
  add_property(xml, column(0, "BODY", 100), 10);
  EXPECT_EQ(from(0), " GIS.vlm_xml_doc100,");
  EXPECT_EQ(where(), " WHERE GIS.vlm_xml_doc100.VLM_XML_ID(+) = docs.BODY"
                     " AND GIS.vlm_xml_doc101.VLM_XML_ID(+) = PLANS.PLAN"
                     " AND (( GIS.vlm_xml_doc101.doc_property = 4 )"
                     " OR ( GIS.vlm_xml_doc100.doc_property = 9 )"
                     " OR ( GIS.vlm_xml_doc100.doc_property = 10 ))");
}

TEST_F(XmlJoins, AnXpathColumnAlsoRestrictedByPropertyKeepsTheInnerJoin)
{
  add_sql_xpath(xml, column(0, "BODY", 100));
  add_property(xml, column(0, "BODY", 100), 3);
  EXPECT_EQ(from(0), " GIS.vlm_xml_doc100,");
  EXPECT_EQ(where(), " WHERE GIS.vlm_xml_doc100.VLM_XML_ID = docs.BODY"
                     " AND ( GIS.vlm_xml_doc100.VLM_XML_ID IN (SELECT 1) )"
                     " AND ( GIS.vlm_xml_doc100.doc_property = 3 )");
}

TEST_F(XmlJoins, AVersionedTableIsJoinedByTheAliasOfItsRead)
{
  StateFilterTable entries[2]{};
  entries[0].registration_id = 11;
  std::snprintf(entries[0].alias, sizeof entries[0].alias, "V__11");
  StateFilter filter{};
  filter.kind = STATE_FILTER_NORMAL;
  filter.tables = entries;
  filter.table_count = 2;
  add_sql_xpath(xml, column(0, "BODY", 100));
  add_property(xml, column(1, "PLAN", 101), 2);
  EXPECT_EQ(where("", &filter), " WHERE GIS.vlm_xml_doc100.VLM_XML_ID = V__11.BODY"
                                " AND ( GIS.vlm_xml_doc100.VLM_XML_ID IN (SELECT 1) )"
                                " AND GIS.vlm_xml_doc101.VLM_XML_ID(+) = PLANS.PLAN"
                                " AND ( GIS.vlm_xml_doc101.doc_property = 2 )");
}

} // namespace
} // namespace vlmdb::test
