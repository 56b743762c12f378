#include "sql/ddl_lock_check.h"

#include <gtest/gtest.h>

namespace vlmoci::sql
{
namespace
{

TEST(DdlLockCheck, TargetOfEachDdlForm)
{
  struct Case {
    const char *oracle;
    const char *target;
  };
  const Case cases[] = {
      {"DROP TABLE t_pair", "t_pair"},
      {"drop table gis.Roads cascade constraints", "gis.roads"},
      {"ALTER TABLE \"Mixed\" ADD (x NUMBER)", "\"mIXED\""},
      {"TRUNCATE TABLE /* hint */ t", "t"},
      {"CREATE UNIQUE INDEX gis.i1 ON gis.roads (a)", "gis.roads"},
      {"CREATE INDEX i1 ON t (a)", "t"},
      {"DROP INDEX i1", "i1"},
      {"RENAME a TO b", "a"},
      {"DROP TABLE \"it's\"", "\"IT'S\""},
      {"CREATE TABLE t (a NUMBER)", ""},
      {"DROP VIEW v", ""},
      {"GRANT SELECT ON t TO u", ""},
      {"DROP TABLE", ""},
      {"CREATE INDEX i1 ON", ""},
      {"SELECT 1 FROM DUAL", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ddl_lock_target(c.oracle), c.target) << c.oracle;
}

TEST(DdlLockCheck, NameCannotLeaveItsQuotes)
{
  const std::string check = ddl_lock_check("DROP TABLE \"A$VLM_DDL_LOCK$');X\"");
  ASSERT_FALSE(check.empty());
  // The body's dollar quote opens and closes once: the name inside cannot end it.
  ASSERT_EQ(check.rfind("DO $", 0), 0u);
  const std::string quote = check.substr(3, check.find('$', 4) - 2);
  std::size_t count = 0;
  for (std::size_t at = check.find(quote); at != std::string::npos; at = check.find(quote, at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << check;
  EXPECT_NE(check.find("'');x"), std::string::npos);
  EXPECT_EQ(ddl_lock_check("CREATE TABLE t (a NUMBER)"), "");
}

} // namespace
} // namespace vlmoci::sql
