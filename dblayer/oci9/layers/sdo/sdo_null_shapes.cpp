// Geometries of chosen shape kinds set to NULL in a layer's table.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/sdo/sdo_null_shapes.h"

namespace
{

constexpr int32_t kNil = 0x1;
constexpr int32_t kPoint = 0x2;
constexpr int32_t kLine = 0x4;
constexpr int32_t kSimpleLine = 0x8;
constexpr int32_t kArea = 0x10;

constexpr int32_t kPointGtypes[] = {2001, 3001, 4001, 3301, 4301, 4401,
                                    2005, 3005, 4005, 3305, 4305, 4405};
constexpr int32_t kLineGtypes[] = {2002, 3002, 4002, 3302, 4302, 4402,
                                   2006, 3006, 4006, 3306, 4306, 4406};
constexpr int32_t kAreaGtypes[] = {2003, 3003, 4003, 3303, 4303, 4403,
                                   2007, 3007, 4007, 3307, 4307, 4407};

} // namespace

std::array<int32_t, DB_SDO_NULL_GTYPE_SLOTS> db_sqltype_null_gtypes(int32_t shape_types)
{
  std::array<int32_t, DB_SDO_NULL_GTYPE_SLOTS> gtypes{};
  std::size_t used = 0;
  auto add = [&](std::span<const int32_t> codes) {
    for (int32_t code : codes)
      gtypes[used++] = code;
  };
  if (shape_types & kPoint)
    add(kPointGtypes);
  if (shape_types & (kLine | kSimpleLine))
    add(kLineGtypes);
  if (shape_types & kArea)
    add(kAreaGtypes);
  return gtypes;
}

std::string db_sqltype_null_shapes_sql(const char *table, const char *column, int32_t shape_types)
{
  std::string sql = std::string("UPDATE ") + table + " x SET x." + column + " = NULL  WHERE x." +
                    column + ".SDO_GTYPE IN (";
  for (int32_t i = 0; i < DB_SDO_NULL_GTYPE_SLOTS; ++i)
    sql += (i == 0 ? ":" : ",:") + std::to_string(i);
  sql += ")";
  if (shape_types & kNil)
    sql += std::string(" OR x.") + column + ".SDO_GTYPE is NULL";
  return sql;
}

int32_t db_sqltype_null_shapes_by_type(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                       int32_t shape_types)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_get_feature_table_name(layer, table, 1);
  if (!db_is_plain_object_name(table) ||
      !db_is_plain_identifier(layer->spatial_column, DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  const std::string sql = db_sqltype_null_shapes_sql(table, layer->spatial_column, shape_types);
  std::array<int32_t, DB_SDO_NULL_GTYPE_SLOTS> gtypes = db_sqltype_null_gtypes(shape_types);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = DB_SDO_NULL_GTYPE_SLOTS;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  for (int32_t i = 0; status == 0 && i < DB_SDO_NULL_GTYPE_SLOTS; ++i)
    status =
        db_sda_bind_by_pos(&sda, i + 1, &gtypes[i], sizeof gtypes[i], SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status != 0) {
    if (instance->error.ext_error == 0)
      dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}
