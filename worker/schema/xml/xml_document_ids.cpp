// Document ids of XML columns for the DBMS layer's inserts: the next value
// of the column's document id sequence, in its owner's schema. Each call
// draws a value of its own, so ids are unique but not dense.
#include <cstdio>

#include "core/names/object_names.h"
#include "schema/server_callbacks.h"
#include "vlm_dbsequence.h"
#include "vlm_errlog.h"
#include "xml/xml_column_cache.h"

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
  if (count < 0)
    return 0;
  const char *owner = column_owner(conn->dbms, xml_column_id);
  if (!owner)
    return kColumnMissing;
  char sequence[DB_QUALIFIED_NAME_SIZE] = "";
  db_make_xmldoc_sequence_name(xml_column_id, owner, sequence);
  uint32_t value = 0;
  if (DBS_sequence_get_nextval(conn->dbms, sequence, &value) != 0 || value < 1 ||
      value > INT32_MAX) {
    VLS_print_vlmerr(&conn->error_log, 0, "Error getting xml id.\n");
    return -51;
  }
  *first_id = static_cast<int32_t>(value);
  return 0;
}
