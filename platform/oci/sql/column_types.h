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
