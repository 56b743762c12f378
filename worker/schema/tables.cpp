// Views over tables: the view made from the caller's columns and tables,
// registered, its view layer and raster column defined, its columns
// recorded; a failed step takes away what the earlier ones made. Table
// locks are in table_locks.cpp, the other table operations in tables/.
#include "schema/tables.h"

#include "schema/layers.h"
#include "schema/layers/view_layer_creation.h"
#include "schema/registering.h"
#include "schema/rasters.h"
#include "schema/rasters/rastercolumn_internal.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "schema/tables/table_steps.h"
#include "core/where_clause.h"
#include "vlm_dbcolumn_registry.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_errlog.h"

namespace
{

constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr int32_t kSpatialColumnSize = 32;

// A made view and its registration, both taken away unless kept.
class NewView
{
public:
  NewView(Server_Connection *conn, const char *view) : conn_(conn), view_(view) {}
  NewView(const NewView &) = delete;
  NewView &operator=(const NewView &) = delete;
  ~NewView()
  {
    if (kept_)
      return;
    if (registered_)
      register_table_deletion(conn_->registry, view_);
    DB_view_drop(conn_->dbms, view_);
  }
  void registered()
  {
    registered_ = true;
  }
  void keep()
  {
    kept_ = true;
  }

private:
  Server_Connection *conn_;
  const char *view_;
  bool registered_ = false;
  bool kept_ = false;
};

} // namespace

extern "C" VL_ERROR_CODE table_create_view(Server_Connection *conn, const char *view,
                                           int16_t view_count, int16_t table_count,
                                           char **view_columns, char **table_columns,
                                           VL_SQL_CONSTRUCT *construct)
{
  // The caller's condition stays one clause of the view's one SELECT.
  if (!construct || (construct->where && !db_is_one_clause(construct->where)))
    return kBadArgument;
  int32_t layer_id = 0, raster_id = 0;
  char spatial_column[kSpatialColumnSize] = "", raster_column[kSpatialColumnSize] = "";
  VL_ERROR_CODE status = DB_table_create_view(conn->dbms, view, view_count, table_count,
                                              view_columns, table_columns, construct, &layer_id,
                                              spatial_column, &raster_id, raster_column);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  NewView made(conn, view);
  if ((status = register_view_creation(conn->registry, view, layer_id, spatial_column)) != 0) {
    VLS_print_vlmerr(&conn->error_log, 0, "Error %d occured when attempting to register view %s",
                     status, view);
    return status;
  }
  made.registered();
  // A view showing a layer's spatial column gets a view layer of its own.
  if (layer_id != 0 &&
      (status = layer_view_create(conn, view, spatial_column, layer_id)) != 0)
    return status;
  if (raster_id != 0 &&
      (status = rastercolumn_view_create(conn, view, raster_column, raster_id)) != 0) {
    if (layer_id != 0)
      layer_remove(conn, view, spatial_column, 1);
    return status;
  }
  if ((status = tables::record_registered_columns(conn, view)) != 0) {
    if (raster_id != 0)
      rastercolumn_remove(conn, view, raster_column, 0);
    if (layer_id != 0)
      layer_remove(conn, view, spatial_column, 1);
    return status;
  }
  made.keep();
  return tables::commit_unless_user_transaction(conn);
}
