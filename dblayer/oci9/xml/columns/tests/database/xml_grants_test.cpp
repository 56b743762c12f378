// Privileges on a registered table with an XML column reach the column's
// document and index tables: UPDATE brings INSERT and DELETE there, SELECT
// stays while a write right stays, a missing index table is passed over.
#include "xml/columns/tests/database/xml_column_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "vlm_dbregistered_tables.h"
#include "vlm_dbxml.h"
#include "xml/maintenance/xml_grants.h"

namespace vlmdb::test
{
namespace xml_grants_test
{

class XmlGrants : public XmlColumnTest
{
protected:
  void SetUp() override
  {
    XmlColumnTest::SetUp();
    make_table("ID INTEGER, BODY INTEGER");
    registration.flags |= VL_REG_XML;
    definition = std::make_unique<Definition>("BODY_TAGS", VL_XML_INDEX_DEFINITION,
                                              std::vector<VL_XMLTAGINFO>{xml_tag(u"/a", 1)});
    ASSERT_EQ(DB_xmlindex_create(db.get(), &definition->index), 0) << db->error.err_msg1;
    column.index = &definition->index;
    set_column("BODY");
    ASSERT_EQ(DB_xmlcolumn_create(db.get(), &column, &registration), 0) << db->error.err_msg1;
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
  }
  // "business | document | index" privileges of PUBLIC.
  std::string granted() const
  {
    std::string all;
    for (const char *table : {"docs", "vlm_xml_doc100", "vlm_xml_idx100"}) {
      all += (std::strcmp(table, "docs") == 0 ? "" : " | ") +
             su("SELECT coalesce(string_agg(privilege_type, ',' ORDER BY privilege_type), '') "
                "FROM information_schema.role_table_grants WHERE grantee = 'PUBLIC' AND "
                "table_schema = '" +
                schema() + "' AND table_name = '" + table + "'");
    }
    return all;
  }
  std::unique_ptr<Definition> definition;
};

TEST_F(XmlGrants, GrantsAndRevokesFollowTheRightsHeld)
{
  const struct {
    bool grant;
    int32_t mask;
    const char *after;
  } steps[] = {
      {true, 4, "SELECT,UPDATE | DELETE,INSERT,SELECT,UPDATE | DELETE,INSERT,SELECT,UPDATE"},
      // SELECT stays while UPDATE does.
      {false, 2, "SELECT,UPDATE | DELETE,INSERT,SELECT,UPDATE | DELETE,INSERT,SELECT,UPDATE"},
      {true, 8, "INSERT,SELECT,UPDATE | DELETE,INSERT,SELECT,UPDATE | DELETE,INSERT,SELECT,UPDATE"},
      // INSERT is held for itself: only DELETE goes with UPDATE.
      {false, 4, "INSERT,SELECT | INSERT,SELECT | INSERT,SELECT"},
      {false, 10, " |  | "},
  };
  for (const auto &step : steps) {
    const int32_t status =
        step.grant
            ? DB_registered_table_grant_access(db.get(), &registration, step.mask, "PUBLIC", 0)
            : DB_registered_table_revoke_access(db.get(), &registration, step.mask, "PUBLIC");
    ASSERT_EQ(status, 0) << step.grant << " " << step.mask << " " << db->error.err_msg1;
    EXPECT_EQ(granted(), step.after) << step.grant << " " << step.mask;
  }
}

TEST_F(XmlGrants, AColumnWithoutIndexTableIsGrantedOnItsDocumentTable)
{
  ASSERT_EQ(run("DROP TABLE vlm_xml_idx100"), 0);
  ASSERT_EQ(DB_registered_table_grant_access(db.get(), &registration, 2, "PUBLIC", 0), 0)
      << db->error.err_msg1;
  EXPECT_EQ(superuser("SELECT has_table_privilege('public', '" + schema() +
                      ".vlm_xml_doc100', 'SELECT')"),
            "t");
  ASSERT_EQ(DB_registered_table_revoke_access(db.get(), &registration, 2, "PUBLIC"), 0)
      << db->error.err_msg1;
  EXPECT_EQ(superuser("SELECT has_table_privilege('public', '" + schema() +
                      ".vlm_xml_doc100', 'SELECT')"),
            "f");
}

} // namespace xml_grants_test
} // namespace vlmdb::test
