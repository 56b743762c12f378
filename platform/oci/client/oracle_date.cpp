#include "client/oracle_date.h"

#include <cstdio>

namespace vlmoci {
namespace {

bool read_number(std::string_view text, size_t& at, size_t max_digits, int32_t& value) {
  size_t start = at;
  value = 0;
  while (at < text.size() && at - start < max_digits && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at++] - '0');
  }
  return at > start;
}

bool expect(std::string_view text, size_t& at, char c) {
  if (at < text.size() && text[at] == c) {
    ++at;
    return true;
  }
  return false;
}

int days_in_month(int32_t year, int32_t month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    int32_t y = year < 0 ? year + 1 : year;  // 1 BC is a leap year
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return leap ? 29 : 28;
  }
  return days[month - 1];
}

}  // namespace

bool valid_date(const DateTime& v) {
  return v.year != 0 && v.year >= -4712 && v.year <= 9999 && v.month >= 1 && v.month <= 12 &&
         v.day >= 1 && v.day <= days_in_month(v.year, v.month) && v.hour >= 0 &&
         v.hour <= 23 && v.minute >= 0 && v.minute <= 59 && v.second >= 0 && v.second <= 59;
}

bool parse_timestamp_text(std::string_view text, DateTime& out) {
  out = DateTime{};
  size_t at = 0;
  if (!read_number(text, at, 6, out.year) || !expect(text, at, '-') ||
      !read_number(text, at, 2, out.month) || !expect(text, at, '-') ||
      !read_number(text, at, 2, out.day)) {
    return false;
  }
  if (expect(text, at, ' ') || expect(text, at, 'T')) {
    if (!read_number(text, at, 2, out.hour) || !expect(text, at, ':') ||
        !read_number(text, at, 2, out.minute) || !expect(text, at, ':') ||
        !read_number(text, at, 2, out.second)) {
      return false;
    }
    if (expect(text, at, '.')) {  // a DATE drops the fraction, a TIMESTAMP keeps it
      const size_t start = at;
      read_number(text, at, 9, out.nanos);
      for (size_t digits = at - start; digits < 9; ++digits) out.nanos *= 10;
    }
  }
  // A zone ("+01", "-05:30") may follow; the wall-clock time is kept.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const bool west = text[at] == '-';
    const size_t zone = ++at;
    int32_t hours = 0, minutes = 0, seconds = 0;
    read_number(text, at, 2, hours);
    if (expect(text, at, ':')) read_number(text, at, 2, minutes);
    if (expect(text, at, ':')) read_number(text, at, 2, seconds);
    out.zone_minutes = (west ? -1 : 1) * (hours * 60 + minutes);
    if (at == zone) return false;
  }
  if (text.substr(at) == " BC") {
    out.year = -out.year;
    at = text.size();
  }
  return at == text.size() && valid_date(out);
}

std::string timestamp_text(const DateTime& v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d%s",
                v.year < 0 ? -v.year : v.year, v.month, v.day, v.hour, v.minute, v.second,
                v.year < 0 ? " BC" : "");
  return buffer;
}

void date_to_bytes(const DateTime& v, uint8_t bytes[7]) {
  int32_t year = v.year < 0 ? -v.year : v.year;
  if (v.year < 0) {
    bytes[0] = static_cast<uint8_t>(100 - year / 100);
    bytes[1] = static_cast<uint8_t>(100 - year % 100);
  } else {
    bytes[0] = static_cast<uint8_t>(year / 100 + 100);
    bytes[1] = static_cast<uint8_t>(year % 100 + 100);
  }
  bytes[2] = static_cast<uint8_t>(v.month);
  bytes[3] = static_cast<uint8_t>(v.day);
  bytes[4] = static_cast<uint8_t>(v.hour + 1);
  bytes[5] = static_cast<uint8_t>(v.minute + 1);
  bytes[6] = static_cast<uint8_t>(v.second + 1);
}

bool date_from_bytes(const uint8_t bytes[7], DateTime& out) {
  if (bytes[0] >= 100) {
    out.year = (bytes[0] - 100) * 100 + (bytes[1] - 100);
  } else {
    out.year = -((100 - bytes[0]) * 100 + (100 - bytes[1]));
  }
  out.month = bytes[2];
  out.day = bytes[3];
  out.hour = bytes[4] - 1;
  out.minute = bytes[5] - 1;
  out.second = bytes[6] - 1;
  return valid_date(out);
}

}  // namespace vlmoci
