// XML index definitions and their tags through vlm.xml_util.
#include "xml/tests/database/xml_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "vlm_channel_composite.h"
#include "xml/xml_index_defs.h"

namespace vlmdb::test
{
namespace
{

class XmlIndexes : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    make_system_schema();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.vlm_xml_columns; DELETE FROM vlm.table_registry; DELETE FROM "
              "vlm.vlm_xml_indexes");
    db.open_test_user();
  }
  // Creates the definition and commits, as the worker does.
  void create(Definition &definition)
  {
    ASSERT_EQ(DB_xmlindex_create(db.get(), &definition.index), 0)
        << db->error.err_msg1 << " " << db->error.err_msg2;
    commit();
  }
  void commit()
  {
    ASSERT_EQ(db_transaction_commit(db.get()), 0);
  }
  // XML columns of a registered table that use the definition.
  void use(int32_t index_id, int32_t columns)
  {
    superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, object_flags, "
              "registration_date) VALUES (1, 'DOCS', '" +
              std::string(test_user()) + "', 8192, 0) ON CONFLICT DO NOTHING");
    for (int32_t c = 0; c < columns; ++c) {
      superuser("INSERT INTO vlm.vlm_xml_columns (column_id, registration_id, column_name, "
                "index_id) VALUES ((SELECT coalesce(max(column_id), 0) + 1 FROM "
                "vlm.vlm_xml_columns), 1, 'C' || (SELECT count(*) FROM vlm.vlm_xml_columns), " +
                std::to_string(index_id) + ")");
    }
  }
  Instance db;
};

TEST_F(XmlIndexes, TagsComeBackInTheirOrder)
{
  std::vector<VL_XMLTAGINFO> tags;
  for (int32_t i = 0; i < 150; ++i) {
    const std::string name = "/doc/t" + std::to_string(1000 + i);
    tags.push_back(xml_tag(std::u16string(name.begin(), name.end()), 1 + i % 2, i % 3,
                           i % 4 == 0 ? "" : "described"));
  }
  tags.push_back(xml_tag(u"/doc/\u00f1ame/@\u5b57", 1));
  Definition made("Parcels", VL_XML_INDEX_TEMPLATE, tags);
  std::strcpy(made.index.description, "parcel documents");
  create(made);
  EXPECT_GT(made.index.index_id, 0);
  EXPECT_STREQ(made.index.owner, test_user());
  for (size_t i = 1; i < made.tags.size(); ++i)
    EXPECT_GT(made.tags[i].tag_id, made.tags[i - 1].tag_id);

  ReadDefinition got;
  ASSERT_EQ(DB_xmlindex_get_info(db.get(), "parcels", &got.index), 0) << db->error.err_msg1;
  EXPECT_EQ(got.index.index_id, made.index.index_id);
  EXPECT_STREQ(got.index.index_name, "PARCELS");
  EXPECT_STREQ(got.index.owner, test_user());
  EXPECT_EQ(got.index.index_type, VL_XML_INDEX_TEMPLATE);
  EXPECT_STREQ(got.index.description, "parcel documents");
  ASSERT_EQ(got.index.num_tags, 151);
  for (int32_t i = 0; i < 151; ++i) {
    const VL_XMLTAGINFO &want = made.tags[static_cast<size_t>(i)];
    const VL_XMLTAGINFO &tag = got.index.tags[i];
    EXPECT_EQ(tag_name(tag), tag_name(want)) << i;
    EXPECT_EQ(tag.data_type, want.data_type);
    EXPECT_EQ(tag.alias, want.alias);
    EXPECT_STREQ(tag.description, want.description);
    EXPECT_EQ(tag.tag_id, want.tag_id);
  }
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.vlm_xml_index_tags WHERE tag_alias IS NULL"),
            "51"); // alias 0 is stored as NULL
}

TEST_F(XmlIndexes, ADefinitionWithoutTags)
{
  Definition made("EMPTY", VL_XML_INDEX_DEFINITION);
  create(made);
  ReadDefinition got;
  ASSERT_EQ(DB_xmlindex_get_info(db.get(), "EMPTY", &got.index), 0);
  EXPECT_EQ(got.index.num_tags, 0);
  EXPECT_EQ(got.index.tags, nullptr);
  EXPECT_STREQ(got.index.description, "");
  EXPECT_EQ(DB_xmlindex_get_info(db.get(), "MISSING", &got.index), -334);
}

TEST_F(XmlIndexes, ADefinitionTwoColumnsUseIsKept)
{
  Definition made("SHARED", VL_XML_INDEX_TEMPLATE, {xml_tag(u"/a", 1)});
  create(made);
  use(made.index.index_id, 2);
  EXPECT_EQ(DB_xmlindex_delete(db.get(), "SHARED"), -336);
  Definition changed("SHARED", VL_XML_INDEX_TEMPLATE, {xml_tag(u"/b", 2)});
  EXPECT_EQ(DB_xmlindex_alter(db.get(), &changed.index), -336);

  superuser("DELETE FROM vlm.vlm_xml_columns WHERE column_id = 2");
  ASSERT_EQ(DB_xmlindex_alter(db.get(), &changed.index), 0) << db->error.err_msg1;
  commit();
  EXPECT_NE(changed.index.index_id, made.index.index_id);
  // The column follows the definition to its new id.
  EXPECT_EQ(superuser("SELECT index_id FROM vlm.vlm_xml_columns"),
            std::to_string(changed.index.index_id));
  ReadDefinition got;
  ASSERT_EQ(DB_xmlindex_get_info(db.get(), "SHARED", &got.index), 0);
  ASSERT_EQ(got.index.num_tags, 1);
  EXPECT_EQ(tag_name(got.index.tags[0]), u"/b");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.vlm_xml_index_tags"), "1");

  DB_xmlindex_free_tags(&got.index);
  ASSERT_EQ(DB_xmlindex_delete(db.get(), "SHARED"), 0) << db->error.err_msg1;
  EXPECT_EQ(DB_xmlindex_get_info(db.get(), "SHARED", &got.index), -334);
  EXPECT_EQ(DB_xmlindex_delete(db.get(), "SHARED"), -334);
}

TEST_F(XmlIndexes, OnlyTheOwnerChangesADefinition)
{
  EXPECT_EQ(DB_xmlindex_delete(db.get(), "SOMEONE.SHARED"), -337);
  Definition theirs("SHARED", VL_XML_INDEX_TEMPLATE);
  std::strcpy(theirs.index.owner, "SOMEONE");
  EXPECT_EQ(DB_xmlindex_alter(db.get(), &theirs.index), -337);
  Definition missing("NONE", VL_XML_INDEX_TEMPLATE);
  EXPECT_EQ(DB_xmlindex_alter(db.get(), &missing.index), -334);
}

TEST_F(XmlIndexes, ARefusedTagRemovesTheDefinitionBeingCreated)
{
  Definition made("TWICE", VL_XML_INDEX_DEFINITION, {xml_tag(u"/a", 1), xml_tag(u"/a", 2)});
  EXPECT_EQ(DB_xmlindex_create(db.get(), &made.index), -332);
  const VL_ERROR error = DB_instance_get_xerr(db.get());
  EXPECT_EQ(error.vlm_error, -332);
  EXPECT_EQ(error.ext_error, 0);
  EXPECT_STREQ(error.err_msg1, "Error executing stored procedure vlm.xml_util.xml_tags_def_insert");
  ReadDefinition got;
  EXPECT_EQ(DB_xmlindex_get_info(db.get(), "TWICE", &got.index), -334);
  commit();
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.vlm_xml_index_tags"), "0");
}

TEST_F(XmlIndexes, PackageErrorsAndOracleErrors)
{
  Definition made("ONCE", VL_XML_INDEX_TEMPLATE);
  create(made);
  Definition again("once", VL_XML_INDEX_TEMPLATE);
  EXPECT_EQ(DB_xmlindex_create(db.get(), &again.index), -333);
  EXPECT_EQ(DB_instance_get_xerr(db.get()).ext_error, 0);

  // The next id is taken by a row the sequence did not hand out.
  superuser("INSERT INTO vlm.vlm_xml_indexes VALUES ((SELECT CASE WHEN is_called THEN "
            "last_value + 1 ELSE last_value END FROM vlm.xml_index_id_generator), 'X', 'OTHER', "
            "1, NULL)");
  Definition clash("CLASH", VL_XML_INDEX_TEMPLATE);
  EXPECT_EQ(DB_xmlindex_create(db.get(), &clash.index), -51);
  EXPECT_EQ(DB_instance_get_xerr(db.get()).ext_error, -1); // the SQLCODE of ORA-00001
}

TEST_F(XmlIndexes, RecordsTheFieldsCannotHoldAreRefusedBeforeAnySql)
{
  VL_XMLTAGINFO unterminated = xml_tag(u"/a", 1);
  std::memset(unterminated.tag_name, 'a', sizeof unterminated.tag_name);
  VL_XMLTAGINFO no_name = xml_tag(u"", 1);
  VL_XMLTAGINFO third_type = xml_tag(u"/a", 3);
  for (const VL_XMLTAGINFO &bad : {unterminated, no_name, third_type}) {
    Definition made("BAD", VL_XML_INDEX_TEMPLATE, {xml_tag(u"/ok", 1), bad});
    EXPECT_EQ(DB_xmlindex_create(db.get(), &made.index), -66);
  }
  Definition counted("BAD", VL_XML_INDEX_TEMPLATE, {xml_tag(u"/ok", 1)});
  for (int32_t count : {-1, CH_XML_MAX_TAGS + 1}) {
    counted.index.num_tags = count;
    EXPECT_EQ(DB_xmlindex_create(db.get(), &counted.index), -66);
  }
  Definition typed("BAD", 4);
  EXPECT_EQ(DB_xmlindex_create(db.get(), &typed.index), -66);
  Definition long_name("BAD", VL_XML_INDEX_TEMPLATE);
  std::memset(long_name.index.index_name, 'N', sizeof long_name.index.index_name);
  EXPECT_EQ(DB_xmlindex_create(db.get(), &long_name.index), -66);
  commit();
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.vlm_xml_indexes"), "0");
}

TEST_F(XmlIndexes, TheListHoldsTheTemplates)
{
  int32_t count = -1;
  VL_XMLINDEXINFO *list = nullptr;
  ASSERT_EQ(DB_xmlindex_get_list(db.get(), &count, &list), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);

  Definition one("T1", VL_XML_INDEX_TEMPLATE, {xml_tag(u"/a", 1), xml_tag(u"/b", 2)});
  Definition own("D1", VL_XML_INDEX_DEFINITION, {xml_tag(u"/c", 1)});
  Definition two("T2", VL_XML_INDEX_TEMPLATE);
  create(one);
  create(own);
  create(two);
  ASSERT_EQ(DB_xmlindex_get_list(db.get(), &count, &list), 0);
  ASSERT_EQ(count, 2);
  std::vector<std::string> names;
  for (int32_t i = 0; i < count; ++i) {
    names.push_back(list[i].index_name);
    EXPECT_EQ(list[i].num_tags, names.back() == "T1" ? 2 : 0);
    DB_xmlindex_free_tags(&list[i]);
  }
  std::free(list);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"T1", "T2"}));
}

TEST_F(XmlIndexes, TheOlderTagLayoutMovesWithEveryRow)
{
  const AdminInstance admin = open_admin();
  ASSERT_NE(admin, nullptr);
  for (const char *sql :
       {"DROP TABLE VLM.vlm_xml_index_tags",
        "CREATE TABLE VLM.vlm_xml_index_tags (index_id INTEGER NOT NULL, tag_id INTEGER NOT "
        "NULL, is_excluded INTEGER NOT NULL, CONSTRAINT xml_indextags_pk PRIMARY KEY (index_id, "
        "tag_id), CONSTRAINT xml_indextags_fk1 FOREIGN KEY (index_id) REFERENCES "
        "VLM.vlm_xml_indexes (index_id))",
        "CREATE TABLE VLM.vlm_xml_tags (tag_id INTEGER NOT NULL, tag_name NVARCHAR2 (1024) NOT "
        "NULL, data_type INTEGER NOT NULL, tag_alias INTEGER, description VARCHAR(64))",
        "INSERT INTO VLM.vlm_xml_indexes VALUES (900, 'OLD', 'SOMEONE', 1, NULL)",
        "INSERT INTO VLM.vlm_xml_tags VALUES (1, '/a', 1, NULL, 'first')",
        "INSERT INTO VLM.vlm_xml_tags VALUES (2, '/b', 2, 7, NULL)",
        "INSERT INTO VLM.vlm_xml_tags VALUES (3, '/c', 1, NULL, NULL)",
        "INSERT INTO VLM.vlm_xml_index_tags VALUES (900, 1, 0)",
        "INSERT INTO VLM.vlm_xml_index_tags VALUES (900, 2, 1)",
        "INSERT INTO VLM.vlm_xml_index_tags VALUES (900, 3, 0)"}) {
    ASSERT_EQ(db_execute_ddlsql(admin.get(), sql, 0, DB_EXEC_COMMIT), 0) << sql;
  }
  ASSERT_EQ(DB_instance_xml_tables_create(admin.get(), nullptr), 0) << admin->error.err_msg1;
  EXPECT_EQ(DB_instance_xmltags_table_exists(admin.get()), 0);
  EXPECT_EQ(superuser("SELECT string_agg(tag_id || ':' || tag_name || ':' || data_type || ':' || "
                      "coalesce(tag_alias, 0) || ':' || is_excluded, ' ' ORDER BY tag_id) FROM "
                      "vlm.vlm_xml_index_tags WHERE index_id = 900"),
            "1:/a:1:0:0 2:/b:2:7:1 3:/c:1:0:0");
  EXPECT_EQ(superuser("SELECT count(*) FROM pg_tables WHERE schemaname = 'vlm' AND tablename = "
                      "'vlm_xml_tags'"),
            "0");
  // The tags read as the owner reads them, and go with their definition.
  ReadDefinition got;
  ASSERT_EQ(db_xmlindex_get_info_by_id(db.get(), 900, &got.index), 0) << db->error.err_msg1;
  EXPECT_EQ(got.index.num_tags, 3);
  commit();
  superuser("DELETE FROM vlm.vlm_xml_indexes WHERE index_id = 900");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.vlm_xml_index_tags"), "0");
}

} // namespace
} // namespace vlmdb::test
