// Oracle DATE values: the 7 DATE bytes, OCIDate and PostgreSQL timestamp text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlmoci {

struct DateTime {
  int32_t year = 0;  // negative before Christ
  int32_t month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int32_t nanos = 0;         // fraction of the second (a TIMESTAMP's)
  int32_t zone_minutes = 0;  // offset from UTC written after the time, if any
  int32_t fraction_digits = 6;  // of its type: what FF alone writes
};

// "YYYY-MM-DD HH24:MI:SS[.fraction][+zone]" (with " BC" before Christ); a
// date alone is midnight.
bool parse_timestamp_text(std::string_view text, DateTime& out);
std::string timestamp_text(const DateTime& value);

void date_to_bytes(const DateTime& value, uint8_t bytes[7]);
bool date_from_bytes(const uint8_t bytes[7], DateTime& out);

bool valid_date(const DateTime& value);

}  // namespace vlmoci
