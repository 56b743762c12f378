// PostgreSQL values (text form, or a bytea's bytes) into defined buffers and output binds.
#pragma once

#include <string>
#include <string_view>

#include "client/host_buffer.h"
#include "client/ora_error.h"
#include "client/pg_types.h"

namespace vlmoci {

struct FieldValue {
  bool null = false;
  std::string_view text;  // PostgreSQL text form
  ValueKind kind = ValueKind::Text;
  bool raw = false;  // a bytea's own bytes (binary form), not its hex text
};

enum class StoreOutcome { Stored, Truncated, Failed };

// Writes the value into row `row` with its indicator, length and return
// code. A NULL without an indicator fails with ORA-01405; a value cut to
// the buffer is Truncated (return code 1406).
StoreOutcome store_value(const HostBuffer& buffer, ub4 row, const FieldValue& value,
                         OraError& error);

// The bytes of a LONG or LONG RAW value as a piecewise define of the
// buffer's type hands them out: raw bytes, or characters (UTF-16 when the
// buffer asks for it).
std::string long_value_bytes(const HostBuffer& buffer, const FieldValue& value);

}  // namespace vlmoci
