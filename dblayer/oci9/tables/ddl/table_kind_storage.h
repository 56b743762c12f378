// The storage parameters of a table kind.
#pragma once

#include "vlm_dbtable_ddl.h"

// The table's own storage clause parameter.
inline const char *db_table_storage_parameter(DB_TABLE_KIND kind)
{
  return kind == DB_TABLE_KIND_ADDS      ? "A_STORAGE"
         : kind == DB_TABLE_KIND_DELETES ? "D_STORAGE"
                                         : "B_STORAGE";
}

// The user index clause parameter.
inline const char *db_table_index_parameter(DB_TABLE_KIND kind)
{
  return kind == DB_TABLE_KIND_ADDS      ? "A_INDEX_USER"
         : kind == DB_TABLE_KIND_DELETES ? "D_INDEX_STATE_ROWID"
                                         : "B_INDEX_USER";
}
