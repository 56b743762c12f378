// The names a table list leaves out, and the statements it runs.
#include <gtest/gtest.h>

#include <string>

#include "tables/listing/table_list_sql.h"
#include "tables/listing/table_name_filter.h"
#include "vlm_dbtables.h"

namespace
{

TEST(TableListNames, GeneratedNamesAreSkipped)
{
  struct Case {
    const char *name;
    int32_t skipped;
  } cases[] = {
      {"F12", 1},
      {"S7", 1},
      {"A3", 1},
      {"D3", 1},
      {"B", 1},
      {"L40", 1},
      {"S", 1},
      {"VLM_XML_DOC12", 1},
      {"vlm_xml_idx3", 1},
      {"VLM_XML_DOC", 1},
      {"F12X", 0},
      {"SALES", 0},
      {"VLM_XML_DOCS", 0},
      {"VLM_XML_IDX3A", 0},
      {"C12", 0},
      {"A_3", 0},
      {"", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(db_table_list_skip_name(c.name), c.skipped) << c.name;
}

TEST(TableListNames, ReadableListIsTheCatalogWithoutTheSystemsTables)
{
  for (int32_t mask : {0, DB_PRIVILEGE_SELECT}) {
    const std::string sql = db_table_list_sql(mask);
    EXPECT_EQ(sql.rfind("SELECT AC.owner, AC.table_name     FROM ALL_CATALOG AC     WHERE", 0), 0u);
    EXPECT_EQ(sql.find("ALL_TAB_PRIVS_RECD"), std::string::npos);
    EXPECT_EQ(sql.find(DB_TABLE_LIST_USER_BIND), std::string::npos);
    EXPECT_NE(sql.find("AC.table_name NOT LIKE 'VLM/_%' ESCAPE '/'"), std::string::npos);
    EXPECT_NE(sql.find("AND NOT (AC.owner='VLM' AND AC.table_name = 'VLM_LOGFILE_POOL')"),
              std::string::npos);
    EXPECT_EQ(sql.find("'STATE_LOCKS'"), std::string::npos);
  }
}

TEST(TableListNames, WritingListsNeedEveryPrivilegeOfTheMaskOrOwnership)
{
  const std::string one = db_table_list_sql(DB_PRIVILEGE_UPDATE);
  EXPECT_NE(one.find("((AC.owner = :user_name) OR ("), std::string::npos);
  EXPECT_NE(one.find("1 <= (SELECT COUNT(DISTINCT AT.privilege) FROM ALL_TAB_PRIVS_RECD AT WHERE "
                     "AT.owner = AC.owner AND AT.table_name = AC.table_name AND AT.privilege IN "
                     "('UPDATE'))"),
            std::string::npos);
  const std::string three =
      db_table_list_sql(DB_PRIVILEGE_SELECT | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE);
  EXPECT_NE(three.find("3 <= (SELECT COUNT(DISTINCT AT.privilege)"), std::string::npos);
  EXPECT_NE(three.find("AT.privilege IN ('SELECT','INSERT','DELETE')"), std::string::npos);
}

} // namespace
