// Whether a written or selected column is a registration's row-id column.
#pragma once

#include <stdint.h>

#include "vlm_reginfo.h"
#include "vlm_table_records.h"

struct DB_STREAM;

// 1 when the column (unqualified, or qualified with the registration's
// owner and table) is the registration's row-id column, else 0.
int32_t db_is_row_id_column(DB_STREAM *stream, const VL_REGINFO *registration,
                            const VL_COLUMN_DEF *column);
