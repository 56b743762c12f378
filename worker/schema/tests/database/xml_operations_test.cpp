// XML index templates and XML columns on the live cluster through the
// worker's operations: templates kept to their type, columns refused on
// the row-id column and with an index that does not match its template,
// an automatic index stored as a definition of the column's own, and the
// table's XML flag.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "schema/registration_catalogue.h"
#include "schema/registry.h"
#include "schema/server_callbacks.h"
#include "schema/tables.h"
#include "schema/tests/database/system_schema.h"
#include "schema/tests/database/worker_instance.h"
#include "schema/xml_columns.h"
#include "schema/xml_tag_names.h"
#include "vlm_dbtables.h"
#include "vlm_dbtrans.h"
#include "vlm_dbxml.h"
#include "vlm_row.h"

namespace vlmdb::test::xml_operations_test
{
namespace
{

// An index whose tags (client text) live in the holder.
struct Index {
  VL_XMLINDEXINFO index{};
  std::vector<VL_XMLTAGINFO> tags;
  Index(const char *name, int32_t type, std::vector<std::pair<const char *, int32_t>> with)
  {
    std::memcpy(index.tag, "XiN", 4);
    std::snprintf(index.index_name, sizeof index.index_name, "%s", name);
    index.index_type = type;
    for (const auto &[path, alias] : with) {
      VL_XMLTAGINFO tag{};
      std::memcpy(tag.tag, "XaG", 4);
      std::snprintf(tag.tag_name, sizeof tag.tag_name, "%s", path);
      tag.data_type = 1;
      tag.alias = alias;
      tags.push_back(tag);
    }
    index.num_tags = static_cast<int32_t>(tags.size());
    index.tags = tags.empty() ? nullptr : tags.data();
  }
};

struct XmlOperations : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.vlm_xml_columns");
    superuser("DELETE FROM vlm.table_registry");
    superuser("DELETE FROM vlm.column_registry");
    superuser("DELETE FROM vlm.vlm_xml_index_tags");
    superuser("DELETE FROM vlm.vlm_xml_indexes");
    // Storage that an earlier run's tables left behind when they were
    // dropped around the worker.
    superuser("DO $$ DECLARE r record; BEGIN FOR r IN SELECT schemaname, tablename FROM "
              "pg_tables WHERE tablename ~ '^vlm_xml_(doc|idx)[0-9]+$' LOOP EXECUTE 'DROP "
              "TABLE ' || r.schemaname || '.' || r.tablename || ' CASCADE'; END LOOP; END $$");
    // The DBMS layer finds the table's registration through the worker.
    server_callbacks_fill(&worker.init, &conn);
    worker.open(conn, "xml");
    std::snprintf(conn.user_name, sizeof conn.user_name, "%s", test_user());
    conn.peer_release = 91003;
    superuser(std::string("DROP TABLE IF EXISTS ") + test_user() + ".PARTS CASCADE");
    VL_COLUMN_DEF id{};
    std::snprintf(id.column_name, sizeof id.column_name, "ID");
    id.vlm_type = VL_INT32_TYPE;
    id.nulls_allowed = 1;
    id.row_id_type = 3;
    ASSERT_EQ(table_create(&conn, "PARTS", 1, &id, ""), 0) << conn.error.err_msg1;
  }
  void TearDown() override
  {
    WorkerInstance::close(conn);
  }
  VL_XMLCOLUMNINFO column(const char *name, VL_XMLINDEXINFO *index)
  {
    VL_XMLCOLUMNINFO c{};
    std::snprintf(c.table, sizeof c.table, "%s.PARTS", test_user());
    std::snprintf(c.column, sizeof c.column, "%s", name);
    c.minimum_id = 1;
    c.index = index;
    return c;
  }
  // Catalogue rows, document tables and index tables of XML columns.
  std::string xml_storage()
  {
    return superuser("SELECT (SELECT count(*) FROM vlm.vlm_xml_columns) || '|' || (SELECT "
                     "count(*) FROM pg_tables WHERE tablename ~ '^vlm_xml_doc[0-9]+$') || '|' || "
                     "(SELECT count(*) FROM pg_tables WHERE tablename ~ '^vlm_xml_idx[0-9]+$')");
  }
  int32_t flags()
  {
    VL_REGINFO registration{};
    EXPECT_EQ(registration_get_by_name(conn.registry, "PARTS", &registration), 0);
    return registration.flags;
  }

  WorkerInstance worker;
  Server_Connection conn{};
};

TEST_F(XmlOperations, ATemplateKeepsItsTypeAndItsTagsComeBackInTheClientsText)
{
  Index parts("PARTS_T", VL_XML_INDEX_TEMPLATE, {{"/part/name", 0}, {"/part/maker", 1}});
  ASSERT_EQ(xmlindex_create(&conn, &parts.index), 0) << conn.error.err_msg1;

  Index changed("PARTS_T", VL_XML_INDEX_DEFINITION, {{"/part/name", 0}});
  EXPECT_EQ(xmlindex_alter(&conn, &changed.index), -335);

  VL_XMLINDEXINFO read{};
  ASSERT_EQ(xmlindex_get_info(&conn, "PARTS_T", &read), 0) << conn.error.err_msg1;
  ASSERT_EQ(xmlindex_fromWCHAR(&conn, &read), 0);
  EXPECT_EQ(read.index_type, VL_XML_INDEX_TEMPLATE);
  ASSERT_EQ(read.num_tags, 2);
  EXPECT_STREQ(read.tags[0].tag_name, "/part/name");
  EXPECT_STREQ(read.tags[1].tag_name, "/part/maker");
  DB_xmlindex_free_tags(&read);

  int32_t count = 0;
  VL_XMLINDEXINFO *list = nullptr;
  ASSERT_EQ(xmlindex_get_list(&conn, &count, &list), 0);
  EXPECT_EQ(count, 1);
  xmlindex_free_list(count, list);
  EXPECT_EQ(xmlindex_delete(&conn, "PARTS_T"), 0) << conn.error.err_msg1;
  EXPECT_EQ(xmlindex_get_info(&conn, "PARTS_T", &read), -334);
}

TEST_F(XmlOperations, AColumnIsRefusedOnTheRowIdColumnAndWithAnIndexUnlikeItsTemplate)
{
  VL_REGINFO registration{};
  ASSERT_EQ(registration_get_by_name(conn.registry, "PARTS", &registration), 0);
  std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "ID");
  superuser("UPDATE vlm.table_registry SET rowid_column = 'ID', object_flags = 1 WHERE "
            "table_name = 'PARTS'");
  ASSERT_EQ(registration_touch(conn.registry, registration.reg_id), 0);
  VL_XMLCOLUMNINFO on_rowid = column("ID", nullptr);
  EXPECT_EQ(xmlcolumn_create(&conn, &on_rowid), -53);

  Index missing("NO_SUCH_T", VL_XML_INDEX_TEMPLATE, {{"/part/name", 0}});
  VL_XMLCOLUMNINFO with_missing = column("DOC", &missing.index);
  EXPECT_EQ(xmlcolumn_create(&conn, &with_missing), -334);

  Index parts("PARTS_T", VL_XML_INDEX_TEMPLATE, {{"/part/name", 0}});
  ASSERT_EQ(xmlindex_create(&conn, &parts.index), 0) << conn.error.err_msg1;
  Index other_alias("PARTS_T", VL_XML_INDEX_TEMPLATE, {{"/part/name", 7}});
  VL_XMLCOLUMNINFO with_other = column("DOC", &other_alias.index);
  EXPECT_EQ(xmlcolumn_create(&conn, &with_other), -333);
  EXPECT_EQ(flags() & 0x2000, 0);
}

TEST_F(XmlOperations, AnAutomaticIndexWithTagsIsStoredAsTheColumnsOwnDefinition)
{
  Index automatic("PARTS_DOC", VL_XML_INDEX_AUTO, {{"/part/name", 0}});
  VL_XMLCOLUMNINFO doc = column("DOC", &automatic.index);
  ASSERT_EQ(xmlcolumn_create(&conn, &doc), 0) << conn.error.err_msg1;
  EXPECT_EQ(flags() & 0x2000, 0x2000);
  VL_XMLINDEXINFO read{};
  ASSERT_EQ(xmlindex_get_info(&conn, "PARTS_DOC", &read), 0) << conn.error.err_msg1;
  EXPECT_EQ(read.index_type, VL_XML_INDEX_DEFINITION);
  DB_xmlindex_free_tags(&read);
  VL_XMLCOLUMNINFO stored{};
  ASSERT_EQ(xmlcolumn_get_info(&conn, "PARTS", "DOC", &stored), 0) << conn.error.err_msg1;
  EXPECT_GT(stored.column_id, 0);
  DB_xmlcolumn_free_index(&stored);

  VL_XMLCOLUMNINFO again = column("DOC", nullptr);
  EXPECT_EQ(xmlcolumn_create(&conn, &again), -331);

  // The DBMS layer's inserts draw the column's document ids through the
  // worker, from a block of the column's sequence.
  int32_t first = 0, second = 0;
  ASSERT_EQ(table_get_xml_id_range(&conn, stored.column_id, &first, 1), 0);
  ASSERT_EQ(table_get_xml_id_range(&conn, stored.column_id, &second, 1), 0);
  EXPECT_GE(first, 1);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(table_get_xml_id_range(&conn, stored.column_id + 1000, &first, 1), -343);

  // Dropping the table takes the column's storage and own index with it.
  ASSERT_EQ(table_delete(&conn, "PARTS", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(xml_storage(), "0|0|0");
  EXPECT_EQ(xmlindex_get_info(&conn, "PARTS_DOC", &read), -334);
}

TEST_F(XmlOperations, TheTableKeepsItsXmlFlagUntilItsLastXmlColumnGoes)
{
  Index own("PARTS_NOTE", VL_XML_INDEX_DEFINITION, {{"/note/text", 0}});
  VL_XMLCOLUMNINFO doc = column("DOC", nullptr), note = column("NOTE", &own.index);
  ASSERT_EQ(xmlcolumn_create(&conn, &doc), 0) << conn.error.err_msg1;
  ASSERT_EQ(xmlcolumn_create(&conn, &note), 0) << conn.error.err_msg1;
  EXPECT_EQ(xml_storage(), "2|2|1");

  ASSERT_EQ(xmlcolumn_delete(&conn, "PARTS", "NOTE"), 0) << conn.error.err_msg1;
  EXPECT_EQ(flags() & 0x2000, 0x2000);
  EXPECT_EQ(xml_storage(), "1|1|0");
  VL_XMLINDEXINFO gone{};
  EXPECT_EQ(xmlindex_get_info(&conn, "PARTS_NOTE", &gone), -334);

  ASSERT_EQ(xmlcolumn_delete(&conn, "PARTS", "DOC"), 0) << conn.error.err_msg1;
  EXPECT_EQ(flags() & 0x2000, 0);
  EXPECT_EQ(xml_storage(), "0|0|0");
  EXPECT_EQ(superuser("SELECT count(*) FROM information_schema.columns WHERE table_name = "
                      "'parts' AND column_name IN ('doc', 'note')"),
            "0");
  EXPECT_EQ(xmlcolumn_delete(&conn, "PARTS", "DOC"), -343);
}

TEST_F(XmlOperations, TheColumnRegistryMarksAnXmlColumnAndDescribesItSoToTheDbmsLayer)
{
  // The connection reads the table's registered columns before the XML
  // column exists, within the same second as the column is made.
  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  VL_REGINFO registration{};
  ASSERT_EQ(registration_get_by_name(conn.registry, "PARTS", &registration), 0);
  ASSERT_EQ(DB_table_describe(conn.dbms, "PARTS", &registration, &count, &described), 0);
  std::free(described);
  VL_XMLCOLUMNINFO doc = column("DOC", nullptr);
  ASSERT_EQ(xmlcolumn_create(&conn, &doc), 0) << conn.error.err_msg1;
  const std::string rows = "SELECT string_agg(column_name || ':' || vlm_type || ':' || "
                           "(object_flags::bigint & 1048576), ',' ORDER BY column_name) FROM "
                           "vlm.column_registry WHERE table_name = 'PARTS'";
  EXPECT_EQ(superuser(rows), "DOC:10:1048576,ID:2:0");
  ASSERT_EQ(registration_get_by_name(conn.registry, "PARTS", &registration), 0);
  ASSERT_EQ(DB_table_describe(conn.dbms, "PARTS", &registration, &count, &described), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(described[1].column_name, "DOC");
  EXPECT_EQ(described[1].vlm_type, VL_XML_TYPE);
  std::free(described);

  ASSERT_EQ(xmlcolumn_delete(&conn, "PARTS", "DOC"), 0) << conn.error.err_msg1;
  EXPECT_EQ(superuser(rows), "ID:2:0");
  ASSERT_EQ(xmlcolumn_create(&conn, &doc), 0) << conn.error.err_msg1;
  ASSERT_EQ(table_delete(&conn, "PARTS", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(xml_storage(), "0|0|0");
}

TEST_F(XmlOperations, AnEmptiedTableLosesItsDocumentsAndKeepsItsXmlColumn)
{
  Index own("PARTS_DOC", VL_XML_INDEX_DEFINITION, {{"/part/name", 0}});
  VL_XMLCOLUMNINFO doc = column("DOC", &own.index);
  ASSERT_EQ(xmlcolumn_create(&conn, &doc), 0) << conn.error.err_msg1;
  const std::string schema = test_user();
  const std::string documents = schema + ".vlm_xml_doc" + std::to_string(doc.column_id);
  ASSERT_EQ(superuser("INSERT INTO " + documents + " (vlm_xml_id, xml_doc) VALUES (7, "
                      "'\\x3c612f3e'::bytea); INSERT INTO " + schema +
                      ".parts (id, doc) VALUES (1, 7)"),
            "");
  ASSERT_EQ(table_delete(&conn, "PARTS", 0), 0) << conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT count(*) FROM " + documents), "0");
  EXPECT_EQ(superuser("SELECT count(*) FROM " + schema + ".parts"), "0");
  EXPECT_EQ(xml_storage(), "1|1|1");
  EXPECT_EQ(flags() & 0x2000, 0x2000);
}

TEST_F(XmlOperations, AnAlteredColumnGetsItsIndexButNeverUncompressedDocuments)
{
  VL_XMLCOLUMNINFO doc = column("DOC", nullptr);
  ASSERT_EQ(xmlcolumn_create(&conn, &doc), 0) << conn.error.err_msg1;

  VL_XMLCOLUMNINFO uncompressed = column("DOC", nullptr);
  uncompressed.flags = VL_XML_COLUMN_UNCOMPRESSED;
  EXPECT_EQ(xmlcolumn_alter(&conn, &uncompressed), -410);

  Index own("PARTS_DOC", VL_XML_INDEX_DEFINITION, {{"/part/name", 0}});
  VL_XMLCOLUMNINFO indexed = column("DOC", &own.index);
  ASSERT_EQ(xmlcolumn_alter(&conn, &indexed), 0) << conn.error.err_msg1;
  VL_XMLCOLUMNINFO stored{};
  ASSERT_EQ(xmlcolumn_get_info(&conn, "PARTS", "DOC", &stored), 0) << conn.error.err_msg1;
  ASSERT_NE(stored.index, nullptr);
  EXPECT_STRCASEEQ(stored.index->index_name, "PARTS_DOC");
  DB_xmlcolumn_free_index(&stored);

  VL_XMLCOLUMNINFO plain = column("DOC", nullptr);
  ASSERT_EQ(xmlcolumn_alter(&conn, &plain), 0) << conn.error.err_msg1;
  ASSERT_EQ(xmlcolumn_get_info(&conn, "PARTS", "DOC", &stored), 0);
  EXPECT_EQ(stored.index, nullptr);
  DB_xmlcolumn_free_index(&stored);
  VL_XMLINDEXINFO gone{};
  EXPECT_EQ(xmlindex_get_info(&conn, "PARTS_DOC", &gone), -334);
}

TEST_F(XmlOperations, ADocumentGivesItsPathsAndTheValuesThatContradictTheirTags)
{
  char text[] = "<part><name>bolt</name><size>large</size></part>";
  VL_XMLDOC document{};
  std::memcpy(document.tag, "XdN", 4);
  document.text = text;
  document.length = static_cast<int32_t>(std::strlen(text));

  Index generated("FROM_DOC", VL_XML_INDEX_DEFINITION, {});
  ASSERT_EQ(generate_xmlindex_from_doc(&conn, &document, &generated.index), 0)
      << conn.error.err_msg1;
  ASSERT_EQ(xmlindex_fromWCHAR(&conn, &generated.index), 0);
  ASSERT_EQ(generated.index.num_tags, 2);
  EXPECT_STREQ(generated.index.tags[0].tag_name, "/part/name");
  EXPECT_STREQ(generated.index.tags[1].tag_name, "/part/size");
  DB_xmlindex_free_tags(&generated.index);

  Index numbers("SIZES", VL_XML_INDEX_DEFINITION, {{"/part/name", 0}, {"/part/size", 0}});
  numbers.tags[1].data_type = 2;
  ASSERT_EQ(xmlindex_toWCHAR(&conn, &numbers.index), 0);
  int32_t count = 0;
  VL_XMLTAGINFO *conflicts = nullptr;
  ASSERT_EQ(xmldoc_get_tag_conflicts(&conn, &document, &numbers.index, &count, &conflicts), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(conflicts[0].tag_name, "/part/size");
  xmldoc_free_tag_conflicts(conflicts);

  numbers.tags[1].data_type = 1;
  ASSERT_EQ(xmldoc_get_tag_conflicts(&conn, &document, &numbers.index, &count, &conflicts), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(conflicts, nullptr);
}

} // namespace
} // namespace vlmdb::test::xml_operations_test
