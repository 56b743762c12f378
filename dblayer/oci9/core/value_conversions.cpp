#include "core/value_conversions.h"

#include <cstring>

#include "vlm_record_checks.h"

namespace
{

constexpr uint8_t kZeroExponent = 0x80;
constexpr uint8_t kPositiveBase = 0xC1;
constexpr uint8_t kNegativeBase = 0x3E;
constexpr uint8_t kNegativeEnd = 102;
constexpr int kMaxDigits = 10; // base-100 digits of a 64-bit integer

// Base-100 digits of INT64_MAX and of -INT64_MIN.
constexpr uint8_t kMaxPositive[kMaxDigits] = {9, 22, 33, 72, 3, 68, 54, 77, 58, 7};
constexpr uint8_t kMaxNegative[kMaxDigits] = {9, 22, 33, 72, 3, 68, 54, 77, 58, 8};

} // namespace

int32_t db_int64_to_varnumber(int64_t value, uint8_t *out)
{
  if (value == 0) {
    out[0] = 1;
    out[1] = kZeroExponent;
    return 1;
  }
  const bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  uint8_t digits[kMaxDigits];
  int count = 0;
  for (; magnitude > 0; magnitude /= 100)
    digits[count++] = static_cast<uint8_t>(magnitude % 100);
  int significant = count;
  while (digits[count - significant] == 0)
    --significant; // trailing zero digits go
  out[1] = negative ? static_cast<uint8_t>(kNegativeBase - (count - 1))
                    : static_cast<uint8_t>(kPositiveBase + (count - 1));
  for (int i = 0; i < significant; ++i) {
    const uint8_t digit = digits[count - 1 - i];
    out[2 + i] = negative ? static_cast<uint8_t>(101 - digit) : static_cast<uint8_t>(digit + 1);
  }
  int length = 1 + significant;
  if (negative)
    out[1 + length++] = kNegativeEnd;
  out[0] = static_cast<uint8_t>(length);
  return 1;
}

int32_t db_varnumber_to_int64(const uint8_t *bytes, int64_t *value)
{
  *value = 0;
  const int length = bytes[0];
  if (length < 1 || length > DB_VARNUM_SIZE - 1)
    return 0;
  const uint8_t exponent = bytes[1];
  if (exponent == kZeroExponent)
    return length == 1 ? 1 : 0;
  const bool negative = exponent < kZeroExponent;
  int mantissa = length - 1;
  if (negative && mantissa > 0 && bytes[1 + mantissa] == kNegativeEnd)
    --mantissa;
  uint8_t digits[kMaxDigits] = {};
  const int integral = negative ? kNegativeBase - exponent + 1 : exponent - kPositiveBase + 1;
  for (int i = 0; i < mantissa; ++i) {
    const uint8_t byte = bytes[2 + i];
    const int digit = negative ? 101 - byte : byte - 1;
    if (digit < 0 || digit > 99)
      return 0;
    if (i < integral && i < kMaxDigits)
      digits[i] = static_cast<uint8_t>(digit);
  }
  if (integral <= 0)
    return 1;
  if (integral > kMaxDigits)
    return 0;
  if (integral == kMaxDigits) {
    const uint8_t *limit = negative ? kMaxNegative : kMaxPositive;
    for (int i = 0; i < kMaxDigits; ++i) {
      if (digits[i] != limit[i]) {
        if (digits[i] > limit[i])
          return 0;
        break;
      }
    }
  }
  uint64_t magnitude = 0;
  for (int i = 0; i < integral; ++i)
    magnitude = magnitude * 100 + digits[i];
  *value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return 1;
}

void db_dbms_to_vlm_date(const uint8_t *date, struct tm *time)
{
  std::memset(time, 0, sizeof *time);
  time->tm_year = 100 * date[0] + date[1] - 12000;
  time->tm_mon = date[2] - 1;
  time->tm_mday = date[3];
  time->tm_hour = date[4] - 1;
  time->tm_min = date[5] - 1;
  time->tm_sec = date[6] - 1;
  time->tm_isdst = -1;
  const int32_t year = time->tm_year + 1900;
  time->tm_wday = VLS_get_day_of_week(time->tm_mon + 1, time->tm_mday, year);
  time->tm_yday = VLS_get_day_of_year(time->tm_mon + 1, time->tm_mday, year) - 1; // 1 January is 1
}

void db_vlm_date_to_dbms(struct tm time, uint8_t *date)
{
  const int year = time.tm_year + 1900;
  date[0] = static_cast<uint8_t>(year / 100 + 100);
  date[1] = static_cast<uint8_t>(year % 100 + 100);
  date[2] = static_cast<uint8_t>(time.tm_mon + 1);
  date[3] = static_cast<uint8_t>(time.tm_mday);
  date[4] = static_cast<uint8_t>(time.tm_hour + 1);
  date[5] = static_cast<uint8_t>(time.tm_min + 1);
  date[6] = static_cast<uint8_t>(time.tm_sec + 1);
}

void db_copy_fetched_text(char *to, size_t size, const char *from, int16_t null)
{
  if (null == -1) {
    to[0] = '\0';
    return;
  }
  const size_t length = strnlen(from, size - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}
