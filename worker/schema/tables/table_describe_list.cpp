// What a client reads of business tables: their columns, the tables it
// may see, and its privileges on one.
#include <cstdlib>
#include <cstring>

#include "schema/layers.h"
#include "schema/registration_lists.h"
#include "schema/registry.h"
#include "schema/tables.h"
#include "schema/tables/table_steps.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_dbtable_access.h"
#include "vlm_dbtables.h"
#include "vlm_row.h"

namespace
{

using namespace tables;

// Client releases below this one know neither 64-bit integer nor UUID
// columns.
constexpr int32_t kFirstReleaseWithNewTypes = 89000;

// DBMS kinds whose spatial tables the layer listing registers.
bool discovers_layers(int32_t dbms_id)
{
  return dbms_id == 1 || dbms_id == 2 || dbms_id == 8;
}

// Removes from the list the one name (at most) of each registration.
void remove_registered_names(Server_Connection *conn, const VL_REGINFO *registrations,
                             int32_t registration_count, int32_t *count, char **names)
{
  for (int32_t r = 0; r < registration_count; ++r) {
    const VL_REGINFO &registration = registrations[r];
    for (int32_t i = 0; i < *count; ++i) {
      char database[DB_OWNER_NAME_SIZE] = "", owner[DB_OWNER_NAME_SIZE] = "",
           table[DB_TABLE_NAME_SIZE] = "";
      if (DB_table_parse_name(conn->dbms, names[i], database, owner, table) != 0)
        continue;
      if (std::strcmp(database, registration.database) != 0 ||
          std::strcmp(owner, registration.owner) != 0 ||
          std::strcmp(table, registration.table_name) != 0)
        continue;
      std::free(names[i]);
      std::memmove(&names[i], &names[i + 1], sizeof *names * (*count - i - 1));
      --*count;
      break;
    }
  }
}

// Leaves out the tables of the registrations with all of the mask's bits.
VL_ERROR_CODE leave_out_flagged(Server_Connection *conn, int32_t mask, int32_t *count,
                                char **names)
{
  VL_REGINFO *flagged = nullptr;
  int32_t flagged_count = 0;
  const VL_ERROR_CODE status =
      registration_get_masked_list(conn->registry, mask, 1, 0, &flagged, &flagged_count);
  if (status != 0)
    return failed(conn, status);
  remove_registered_names(conn, flagged, flagged_count, count, names);
  registration_free_list(flagged_count, flagged);
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE table_describe(Server_Connection *conn, const char *table, int16_t *count,
                             VL_COLUMN_DEF **columns)
{
  *count = 0;
  *columns = nullptr;
  VL_REGINFO registration{};
  bool registered = false;
  if (VL_ERROR_CODE status = find_registration(conn, table, &registration, &registered))
    return status;
  if (VL_ERROR_CODE status = DB_table_describe(conn->dbms, table,
                                               registered ? &registration : nullptr, count,
                                               columns);
      status != 0)
    return failed(conn, status);
  if (conn->peer_release < kFirstReleaseWithNewTypes) {
    for (int16_t i = 0; i < *count; ++i) {
      if ((*columns)[i].vlm_type == VL_INT64_TYPE)
        (*columns)[i].vlm_type = VL_FLOAT64_TYPE;
      else if ((*columns)[i].vlm_type == VL_UUID_TYPE)
        (*columns)[i].vlm_type = VL_STRING_TYPE;
    }
  }
  return 0;
}

VL_ERROR_CODE table_list(Server_Connection *conn, int32_t permissions, int32_t *count,
                         char ***names)
{
  *count = 0;
  *names = nullptr;
  int32_t listed = 0;
  char **list = nullptr;
  if (VL_ERROR_CODE status =
          DB_table_list(conn->dbms, permissions, conn->user_name, &listed, &list);
      status != 0)
    return failed(conn, status);
  VL_ERROR_CODE status = leave_out_flagged(conn, kFlagHidden, &listed, list);
  if (status == 0 && conn->peer_release <= REGISTRY_LAST_32BIT_RELEASE)
    status = leave_out_flagged(conn, REGISTRY_FLAG_64BIT_LAYER, &listed, list);
  if (status != 0) {
    table_free_names(listed, list);
    return status;
  }
  if (listed == 0) {
    table_free_names(listed, list);
    return 0;
  }
  // Spatial tables not yet layers are registered by the first listing.
  if (discovers_layers(DB_dbms_get_id()) && DB_is_first_layer(conn->dbms) == 1) {
    VL_LAYERINFO *layers = nullptr;
    int32_t layer_count = 0;
    if (get_all_layers_info(conn, &layers, &layer_count) == 0)
      layer_free_list(layer_count, layers);
  }
  *count = listed;
  *names = list;
  return 0;
}

void table_free_names(int32_t count, char **names)
{
  for (int32_t i = 0; names && i < count; ++i)
    std::free(names[i]);
  std::free(names);
}

VL_ERROR_CODE table_get_permissions(Server_Connection *conn, const char *table,
                                    int32_t *permissions)
{
  *permissions = 0;
  const VL_ERROR_CODE status =
      DB_table_get_permissions(conn->dbms, conn->user_name, table, permissions);
  return status == 0 ? 0 : failed(conn, status);
}

} // extern "C"
