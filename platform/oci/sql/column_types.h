// Oracle column data types as PostgreSQL column types.
#pragma once

#include <string>

#include "sql/token.h"

namespace vlmoci::sql {

struct ColumnType {
  std::size_t end = 0;       // index after the type's tokens
  std::string postgres;      // PostgreSQL type text
  std::string oracle;        // Oracle declaration to record, empty when the
                             // PostgreSQL type tells it
  bool recognised = false;   // false: not an Oracle type this layer maps
};

// Reads the data type starting at `begin` (before `end`).
ColumnType read_column_type(const Tokens& tokens, std::size_t begin, std::size_t end);

}  // namespace vlmoci::sql

namespace vlmoci::sql {

// "TYPE t USING ..." of ALTER COLUMN `name` for a column made of the
// PostgreSQL type `postgres`. Existing values are kept as they are or the
// change fails: a text too long for a shorter column, a number that a
// smaller precision or scale would change.
Tokens changed_column_type(const Token& name, const std::string& postgres);

}  // namespace vlmoci::sql

namespace vlmoci::sql {

// Oracle's error for a column's data type starting at `begin` whose size,
// precision or scale Oracle does not allow (VARCHAR2 without a length,
// VARCHAR2(4001), NUMBER(39), ...); 0 when it is allowed or no such type.
int column_type_error(const Tokens& tokens, std::size_t begin, std::size_t end);

}  // namespace vlmoci::sql
