// The row id a value of a row-id column holds, by the column's type.
#pragma once

#include <stdint.h>

// int16 widened, int32 as it is, float32 and float64 cut toward zero, int64
// its low 32 bits; any other type gives `otherwise`.
int32_t db_row_id_of_value(int32_t type, const void *value, int32_t otherwise);
