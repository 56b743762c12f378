// Extents of Oracle Spatial columns read through a private stream whose
// SDO section takes the rectangle Oracle computes.
#include "layers/sdo_layers/sdo_extent.h"

#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/clause_checks.h"
#include "layers/sdo/sdo_feature_read.h"
#include "layers/sdo/sdo_query_defines.h"
#include "layers/sdo/sdo_stream_section.h"
#include "vlm_dbstream.h"

namespace
{

constexpr int32_t kNoExtent = 13050;
constexpr int32_t kNoData = 1403;
constexpr int32_t kInvalidShape = -27;
constexpr int32_t kAggregateRelease = 12;

struct ExtentStream {
  DB_STREAM *stream = nullptr;
  ~ExtentStream()
  {
    if (stream) {
      stream->layer = nullptr;
      DB_stream_free(stream);
      std::free(stream);
    }
  }
};

// Runs the one-row query of the geometry and takes its rectangle.
// *found false when no geometry came.
int32_t read_extent(DB_INSTANCE *instance, const VL_LAYERINFO &layer, const std::string &sql,
                    const std::string *table_bind, const DbSqltypeExtentBinds *binds,
                    DB_STREAM_EXTENT *extent, bool *found)
{
  *found = false;
  VL_STREAM_SPEC spec{};
  spec.max_array_size = 100;
  spec.max_size = 400000;
  ExtentStream s;
  if (int32_t status = DB_stream_init(&s.stream, instance, instance->user_name, "extent", spec);
      status != 0) {
    return status;
  }
  DB_STREAM *stream = s.stream;
  VL_LAYERINFO copy = layer;
  stream->layer = &copy;
  stream->layer_storage_kind = DB_LAYER_STORAGE_SDO;
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  section->extent_mode = true;
  DB_SDA *statement = &stream->feature;
  db_sda_init(instance, statement);
  statement->defines_requested = 1;
  statement->binds_requested = (table_bind ? 2 : 0) + (binds ? binds->count : 0);
  if (int32_t status = db_stream_prepare_stmt(stream, statement, sql.c_str()); status != 0)
    return status;
  std::string tname = table_bind ? *table_bind : std::string();
  std::string cname = layer.spatial_column;
  int32_t status = db_sqltype_define_columns(stream, statement, 1);
  if (status == 0 && table_bind) {
    status =
        db_sda_bind_by_name(statement, ":tname", tname.data(),
                            static_cast<int32_t>(tname.size()) + 1, SQLT_STR, nullptr, nullptr);
    if (status == 0)
      status =
          db_sda_bind_by_name(statement, ":cname", cname.data(),
                              static_cast<int32_t>(cname.size()) + 1, SQLT_STR, nullptr, nullptr);
  }
  if (status == 0 && binds && binds->count > 0) {
    if ((status = binds->bind(statement)) != 0) {
      dberr(instance, db_sda_oci_error(statement));
      return -51;
    }
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(statement, 1);
  if (status == kNoData)
    return 0;
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(statement);
    if (error.code == kNoExtent)
      return 0;
    dberr(instance, error);
    return -51;
  }
  stream->extent = DB_STREAM_EXTENT{};
  status = db_sqltype_get_feature(stream, 0);
  if (status == kInvalidShape)
    return 0;
  if (status != 0)
    return status;
  if (section->null_shape)
    return 0;
  *extent = stream->extent;
  *found = true;
  return 0;
}

bool plain_names(const VL_LAYERINFO &layer)
{
  return db_is_plain_identifier(layer.owner, DB_OWNER_NAME_SIZE) &&
         db_is_plain_identifier(layer.table, DB_TABLE_NAME_SIZE) &&
         db_is_plain_identifier(layer.spatial_column, DB_COLUMN_NAME_SIZE);
}

void put_envelope(const DB_STREAM_EXTENT &extent, double *envelope)
{
  envelope[0] = extent.xmin;
  envelope[1] = extent.ymin;
  envelope[2] = extent.xmax;
  envelope[3] = extent.ymax;
}

} // namespace

int32_t db_sqltype_get_aggr_mbr(DB_INSTANCE *instance, const VL_LAYERINFO *layer, const char *where,
                                double *envelope, VL_ZMEXTENT *zm)
{
  if (!layer || !envelope || !zm)
    return -65;
  if (!plain_names(*layer))
    return -66;
  const char *clause = where ? db_user_clause_body(where) : "";
  if (clause[0] && db_check_user_clause(clause) != 0)
    return -42;
  std::string sql = std::string("SELECT SDO_AGGR_MBR(") + layer->spatial_column + ") FROM " +
                    layer->owner + "." + layer->table + " ";
  if (clause[0])
    sql += std::string(" where ( ") + clause + " )";
  DB_STREAM_EXTENT extent{};
  bool found = false;
  if (int32_t status = read_extent(instance, *layer, sql, nullptr, nullptr, &extent, &found);
      status != 0)
    return status;
  if (found) {
    put_envelope(extent, envelope);
    *zm = extent.zm;
  }
  return 0;
}

int32_t db_sqltype_get_extent(DB_INSTANCE *instance, const VL_LAYERINFO *layer, const char *where,
                              double *envelope, double *zmin, double *zmax)
{
  if (!layer || !envelope || !zmin || !zmax)
    return -65;
  if (instance->dbms_release > kAggregateRelease) {
    VL_ZMEXTENT zm{};
    const int32_t status = db_sqltype_get_aggr_mbr(instance, layer, where, envelope, &zm);
    if (status == 0) {
      *zmin = zm.minz;
      *zmax = zm.maxz;
    }
    return status;
  }
  if (!plain_names(*layer))
    return -66;
  const std::string table = std::string(layer->owner) + "." + layer->table;
  DB_STREAM_EXTENT extent{};
  bool found = false;
  if (int32_t status =
          read_extent(instance, *layer, "SELECT MDSYS.SDO_TUNE.extent_of(:tname, :cname) FROM DUAL",
                      &table, nullptr, &extent, &found);
      status != 0) {
    return status;
  }
  if (found) {
    put_envelope(extent, envelope);
    *zmin = *zmax = 0;
  }
  return 0;
}

int32_t db_sqltype_get_statement_extent(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                        const std::string &geometries,
                                        const DbSqltypeExtentBinds &binds, double *envelope,
                                        VL_ZMEXTENT *zm)
{
  if (!layer || !envelope || !zm)
    return -65;
  if (!plain_names(*layer))
    return -66;
  const std::string sql = std::string("SELECT SDO_AGGR_MBR(g_.") + layer->spatial_column +
                          ") FROM (" + geometries + ") g_";
  DB_STREAM_EXTENT extent{};
  bool found = false;
  if (int32_t status = read_extent(instance, *layer, sql, nullptr, &binds, &extent, &found);
      status != 0) {
    return status;
  }
  if (found) {
    put_envelope(extent, envelope);
    *zm = extent.zm;
  }
  return 0;
}
