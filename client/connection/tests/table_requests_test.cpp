// Table definition requests, qualified names and attribute statistics
// against the fake worker: the bytes sent, the checks that send nothing,
// the lists and records read back, and answers cut short or too long.
#include "test_connection.h"
#include "stream_steps.h"
#include "worker_answers.h"

#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_columninfo_api.h"
#include "vlm_command.h"
#include "vlm_queryinfo_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_wire_tables.h"
#include "export/helpers/vlmx_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace table_requests_test
{

namespace
{

using fake::Long;
using fake::Short;
using fake::String;

std::string le32(int32_t value)
{
  return std::string(reinterpret_cast<const char *>(&value), 4);
}

std::string le16(int16_t value)
{
  return std::string(reinterpret_cast<const char *>(&value), 2);
}

// A native string: its length with the NUL, then its bytes and the NUL.
std::string native_string(const std::string &text)
{
  return le32(static_cast<int32_t>(text.size()) + 1) + text + std::string(1, '\0');
}

VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size = 0)
{
  VL_COLUMN_DEF definition{};
  std::strncpy(definition.column_name, name, sizeof definition.column_name);
  definition.vlm_type = type;
  definition.size = size;
  definition.nulls_allowed = 1;
  definition.row_id_type = VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE;
  return definition;
}

// Reads the column definitions and the keyword of a create request.
fake::Hook read_definitions_and_keyword(std::vector<VL_COLUMN_DEF> &seen, std::string &keyword)
{
  return [&seen, &keyword](CHANLSYS *channel) {
    int16_t count = 0;
    VL_COLUMN_DEF *array = nullptr;
    if (CH_read_column_def(channel, &count, &array) != 0)
      return -1;
    seen.assign(array, array + count);
    std::free(array);
    char text[CH_STRING_BUFFER_SIZE];
    if (CH_read_string(channel, text) != 0)
      return -1;
    keyword = text;
    return 0;
  };
}

TEST(TableCreate, TheRequestsBytesAreExact)
{
  std::vector<VL_COLUMN_DEF> seen;
  std::string keyword;
  fake::Step create = fake::request(TableCreate, {String("PARCELS"), Short(2)}, {Long(0)});
  create.read_more = read_definitions_and_keyword(seen, keyword);
  TestConnection c(CH_KIND_SOCKET, {create});
  const VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE), column("NAME", 5, 40)};
  ASSERT_EQ(VL_table_create(c.get(), "PARCELS", 2, columns, nullptr), 0);

  std::string images;
  for (const VL_COLUMN_DEF &definition : columns) {
    unsigned char image[VLS_COLUMN_DEF_IMAGE_SIZE];
    VLS_put_column_def_image(&definition, image);
    images.append(reinterpret_cast<const char *>(image), sizeof image);
  }
  ASSERT_EQ(images.size(), 104u);
  const auto requests = c.worker->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].raw, le32(TableCreate) + native_string("PARCELS") + le16(2) + le16(2) +
                                 images + native_string("DEFAULTS"));
  EXPECT_EQ(keyword, "DEFAULTS");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_STREQ(seen[1].column_name, "NAME");
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(TableCreate, ChecksByNameCountTypeAndReleaseSendOnlyWhatTheyPass)
{
  const std::string name159(159, 't'), name160(160, 't'), keyword32(32, 'k');
  const VL_COLUMN_DEF id = column("ID", VL_INT32_TYPE);
  std::vector<VL_COLUMN_DEF> many(257, id);
  VL_COLUMN_DEF full_name = id; // a name that fills its field has no NUL
  std::memset(full_name.column_name, 'c', sizeof full_name.column_name);
  const auto one = [](VL_COLUMN_DEF definition) { return std::vector{definition}; };
  struct Case {
    const char *what;
    int32_t release;
    std::string table;
    std::vector<VL_COLUMN_DEF> columns;
    const char *keyword;
    VL_ERROR_CODE status; // 0: sent
  } cases[] = {
      {"name of 159", 91003, name159, one(id), nullptr, 0},
      {"name of 160", 91003, name160, one(id), nullptr, -66},
      {"256 columns", 91003, "T", std::vector(256, id), "", 0},
      {"257 columns", 91003, "T", many, nullptr, -66},
      {"keyword of 32", 91003, "T", one(id), keyword32.c_str(), -66},
      {"int64 to 89999", 89999, "T", one(column("BIG", VL_INT64_TYPE)), nullptr, -88},
      {"int64 to 90000", 90000, "T", one(column("BIG", VL_INT64_TYPE)), nullptr, 0},
      {"geometry to 3019", 3019, "T", one(column("G", 20)), nullptr, -53},
      {"geometry to 3020", 3020, "T", one(column("G", 31)), nullptr, 0},
      {"two geometries", 91003, "T", {id, column("G", 20), column("H", 24)}, nullptr, -133},
      {"shape type", 91003, "T", one(column("S", VL_SHAPE_TYPE)), nullptr, -53},
      {"raster type", 91003, "T", one(column("R", VL_RASTER_TYPE)), nullptr, -53},
      {"type 0", 91003, "T", one(column("X", 0)), nullptr, -53},
      {"type 16", 91003, "T", one(column("X", 16)), nullptr, -53},
      {"type 32", 91003, "T", one(column("X", 32)), nullptr, -53},
      {"empty column name", 91003, "T", one(column("", 2)), nullptr, -56},
      {"negative size", 91003, "T", one(column("X", 5, -1)), nullptr, -56},
      {"name filling its field", 91003, "T", one(full_name), nullptr, 0},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.what);
    std::vector<VL_COLUMN_DEF> seen;
    std::string keyword;
    fake::Step create =
        fake::request(TableCreate, {String(test.table), fake::Any(fake::Kind::Short)}, {Long(0)});
    create.read_more = read_definitions_and_keyword(seen, keyword);
    TestConnection c(CH_KIND_SOCKET, {create}, {.release = test.release});
    EXPECT_EQ(VL_table_create(c.get(), test.table.c_str(),
                              static_cast<int16_t>(test.columns.size()), test.columns.data(),
                              test.keyword),
              test.status);
    EXPECT_EQ(c.worker->count(TableCreate), test.status == 0 ? 1 : 0);
    EXPECT_EQ(seen.size(), test.status == 0 ? test.columns.size() : 0u);
    EXPECT_EQ(c->error.vlm_error, test.status);
  }
}

TEST(TableDelete, DeleteDropsAndTruncateEmpties)
{
  TestConnection c(CH_KIND_XDR, {fake::request(TableDelete, {String("A"), Long(1)}, {Long(0)}),
                                 fake::request(TableDelete, {String("B"), Long(0)}, {Long(-37)})});
  EXPECT_EQ(VL_table_delete(c.get(), "A"), 0);
  EXPECT_EQ(VL_table_truncate(c.get(), "B"), -37);
  EXPECT_EQ(VL_table_delete(c.get(), ""), -66);
  EXPECT_EQ(VL_table_truncate(c.get(), nullptr), -65);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(TableRename, BothNamesFollowTheTableNameRule)
{
  const std::string name225(225, 'n'), name226(226, 'n');
  TestConnection c(CH_KIND_SOCKET,
                   {fake::request(TableRename, {String("OLD"), String(name225)}, {Long(0)})});
  EXPECT_EQ(VL_table_rename(c.get(), "OLD", name225.c_str()), 0);
  EXPECT_EQ(VL_table_rename(c.get(), "OLD", name226.c_str()), -37);
  EXPECT_EQ(VL_table_rename(c.get(), "   ", "NEW"), -37);
  EXPECT_EQ(VL_table_rename(c.get(), "OLD", nullptr), -65);
  EXPECT_EQ(c.worker->count(TableRename), 1);
}

fake::Hook send_definitions(std::vector<VL_COLUMN_DEF> columns)
{
  return [columns](CHANLSYS *channel) {
    return CH_write_column_def(channel, static_cast<int16_t>(columns.size()), columns.data());
  };
}

TEST(TableDescribe, ReadsTheColumnsAndMarksTheLinkLostWhenTheyAreCutShort)
{
  fake::Step describe = fake::request(TableDescribe, {String("U.PARCELS")}, {Long(0)});
  describe.answer_more = send_definitions({column("ID", 2), column("NAME", 5, 20)});
  fake::Step cut = fake::request(TableDescribe, {String("U.PARCELS")}, {Long(0), Short(3)});
  TestConnection c(CH_KIND_SOCKET,
                   {describe, cut, fake::request(fake::kNoCode, {}, {}, fake::End::Close)});
  int16_t count = -1;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(VL_table_describe(c.get(), "U.PARCELS", &count, &columns), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(columns[1].column_name, "NAME");
  EXPECT_EQ(columns[1].size, 20);
  VL_table_free_descriptions(columns);

  columns = nullptr;
  EXPECT_EQ(VL_table_describe(c.get(), "U.PARCELS", &count, &columns), -10);
  EXPECT_EQ(count, 0); // the entry point stores 0 first
  EXPECT_EQ(columns, nullptr);
  EXPECT_EQ(c->link_lost, 1);
}

TEST(TableDescribe, AnOldWorkerGetsTheNameWithoutItsDatabase)
{
  fake::Step describe = fake::request(TableDescribe, {String("GIS.PARCELS")}, {Long(0)});
  describe.answer_more = send_definitions({column("ID", 2)});
  // Release 30001: major 3, an Informix description (colon before the owner).
  fake::Options old{.release = 30001};
  TestConnection c(CH_KIND_SOCKET, {describe}, old);
  c->release.major = 3;
  std::snprintf(c->release.desc, sizeof c->release.desc, "Informix Dynamic Server");
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(VL_table_describe(c.get(), "DB:GIS.PARCELS", &count, &columns), 0);
  EXPECT_EQ(count, 1);
  VL_table_free_descriptions(columns);
  EXPECT_EQ(c->qualify_flags, 0x3f);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(TableDescribe, ExportFilesLeaveOutTheRowIdColumnAndFindOneColumnOfEachKind)
{
  auto described = [](std::vector<VL_COLUMN_DEF> columns) {
    fake::Step step = fake::request(TableDescribe, {String("U.PARCELS")}, {Long(0)});
    step.answer_more = send_definitions(std::move(columns));
    return step;
  };
  const VL_COLUMN_DEF shape = column("SHAPE", 8), image = column("IMAGE", 9),
                      document = column("DOC", 10), id = column("ID", 2);
  TestConnection c(CH_KIND_SOCKET,
                   {described({id, column("vl_row_id", 2), column("NAME", 5, 20)}),
                    described({shape, image, document, id}),
                    described({shape, column("SHAPE2", 8)}),
                    described({image, column("IMAGE2", 9)}),
                    described({document, column("DOC2", 10)}),
                    fake::request(TableDescribe, {String("U.PARCELS")}, {Long(-37)})});
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(VLS_table_describe(c.get(), "U.PARCELS", &count, &columns), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(columns[0].column_name, "ID");
  EXPECT_STREQ(columns[1].column_name, "NAME");
  VL_table_free_descriptions(columns);

  char spatial[32], raster[32], xml[32];
  ASSERT_EQ(VLS_table_find_vlm_objects(c.get(), "U.PARCELS", spatial, raster, xml), 0);
  EXPECT_STREQ(spatial, "SHAPE");
  EXPECT_STREQ(raster, "IMAGE");
  EXPECT_STREQ(xml, "DOC");
  // Two columns of a kind: the last one's name, and the kind's status.
  EXPECT_EQ(VLS_table_find_vlm_objects(c.get(), "U.PARCELS", spatial, raster, xml), -133);
  EXPECT_STREQ(spatial, "SHAPE2");
  EXPECT_EQ(VLS_table_find_vlm_objects(c.get(), "U.PARCELS", spatial, raster, xml), -247);
  EXPECT_EQ(VLS_table_find_vlm_objects(c.get(), "U.PARCELS", spatial, raster, xml), -338);
  EXPECT_EQ(VLS_table_find_vlm_objects(c.get(), "U.PARCELS", spatial, raster, xml), -37);
  EXPECT_STREQ(spatial, "");
  EXPECT_EQ(VLS_table_find_vlm_objects(c.get(), "", spatial, raster, xml), -66);
  EXPECT_EQ(VLS_table_find_vlm_objects(c.get(), "U.PARCELS", spatial, nullptr, xml), -65);
  EXPECT_TRUE(c.worker->failures().empty());
}

fake::Hook send_names(std::vector<std::string> names)
{
  return [names](CHANLSYS *channel) {
    for (const std::string &name : names)
      if (CH_write_dynamic_string(channel, name.c_str()) != 0)
        return -1;
    return 0;
  };
}

TEST(TableList, NamesComeInANewArrayAndABadOneDropsThemAll)
{
  fake::Step listed = fake::request(TableList, {Long(0x02)}, {Long(0), Long(2)});
  listed.answer_more = send_names({"U.ROADS", "U.RIVERS"});
  fake::Step none = fake::request(TableList, {Long(0x10)}, {Long(0), Long(0)});
  fake::Step too_long = fake::request(TableList, {Long(0x02)}, {Long(0), Long(3)});
  too_long.answer_more = send_names({"U.A", std::string(227, 'x')});
  TestConnection c(CH_KIND_SOCKET, {listed, none, too_long});

  int32_t count = -1;
  char **tables = nullptr;
  ASSERT_EQ(VL_table_list(c.get(), 0x02, &count, &tables), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(tables[1], "U.RIVERS");
  VL_table_free_list(count, tables);

  char *caller_set[1] = {nullptr};
  tables = caller_set;
  ASSERT_EQ(VL_table_list(c.get(), 0x10, &count, &tables), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(tables, caller_set);

  EXPECT_EQ(VL_table_list(c.get(), 0x01, &count, &tables), -66);
  EXPECT_EQ(VL_table_list(c.get(), 0x20, &count, &tables), -66);

  EXPECT_EQ(VL_table_list(c.get(), 0x02, &count, &tables), -10);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(tables, nullptr);
  EXPECT_EQ(c->link_lost, 1);
}

VL_COLUMNINFO worker_column(const char *name, int32_t flags)
{
  VL_COLUMNINFO column{};
  std::memcpy(column.tag, "ZzZ", 4); // the peer's tag is not trusted
  std::strcpy(column.owner, "U");
  std::strcpy(column.table_name, "PARCELS");
  std::strcpy(column.column_name, name);
  column.vlm_type = 2;
  column.column_flags = flags;
  return column;
}

fake::Hook send_column_list(std::vector<VL_COLUMNINFO> columns)
{
  return [columns](CHANLSYS *channel) {
    return CH_write_registered_column_list(channel, columns.data(),
                                           static_cast<int16_t>(columns.size()));
  };
}

TEST(TableColumnList, RecordsComeLiveInOneBlock)
{
  for (const CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    SCOPED_TRACE(kind);
    fake::Step listed = fake::request(TableGetColumnList, {String("PARCELS")}, {Long(0), Short(2)});
    listed.answer_more = send_column_list({worker_column("ID", 0x03), worker_column("NAME", 0x04)});
    TestConnection c(kind, {listed});
    VL_COLUMNINFO **list = nullptr;
    int16_t count = 0;
    ASSERT_EQ(VL_table_get_column_list(c.get(), "PARCELS", &list, &count), 0);
    ASSERT_EQ(count, 2);
    int32_t kind_of_id = 0;
    ASSERT_EQ(VL_columninfo_get_rowid_type(list[0], &kind_of_id), 0);
    EXPECT_EQ(kind_of_id, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM);
    EXPECT_EQ(VL_columninfo_allows_nulls(list[1]), 4);
    char table[VL_COLUMNINFO_QUALIFIED_TABLE_SIZE];
    ASSERT_EQ(VL_columninfo_get_table_name(list[1], table), 0);
    EXPECT_STREQ(table, "U.PARCELS");
    VL_table_free_column_list(count, list);
  }
}

TEST(TableColumnList, AnOlderWorkerIsRefusedAfterTheOutputsAreCleared)
{
  TestConnection c(CH_KIND_SOCKET, {}, {.release = 89999});
  VL_COLUMNINFO *stale[1] = {nullptr};
  VL_COLUMNINFO **list = stale;
  int16_t count = 5;
  EXPECT_EQ(VL_table_get_column_list(c.get(), "PARCELS", &list, &count), -88);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
  VL_COLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_columninfo_create(&column), 0);
  EXPECT_EQ(VL_table_alter_column(c.get(), "PARCELS", column), -88);
  VL_COLUMNINFO untagged{};
  EXPECT_EQ(VL_table_alter_column(c.get(), "PARCELS", &untagged), -347);
  VL_columninfo_free(column);
}

TEST(TableColumns, AlterSendsTheRecordAndALostAnswerMarksTheLink)
{
  VL_COLUMNINFO seen{};
  fake::Step alter = fake::request(TableAlterColumn, {String("PARCELS")}, {Long(0)});
  alter.read_more = [&seen](CHANLSYS *channel) { return CH_read_registered_column(channel, &seen); };
  fake::Step lost = fake::request(TableAlterColumn, {String("PARCELS")}, {}, fake::End::Close);
  lost.read_more = [](CHANLSYS *channel) {
    VL_COLUMNINFO ignored{};
    return CH_read_registered_column(channel, &ignored);
  };
  TestConnection c(CH_KIND_SOCKET, {alter, lost});
  VL_COLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_columninfo_create(&column), 0);
  std::strcpy(column->column_name, "NAME");
  ASSERT_EQ(VL_columninfo_set_size(column, 80), 0);
  ASSERT_EQ(VL_table_alter_column(c.get(), "PARCELS", column), 0);
  EXPECT_STREQ(seen.column_name, "NAME");
  EXPECT_EQ(seen.size, 80);
  EXPECT_EQ(VL_table_alter_column(c.get(), "PARCELS", column), -10);
  EXPECT_EQ(c->link_lost, 1);
  VL_columninfo_free(column);
}

TEST(TableColumns, AUuidColumnIsAddedThroughTheAddColumnRequest)
{
  VL_COLUMN_DEF seen{};
  fake::Step add = fake::request(TableAddColumn, {String("PARCELS")}, {Long(0)});
  add.read_more = [&seen](CHANLSYS *channel) {
    int16_t count = 0;
    VL_COLUMN_DEF *array = nullptr;
    if (CH_read_column_def(channel, &count, &array) != 0 || count != 1)
      return -1;
    seen = array[0];
    std::free(array);
    return 0;
  };
  TestConnection c(CH_KIND_SOCKET,
                   {add, fake::request(TablePopulateUUIDColumn, {String("PARCELS"), String("GID")},
                                       {Long(0)}),
                    fake::request(TableDropColumn, {String("PARCELS"), String("GID")}, {Long(0)})});
  ASSERT_EQ(VL_table_add_uuid_column(c.get(), "PARCELS", "GID"), 0);
  EXPECT_STREQ(seen.column_name, "GID");
  EXPECT_EQ(seen.vlm_type, VL_UUID_TYPE);
  EXPECT_EQ(seen.size, 40);
  EXPECT_EQ(seen.row_id_type, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE);
  EXPECT_EQ(VL_table_populate_uuid_column(c.get(), "PARCELS", "GID"), 0);
  EXPECT_EQ(VL_table_drop_column(c.get(), "PARCELS", "GID"), 0);

  EXPECT_EQ(VL_table_add_uuid_column(c.get(), "PARCELS", nullptr), -65);
  EXPECT_EQ(VL_table_add_uuid_column(c.get(), "PARCELS", std::string(32, 'u').c_str()), -56);
  EXPECT_EQ(VL_table_drop_column(c.get(), "PARCELS", "   "), -56);
  EXPECT_EQ(VL_table_populate_uuid_column(c.get(), "PARCELS", std::string(33, 'u').c_str()), -56);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(LargeValues, FreesEmptyTheRecordAndKeepIt)
{
  VL_BLOB_INFO blob{7, static_cast<unsigned char *>(std::malloc(7))};
  VL_blob_free(&blob);
  EXPECT_EQ(blob.blob_buffer, nullptr);
  EXPECT_EQ(blob.blob_length, 0);
  VL_CLOB_INFO clob{3, nullptr};
  VL_clob_free(&clob);
  EXPECT_EQ(clob.clob_length, 0);
  VL_NCLOB_INFO nclob{4, static_cast<uint16_t *>(std::malloc(4))};
  VL_nclob_free(&nclob);
  EXPECT_EQ(nclob.nclob_buffer, nullptr);
  VL_blob_free(nullptr);
}

fake::Step rules(int32_t status, int32_t flags, const char *separators)
{
  return fake::request(DbmsQualifyRules, {}, {Long(status), Long(flags), String(separators)});
}

std::string make(VL_CONNECTION *c, const char *database, const char *owner, const char *table,
                 const char *column, VL_ERROR_CODE *status)
{
  char name[VL_QUALIFIED_NAME_SIZE] = "untouched";
  *status = VL_table_make_qualified_name(c, database, owner, table, column, name);
  return name;
}

TEST(QualifiedNames, EachDbmsQualifiesByItsRulesAskedForOnce)
{
  struct Case {
    int32_t flags;
    const char *separators;
    const char *database, *owner, *table, *column;
    const char *expected;
  } cases[] = {
      {0x35, " ..", "db", "u", "t", nullptr, "u.t"},
      {0x35, " ..", "db", "u", "t", "c", "u.t.c"},
      {0x35, " ..", nullptr, " u ", "t", "", "u.t"},
      {0x3f, ":..", "db", "u", "t", nullptr, "db:u.t"},
      {0x3f, ":..", "db", "", "t", nullptr, "t"},
      {0x21, "  .", "db", "u", "t", nullptr, "t"},
      {0x21, "  .", "db", "u", "t", "c", "t.c"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.expected);
    TestConnection c(CH_KIND_SOCKET, {rules(0, test.flags, test.separators)});
    VL_ERROR_CODE status = -1;
    EXPECT_EQ(make(c.get(), test.database, test.owner, test.table, test.column, &status),
              test.expected);
    EXPECT_EQ(status, 0);
    make(c.get(), test.database, test.owner, test.table, test.column, &status);
    EXPECT_EQ(c.worker->count(DbmsQualifyRules), 1);
  }
}

TEST(QualifiedNames, RulesWithoutQualificationOrTooLongAreRefused)
{
  TestConnection c(CH_KIND_SOCKET, {rules(0, 0, " .."), rules(0, 0x35, std::string(16, '.').c_str())});
  VL_ERROR_CODE status = 0;
  EXPECT_EQ(make(c.get(), "db", "u", "t", nullptr, &status), "untouched");
  EXPECT_EQ(status, -1);
  EXPECT_EQ(make(c.get(), "db", "u", "t", nullptr, &status), "untouched");
  EXPECT_EQ(status, -10);
  EXPECT_EQ(c->link_lost, 1);
  EXPECT_EQ(VL_table_make_qualified_name(c.get(), "d", "u", "t", "c", nullptr), -65);
}

TEST(QualifiedNames, ExportFilesQualifyEveryColumnOfTheirTable)
{
  const VL_COLUMN_DEF columns[] = {column("ID", 2), column("NAME", 5, 20)};
  char **names = nullptr;
  ASSERT_EQ(VLS_alloc_colnames(2, VL_QUALIFIED_NAME_SIZE, &names), 0);
  TestConnection c(CH_KIND_SOCKET, {rules(0, 0x35, " ..")});
  ASSERT_EQ(VLS_make_qualified_colnames(c.get(), "db", "U", "PARCELS", 2, columns, names), 0);
  EXPECT_STREQ(names[0], "U.PARCELS.ID");
  EXPECT_STREQ(names[1], "U.PARCELS.NAME");
  EXPECT_EQ(VLS_make_qualified_colnames(c.get(), "db", "U", "PARCELS", 0, columns, names), -66);
  EXPECT_EQ(VLS_make_qualified_colnames(c.get(), "db", "U", "PARCELS", 2, nullptr, names), -65);
  // A DBMS that does not qualify names: the first failure is the answer.
  TestConnection plain(CH_KIND_SOCKET, {rules(0, 0, " ..")});
  EXPECT_EQ(VLS_make_qualified_colnames(plain.get(), "db", "U", "PARCELS", 2, columns, names), -1);
  std::free(names);
}

TEST(QualifiedNames, ParsingSplitsColumnsAndTables)
{
  struct Case {
    const char *name;
    int32_t iscolumn;
    VL_ERROR_CODE status;
    const char *owner, *table, *column;
  } cases[] = {
      {"u.t.c", 1, 0, "u", "t", "c"},
      {"t.col..sub", 1, 0, "", "t", "col..sub"},
      {"lonely", 1, 0, "-", "-", "lonely"},
      {"u.t", 0, 0, "u", "t", "-"},
      {"", 1, 0, "-", "-", "-"},
  };
  TestConnection c(CH_KIND_SOCKET, {rules(0, 0x35, " ..")});
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    char database[VL_QUALIFIED_PART_SIZE] = "-", owner[VL_QUALIFIED_PART_SIZE] = "-";
    char table[VL_QUALIFIED_TABLE_SIZE] = "-", column[VL_QUALIFIED_PART_SIZE] = "-";
    EXPECT_EQ(VL_table_parse_qualified_name(c.get(), test.name, database, owner, table, column,
                                            test.iscolumn),
              test.status);
    EXPECT_STREQ(owner, test.owner);
    EXPECT_STREQ(table, test.table);
    EXPECT_STREQ(column, test.column);
  }
  char part[VL_QUALIFIED_TABLE_SIZE] = "-";
  const std::string long_column = "t." + std::string(32, 'c');
  EXPECT_EQ(VL_table_parse_qualified_name(c.get(), long_column.c_str(), part, part, part, part, 1),
            -66);
  EXPECT_EQ(c.worker->count(DbmsQualifyRules), 1);
}

// The answer of a statistics request after its status.
fake::Hook send_distinct_texts(std::vector<std::string> texts, int32_t longest)
{
  return [texts, longest](CHANLSYS *channel) {
    if (CH_write_long(channel, static_cast<int32_t>(texts.size())) != 0 ||
        CH_write_long(channel, VL_STRING_TYPE) != 0 || CH_write_long(channel, longest) != 0)
      return -1;
    int32_t rows = 1;
    for (const std::string &text : texts)
      if (CH_write_long(channel, rows++) != 0 || CH_write_string(channel, text.c_str()) != 0)
        return -1;
    return 0;
  };
}

// The construct of table T and the bound of distinct values.
fake::Hook read_construct_and_bound()
{
  const fake::Hook construct = queryanswers::expect_construct({"T"}, "");
  return [construct](CHANLSYS *channel) {
    int32_t most = 0;
    return construct(channel) == 0 && CH_read_long(channel, &most) == 0 ? 0 : -1;
  };
}

fake::Step statistics(int32_t mask, std::vector<fake::Value> answer, fake::Hook more = {})
{
  fake::Step step = fake::request(AttributeStats, {fake::DynamicString("V"), Long(mask)},
                                  std::move(answer));
  step.read_more = read_construct_and_bound();
  step.answer_more = std::move(more);
  return step;
}

TEST(AttributeStatistics, TheMaskPicksThePartsInTheirOrder)
{
  TestConnection c(CH_KIND_SOCKET,
                   {statistics(0x05, {Long(0), fake::Double(1), fake::Double(100)}),
                    statistics(0x20, {Long(-1003)}, send_distinct_texts({"a", "bb", "ccc"}, 10)),
                    statistics(0x20, {Long(0), Long(2), Long(VL_FLOAT32_TYPE), Long(4), Long(9)}),
                    statistics(0x01, {Long(-37)})});
  char table[] = "T";
  char *tables[] = {table};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  VL_STATS *stats = nullptr;
  ASSERT_EQ(VL_table_calculate_stats(c.get(), "V", 0x05, &construct, 0, &stats), 0);
  EXPECT_EQ(stats->min, 1);
  EXPECT_EQ(stats->max, 100);
  EXPECT_EQ(stats->average, 0);
  EXPECT_EQ(stats->distinct, nullptr);
  VL_table_free_stats(stats);

  ASSERT_EQ(VL_table_calculate_stats(c.get(), "V", 0x20, &construct, 3, &stats), -1003);
  const VL_DISTINCT_STATS *distinct = stats->distinct;
  ASSERT_NE(distinct, nullptr);
  ASSERT_EQ(distinct->count, 3);
  EXPECT_EQ(distinct->values[1].value.text - distinct->values[0].value.text, 11);
  EXPECT_EQ(distinct->values[2].value.text - distinct->values[0].value.text, 22);
  EXPECT_STREQ(distinct->values[2].value.text, "ccc");
  EXPECT_EQ(distinct->values[2].rows, 3);
  VL_table_free_stats(stats);

  ASSERT_EQ(VL_table_calculate_stats(c.get(), "V", 0x20, &construct, 3, &stats), 0);
  ASSERT_EQ(stats->distinct->count, 2);
  EXPECT_EQ(stats->distinct->values[1].rows, 9); // a 32-bit float carries only its rows
  VL_table_free_stats(stats);

  EXPECT_EQ(VL_table_calculate_stats(c.get(), "V", 0x01, &construct, 0, &stats), -37);
  EXPECT_EQ(stats, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(AttributeStatistics, ChecksSendNothing)
{
  TestConnection c(CH_KIND_SOCKET, {});
  char table[] = "T", empty[] = "";
  char *tables[] = {table};
  char *empty_tables[] = {empty};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  VL_SQL_CONSTRUCT no_tables{0, tables, nullptr};
  VL_SQL_CONSTRUCT empty_name{1, empty_tables, nullptr};
  VL_STATS *stats = nullptr;
  struct Case {
    const char *column;
    int32_t mask;
    const VL_SQL_CONSTRUCT *construct;
    int32_t most;
    VL_ERROR_CODE status;
  } cases[] = {{"", 0x11, &construct, 0, -66},   {"V", 0, &construct, 0, -66},
               {"V", 1, &construct, -1, -66},    {"V", 1, &no_tables, 0, -66},
               {"V", 1, &empty_name, 0, -66},    {nullptr, 1, &construct, 0, -65},
               {"V", 1, nullptr, 0, -65}};
  for (const Case &test : cases)
    EXPECT_EQ(VL_table_calculate_stats(c.get(), test.column, test.mask, test.construct, test.most,
                                       &stats),
              test.status);
  EXPECT_EQ(VL_table_calculate_stats(c.get(), "V", 1, &construct, 0, nullptr), -65);
  EXPECT_EQ(c.worker->count(AttributeStats), 0);
}

TEST(AttributeStatistics, ATextLongerThanItsSlotLosesTheLinkAndKeepsNoLeak)
{
  fake::Step step = statistics(0x20, {Long(0)}, send_distinct_texts({"ab", "abcdef"}, 3));
  TestConnection c(CH_KIND_SOCKET, {step});
  char table[] = "T";
  char *tables[] = {table};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  VL_STATS *stats = nullptr;
  EXPECT_EQ(VL_table_calculate_stats(c.get(), "V", 0x20, &construct, 2, &stats), -10);
  ASSERT_NE(stats, nullptr); // the partial record is the caller's
  EXPECT_STREQ(stats->distinct->values[0].value.text, "ab");
  VL_table_free_stats(stats);
  EXPECT_EQ(c->link_lost, 1);
}

TEST(AttributeStatistics, TheStreamVariantSendsItsStreamAndQueryAndRefusesABusyStream)
{
  constexpr int32_t kId = 9;
  fake::Step stats = fake::request(StreamCalcAttributeStats,
                                   {Long(kId), fake::DynamicString("ID"), Long(VL_STATS_COUNT)},
                                   {Long(0), Long(100)});
  stats.read_more = [](CHANLSYS *channel) {
    VL_QUERYINFO *seen = nullptr;
    if (VL_queryinfo_create(&seen) != 0)
      return -1;
    int32_t most = -1;
    const bool read = CH_read_query_info(channel, seen) == 0 && CH_read_long(channel, &most) == 0;
    const bool same = read && most == 5 && seen->construct != nullptr &&
                      seen->construct->num_tables == 1 &&
                      std::string(seen->construct->tables[0]) == "PARCELS";
    VL_queryinfo_free(seen);
    return same ? 0 : -1;
  };
  TestConnection c(CH_KIND_SOCKET, {streamtest::create(kId), stats});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  VL_QUERYINFO *query = nullptr;
  ASSERT_EQ(VL_queryinfo_create(&query), 0);
  char parcels[] = "PARCELS", id[] = "ID";
  char *tables[] = {parcels};
  char *columns[] = {id};
  ASSERT_EQ(VL_queryinfo_set_tables(query, 1, tables, nullptr), 0);
  ASSERT_EQ(VL_queryinfo_set_columns(query, 1, columns), 0);

  VL_STATS *stats_record = nullptr;
  ASSERT_EQ(VL_stream_calculate_table_statistics(stream, "ID", VL_STATS_COUNT, query, 5,
                                                 &stats_record),
            0);
  EXPECT_EQ(stats_record->count, 100);
  VL_table_free_stats(stats_record);

  VL_QUERYINFO foreign{};
  EXPECT_EQ(VL_stream_calculate_table_statistics(stream, "ID", 1, &foreign, 5, &stats_record),
            -259);
  stream->state = 2; // a query in progress
  EXPECT_EQ(VL_stream_calculate_table_statistics(stream, "ID", 1, query, 5, &stats_record), -52);
  EXPECT_EQ(stream->last_error.vlm_error, -52);
  stream->state = 1;
  EXPECT_EQ(c.worker->count(StreamCalcAttributeStats), 1);
  EXPECT_TRUE(c.worker->failures().empty());
  VL_queryinfo_free(query);
}

} // namespace

} // namespace table_requests_test
