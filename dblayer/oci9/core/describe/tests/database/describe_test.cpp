// Select lists and tables described on the live cluster.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/tests/database/db_test_login.h"
#include "vlm_dbcolumn_defs.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class Describe : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Instance db;
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE d_types", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE d_types (id NUMBER(38) NOT NULL, n NUMBER, f126 "
                                "FLOAT(126), f10 FLOAT(10), n10 NUMBER(10), nv NVARCHAR2(20), "
                                "v VARCHAR2(30), d DATE, c CLOB, nc NCLOB, b BLOB, lr LONG RAW)",
                                0, DB_EXEC_RESET),
              0)
        << db->error.err_msg1;
  }
  void SetUp() override
  {
    db.open_test_user();
  }

  struct Columns {
    int32_t status = 0;
    VL_COLUMN_DEF *columns = nullptr;
    int32_t *sizes = nullptr;
    int32_t *types = nullptr;
    ~Columns()
    {
      std::free(columns);
      std::free(sizes);
      std::free(types);
    }
  };
  void describe(const char *sql, int32_t defines, Columns &out)
  {
    out.status = db_describe_sql_stmt(db.get(), sql, defines, &out.columns, &out.sizes, &out.types);
  }

  Instance db;
};

TEST_F(Describe, SelectListOfEveryKindOfColumn)
{
  Columns d;
  describe("SELECT id, n, f126, f10, n10, nv, v, d, c, nc, b, lr FROM d_types", 12, d);
  ASSERT_EQ(d.status, 0) << db->error.err_msg1;
  struct Expected {
    const char *name;
    int32_t type, size, decimals, nullable;
  } expected[] = {
      {"ID", VL_INT32_TYPE, 10, 0, 0},       {"N", VL_FLOAT64_TYPE, 38, 10, 1},
      {"F126", VL_FLOAT64_TYPE, 38, 0, 1},   {"F10", VL_FLOAT32_TYPE, 3, 0, 1},
      {"N10", VL_INT32_TYPE, 10, 0, 1},      {"NV", VL_NSTRING_TYPE, -1, 0, 1},
      {"V", VL_STRING_TYPE, 30, 0, 1},       {"D", VL_DATE_TYPE, 0, 0, 1},
      {"C", VL_CLOB_TYPE, 2147483647, 0, 1}, {"NC", VL_NCLOB_TYPE, 2147483647, 0, 1},
      {"B", VL_BLOB_TYPE, 2147483647, 0, 1}, {"LR", VL_BLOB_TYPE, 2147483647, 0, 1},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    const VL_COLUMN_DEF &c = d.columns[i];
    EXPECT_STREQ(c.column_name, expected[i].name);
    EXPECT_EQ(c.vlm_type, expected[i].type) << expected[i].name;
    if (expected[i].size >= 0) {
      EXPECT_EQ(c.size, expected[i].size) << expected[i].name;
    }
    EXPECT_EQ(c.decimal_digits, expected[i].decimals) << expected[i].name;
    EXPECT_EQ(c.nulls_allowed, expected[i].nullable) << expected[i].name;
    EXPECT_EQ(c.row_id_type, 3);
  }
  EXPECT_EQ(d.types[11], SQLT_LBI);
  EXPECT_EQ(d.types[10], SQLT_BLOB);
  EXPECT_EQ(d.sizes[6], 31);
}

TEST_F(Describe, ServerSettingsApplyToDescribes)
{
  VL_SERVERINFO settings{};
  settings.Precision10 = 1;
  settings.Int64_types = 1;
  db->server_info = &settings;
  Columns d;
  describe("SELECT n10, id FROM d_types", 2, d);
  ASSERT_EQ(d.status, 0) << db->error.err_msg1;
  EXPECT_EQ(d.columns[0].vlm_type, VL_INT64_TYPE);
  EXPECT_EQ(d.types[0], SQLT_VNU);
  EXPECT_EQ(d.columns[1].vlm_type, VL_INT32_TYPE);
}

TEST_F(Describe, FailuresAreMappedAndRecorded)
{
  {
    Columns d;
    describe("UPDATE d_types SET n = 1", 0, d);
    EXPECT_EQ(d.status, -112);
    EXPECT_EQ(d.columns, nullptr);
  }
  {
    Columns d;
    describe("SELECT id FROM no_such_table", 1, d);
    EXPECT_EQ(d.status, -37);
    EXPECT_EQ(db->error.ext_error, 942);
  }
  {
    Columns d;
    describe("SELECT no_such_column FROM d_types", 1, d);
    EXPECT_EQ(d.status, -38);
    EXPECT_EQ(db->error.ext_error, 904);
  }
}

TEST_F(Describe, DescribeCountsInTheInstance)
{
  const int32_t before = db->describe_count;
  Columns d;
  describe("SELECT id FROM d_types", 1, d);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(db->describe_count, before + 1);
}

TEST_F(Describe, AllColumnsOfATable)
{
  DB_PARAM_DESC *columns = nullptr;
  int32_t count = 0;
  ASSERT_EQ(db_oci_describe_all_columns(db.get(), test_user(), "D_TYPES", &columns, &count), 0);
  ASSERT_EQ(count, 12);
  EXPECT_STREQ(columns[0].name, "ID");
  EXPECT_EQ(columns[0].data_type, 2);
  EXPECT_EQ(columns[0].nullable, 0);
  EXPECT_EQ(columns[5].charset_form, 2);
  EXPECT_EQ(columns[11].data_type, 24);
  std::free(columns);
  EXPECT_NE(db_oci_describe_all_columns(db.get(), test_user(), "NO_SUCH", &columns, &count), 0);
  EXPECT_EQ(columns, nullptr);
}

TEST_F(Describe, BinaryColumnsOfAStream)
{
  VL_COLUMN_DEF columns[3] = {};
  std::strcpy(columns[0].column_name, "id");
  columns[0].vlm_type = VL_INT32_TYPE;
  std::strcpy(columns[1].column_name, "lr");
  columns[1].vlm_type = VL_BLOB_TYPE;
  std::strcpy(columns[2].column_name, "b");
  columns[2].vlm_type = VL_BLOB_TYPE;
  DB_BLOB_TRANSFER blobs;
  db_BLOBTYPE_initialize(&blobs);
  blobs.column_count = 3;
  blobs.oracle_types = static_cast<int32_t *>(std::calloc(3, sizeof(int32_t)));
  ASSERT_EQ(db_oci_describe_blob_types(db.get(), &blobs, test_user(), "D_TYPES", columns, 3), 0);
  EXPECT_EQ(blobs.described, 1);
  EXPECT_EQ(blobs.oracle_types[1], 24);
  EXPECT_EQ(blobs.oracle_types[2], 0);
  EXPECT_EQ(blobs.lob_count, 3); // c, nc, b: the CLOB and BLOB columns of the table
  EXPECT_NE(blobs.lobs, nullptr);
  db_BLOBTYPE_free(&blobs);
}

TEST_F(Describe, NamesThatAreNoPlainIdentifiersAreRefusedBeforeAnyStatement)
{
  const char *id[] = {"id"};
  const char *injected[] = {"id FROM d_types; DROP TABLE d_types --"};
  const char *quoted[] = {"\"id\""};
  const char *none[] = {nullptr};
  const struct {
    const char *table;
    int32_t count;
    const char *const *names;
  } cases[] = {
      {"d_types; DROP TABLE d_types", 1, id},
      {"d_types t", 1, id},
      {"owner.d_types.x", 1, id},
      {nullptr, 1, id},
      {"d_types", 1, injected},
      {"d_types", 1, quoted},
      {"d_types", 1, none},
      {"d_types", 0, id},
  };
  for (const auto &c : cases) {
    int32_t described = -1;
    VL_COLUMN_DEF *columns = nullptr;
    int32_t *sizes = nullptr, *types = nullptr;
    EXPECT_EQ(db_describe_column_list(db.get(), nullptr, c.table, c.count, c.names, &described,
                                      &columns, &sizes, &types),
              -66)
        << (c.table ? c.table : "null");
    EXPECT_EQ(columns, nullptr);
    EXPECT_EQ(db_table_get_column_defs_from_dbms(db.get(), nullptr, c.table, nullptr, c.count,
                                                 c.names, &columns, nullptr),
              -66)
        << (c.table ? c.table : "null");
  }
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(db_table_get_column_defs_from_dbms(db.get(), nullptr, "d_types", nullptr, 1, id,
                                               &columns, nullptr),
            0)
      << db->error.err_msg1;
  std::free(columns);
}

TEST_F(Describe, TableColumnsWithRowIdShapeAndRasterMarked)
{
  VL_STREAM_SPEC spec{};
  DB_STREAM *stream = nullptr;
  ASSERT_EQ(DB_stream_init(&stream, db.get(), db->user_name, "1_1", spec), 0);
  VL_LAYERINFO layer{};
  std::strcpy(layer.spatial_column, "N10");
  stream->layer = &layer;
  std::strcpy(stream->spatial_column, "N10");
  std::strcpy(stream->raster_column, "ID");

  VL_REGINFO registration{};
  std::strcpy(registration.rowid_column, "id");
  registration.flags = 0x1 | 0x4 | 0x40;
  const char *names[] = {"id", "n10", "v"};
  VL_COLUMN_DEF *columns = nullptr;
  VL_LAYERINFO **layers = nullptr;
  ASSERT_EQ(db_table_get_column_defs_from_dbms(db.get(), stream, "d_types", &registration, 3, names,
                                               &columns, &layers),
            0)
      << db->error.err_msg1;
  EXPECT_EQ(columns[0].row_id_type, 2);
  EXPECT_EQ(columns[0].vlm_type, VL_RASTER_TYPE);
  EXPECT_EQ(columns[1].vlm_type, VL_SHAPE_TYPE);
  EXPECT_EQ(columns[1].size, 0);
  EXPECT_EQ(layers[1], &layer);
  EXPECT_EQ(layers[0], nullptr);
  EXPECT_EQ(columns[1].row_id_type, 3);
  EXPECT_EQ(columns[2].vlm_type, VL_STRING_TYPE);
  std::free(columns);
  std::free(layers);

  registration.flags = 0x1 | 0x2;
  ASSERT_EQ(db_table_get_column_defs_from_dbms(db.get(), nullptr, "d_types", &registration, 2,
                                               names, &columns, nullptr),
            0);
  EXPECT_EQ(columns[0].row_id_type, 1);
  EXPECT_EQ(columns[1].vlm_type, VL_INT32_TYPE);
  std::free(columns);

  const char *missing[] = {"nothing"};
  EXPECT_EQ(db_table_get_column_defs_from_dbms(db.get(), stream, "d_types", nullptr, 1, missing,
                                               &columns, nullptr),
            -38);
  EXPECT_EQ(DB_stream_get_xerr(stream).ext_error, 904);
  stream->layer = nullptr;
  DB_stream_free(stream);
  std::free(stream);
}

// A version state's view unites a table's rows with its adds rows, and the
// database describes the binary columns it hands on as RAW: a stream that
// reads the table through a version state takes their types from the table.
TEST_F(Describe, BinaryColumnsOfAVersionStateViewKeepTheirTablesTypes)
{
  DB_STREAM *stream = nullptr;
  ASSERT_EQ(DB_stream_init(&stream, db.get(), db->user_name, "1_1", VL_STREAM_SPEC{}), 0);
  StateFilterTable table{};
  std::strcpy(table.table_name, "D_TYPES");
  StateFilter filter{};
  filter.kind = STATE_FILTER_NORMAL;
  filter.tables = &table;
  filter.table_count = 1;
  const char *sql = "SELECT lr, b, v FROM (SELECT lr, b, v FROM d_types UNION ALL "
                    "SELECT lr, b, v FROM d_types) V__1";
  const struct {
    int32_t registration_id;
    int32_t status;
  } cases[] = {{0, -55}, {1, 0}}; // a table that is no registered one lends no type
  for (const auto &c : cases) {
    table.registration_id = c.registration_id;
    stream->state_filter = &filter;
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.defines_requested = 3;
    ASSERT_EQ(db_sda_prepare_stmt(&sda, sql), 0);
    int32_t count = 0;
    Columns d;
    d.status = db_describe_select(db.get(), stream, &sda, &count, &d.columns, &d.sizes, &d.types);
    db_sda_free(&sda);
    ASSERT_EQ(d.status, c.status) << c.registration_id;
    if (c.status != 0)
      continue;
    ASSERT_EQ(count, 3);
    EXPECT_EQ(d.columns[0].vlm_type, VL_BLOB_TYPE);
    EXPECT_EQ(d.types[0], SQLT_LBI);
    EXPECT_EQ(d.columns[1].vlm_type, VL_BLOB_TYPE);
    EXPECT_EQ(d.types[1], SQLT_BLOB);
    EXPECT_EQ(d.columns[2].vlm_type, VL_STRING_TYPE);
  }
  stream->state_filter = nullptr;
  DB_stream_free(stream);
  std::free(stream);
}

// The worker's registered columns of D_TYPES and of a table the database
// does not have.
int32_t registered_columns(void *, const char *table, void **list, int16_t *count)
{
  static VL_COLUMNINFO columns[3] = {};
  const char *names[] = {"ID", "V", "SHAPE"};
  const int32_t types[] = {2, 5, 8};
  const int32_t flags[] = {0x3, 0x4, 0x4};
  for (int32_t i = 0; i < 3; ++i) {
    std::strcpy(columns[i].column_name, names[i]);
    columns[i].vlm_type = types[i];
    columns[i].size = 10 * (i + 1);
    columns[i].column_flags = flags[i];
  }
  if (std::strstr(table, "D_TYPES") == nullptr && std::strstr(table, "ONLY_REGISTERED") == nullptr)
    return -220;
  *list = columns;
  *count = 3;
  return 0;
}

TEST_F(Describe, ColumnDefinitionsComeFromTheRegistryWhenItNamesEveryColumn)
{
  db->init.registered_column_get_list = registered_columns;
  db->init.registered_column_free_list = [](int16_t, void *) {};
  const char *names[] = {"shape", "ID", "v"};
  VL_COLUMN_DEF *columns = nullptr;
  VL_LAYERINFO **layers = nullptr;
  // No such table in the database: the registry answers alone.
  ASSERT_EQ(DB_table_get_column_defs(db.get(), nullptr, "ONLY_REGISTERED", nullptr, 3, names,
                                     &columns, &layers),
            0);
  struct Expected {
    const char *name;
    int32_t type;
    int32_t nulls;
    int16_t row_id_type;
  };
  const Expected expected[] = {{"SHAPE", 8, 1, 3}, {"ID", 2, 0, 1}, {"V", 5, 1, 3}};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(columns[i].column_name, expected[i].name);
    EXPECT_EQ(columns[i].vlm_type, expected[i].type) << i;
    EXPECT_EQ(columns[i].nulls_allowed, expected[i].nulls) << i;
    EXPECT_EQ(columns[i].row_id_type, expected[i].row_id_type) << i;
    EXPECT_EQ(layers[i], nullptr) << i;
  }
  std::free(columns);
  std::free(layers);
  // A column the registry lacks sends the list to the database.
  const char *more[] = {"ID", "N"};
  ASSERT_EQ(
      DB_table_get_column_defs(db.get(), nullptr, "D_TYPES", nullptr, 2, more, &columns, nullptr),
      0)
      << db->error.err_msg1;
  EXPECT_STREQ(columns[1].column_name, "N");
  EXPECT_EQ(columns[1].vlm_type, 4) << "NUMBER without precision";
  std::free(columns);
  columns = nullptr;
  EXPECT_EQ(DB_table_get_column_defs(db.get(), nullptr, "ONLY_REGISTERED", nullptr, 2, more,
                                     &columns, nullptr),
            -37);
  EXPECT_EQ(columns, nullptr);
}

} // namespace
} // namespace vlmdb::test
