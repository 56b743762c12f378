// Oracle types to product types and back, shape pseudo-columns, the
// row-id columns of the query interface and the extra fetch columns.
#include <gtest/gtest.h>

#include <cstring>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "vlm_row.h"

namespace
{

struct Mapped {
  VL_COLUMN_DEF column{};
  int32_t fetch_size = -1;
  int32_t fetch_type = -1;
  int32_t status = 0;
};

Mapped map(DB_INSTANCE *instance, int32_t type, int32_t size, int32_t precision, int32_t scale,
           int32_t form = 0, int32_t nullable = 1)
{
  Mapped m;
  m.status = db_map_dbms_to_vlm_type(instance, "COL", type, size, precision, scale, nullable, form,
                                     &m.column, &m.fetch_size, &m.fetch_type);
  return m;
}

struct MappingCase {
  const char *what;
  int32_t oracle_type, size, precision, scale, form;
  int32_t vlm_type, vlm_size, decimals, fetch_size, fetch_type;
};

TEST(TypeMapping, OracleTypesWithoutSettings)
{
  const MappingCase cases[] = {
      {"VARCHAR2(30)", 1, 30, 0, 0, 1, VL_STRING_TYPE, 30, 0, 31, SQLT_STR},
      {"NVARCHAR2(20)", 1, 40, 0, 0, 2, VL_NSTRING_TYPE, 40, 0, 41, SQLT_STR},
      {"CHAR(4)", 96, 4, 0, 0, 1, VL_STRING_TYPE, 4, 0, 5, SQLT_STR},
      {"NUMBER", 2, 22, 0, 0, 0, VL_FLOAT64_TYPE, 38, 10, 8, SQLT_FLT},
      {"NUMBER(4)", 2, 22, 4, 0, 0, VL_INT16_TYPE, 4, 0, 2, SQLT_INT},
      {"NUMBER(10)", 2, 22, 10, 0, 0, VL_INT32_TYPE, 10, 0, 4, SQLT_INT},
      {"NUMBER(38)", 2, 22, 38, 0, 0, VL_INT32_TYPE, 10, 0, 4, SQLT_INT},
      {"NUMBER(15)", 2, 22, 15, 0, 0, VL_FLOAT64_TYPE, 15, 0, 22, SQLT_VNU},
      {"NUMBER(20)", 2, 22, 20, 0, 0, VL_FLOAT64_TYPE, 20, 0, 8, SQLT_FLT},
      {"NUMBER(6,2)", 2, 22, 6, 2, 0, VL_FLOAT32_TYPE, 6, 2, 4, SQLT_FLT},
      {"NUMBER(12,2)", 2, 22, 12, 2, 0, VL_FLOAT64_TYPE, 12, 2, 8, SQLT_FLT},
      {"FLOAT(126)", 2, 22, 126, -127, 0, VL_FLOAT64_TYPE, 38, 0, 8, SQLT_FLT},
      {"FLOAT(10)", 2, 22, 10, -127, 0, VL_FLOAT32_TYPE, 3, 0, 4, SQLT_FLT},
      {"ROWID", 11, 10, 0, 0, 0, VL_STRING_TYPE, 19, 0, 19, SQLT_STR},
      {"DATE", 12, 7, 0, 0, 0, VL_DATE_TYPE, 0, 0, 7, SQLT_DAT},
      {"LONG RAW", 24, 0, 0, 0, 0, VL_BLOB_TYPE, 2147483647, 0, 60000, SQLT_LBI},
      {"CLOB", 112, 4000, 0, 0, 1, VL_CLOB_TYPE, 2147483647, 0, 60000, SQLT_CLOB},
      {"NCLOB", 112, 4000, 0, 0, 2, VL_NCLOB_TYPE, 2147483647, 0, 60000, SQLT_CLOB},
      {"SDO_GEOMETRY", 108, 1, 0, 0, 0, VL_SHAPE_TYPE, 1, 0, 1, SQLT_NTY},
      {"BLOB", 113, 4000, 0, 0, 0, VL_BLOB_TYPE, 2147483647, 0, 60000, SQLT_BLOB},
  };
  for (const MappingCase &c : cases) {
    Mapped m = map(nullptr, c.oracle_type, c.size, c.precision, c.scale, c.form);
    ASSERT_EQ(m.status, 0) << c.what;
    EXPECT_STREQ(m.column.column_name, "COL") << c.what;
    EXPECT_EQ(m.column.vlm_type, c.vlm_type) << c.what;
    EXPECT_EQ(m.column.size, c.vlm_size) << c.what;
    EXPECT_EQ(m.column.decimal_digits, c.decimals) << c.what;
    EXPECT_EQ(m.fetch_size, c.fetch_size) << c.what;
    EXPECT_EQ(m.fetch_type, c.fetch_type) << c.what;
    EXPECT_EQ(m.column.nulls_allowed, 1) << c.what;
  }
}

TEST(TypeMapping, ServerSettingsMoveTheIntegerLimits)
{
  VL_SERVERINFO settings{};
  DB_INSTANCE instance{};
  instance.server_info = &settings;
  EXPECT_EQ(map(&instance, 2, 22, 10, 0).column.vlm_type, VL_INT32_TYPE);
  settings.Precision10 = 1;
  Mapped ten = map(&instance, 2, 22, 10, 0);
  EXPECT_EQ(ten.column.vlm_type, VL_FLOAT64_TYPE);
  EXPECT_EQ(ten.fetch_type, SQLT_VNU);
  EXPECT_EQ(map(&instance, 2, 22, 38, 0).column.vlm_type, VL_INT32_TYPE);
  settings.Int64_types = 1;
  EXPECT_EQ(map(&instance, 2, 22, 10, 0).column.vlm_type, VL_INT64_TYPE);
  EXPECT_EQ(map(&instance, 2, 22, 9, 0).column.vlm_type, VL_INT32_TYPE);
  EXPECT_EQ(map(&instance, 2, 22, 20, 0).column.vlm_type, VL_FLOAT64_TYPE);
}

TEST(TypeMapping, UnknownOracleTypeIsRefused)
{
  Mapped m = map(nullptr, 23, 10, 0, 0);
  EXPECT_EQ(m.status, -55);
  EXPECT_EQ(m.fetch_size, -1);
}

TEST(TypeMapping, ProductTypeToFetchDefinition)
{
  struct Case {
    int32_t type, size, flags, fetch_size, fetch_type;
  } cases[] = {
      {VL_INT16_TYPE, 0, 0, 2, SQLT_INT},        {VL_INT32_TYPE, 0, 0, 4, SQLT_INT},
      {VL_RASTER_TYPE, 0, 0, 4, SQLT_INT},       {VL_XML_TYPE, 0, 0, 4, SQLT_INT},
      {VL_FLOAT32_TYPE, 0, 0, 4, SQLT_FLT},      {VL_FLOAT64_TYPE, 0, 0, 8, SQLT_FLT},
      {VL_STRING_TYPE, 30, 0, 31, SQLT_STR},     {VL_BLOB_TYPE, 0, 0x8, 60000, SQLT_LBI},
      {VL_BLOB_TYPE, 0, 0x10, 60000, SQLT_BLOB}, {VL_DATE_TYPE, 0, 0, 7, SQLT_DAT},
      {VL_SHAPE_TYPE, 0, 0x20000, 0, SQLT_NTY},  {VL_SHAPE_TYPE, 0, 0, 4, SQLT_INT},
      {VL_INT64_TYPE, 0, 0, 22, SQLT_VNU},       {VL_UUID_TYPE, 38, 0, 39, SQLT_STR},
      {VL_CLOB_TYPE, 0, 0, 60000, SQLT_CLOB},
  };
  for (const Case &c : cases) {
    VL_COLUMNINFO column{};
    column.vlm_type = c.type;
    column.size = c.size;
    column.column_flags = c.flags;
    int32_t size = -1, type = -1;
    ASSERT_EQ(db_map_dbtype_and_dbsize(&column, &size, &type), 0) << c.type;
    EXPECT_EQ(size, c.fetch_size) << c.type;
    EXPECT_EQ(type, c.fetch_type) << c.type;
  }
  VL_COLUMNINFO nstring{};
  nstring.vlm_type = VL_NSTRING_TYPE;
  int32_t size = 0, type = 0;
  EXPECT_EQ(db_map_dbtype_and_dbsize(&nstring, &size, &type), -53);
}

TEST(SpecialColumns, ShapePseudoColumns)
{
  DB_PSEUDO_COLUMNS select{0, -1, -1};
  VL_COLUMN_DEF column{};
  ASSERT_EQ(db_describe_pseudo_shape_columns(nullptr, 3, "emaxz", &column, &select), 0);
  EXPECT_EQ(column.vlm_type, VL_FLOAT64_TYPE);
  EXPECT_EQ(column.size, 19);
  EXPECT_EQ(column.nulls_allowed, 1);
  EXPECT_EQ(column.row_id_type, 3);
  EXPECT_EQ(select.flags, DB_HAS_PSEUDO_COLUMNS);
  EXPECT_EQ(select.area_position, -1);

  ASSERT_EQ(db_describe_pseudo_shape_columns(nullptr, 1, "Area", &column, &select), 0);
  EXPECT_EQ(column.nulls_allowed, 0);
  EXPECT_EQ(select.area_position, 1);
  ASSERT_EQ(db_describe_pseudo_shape_columns(nullptr, 2, "LEN", &column, &select), 0);
  EXPECT_EQ(select.len_position, 2);

  ASSERT_EQ(db_describe_pseudo_shape_columns(nullptr, 4, "numofpts", &column, nullptr), 0);
  EXPECT_EQ(column.vlm_type, VL_INT32_TYPE);
  EXPECT_EQ(column.size, 10);
  EXPECT_EQ(column.nulls_allowed, 0);

  EXPECT_EQ(db_describe_pseudo_shape_columns(nullptr, 5, "AREAS", &column, &select), -1);
  EXPECT_EQ(db_column_is_shape_attribute(nullptr, "len", "LEN"), 1);
  EXPECT_EQ(db_column_is_shape_attribute(nullptr, "", ""), 0);
  EXPECT_EQ(db_column_is_shape_attribute(nullptr, "LENGTH", "LEN"), 0);
}

TEST(SpecialColumns, RowIdColumnsOfTheQueryInterface)
{
  VL_COLUMN_DEF column{};
  int32_t size = 0, type = 0;
  db_set_vlm_col_info(nullptr, "vl_row_id", &column, &size, &type);
  EXPECT_STREQ(column.column_name, "VL_ROW_ID");
  EXPECT_EQ(column.vlm_type, VL_INT32_TYPE);
  EXPECT_EQ(column.size, 10);
  EXPECT_EQ(column.nulls_allowed, 0);
  EXPECT_EQ(column.row_id_type, 3);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(type, SQLT_INT);

  VL_COLUMN_DEF other{};
  std::strcpy(other.column_name, "NAME");
  size = type = 77;
  db_set_vlm_col_info(nullptr, "NAME", &other, &size, &type);
  EXPECT_STREQ(other.column_name, "NAME");
  EXPECT_EQ(size, 77);
}

struct Worker {
  VL_REGINFO registration{};
  int32_t find_status = 0;
  std::vector<VL_COLUMNINFO> columns;
  int32_t freed = 0;
};

int32_t find_registration(void *context, const char *, VL_REGINFO *out)
{
  auto *worker = static_cast<Worker *>(context);
  *out = worker->registration;
  return worker->find_status;
}

TEST(SpecialColumns, ExtraFetchColumns)
{
  Worker worker;
  DB_INSTANCE instance{};
  instance.init.server_context = &worker;
  instance.init.registration_find_by_name = find_registration;
  const int32_t types[] = {SQLT_LBI, SQLT_NTY, SQLT_CLOB, SQLT_BLOB, SQLT_INT};
  int32_t extra = -1;
  ASSERT_EQ(db_get_num_cols_from_dbms_types(&instance, "T", nullptr, types, 5, &extra), 0);
  EXPECT_EQ(extra, 8);

  VL_COLUMNINFO registered[4] = {};
  registered[0].column_flags = 0x8;
  registered[1].column_flags = 0x20000;
  registered[2].column_flags = 0x10;
  registered[3].column_flags = 0x20;
  worker.registration.flags = 0x8;
  ASSERT_EQ(db_get_num_cols_from_dbms_types(&instance, "T", registered, nullptr, 4, &extra), 0);
  EXPECT_EQ(extra, 9);

  worker.find_status = -220;
  extra = -1;
  EXPECT_EQ(db_get_num_cols_from_dbms_types(&instance, "T", registered, nullptr, 4, &extra), -220);
  EXPECT_EQ(extra, -1);
}

int32_t registered_columns(void *context, const char *, void **list, int16_t *count)
{
  auto *worker = static_cast<Worker *>(context);
  *list = worker->columns.data();
  *count = static_cast<int16_t>(worker->columns.size());
  return 0;
}

Worker *freeing_worker = nullptr;
void free_columns(int16_t, void *)
{
  ++freeing_worker->freed;
}

TEST(SpecialColumns, RegisteredColumnsComeFromTheWorker)
{
  Worker worker;
  worker.columns.resize(2);
  freeing_worker = &worker;
  DB_INSTANCE instance{};
  VL_COLUMNINFO *list = nullptr;
  int16_t count = 0;
  EXPECT_EQ(db_get_reg_cols_list(&instance, "T", &list, &count), -66);
  instance.init.server_context = &worker;
  instance.init.registered_column_get_list = registered_columns;
  instance.init.registered_column_free_list = free_columns;
  ASSERT_EQ(db_get_reg_cols_list(&instance, "T", &list, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list, worker.columns.data());
  db_free_reg_cols_list(&instance, list, count);
  EXPECT_EQ(worker.freed, 1);
}

} // namespace
