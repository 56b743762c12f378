#include "client/value_out.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "client/object_values.h"
#include "client/oracle_date.h"
#include "client/oracle_date_format.h"
#include "client/oracle_interval.h"
#include "client/oracle_number.h"
#include "client/utf16.h"

namespace vlmoci {
namespace {

constexpr ub2 kTruncated = 1406;
constexpr ub2 kNull = 1405;

// The indicator of a cut value: its full length, or -2 when that does not fit.
sb2 truncated_indicator(size_t length) {
  return length > 32767 ? sb2{-2} : static_cast<sb2>(length);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes of a bytea: its own (binary form), or from its hex text form
// ("\x0aff") decoded into `scratch`.
std::string_view bytea_view(const FieldValue& v, std::string& scratch) {
  const std::string_view text = v.text;
  if (v.raw || text.substr(0, 2) != "\\x") return text;
  scratch.assign((text.size() - 2) / 2, '\0');
  for (size_t i = 0; i < scratch.size(); ++i) {
    scratch[i] = static_cast<char>(hex_digit(text[2 + 2 * i]) * 16 + hex_digit(text[3 + 2 * i]));
  }
  return scratch;
}

std::string bytea_bytes(const FieldValue& v) {
  std::string scratch;
  return std::string(bytea_view(v, scratch));
}

// The number's digits: read from binary form, or parsed from a plain
// decimal text into `quick`; null for any other text.
const ShortDecimal* short_digits(const FieldValue& v, ShortDecimal& quick) {
  if (v.number) return v.number;
  if (v.kind == ValueKind::Date || v.kind == ValueKind::Binary) return nullptr;
  return parse_short_decimal(v.text, quick) ? &quick : nullptr;
}

Decimal decimal_of(const ShortDecimal& n) {
  return Decimal{n.negative, std::string(n.digits, n.count), n.count == 0 ? 0 : n.exponent};
}

// A number's text as Oracle shows it: in `small` for a plain decimal,
// otherwise in `scratch`.
std::string_view number_form(const FieldValue& v, char (&small)[kShortNumberTextMax],
                             std::string& scratch) {
  ShortDecimal quick;
  const ShortDecimal* digits = short_digits(v, quick);
  if (digits) {
    if (const size_t length = short_number_text(*digits, small)) return {small, length};
  }
  Decimal number;
  if (digits)
    number = decimal_of(*digits);
  else if (!parse_decimal(v.text, number))
    return v.text;
  scratch = oracle_number_text(number);
  return scratch;
}

// The value as Oracle shows it in a character buffer.
std::string character_form(const FieldValue& v) {
  switch (v.kind) {
    case ValueKind::Number: {
      char small[kShortNumberTextMax];
      std::string scratch;
      return std::string(number_form(v, small, scratch));
    }
    case ValueKind::Binary: {
      std::string decoded;
      const std::string_view bytes = bytea_view(v, decoded);
      std::string hex(bytes.size() * 2, '\0');
      static const char digits[] = "0123456789ABCDEF";
      for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        hex[2 * i] = digits[c >> 4];
        hex[2 * i + 1] = digits[c & 15];
      }
      return hex;
    }
    default:
      return std::string(v.text);
  }
}

bool number_value(const FieldValue& v, Decimal& number, OraError& error) {
  if (v.number) {
    number = decimal_of(*v.number);
    return true;
  }
  if (v.kind == ValueKind::Date || v.kind == ValueKind::Binary) {
    error = ora_error(932);
    return false;
  }
  if (!parse_decimal(v.text, number)) {
    error = ora_error(1722);
    return false;
  }
  return true;
}

// Integer part of the number, truncated toward zero; false when it overflows the range.
template <typename T>
bool integer_value(const Decimal& number, T& out) {
  std::string integer = number.exponent > 0
                            ? number.digits.substr(0, static_cast<size_t>(number.exponent))
                            : std::string();
  if (number.exponent > static_cast<int32_t>(number.digits.size())) {
    integer.append(static_cast<size_t>(number.exponent) - number.digits.size(), '0');
  }
  if (integer.size() > 20) return false;
  if (integer.empty()) {
    out = 0;
    return true;
  }
  errno = 0;
  if constexpr (std::numeric_limits<T>::is_signed) {
    long long v = std::strtoll(((number.negative ? "-" : "") + integer).c_str(), nullptr, 10);
    if (errno || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
      return false;
    }
    out = static_cast<T>(v);
  } else {
    if (number.negative) return false;
    unsigned long long v = std::strtoull(integer.c_str(), nullptr, 10);
    if (errno || v > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(v);
  }
  return true;
}

// A text of an optional minus and digits only, as the database writes its
// integers: the common case that needs no decimal parse.
bool plain_integer_text(std::string_view text) {
  const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == start || text.size() - start > 18) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Stores a plain integer text that fits T; false leaves the value to the
// general path (a fraction, an exponent, a value out of T's range).
template <typename T>
bool store_plain_integer(std::string_view text, unsigned char* p) {
  if (!plain_integer_text(text)) return false;
  int64_t wide = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wide);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  const auto highest = static_cast<uint64_t>(std::numeric_limits<T>::max());
  if (wide < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      (wide > 0 && static_cast<uint64_t>(wide) > highest))
    return false;
  if (!std::numeric_limits<T>::is_signed && text[0] == '-') return false;
  const T v = static_cast<T>(wide);
  std::memcpy(p, &v, sizeof v);
  return true;
}

bool store_plain_integer(std::string_view text, size_t size, bool is_signed, unsigned char* p) {
  switch (size) {
    case 1: return is_signed ? store_plain_integer<int8_t>(text, p) : store_plain_integer<uint8_t>(text, p);
    case 2: return is_signed ? store_plain_integer<int16_t>(text, p) : store_plain_integer<uint16_t>(text, p);
    case 4: return is_signed ? store_plain_integer<int32_t>(text, p) : store_plain_integer<uint32_t>(text, p);
    case 8: return is_signed ? store_plain_integer<int64_t>(text, p) : store_plain_integer<uint64_t>(text, p);
    default: return false;
  }
}

// A decimal text (digits first, after an optional minus) read whole as a
// double; false for anything else, which the general path judges.
bool plain_double(std::string_view text, double& out) {
  const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() <= first || text[first] < '0' || text[first] > '9') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Stores the integer part of the digits (truncated toward zero) when it fits
// T; false leaves the value to the general path.
template <typename T>
bool store_short_integer(const ShortDecimal& n, unsigned char* p) {
  if (n.exponent > 18) return false;
  int64_t magnitude = 0;
  for (int32_t i = 0; i < n.exponent; ++i)
    magnitude = magnitude * 10 + (i < n.count ? n.digits[i] - '0' : 0);
  const int64_t wide = n.negative ? -magnitude : magnitude;
  if (wide < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      (wide > 0 && static_cast<uint64_t>(wide) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
    return false;
  const T v = static_cast<T>(wide);
  std::memcpy(p, &v, sizeof v);
  return true;
}

bool store_short_integer(const ShortDecimal& n, size_t size, bool is_signed, unsigned char* p) {
  switch (size) {
    case 1: return is_signed ? store_short_integer<int8_t>(n, p) : store_short_integer<uint8_t>(n, p);
    case 2: return is_signed ? store_short_integer<int16_t>(n, p) : store_short_integer<uint16_t>(n, p);
    case 4: return is_signed ? store_short_integer<int32_t>(n, p) : store_short_integer<uint32_t>(n, p);
    case 8: return is_signed ? store_short_integer<int64_t>(n, p) : store_short_integer<uint64_t>(n, p);
    default: return false;
  }
}

// The digits read whole as a double, correctly rounded as a decimal text's.
double short_double(const ShortDecimal& n) {
  if (n.count == 0) return 0;
  char text[sizeof n.digits + 24];
  char* p = text;
  if (n.negative) *p++ = '-';
  *p++ = '0';
  *p++ = '.';
  std::memcpy(p, n.digits, n.count);
  p += n.count;
  *p++ = 'e';
  p = std::to_chars(p, text + sizeof text, n.exponent).ptr;
  double d = 0;
  std::from_chars(text, p, d);
  return d;
}

template <typename T>
bool store_integer(const Decimal& number, unsigned char* p, OraError& error) {
  T v;
  if (!integer_value(number, v)) {
    error = ora_error(1455);
    return false;
  }
  std::memcpy(p, &v, sizeof v);
  return true;
}

bool date_value(const FieldValue& v, DateTime& date, OraError& error) {
  if (v.kind == ValueKind::Number || v.kind == ValueKind::Binary) {
    error = ora_error(932);
    return false;
  }
  if (!parse_timestamp_text(v.text, date)) {
    error = ora_error(1861);
    return false;
  }
  return true;
}

}  // namespace

std::string long_value_bytes(const HostBuffer& b, const FieldValue& v) {
  if (b.type == SQLT_LBI || b.type == SQLT_BIN) {
    return v.kind == ValueKind::Binary ? bytea_bytes(v) : std::string(v.text);
  }
  std::string text = character_form(v);
  if (!b.utf16()) return text;
  std::u16string units = utf8_to_utf16(text);
  return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

namespace {

// The days of an interval in PostgreSQL's text form ("-2 days +12:00:00",
// "1 year 2 mons 3 days 04:05:06.5") as a decimal text, a year counting
// 365.25 days and a month 30 as the server does; empty when unreadable.
std::string interval_days(std::string_view text) {
  constexpr long long kMicrosPerDay = 86400LL * 1000000;
  IntervalValue value;
  if (!parse_interval_text(text, value)) return {};
  const long long micros = value.micros + value.months / 12 * (36525 * kMicrosPerDay / 100) +
                           value.months % 12 * (30 * kMicrosPerDay);
  // Exact decimal of micros / kMicrosPerDay, at most 20 fraction digits.
  std::string out = micros < 0 ? "-" : "";
  unsigned long long magnitude = micros < 0 ? 0ULL - static_cast<unsigned long long>(micros)
                                            : static_cast<unsigned long long>(micros);
  out += std::to_string(magnitude / kMicrosPerDay);
  unsigned long long rest = magnitude % kMicrosPerDay;
  if (rest != 0) out += '.';
  for (int digit = 0; rest != 0 && digit < 20; ++digit) {
    rest *= 10;
    out += static_cast<char>('0' + rest / kMicrosPerDay);
    rest %= kMicrosPerDay;
  }
  return out;
}

}  // namespace

bool character_type(ub2 type) {
  switch (type) {
    case SQLT_STR:
    case SQLT_CHR:
    case SQLT_AFC:
    case SQLT_VCS:
    case SQLT_LNG:
      return true;
    default:
      return false;
  }
}

bool takes_number_digits(const HostBuffer& b) {
  switch (b.type) {
    case SQLT_INT:
    case SQLT_UIN:
    case SQLT_FLT:
    case SQLT_NUM:
    case SQLT_VNU:
      return true;
    default:
      return character_type(b.type);
  }
}

FieldValue date_as_text(const FieldValue& value, std::string_view format, std::string& text,
                        int32_t fraction_digits) {
  DateTime date;
  if (!parse_timestamp_text(value.text, date)) return value;
  date.fraction_digits = fraction_digits;
  text = oracle_date_text(date, format);
  FieldValue written = value;
  written.text = text;
  written.kind = ValueKind::Text;
  return written;
}

FieldValue interval_as_text(const FieldValue& value, const IntervalLayout& layout, std::string& text) {
  IntervalValue interval;
  if (!parse_interval_text(value.text, interval)) return value;
  text = oracle_interval_text(interval, layout);
  FieldValue written = value;
  written.text = text;
  written.kind = ValueKind::Text;
  return written;
}

StoreOutcome store_value(const HostBuffer& b, ub4 row, const FieldValue& v, OraError& error) {
  if (v.kind == ValueKind::Interval && !v.null) {
    std::string days = interval_days(v.text);
    if (days.empty()) {
      error = ora_error(1722);
      return StoreOutcome::Failed;
    }
    FieldValue number = v;
    number.kind = ValueKind::Number;
    number.text = days;
    return store_value(b, row, number, error);
  }
  if (b.type == SQLT_NTY) return store_object(b, row, v, error);
  b.set_return_code(row, 0);
  if (v.null) {
    if (!b.has_indicator()) {
      error = ora_error(1405);
      return StoreOutcome::Failed;
    }
    b.set_indicator(row, -1);
    b.set_length(row, 0);
    b.set_return_code(row, kNull);
    return StoreOutcome::Stored;
  }
  b.set_indicator(row, 0);
  unsigned char* p = b.value_at(row);
  if (!p) {
    error = ora_error(3115);
    return StoreOutcome::Failed;
  }
  const auto size = static_cast<size_t>(b.value_size > 0 ? b.value_size : 0);
  size_t stored = size;

  switch (b.type) {
    case SQLT_INT:
    case SQLT_UIN: {
      bool is_signed = b.type == SQLT_INT;
      if (v.number ? store_short_integer(*v.number, size, is_signed, p)
                   : v.kind != ValueKind::Date && v.kind != ValueKind::Binary &&
                         store_plain_integer(v.text, size, is_signed, p))
        break;
      Decimal number;
      if (!number_value(v, number, error)) return StoreOutcome::Failed;
      bool ok = false;
      switch (size) {
        case 1: ok = is_signed ? store_integer<int8_t>(number, p, error) : store_integer<uint8_t>(number, p, error); break;
        case 2: ok = is_signed ? store_integer<int16_t>(number, p, error) : store_integer<uint16_t>(number, p, error); break;
        case 4: ok = is_signed ? store_integer<int32_t>(number, p, error) : store_integer<uint32_t>(number, p, error); break;
        case 8: ok = is_signed ? store_integer<int64_t>(number, p, error) : store_integer<uint64_t>(number, p, error); break;
        default: error = ora_error(3115);
      }
      if (!ok) return StoreOutcome::Failed;
      break;
    }
    case SQLT_FLT: {
      double d = 0;
      if (v.number) {
        d = short_double(*v.number);
      } else if (v.kind == ValueKind::Date || v.kind == ValueKind::Binary ||
                 !plain_double(v.text, d)) {
        Decimal number;
        if (!number_value(v, number, error)) return StoreOutcome::Failed;
        d = std::strtod(std::string(v.text).c_str(), nullptr);
      }
      if (size == 8) {
        std::memcpy(p, &d, 8);
      } else if (size == 4) {
        auto f = static_cast<float>(d);
        std::memcpy(p, &f, 4);
      } else {
        error = ora_error(3115);
        return StoreOutcome::Failed;
      }
      break;
    }
    case SQLT_NUM:
    case SQLT_VNU: {
      uint8_t bytes[21];
      size_t count = 0;
      ShortDecimal quick;
      if (const ShortDecimal* digits = short_digits(v, quick)) {
        count = encode_short_number(*digits, bytes);
      } else {
        Decimal number;
        std::string encoded;
        if (!number_value(v, number, error)) return StoreOutcome::Failed;
        if (encode_oracle_number(number, encoded)) {
          count = encoded.size();
          std::memcpy(bytes, encoded.data(), count);
        }
      }
      if (count == 0) {
        error = ora_error(1426);
        return StoreOutcome::Failed;
      }
      bool varnum = b.type == SQLT_VNU;
      stored = count + (varnum ? 1 : 0);
      if (stored > size) {
        error = ora_error(1406);
        return StoreOutcome::Failed;
      }
      if (varnum) *p++ = static_cast<unsigned char>(count);
      std::memcpy(p, bytes, count);
      break;
    }
    case SQLT_DAT:
    case SQLT_ODT: {
      DateTime date;
      if (!date_value(v, date, error)) return StoreOutcome::Failed;
      if (b.type == SQLT_DAT) {
        date_to_bytes(date, p);
        stored = 7;
      } else {
        OCIDate out{static_cast<sb2>(date.year), static_cast<ub1>(date.month),
                    static_cast<ub1>(date.day),
                    {static_cast<ub1>(date.hour), static_cast<ub1>(date.minute),
                     static_cast<ub1>(date.second)}};
        std::memcpy(p, &out, sizeof out);
        stored = sizeof out;
      }
      break;
    }
    case SQLT_BIN:
    case SQLT_LBI: {
      if (v.kind == ValueKind::Number || v.kind == ValueKind::Date) {
        error = ora_error(932);
        return StoreOutcome::Failed;
      }
      std::string decoded;
      const std::string_view bytes = v.kind == ValueKind::Binary ? bytea_view(v, decoded) : v.text;
      stored = std::min(size, bytes.size());
      std::memcpy(p, bytes.data(), stored);
      b.set_length(row, stored);
      if (stored < bytes.size()) {
        b.set_indicator(row, truncated_indicator(bytes.size()));
        b.set_return_code(row, kTruncated);
        return StoreOutcome::Truncated;
      }
      return StoreOutcome::Stored;
    }
    case SQLT_STR:
    case SQLT_CHR:
    case SQLT_AFC:
    case SQLT_LNG:
    case SQLT_RID:
    case SQLT_VCS: {
      // Text values go in as they are; others take their character form.
      std::string converted;
      std::string_view bytes = v.text;
      const size_t unit = b.utf16() ? 2 : 1;
      char number_text[kShortNumberTextMax];
      if (b.utf16()) {
        std::u16string units = utf8_to_utf16(character_form(v));
        converted.assign(reinterpret_cast<const char*>(units.data()), units.size() * 2);
        bytes = converted;
      } else if (v.kind == ValueKind::Number) {
        bytes = number_form(v, number_text, converted);
      } else if (v.kind == ValueKind::Binary) {
        converted = character_form(v);
        bytes = converted;
      }
      size_t room = size;
      if (b.type == SQLT_STR) room = size >= unit ? size - unit : 0;
      if (b.type == SQLT_VCS) {
        room = size >= 2 ? size - 2 : 0;
        p += 2;
      }
      room -= room % unit;
      stored = std::min(room, bytes.size());
      std::memcpy(p, bytes.data(), stored);
      size_t filled = stored;
      if (b.type == SQLT_STR) std::memset(p + stored, 0, std::min(unit, size - stored));
      if (b.type == SQLT_AFC) {
        const char16_t wide_blank = u' ';
        for (; filled + unit <= room; filled += unit) {
          if (unit == 2) std::memcpy(p + filled, &wide_blank, 2);
          else p[filled] = ' ';
        }
      }
      if (b.type == SQLT_VCS) {
        auto n = static_cast<ub2>(stored);
        std::memcpy(p - 2, &n, 2);
      }
      b.set_length(row, filled);
      if (stored < bytes.size()) {
        b.set_indicator(row, truncated_indicator(bytes.size()));
        b.set_return_code(row, kTruncated);
        return StoreOutcome::Truncated;
      }
      return StoreOutcome::Stored;
    }
    default:
      error = ora_error(3115);
      return StoreOutcome::Failed;
  }
  b.set_length(row, stored);
  return StoreOutcome::Stored;
}

}  // namespace vlmoci
