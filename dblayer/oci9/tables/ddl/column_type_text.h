// The Oracle type text and null clause of a column definition in the three
// statements that make columns: CREATE TABLE, ALTER TABLE ADD and CREATE
// TABLE with another table's Oracle types.
#pragma once

#include <stdint.h>

#include <string>

#include "core/describe/describe.h"
#include "vlm_dbinstance.h"
#include "vlm_table_records.h"

enum class DB_COLUMN_DDL : int32_t {
  CREATE_TABLE,
  ADD_COLUMN,
  COPY_TYPES, // CREATE TABLE with the source column's Oracle type at hand
};

// Appends " <type>" and the null clause of the column to sql. binary_type
// is the type the storage keyword's ATTRIBUTE_BINARY gives a VL_BLOB column
// of CREATE_TABLE (null or empty: LONG RAW); source is the source column's
// description for COPY_TYPES (else null). 0; -56 size or decimal digits
// the type cannot take; -53 a type the statement cannot make (logged when
// the type itself is the cause).
int32_t db_append_column_ddl(DB_INSTANCE *instance, std::string &sql, const VL_COLUMN_DEF &column,
                             DB_COLUMN_DDL use, const char *binary_type,
                             const DB_PARAM_DESC *source);
