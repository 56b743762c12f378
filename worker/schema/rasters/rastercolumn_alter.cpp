// A raster column's definition changed, and with it the raster columns
// defined on it through views.
#include <cstdlib>
#include <memory>

#include "schema/definitions/hub_definitions.h"
#include "schema/rasters.h"
#include "schema/rasters/raster_steps.h"
#include "schema/rasters/rastercolumn_internal.h"
#include "schema/registry.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbraster_tables.h"

namespace
{

using namespace rasters;

constexpr VL_ERROR_CODE kNotOnView = -251;
constexpr VL_ERROR_CODE kNoCoordref = -278;
constexpr VL_ERROR_CODE kUnsupported = -210;

struct FreeIds {
  void operator()(int32_t *ids) const { std::free(ids); }
};

// The stored record and its coordinate reference, freed with it.
struct StoredColumn {
  VL_RASCOLINFO value{};
  StoredColumn() = default;
  ~StoredColumn()
  {
    if (value.coordref)
      free_coordref_room(value.coordref);
  }
  StoredColumn(const StoredColumn &) = delete;
  StoredColumn &operator=(const StoredColumn &) = delete;
};

// Writes a definition; a failure other than -25 is -51.
VL_ERROR_CODE update_definition(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  const VL_ERROR_CODE status = Hub_RasterColumn_Update_Def(conn, &column);
  return status == 0 || status == -25 ? status : -51;
}

VL_ERROR_CODE apply_load_mode(Server_Connection *conn, const VL_RASCOLINFO &column, bool load_only)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  business_table_name(column, table);
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration);
  if (status == 0)
    status = DB_rastercolumn_set_load_mode(conn->dbms, &column, &registration, load_only);
  if (status != 0)
    conn->error.vlm_error = status;
  return status;
}

// Writes the minimum id and the mask (as a view's) into every raster
// column defined on the altered one.
VL_ERROR_CODE update_views(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  int32_t count = 0, *list = nullptr;
  if (VL_ERROR_CODE status =
          rastercolumn_collect_view_ids(conn, column.rastercolumn_id, &count, &list);
      status != 0)
    return status;
  const std::unique_ptr<int32_t, FreeIds> ids(list);
  for (int32_t i = 0; i < count; ++i) {
    VL_RASCOLINFO view{};
    if (VL_ERROR_CODE status = read_column(conn, ids.get()[i], &view); status != 0)
      return status;
    view.minimum_id = column.minimum_id;
    view.rastercolumn_mask = column.rastercolumn_mask | kOnView;
    if (VL_ERROR_CODE status = update_definition(conn, view); status != 0)
      return status;
  }
  return 0;
}

VL_ERROR_CODE alter_in_transaction(Server_Connection *conn, VL_RASCOLINFO *column)
{
  StoredColumn stored;
  const VL_ERROR_CODE read = read_with_coordref(&stored.value, [&](VL_RASCOLINFO *record) {
    return DB_rastercolumn_get_info_by_name(conn->dbms, nullptr, column->table_name,
                                            column->raster_column, conn->user_name, record);
  });
  if (read == -12)
    return read;
  if (read != 0)
    return failed(conn, read);
  if (VL_ERROR_CODE status = check_change_allowed(conn, stored.value, kSchemaRestriction);
      status != 0)
    return status;
  if (!column->coordref && stored.value.coordref)
    return kNoCoordref;
  if (column->coordref && !stored.value.coordref)
    return kUnsupported;
  const bool on_view = stored.value.rastercolumn_mask & kOnView;
  if (on_view && column->minimum_id != stored.value.minimum_id)
    return kNotOnView;
  // The definition is found by name: its id and names are the stored ones.
  column->rastercolumn_id = stored.value.rastercolumn_id;
  const bool load_only = column->rastercolumn_mask & kLoadOnly;
  if (load_only != static_cast<bool>(stored.value.rastercolumn_mask & kLoadOnly)) {
    if (on_view)
      return kNotOnView;
    VL_RASCOLINFO mode = stored.value;
    mode.coordref = nullptr;
    if (VL_ERROR_CODE status = apply_load_mode(conn, mode, load_only); status != 0)
      return failed(conn, status);
  }
  if (VL_ERROR_CODE status = update_definition(conn, *column); status != 0)
    return status;
  return on_view ? 0 : update_views(conn, *column);
}

} // namespace

extern "C" VL_ERROR_CODE rastercolumn_alter(Server_Connection *conn, VL_RASCOLINFO *column)
{
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  if (VL_ERROR_CODE status = alter_in_transaction(conn, column); status != 0) {
    roll_back(conn);
    return status;
  }
  return commit(conn);
}

VL_ERROR_CODE rastercolumn_collect_view_ids(Server_Connection *conn, int32_t base_rastercolumn_id,
                                            int32_t *count, int32_t **ids)
{
  *count = 0;
  *ids = nullptr;
  int32_t found = 0, *list = nullptr;
  VL_ERROR_CODE status = DB_view_rastercolumn_get_ids(conn->dbms, base_rastercolumn_id, &found,
                                                      &list);
  // Each id found is asked in turn for the views on it, appended behind.
  for (int32_t next = 0; status == 0 && next < found; ++next)
    status = DB_view_rastercolumn_get_ids(conn->dbms, list[next], &found, &list);
  if (status != 0) {
    std::free(list);
    return failed(conn, status);
  }
  *count = found;
  *ids = found > 0 ? list : nullptr;
  if (found == 0)
    std::free(list);
  return 0;
}
