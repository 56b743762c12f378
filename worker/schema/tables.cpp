// Table management: not built yet, every operation answers -83 "Function
// or option not implemented yet" and hands out nothing. Table locks are
// table_locks.cpp.
#include "schema/tables.h"

#include <cstdlib>

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {

VL_ERROR_CODE table_create(Server_Connection *, const char *, int32_t, VL_COLUMN_DEF *,
                           const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_delete(Server_Connection *, const char *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_describe(Server_Connection *, const char *, int16_t *count,
                             VL_COLUMN_DEF **columns)
{
  *count = 0;
  *columns = nullptr;
  return kNotImplemented;
}

VL_ERROR_CODE table_list(Server_Connection *, int32_t, int32_t *count, char ***names)
{
  *count = 0;
  *names = nullptr;
  return kNotImplemented;
}

void table_free_names(int32_t count, char **names)
{
  for (int32_t i = 0; names && i < count; ++i)
    std::free(names[i]);
  std::free(names);
}

VL_ERROR_CODE table_get_permissions(Server_Connection *, const char *, int32_t *permissions)
{
  *permissions = 0;
  return kNotImplemented;
}

VL_ERROR_CODE table_create_index(Server_Connection *, const char *, const char *, int32_t, int32_t,
                                 const char *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_delete_index(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_grant_access(Server_Connection *, const char *, int32_t, int32_t, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_revoke_access(Server_Connection *, const char *, int32_t, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_rename(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_add_column(Server_Connection *, const char *, VL_COLUMN_DEF *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_drop_column(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE registered_column_alter(Registration_Cache *, const char *, VL_COLUMNINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_create_indexes(Server_Connection *, const char *, int32_t, VL_INDEX_DEF *,
                                   const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_describe_indexes(Server_Connection *, const char *, int16_t *count,
                                     VL_INDEX_DEF **indexes)
{
  *count = 0;
  *indexes = nullptr;
  return kNotImplemented;
}

VL_ERROR_CODE table_create_view(Server_Connection *, const char *, int16_t, int16_t, char **,
                                char **, VL_SQL_CONSTRUCT *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_create_imv_view(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_delete_imv_view(Server_Connection *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_update_dbms_stats(Server_Connection *, const char *, const char *, const char *,
                                      int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE populate_uuid_column(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_rebuild_index(Server_Connection *, const char *, int32_t, VL_REGINFO)
{
  return kNotImplemented;
}

VL_ERROR_CODE tdbtable_get_timestamp(Server_Connection *, const char *, uint32_t *time_stamp)
{
  *time_stamp = 0;
  return kNotImplemented;
}

VL_ERROR_CODE tdbtable_get_timestamp_list(Server_Connection *, SV_TDBTABLE_TIMESTAMP **list,
                                          int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kNotImplemented;
}

void tdbtable_free_timestamp_list(int32_t, SV_TDBTABLE_TIMESTAMP *list)
{
  std::free(list);
}

} // extern "C"
