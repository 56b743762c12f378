// Tables created with another table's Oracle column types.
#pragma once

#include <stdint.h>

#include "core/describe/describe.h"
#include "vlm_dbtable_ddl.h"

// DB_table_create with each column typed from its source description
// (CHAR and NCHAR stay fixed, LONG RAW, BLOB and CLOB as they are, an
// SDO_GEOMETRY column stays one). The statuses of DB_table_create.
int32_t db_table_create_using_dbmstypes(DB_INSTANCE *instance, const char *table, int16_t count,
                                        const VL_COLUMN_DEF *columns, const char *keyword,
                                        DB_TABLE_KIND kind, const DB_PARAM_DESC *sources);
