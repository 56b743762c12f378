// Describes of tables: the column registry's columns, the dictionary's with
// their special columns marked, and the LOB description of written columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/tests/database/db_test_login.h"
#include "core/tests/database/superuser_link.h"
#include "layers/cache/layers_cache.h"
#include "tables/table_describe.h"
#include "vlm_dbtables.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

// The worker's registered columns, as the column-list callback hands them.
std::vector<VL_COLUMNINFO> registered_columns;
int32_t registry_status = 0;

int32_t column_list(void *, const char *, void **list, int16_t *count)
{
  *count = static_cast<int16_t>(registered_columns.size());
  auto *copy = static_cast<VL_COLUMNINFO *>(
      std::calloc(registered_columns.size() + 1, sizeof(VL_COLUMNINFO)));
  std::memcpy(copy, registered_columns.data(), registered_columns.size() * sizeof(VL_COLUMNINFO));
  *list = copy;
  return registry_status;
}

void free_column_list(int16_t, void *list)
{
  std::free(list);
}

VL_COLUMNINFO registered(const char *name, int32_t type, int32_t flags)
{
  VL_COLUMNINFO column{};
  std::snprintf(column.column_name, sizeof column.column_name, "%s", name);
  column.vlm_type = type;
  column.size = 10;
  column.column_flags = flags;
  return column;
}

VL_REGINFO registration(int32_t flags, const char *row_id = "OBJECTID")
{
  VL_REGINFO reg{};
  std::snprintf(reg.rowid_column, sizeof reg.rowid_column, "%s", row_id);
  reg.flags = flags;
  return reg;
}

struct Described {
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ~Described()
  {
    std::free(columns);
  }
  std::string summary() const
  {
    std::string out;
    for (int16_t i = 0; i < count; ++i) {
      out += (i ? " " : "") + std::string(columns[i].column_name) + ":" +
             std::to_string(columns[i].vlm_type) + "/" + std::to_string(columns[i].row_id_type);
    }
    return out;
  }
};

class TableDescribe : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // As an Oracle grant through the stand-in: the object and its schema.
    superuser_in("", "DROP TABLE IF EXISTS vlm.layers; CREATE TABLE vlm.layers (owner "
                     "varchar(32), table_name varchar(160), spatial_column varchar(32)); GRANT "
                     "SELECT ON vlm.layers TO PUBLIC; GRANT USAGE ON SCHEMA vlm TO PUBLIC");
  }
  static void TearDownTestSuite()
  {
    superuser_in("", "DROP TABLE IF EXISTS vlm.layers");
  }
  void SetUp() override
  {
    registered_columns.clear();
    registry_status = 0;
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE t_desc", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE t_desc (objectid INTEGER NOT NULL, name "
                                "VARCHAR2(20), shape INTEGER, doc CLOB, pic BLOB)",
                                0, DB_EXEC_RESET),
              0);
    superuser_in("", "DELETE FROM vlm.layers");
  }
  void use_registry()
  {
    db->init.server_context = this;
    db->init.registered_column_get_list = column_list;
    db->init.registered_column_free_list = free_column_list;
  }
  Instance db;
};

TEST_F(TableDescribe, RegistryColumnsWithAndWithoutARegistration)
{
  use_registry();
  registered_columns = {registered("OBJECTID", VL_INT32_TYPE, 0x1 | 0x2),
                        registered("SHAPE", VL_SHAPE_TYPE, 0x4),
                        registered("IMAGE", VL_RASTER_TYPE, 0x4)};
  const VL_REGINFO reg = registration(0x1 | 0x2 | 0x4);
  Described with;
  ASSERT_EQ(DB_table_describe(db.get(), "t_desc", &reg, &with.count, &with.columns), 0);
  EXPECT_EQ(with.summary(), "OBJECTID:2/1 SHAPE:8/3 IMAGE:9/3");
  EXPECT_EQ(with.columns[1].nulls_allowed, 1);
  Described without;
  ASSERT_EQ(DB_table_describe(db.get(), "t_desc", nullptr, &without.count, &without.columns), 0);
  EXPECT_EQ(without.summary(), "OBJECTID:2/3 SHAPE:2/3 IMAGE:2/3");
}

TEST_F(TableDescribe, ARegisteredTableOfNoColumnsHasNone)
{
  use_registry();
  Described d;
  ASSERT_EQ(DB_table_describe(db.get(), "no_such_table", nullptr, &d.count, &d.columns), 0);
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.columns, nullptr);
}

TEST_F(TableDescribe, DictionaryMarksTheRowIdAndTheCachedSpatialColumn)
{
  use_registry();
  registry_status = -83; // the registry does not know the table
  ASSERT_EQ(db_layers_cache_create(db.get(), 5), 0);
  VL_LAYERINFO *layer = db->layers_cache.slots[0];
  layer->layer_id = 7;
  std::snprintf(layer->owner, sizeof layer->owner, "%s", test_user());
  std::snprintf(layer->table, sizeof layer->table, "T_DESC");
  std::snprintf(layer->spatial_column, sizeof layer->spatial_column, "SHAPE");
  db->layers_cache.count = 1;
  // VLM.LAYERS says nothing of the table: the cache alone marks the column.
  const VL_REGINFO reg = registration(0x1 | 0x4);
  Described d;
  ASSERT_EQ(DB_table_describe(db.get(), "t_desc", &reg, &d.count, &d.columns), 0)
      << db->error.err_msg1;
  EXPECT_EQ(d.summary(), "OBJECTID:2/2 NAME:5/3 SHAPE:8/3 DOC:13/3 PIC:6/3");
}

TEST_F(TableDescribe, DictionaryAsksLayersForTheSpatialColumn)
{
  superuser_in("", std::string("INSERT INTO vlm.layers VALUES ('") + test_user() +
                       "', 'T_DESC', 'SHAPE')");
  const VL_REGINFO reg = registration(0x4);
  Described d;
  ASSERT_EQ(DB_table_describe(db.get(), "t_desc", &reg, &d.count, &d.columns), 0)
      << db->error.err_msg1;
  EXPECT_EQ(d.summary(), "OBJECTID:2/3 NAME:5/3 SHAPE:8/3 DOC:13/3 PIC:6/3");

  // No layer row: nothing is marked.
  superuser_in("", "DELETE FROM vlm.layers");
  Described none;
  ASSERT_EQ(DB_table_describe(db.get(), "t_desc", &reg, &none.count, &none.columns), 0);
  EXPECT_EQ(none.columns[2].vlm_type, VL_INT32_TYPE);
}

TEST_F(TableDescribe, RefusalsOfTheDictionaryPath)
{
  const VL_REGINFO raster = registration(0x40);
  struct Case {
    const char *table;
    const VL_REGINFO *registration;
    int32_t status;
  } cases[] = {
      {"no_such_table", nullptr, -37},
      {"t_desc; drop table t_desc", nullptr, -66},
      {"t_desc", &raster, -51}, // the raster catalogue's failure: no RASTER_COLUMNS here
  };
  for (const Case &c : cases) {
    Described d;
    EXPECT_EQ(DB_table_describe(db.get(), c.table, c.registration, &d.count, &d.columns), c.status)
        << c.table;
    EXPECT_EQ(d.columns, nullptr);
  }
}

TEST_F(TableDescribe, BlobTypesOfNamedColumns)
{
  DB_STREAM *stream = nullptr;
  ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "t", VL_STREAM_SPEC{}), 0);
  const char *names[] = {"NAME", "T_DESC.DOC", "PIC"};
  DB_BLOB_TRANSFER blobs;
  db_BLOBTYPE_initialize(&blobs);
  ASSERT_EQ(db_table_describe_by_column_names(stream, &blobs, test_user(), "T_DESC", 3, names), 0)
      << db->error.err_msg1;
  EXPECT_EQ(blobs.described, 1);
  EXPECT_EQ(blobs.column_count, 3);
  EXPECT_EQ(blobs.lob_count, 2);
  EXPECT_EQ(blobs.oracle_types[1], DB_ORACLE_CLOB);
  EXPECT_EQ(blobs.oracle_types[2], DB_ORACLE_BLOB);
  EXPECT_NE(blobs.lobs, nullptr);

  const char *missing[] = {"NAME", "NO_SUCH"};
  EXPECT_EQ(db_table_describe_by_column_names(stream, &blobs, test_user(), "T_DESC", 2, missing),
            -38);
  EXPECT_EQ(blobs.described, 0);
  EXPECT_EQ(db_table_describe_by_column_names(stream, &blobs, test_user(), "NO_TABLE", 1, names),
            -37);

  VL_COLUMN_DEF plain[2] = {};
  std::snprintf(plain[0].column_name, 32, "OBJECTID");
  std::snprintf(plain[1].column_name, 32, "NAME");
  ASSERT_EQ(db_table_describe_by_column_defs(db.get(), &blobs, test_user(), "T_DESC", 2, plain), 0);
  EXPECT_EQ(blobs.lob_count, 0);
  EXPECT_EQ(blobs.lobs, nullptr);
  std::snprintf(plain[1].column_name, 32, "NAME FROM T_DESC --");
  EXPECT_EQ(db_table_describe_by_column_defs(db.get(), &blobs, test_user(), "T_DESC", 2, plain),
            -66);
  db_BLOBTYPE_free(&blobs);
  DB_stream_free(stream);
  std::free(stream);
}

} // namespace
} // namespace vlmdb::test
