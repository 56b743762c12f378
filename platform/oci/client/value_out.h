// PostgreSQL values (text form, or a bytea's bytes) into defined buffers and output binds.
#pragma once

#include <string>
#include <string_view>

#include "client/host_buffer.h"
#include "client/ora_error.h"
#include "client/oracle_interval.h"
#include "client/oracle_number.h"
#include "client/pg_types.h"

namespace vlmoci {

struct FieldValue {
  bool null = false;
  std::string_view text;  // PostgreSQL text form
  ValueKind kind = ValueKind::Text;
  bool raw = false;  // a bytea's own bytes (binary form), not its hex text
  // A number read from its binary form: its digits, in place of `text`.
  const ShortDecimal* number = nullptr;
};

enum class StoreOutcome { Stored, Truncated, Failed };

// Whether a define of this external type takes character values.
bool character_type(ub2 type);

// Whether store_value takes a number for this buffer from its digits
// (FieldValue::number): integers, floats, NUMBER, VARNUM and characters.
bool takes_number_digits(const HostBuffer& buffer);

// A DATE value as a character define receives it: written in `format` (the
// session's NLS_DATE_FORMAT) into `text`, which the result views. A value
// that is no readable DATE comes back as it was.
// A TIMESTAMP's FF writes `fraction_digits`.
FieldValue date_as_text(const FieldValue& value, std::string_view format, std::string& text,
                        int32_t fraction_digits = 6);

// A typed INTERVAL value as a character define receives it (Oracle's
// text of the layout) into `text`, which the result views. A value that is
// no readable interval comes back as it was.
FieldValue interval_as_text(const FieldValue& value, const IntervalLayout& layout, std::string& text);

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
