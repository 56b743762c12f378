// The XML column cache against the catalogue, and the describe of a table
// whose shape, raster and XML columns are marked.
#include "xml/tests/database/xml_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

#include "core/instance.h"
#include "runtime/server_cache/tests/database/stamped_server.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dbtables.h"
#include "vlm_row.h"
#include "vlm_smstamps.h"

namespace vlmdb::test
{
namespace
{

// The worker's registrations by table name and its time of the last XML
// change.
struct Worker {
  std::map<std::string, int32_t> flags; // "OWNER.TABLE" -> registration flags
  int32_t xml_change = 1;
};
Worker worker;

int32_t find_registration(void *, const char *table, VL_REGINFO *registration)
{
  std::string name = table;
  for (char &c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.find('.') == std::string::npos)
    name = std::string(test_user()) + "." + name;
  const auto found = worker.flags.find(name);
  if (found == worker.flags.end())
    return -220;
  registration->flags = found->second;
  return 0;
}

int32_t xml_change(void *)
{
  return worker.xml_change;
}

// The entries a look-up hands out, as "COLUMN:id:keyword:minimum:flags:index".
std::string look_up(DB_INSTANCE *instance, std::vector<const char *> columns,
                    std::vector<const char *> tables)
{
  int32_t count = -1;
  XmlColumnCacheEntry **entries = nullptr;
  const int32_t status = db_construct_xml_cache(
      instance, nullptr, static_cast<int32_t>(columns.size()), columns.data(),
      static_cast<int32_t>(tables.size()), tables.data(), &count, &entries);
  if (status != 0)
    return "status " + std::to_string(status);
  std::vector<std::string> out;
  for (int32_t i = 0; i < count; ++i) {
    const XmlColumnCacheEntry &e = *entries[i];
    out.push_back(std::string(e.column) + ":" + std::to_string(e.column_id) + ":" +
                  e.config_keyword + ":" + std::to_string(e.minimum_id) + ":" +
                  std::to_string(e.flags) + ":" + e.index.index_name);
  }
  std::free(entries);
  std::sort(out.begin(), out.end());
  std::string joined;
  for (const std::string &s : out)
    joined += (joined.empty() ? "" : " ") + s;
  return joined;
}

class XmlColumns : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    make_system_schema();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.vlm_xml_columns; DELETE FROM vlm.table_registry; DELETE FROM "
              "vlm.vlm_xml_indexes; DELETE FROM vlm.raster_columns; DELETE FROM vlm.layers; "
              "DELETE FROM vlm.spatial_references");
    worker = Worker{};
    worker.flags[std::string(test_user()) + ".DOCS"] = 0x2000;
    worker.flags[std::string(test_user()) + ".PLAIN"] = 0;
    db.init.registration_find_by_name = find_registration;
    db.init.xml_get_time_of_last_DDL = xml_change;
    db.open_test_user();
    Definition template_index("NOTES", VL_XML_INDEX_TEMPLATE, {xml_tag(u"/note", 1)});
    ASSERT_EQ(DB_xmlindex_create(db.get(), &template_index.index), 0) << db->error.err_msg1;
    const std::string owner = test_user();
    superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, object_flags, "
              "registration_date) VALUES (11, 'DOCS', '" +
              owner + "', 8192, 0), (12, 'MORE', '" + owner + "', 8192, 0)");
    superuser("INSERT INTO vlm.vlm_xml_columns VALUES (1, 11, 'BODY', NULL, 1, 'KW', 0), (2, 11, "
              "'NOTE', " +
              std::to_string(template_index.index.index_id) +
              ", 5, NULL, 8), (3, 12, 'TEXT', NULL, NULL, NULL, NULL)");
  }
  Instance db;
};

TEST_F(XmlColumns, TablesWithoutXmlColumnsCostNoQuery)
{
  SessionTrace trace;
  trace.level = 1;
  db->session_trace = &trace;
  EXPECT_EQ(look_up(db.get(), {"*"}, {"PLAIN", "UNREGISTERED"}), "");
  EXPECT_EQ(trace.parse, 0);
  EXPECT_EQ(look_up(db.get(), {"*"}, {"DOCS"}), "BODY:1:KW:1:0: NOTE:2::5:8:NOTES");
  const int32_t parsed = trace.parse;
  EXPECT_GT(parsed, 0);
  EXPECT_EQ(look_up(db.get(), {"NOTE"}, {"docs"}), "NOTE:2::5:8:NOTES"); // from the cache
  EXPECT_EQ(trace.parse, parsed);
  db->session_trace = nullptr;
}

TEST_F(XmlColumns, ColumnsAreNamedOrStarredAndTablesAnsweredOnce)
{
  const std::string qualified = std::string(test_user()) + ".DOCS";
  EXPECT_EQ(look_up(db.get(), {"*"}, {"DOCS", qualified.c_str()}),
            "BODY:1:KW:1:0: NOTE:2::5:8:NOTES");
  EXPECT_EQ(look_up(db.get(), {"DOCS.BODY", "OTHER.NOTE"}, {"DOCS"}), "BODY:1:KW:1:0:");
  worker.flags[std::string(test_user()) + ".MORE"] = 0x2000;
  EXPECT_EQ(look_up(db.get(), {"TEXT", "BODY"}, {"DOCS", "MORE"}), "BODY:1:KW:1:0: TEXT:3::0:0:");
}

TEST_F(XmlColumns, ChangesByOthersShowAtTheNextLookUpAfterTheirStamp)
{
  EXPECT_EQ(look_up(db.get(), {"BODY"}, {"DOCS"}), "BODY:1:KW:1:0:");
  superuser("UPDATE vlm.vlm_xml_columns SET config_keyword = 'NEW', minimum_id = 9, xflags = 2 "
            "WHERE column_id = 1");
  EXPECT_EQ(look_up(db.get(), {"BODY"}, {"DOCS"}), "BODY:1:KW:1:0:"); // not stamped yet
  ++worker.xml_change;
  EXPECT_EQ(look_up(db.get(), {"BODY"}, {"DOCS"}), "BODY:1:NEW:9:2:");
  superuser("DELETE FROM vlm.vlm_xml_columns WHERE column_id = 1");
  ++worker.xml_change;
  EXPECT_EQ(look_up(db.get(), {"*"}, {"DOCS"}), "NOTE:2::5:8:NOTES");
}

// The server cache whose XML column stamps the connection's cache keeps.
SM_SERVER *xml_stamps = nullptr;

// Another connection changes the column twice within one second, which
// leaves the time of last change as the first change set it: the column
// read between the two is read again at the next refresh.
TEST_F(XmlColumns, ASecondChangeInTheSecondOfTheFirstIsSeen)
{
  StampedServer s(db.get());
  xml_stamps = &s.server;
  db->init.xml_get_time_of_last_DDL = [](void *) {
    return static_cast<int32_t>(SM_xml_change_stamp(xml_stamps));
  };
  ASSERT_EQ(superuser(stamp_ahead_sql("VLM_XML_COLUMNS")), "VLM_XML_COLUMNS");
  EXPECT_EQ(look_up(db.get(), {"BODY"}, {"DOCS"}), "BODY:1:KW:1:0:");
  superuser("UPDATE vlm.vlm_xml_columns SET config_keyword = 'NEW' WHERE column_id = 1");
  EXPECT_EQ(look_up(db.get(), {"BODY"}, {"DOCS"}), "BODY:1:NEW:1:0:");
  db->init.xml_get_time_of_last_DDL = xml_change;
  xml_stamps = nullptr;
}

TEST_F(XmlColumns, DescribeMarksTheShapeRasterAndXmlColumns)
{
  for (const char *sql : {"DROP TABLE DOCS", "DROP TABLE PLAINS"})
    db_execute_ddlsql(db.get(), sql, 0, DB_EXEC_RESET);
  ASSERT_EQ(db_execute_ddlsql(db.get(),
                              "CREATE TABLE DOCS (objectid INTEGER, shape INTEGER, image INTEGER, "
                              "body INTEGER, note INTEGER, title VARCHAR2(20))",
                              0, DB_EXEC_RESET),
            0);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE PLAINS (body INTEGER)", 0, DB_EXEC_RESET), 0);
  const std::string owner = test_user();
  superuser("INSERT INTO vlm.spatial_references (srid, falsex, falsey, xyunits, falsez, zunits, "
            "falsem, munits, object_flags, srtext) VALUES (1, 0, 0, 1, 0, 1, 0, 1, 0, 'UNKNOWN')");
  superuser("INSERT INTO vlm.layers (layer_id, owner, table_name, spatial_column, eflags, "
            "layer_mask, gsize1, gsize2, gsize3, minx, miny, maxx, maxy, cdate, srid, "
            "base_layer_id) VALUES (4, '" +
            owner +
            "', 'DOCS', 'SHAPE', 0, 0, 1, 0, 0, 0, 0, 1, "
            "1, 0, 1, 0)");
  superuser("INSERT INTO vlm.raster_columns VALUES (2, NULL, NULL, '" + owner +
            "', 'DOCS', 'IMAGE', 0, NULL, NULL, 0, 0, NULL)");
  VL_REGINFO registration{};
  std::strcpy(registration.owner, test_user());
  std::strcpy(registration.table_name, "DOCS");
  registration.flags = 0x4 | 0x40 | 0x2000;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(DB_table_describe(db.get(), "DOCS", &registration, &count, &columns), 0)
      << db->error.err_msg1;
  std::string types;
  for (int16_t i = 0; i < count; ++i)
    types += std::string(i ? " " : "") + columns[i].column_name + ":" +
             std::to_string(columns[i].vlm_type);
  EXPECT_EQ(types, "OBJECTID:2 SHAPE:8 IMAGE:9 BODY:10 NOTE:10 TITLE:5");
  std::free(columns);

  // A column of the same name in another table stays an integer.
  registration.flags = 0x2000;
  std::strcpy(registration.table_name, "PLAINS");
  ASSERT_EQ(DB_table_describe(db.get(), "PLAINS", &registration, &count, &columns), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(columns[0].vlm_type, VL_INT32_TYPE);
  std::free(columns);
}

} // namespace
} // namespace vlmdb::test
