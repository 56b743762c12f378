#include "schema/server_callbacks.h"

#include <cstdlib>

#include "schema/registry.h"
#include "schema/tables.h"
#include "vlm_smpinfo_lookup.h"
#include "vlm_smserver.h"
#include "vlm_smstamps.h"

namespace
{

constexpr VL_ERROR_CODE no_such_connection = -97;

Server_Connection *connection(void *context)
{
  return static_cast<Server_Connection *>(context);
}

int32_t find_pinfo(Server_Connection *conn, int32_t connection_id, void **record)
{
  if (!record)
    return -66;
  pinfo_record_t *found = nullptr;
  const VL_ERROR_CODE status = SM_pinfo_look_up(conn->sm_server, connection_id, &found);
  *record = found;
  if (status == 0)
    return 0;
  // Only a read that found no row says the connection is gone.
  return status == no_such_connection ? -1 : status;
}

} // namespace

extern "C" {

int32_t layer_get_time_of_last_DDL(void *context, int32_t)
{
  return static_cast<int32_t>(SM_layer_change_stamp(connection(context)->sm_server));
}

int32_t layer_get_fid_range(void *context, int32_t layer_id, int32_t count)
{
  return SM_layer_get_fid_range(connection(context)->sm_server, layer_id, count);
}

int32_t xml_get_time_of_last_DDL(void *context)
{
  return static_cast<int32_t>(SM_xml_change_stamp(connection(context)->sm_server));
}

int32_t xml_set_time_of_last_DDL(void *context)
{
  return SM_xml_touch(connection(context)->sm_server);
}

int32_t rastercolumn_get_time_of_last_DDL(void *context)
{
  return static_cast<int32_t>(SM_rastercolumn_change_stamp(connection(context)->sm_server));
}

int32_t server_pinfo_find_own(void *context, void **record)
{
  Server_Connection *conn = connection(context);
  return find_pinfo(conn, conn->vlm_id, record);
}

int32_t server_pinfo_find_by_id(void *context, int32_t connection_id, void **record)
{
  return find_pinfo(connection(context), connection_id, record);
}

int32_t server_registration_get_by_name(void *context, const char *table, VL_REGINFO *reginfo)
{
  Server_Connection *conn = connection(context);
  if (!table || !reginfo || !conn->registry)
    return -66;
  reginfo->reg_id = 0;
  return registration_get_by_name(conn->registry, table, reginfo);
}

int32_t server_registration_get_by_id(void *context, int32_t registration_id, VL_REGINFO *reginfo)
{
  Server_Connection *conn = connection(context);
  if (!reginfo || !conn->registry)
    return -66;
  return registration_get_by_id(conn->registry, registration_id, reginfo);
}

// The DBMS layer describes registered tables from the column registry,
// through the registration cache.
int32_t server_registered_column_get_list(void *context, const char *table, void **list,
                                          int16_t *count)
{
  if (count)
    *count = 0;
  if (list)
    *list = nullptr;
  if (!table || !list || !count)
    return -66;
  Server_Connection *conn = connection(context);
  if (!conn->registry)
    return -66;
  VL_COLUMNINFO *columns = nullptr;
  const int32_t status = registered_column_get_list(conn->registry, table, &columns, count);
  *list = columns;
  return status;
}

// The list belongs to the registration cache.
void server_registered_column_free_list(int16_t, void *) {}

void server_discard_cached_bitmaps(void *context)
{
  Server_Connection *conn = connection(context);
  while (conn->bitmaps) {
    SV_BITMAP_NODE *node = conn->bitmaps;
    conn->bitmaps = node->next;
    VLS_Bitmap_Destroy(node->bitmap);
    std::free(node);
  }
  std::free(conn->bitmap_scratch);
  conn->bitmap_scratch = nullptr;
  conn->bitmap_count = 0;
  conn->bitmap_scratch_size = 0;
}

void server_callbacks_fill(DB_INSTANCE_INIT *init, Server_Connection *conn)
{
  init->server_context = conn;
  init->layer_get_time_of_last_DDL = layer_get_time_of_last_DDL;
  init->layer_get_fid_range = layer_get_fid_range;
  init->xml_get_time_of_last_DDL = xml_get_time_of_last_DDL;
  init->xml_set_time_of_last_DDL = xml_set_time_of_last_DDL;
  init->table_get_xml_id_range = table_get_xml_id_range;
  init->rastercolumn_get_time_of_last_DDL = rastercolumn_get_time_of_last_DDL;
  init->pinfo_find_own = server_pinfo_find_own;
  init->pinfo_find_by_id = server_pinfo_find_by_id;
  init->registration_find_by_name = server_registration_get_by_name;
  init->registration_find_by_id = server_registration_get_by_id;
  init->registered_column_get_list = server_registered_column_get_list;
  init->registered_column_free_list = server_registered_column_free_list;
  init->rollback_notify = server_discard_cached_bitmaps;
}

} // extern "C"
