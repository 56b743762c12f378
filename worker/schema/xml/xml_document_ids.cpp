// Document ids of XML columns for the DBMS layer's inserts, from the server
// cache's blocks of the column's document id sequence in its owner's
// schema.
#include <cstdio>

#include "core/names/object_names.h"
#include "schema/server_callbacks.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_smxml_ids.h"

namespace
{

constexpr int32_t kColumnMissing = -343;

// The owner of a cached XML column; null when the connection has not met it.
const char *column_owner(DB_INSTANCE *instance, int32_t xml_column_id)
{
  XmlColumnCacheEntry **head = nullptr;
  db_get_xml_cache_handle(instance, &head);
  for (const XmlColumnCacheEntry *e = head ? *head : nullptr; e; e = e->next)
    if (e->column_id == xml_column_id && e->column[0] != '\0')
      return e->owner;
  return nullptr;
}

} // namespace

extern "C" int32_t table_get_xml_id_range(void *context, int32_t xml_column_id, int32_t *first_id,
                                          int32_t count)
{
  auto *conn = static_cast<Server_Connection *>(context);
  if (!conn || !conn->dbms || !first_id)
    return -66;
  *first_id = 0;
  const char *owner = column_owner(conn->dbms, xml_column_id);
  if (count < 0)
    return SM_xml_get_id_range(conn->sm_server, xml_column_id, owner ? owner : "", count, first_id);
  if (!owner)
    return kColumnMissing;
  return SM_xml_get_id_range(conn->sm_server, xml_column_id, owner, count, first_id);
}
