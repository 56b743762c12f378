// The privileges a user holds on one table.
#include <cstring>
#include <memory>
#include <new>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "layers/access/table_access.h"
#include "layers/ddl/table_revoke.h"
#include "vlm_dbtable_access.h"

extern "C" VL_ERROR_CODE DB_table_get_permissions(DB_INSTANCE *instance, const char *user,
                                                  const char *table, int32_t *privileges)
{
  if (privileges == nullptr)
    return -65;
  *privileges = 0;
  if (instance == nullptr || user == nullptr || table == nullptr)
    return -65;
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, table, user, nullptr, owner, name);
  if (std::strcmp(owner, user) == 0)
    return db_table_owner_permissions(instance, owner, name, privileges);
  const std::unique_ptr<DB_STREAM> stream(new (std::nothrow) DB_STREAM());
  if (!stream)
    return -12;
  stream->instance = instance;
  const int32_t status = db_get_access_info_table(instance, stream.get(), table, privileges);
  db_get_access_info_clear(instance);
  return status;
}

extern "C" VL_ERROR_CODE DB_table_get_grantee_permissions(DB_INSTANCE *instance, const char *user,
                                                          const char *table, int32_t *privileges)
{
  return DB_table_get_permissions(instance, user, table, privileges);
}
