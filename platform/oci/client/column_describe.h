// Oracle's description of a column (type code, size, precision, scale,
// nullability, character set form) from the PostgreSQL column behind it.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <string_view>

#include "oci.h"

namespace vlmoci {

struct ColumnDescription {
  std::string name;  // as Oracle shows it
  ub2 data_type = SQLT_CHR;
  ub2 data_size = 0;
  sb2 precision = 0;
  sb1 scale = 0;
  ub1 nullable = 1;
  ub1 charset_form = 0;  // 0 for columns that hold no characters
  ub2 charset_id = 0;
  std::string type_name;    // of a named type ("SDO_GEOMETRY")
  std::string schema_name;  // its schema ("MDSYS")
};

// What the database knows of a table column beyond its PostgreSQL type.
struct TableColumn {
  bool not_null = false;
  std::string oracle_type;  // the Oracle declaration ("FLOAT(126)", "MDSYS.SDO_GEOMETRY"), empty when not recorded
};

// Oracle's datetime types behind a PostgreSQL timestamp.
enum class TimestampKind { Date, Plain, WithZone, WithLocalZone };

// From a recorded declaration ("TIMESTAMP(6)", "TIMESTAMP(3) WITH TIME
// ZONE", "TIMESTAMP(6) WITH LOCAL TIME ZONE"); Date for any other.
TimestampKind timestamp_declaration(std::string_view declaration);
// From the type and modifier: a timestamp of 1 to 6 fraction digits is a
// TIMESTAMP, a timestamptz with a modifier one WITH TIME ZONE; others
// (timestamp(0), expressions) are DATEs.
TimestampKind timestamp_kind(Oid type, int modifier);

// The description of a select-list item or table column. `column` is null
// for an expression.
ColumnDescription describe_column(std::string_view postgres_name, Oid type, int type_modifier,
                                  const TableColumn* column);

}  // namespace vlmoci
