// Raster columns read by id, by name and as the list of those the client
// may see; their grants.
#include <cstdlib>
#include <cstring>

#include "schema/rasters.h"
#include "schema/rasters/raster_steps.h"
#include "schema/rasters/rastercolumn_internal.h"
#include "schema/registration_lists.h"
#include "schema/registry.h"
#include "schema/tables.h"
#include "vlm_dbcounts.h"
#include "vlm_dbraster_columns.h"
#include "vlm_smserver.h"

namespace
{

using namespace rasters;

constexpr int32_t kHidden = 0x800;
constexpr int32_t kEndOfScan = -4;
constexpr size_t kCoordsysText = 1024;

bool is_visible(const VL_RASCOLINFO &column, const VL_REGINFO *registrations, int32_t count)
{
  for (int32_t i = 0; i < count; ++i) {
    const VL_REGINFO &r = registrations[i];
    if (std::strcmp(r.database, column.database_name) == 0 &&
        std::strcmp(r.owner, column.owner) == 0 && std::strcmp(r.table_name, column.table_name) == 0)
      return true;
  }
  return false;
}

// The records and their coordinate references laid out as the list
// hands them out, in one block: records, then references, then texts.
struct ListBlock {
  void *block = nullptr;
  int32_t slots = 0;
  VL_RASCOLINFO *columns() const { return static_cast<VL_RASCOLINFO *>(block); }
  VL_COORDREF *coordrefs() const { return reinterpret_cast<VL_COORDREF *>(columns() + slots); }
  char *texts() const { return reinterpret_cast<char *>(coordrefs() + slots); }

  bool allocate(int32_t count)
  {
    slots = count;
    const size_t size = (sizeof(VL_RASCOLINFO) + sizeof(VL_COORDREF) + kCoordsysText) * count;
    block = std::calloc(1, size);
    return block != nullptr;
  }
  // Ties entry i's coordinate reference and text room to its record.
  VL_RASCOLINFO *entry(int32_t i) const
  {
    VL_RASCOLINFO *column = &columns()[i];
    VL_COORDREF *coordref = &coordrefs()[i];
    std::memset(column, 0, sizeof *column);
    std::memset(coordref, 0, sizeof *coordref);
    std::memcpy(coordref->tag, "CrS", 4);
    coordref->text = texts() + kCoordsysText * i;
    column->coordref = coordref;
    return column;
  }
};

} // namespace

extern "C" {

VL_ERROR_CODE rastercolumn_get_by_id(Server_Connection *conn, int32_t id, VL_RASCOLINFO *column)
{
  if (VL_ERROR_CODE status = open_read(conn); status != 0)
    return status;
  const VL_ERROR_CODE status = read_with_coordref(column, [&](VL_RASCOLINFO *record) {
    return DB_rastercolumn_get_info_by_id(conn->dbms, nullptr, id, record);
  });
  return status == 0 || status == -12 ? status : failed(conn, status);
}

VL_ERROR_CODE rastercolumn_get_by_name(Server_Connection *conn, const char *table,
                                       const char *column, VL_RASCOLINFO *out)
{
  if (VL_ERROR_CODE status = open_read(conn); status != 0)
    return status;
  const VL_ERROR_CODE status = read_with_coordref(out, [&](VL_RASCOLINFO *record) {
    return DB_rastercolumn_get_info_by_name(conn->dbms, nullptr, table, column, conn->user_name,
                                            record);
  });
  return status == 0 || status == -12 ? status : failed(conn, status);
}

VL_ERROR_CODE rastercolumn_get_list(Server_Connection *conn, VL_RASCOLINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  if (VL_ERROR_CODE status = open_read(conn); status != 0)
    return status;
  int32_t rows = 0;
  if (VL_ERROR_CODE status = DB_instance_get_rascol_count(conn->dbms, &rows); status != 0)
    return failed(conn, status);
  if (rows < 1)
    return 0;
  const int32_t mask =
      conn->peer_release > REGISTRY_LAST_32BIT_RELEASE ? kHidden : kHidden | REGISTRY_FLAG_64BIT_LAYER;
  VL_REGINFO *registrations = nullptr;
  int32_t registration_count = 0;
  if (VL_ERROR_CODE status = registration_get_masked_list(conn->registry, mask, 0, 0,
                                                          &registrations, &registration_count);
      status != 0)
    return failed(conn, status);
  ListBlock block;
  if (!block.allocate(rows + 1)) {
    registration_free_list(registration_count, registrations);
    return -12;
  }
  // The scan fills at most the slots the block was sized for.
  int32_t kept = 0;
  VL_ERROR_CODE status = DB_rastercolumn_first(conn->dbms, block.entry(0));
  for (; status != kEndOfScan; status = DB_rastercolumn_next(conn->dbms, block.entry(kept))) {
    if (status == -25)
      continue;
    if (status != 0)
      break;
    const VL_RASCOLINFO &column = block.columns()[kept];
    if (is_visible(column, registrations, registration_count) && ++kept == block.slots)
      break;
  }
  registration_free_list(registration_count, registrations);
  if (status != 0 && status != kEndOfScan) {
    std::free(block.block);
    return failed(conn, status);
  }
  if (kept == 0) {
    std::free(block.block);
    return 0;
  }
  *list = block.columns();
  *count = kept;
  return 0;
}

void rastercolumn_free_list(int32_t, VL_RASCOLINFO *list)
{
  std::free(list);
}

VL_ERROR_CODE rastercolumn_grant_access(Server_Connection *conn, const char *table,
                                        const char *column, int32_t privilege,
                                        int32_t grant_option, const char *user)
{
  VL_RASCOLINFO record{};
  if (VL_ERROR_CODE status = DB_rastercolumn_get_info_by_name(conn->dbms, nullptr, table, column,
                                                              conn->user_name, &record);
      status != 0)
    return failed(conn, status);
  return table_grant_access(conn, table, privilege, grant_option, user);
}

VL_ERROR_CODE rastercolumn_revoke_access(Server_Connection *conn, const char *table,
                                         const char *column, int32_t privilege, const char *user)
{
  VL_RASCOLINFO record{};
  if (VL_ERROR_CODE status = DB_rastercolumn_get_info_by_name(conn->dbms, nullptr, table, column,
                                                              conn->user_name, &record);
      status != 0)
    return failed(conn, status);
  return table_revoke_access(conn, table, privilege, user);
}

} // extern "C"
