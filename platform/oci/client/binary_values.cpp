#include "client/binary_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "client/pg_types.h"

namespace vlmoci {
namespace {

// Big-endian unsigned integer of `size` bytes at `p`.
uint64_t big_endian(const char* p, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(p[i]);
  return value;
}

bool character_type(Oid type) {
  return type == pg_type::kText || type == pg_type::kVarchar || type == pg_type::kBpchar ||
         type == pg_type::kName;
}

bool integer_text(Oid type, std::string_view bytes, std::string& text) {
  const size_t size = type == pg_type::kInt2 ? 2 : type == pg_type::kInt8 ? 8 : 4;
  if (bytes.size() != size) return false;
  const uint64_t bits = big_endian(bytes.data(), size);
  char digits[24];
  char* end = digits;
  switch (type) {
    case pg_type::kInt2: end = std::to_chars(digits, digits + sizeof digits, static_cast<int16_t>(bits)).ptr; break;
    case pg_type::kInt4: end = std::to_chars(digits, digits + sizeof digits, static_cast<int32_t>(bits)).ptr; break;
    case pg_type::kInt8: end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(bits)).ptr; break;
    default: end = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(bits)).ptr; break;  // oid
  }
  text.assign(digits, end);
  return true;
}

// As the server writes a float: the shortest digits that read back
// exactly, without an exponent from 1e-4 up to 1e15 (1e6 for a float4).
template <typename Float>
void float_text(Float value, std::string& text) {
  if (std::isnan(value)) {
    text = "NaN";
    return;
  }
  if (std::isinf(value)) {
    text = value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  constexpr int kFixedBelow = sizeof(Float) == 4 ? 6 : 15;
  char digits[64];
  char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific).ptr;
  // The exponent after "e" and its sign, up to the end of what was written.
  const char* mark = std::find(digits, end, 'e');
  int exponent = 0;
  if (mark + 2 < end) std::from_chars(mark + 2, end, exponent);
  if (mark + 1 < end && mark[1] == '-') exponent = -exponent;
  if (exponent >= -4 && exponent < kFixedBelow)
    end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
  text.assign(digits, end);
}

bool floating_text(Oid type, std::string_view bytes, std::string& text) {
  if (type == pg_type::kFloat4) {
    if (bytes.size() != 4) return false;
    const auto bits = static_cast<uint32_t>(big_endian(bytes.data(), 4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    float_text(value, text);
    return true;
  }
  if (bytes.size() != 8) return false;
  const uint64_t bits = big_endian(bytes.data(), 8);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  float_text(value, text);
  return true;
}

// A numeric: digit count, weight of the first base-10000 digit, sign,
// display scale, then the digits.
constexpr uint16_t kNegative = 0x4000, kNaN = 0xC000, kPlusInfinity = 0xD000,
                   kMinusInfinity = 0xF000;

struct Numeric {
  int16_t count = 0, weight = 0, scale = 0;
  uint16_t sign = 0;
  const char* digits = nullptr;
  int digit(int index) const {
    if (index < 0 || index >= count) return 0;
    return static_cast<int>(big_endian(digits + 2 * index, 2));
  }
};

// False when the bytes are no numeric: a short or negative header, a size
// that is not the digits', no known sign, a digit above 9999.
bool read_numeric(std::string_view bytes, Numeric& n) {
  if (bytes.size() < 8) return false;
  n.count = static_cast<int16_t>(big_endian(bytes.data(), 2));
  n.weight = static_cast<int16_t>(big_endian(bytes.data() + 2, 2));
  n.sign = static_cast<uint16_t>(big_endian(bytes.data() + 4, 2));
  n.scale = static_cast<int16_t>(big_endian(bytes.data() + 6, 2));
  n.digits = bytes.data() + 8;
  if (n.count < 0 || n.scale < 0 || bytes.size() != 8 + 2 * static_cast<size_t>(n.count)) return false;
  if (n.sign != 0 && n.sign != kNegative && n.sign != kNaN && n.sign != kPlusInfinity &&
      n.sign != kMinusInfinity)
    return false;
  for (int i = 0; i < n.count; ++i) {
    if (n.digit(i) > 9999) return false;
  }
  return true;
}

// Written out as the server does.
bool numeric_text(std::string_view bytes, std::string& text) {
  Numeric n;
  if (!read_numeric(bytes, n)) return false;
  switch (n.sign) {
    case kNaN: text = "NaN"; return true;
    case kPlusInfinity: text = "Infinity"; return true;
    case kMinusInfinity: text = "-Infinity"; return true;
    default: break;
  }
  const int16_t weight = n.weight, scale = n.scale;
  const uint16_t sign = n.sign;
  const auto digit = [&n](int index) { return n.digit(index); };
  text.clear();
  if (sign == kNegative) text += '-';
  auto put_group = [&](int value) {
    const char group[4] = {static_cast<char>('0' + value / 1000), static_cast<char>('0' + value / 100 % 10),
                           static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
    text.append(group, 4);
  };
  int d = 0;
  if (weight < 0) {
    text += '0';
    d = weight + 1;
  } else {
    text += std::to_string(digit(0));
    for (d = 1; d <= weight; ++d) put_group(digit(d));
  }
  if (scale > 0) {
    text += '.';
    const size_t end = text.size() + static_cast<size_t>(scale);
    for (int i = 0; i < scale; i += 4, ++d) put_group(digit(d));
    text.resize(end);
  }
  return true;
}

// Appends a decimal digit to `number`: trailing zeros wait in `zeros` until
// a digit other than zero follows. False when the digits would pass 38.
bool push_digit(ShortDecimal& number, int digit, size_t& zeros) {
  if (digit == 0) {
    if (number.count > 0) ++zeros;
    return true;
  }
  if (number.count + zeros + 1 > sizeof number.digits) return false;
  for (; zeros > 0; --zeros) number.digits[number.count++] = '0';
  number.digits[number.count++] = static_cast<char>('0' + digit);
  return true;
}

bool integer_short_decimal(Oid type, std::string_view bytes, ShortDecimal& number) {
  const size_t size = type == pg_type::kInt2 ? 2 : type == pg_type::kInt8 ? 8 : 4;
  if (bytes.size() != size) return false;
  const uint64_t bits = big_endian(bytes.data(), size);
  const int64_t value = size == 2   ? static_cast<int16_t>(bits)
                        : size == 4 ? static_cast<int32_t>(bits)
                                    : static_cast<int64_t>(bits);
  number.negative = value < 0;
  uint64_t magnitude = number.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[20];
  int length = 0;
  for (; magnitude > 0; magnitude /= 10) digits[length++] = static_cast<char>('0' + magnitude % 10);
  number.count = 0;
  number.exponent = length;
  size_t zeros = 0;
  for (int i = length - 1; i >= 0; --i) push_digit(number, digits[i] - '0', zeros);
  if (number.count == 0) number.negative = false;
  return true;
}

bool numeric_short_decimal(std::string_view bytes, ShortDecimal& number) {
  Numeric n;
  if (!read_numeric(bytes, n) || (n.sign != 0 && n.sign != kNegative)) return false;
  number.negative = n.sign == kNegative;
  number.count = 0;
  // Base-10000 digit i stands for 10^(4 * (weight - i)): the first of its
  // four decimal digits lies 4 * (weight + 1) places before the point when
  // i is 0. Zeros before the first significant digit are only counted.
  int32_t skipped = 0;
  size_t zeros = 0;
  for (int i = 0; i < n.count; ++i) {
    const int group = n.digit(i);
    const int decimals[4] = {group / 1000, group / 100 % 10, group / 10 % 10, group % 10};
    for (const int decimal : decimals) {
      if (number.count == 0 && decimal == 0)
        ++skipped;
      else if (!push_digit(number, decimal, zeros))
        return false;
    }
  }
  if (number.count == 0) {
    number.negative = false;
    number.exponent = 0;
    return true;
  }
  number.exponent = 4 * (n.weight + 1) - skipped;
  return true;
}

}  // namespace

bool binary_to_short_decimal(Oid type, std::string_view bytes, ShortDecimal& number) {
  switch (type) {
    case pg_type::kInt2:
    case pg_type::kInt4:
    case pg_type::kInt8:
      return integer_short_decimal(type, bytes, number);
    case pg_type::kNumeric:
      return numeric_short_decimal(bytes, number);
    default:
      return false;
  }
}

bool binary_to_text(Oid type, std::string_view bytes, std::string& text) {
  switch (type) {
    case pg_type::kInt2:
    case pg_type::kInt4:
    case pg_type::kInt8:
    case pg_type::kOid:
      return integer_text(type, bytes, text);
    case pg_type::kFloat4:
    case pg_type::kFloat8:
      return floating_text(type, bytes, text);
    case pg_type::kNumeric:
      return numeric_text(bytes, text);
    default:
      if (!character_type(type)) return false;
      text.assign(bytes);
      return true;
  }
}

bool fetch_in_binary(const PGresult* result) {
  bool gains = false;  // a column that binary form spares a conversion
  for (int j = 0; j < PQnfields(result); ++j) {
    const Oid type = PQftype(result, j);
    switch (type) {
      case pg_type::kBytea:
      case pg_type::kInt2:
      case pg_type::kInt4:
      case pg_type::kInt8:
      case pg_type::kNumeric:
        gains = true;
        break;
      case pg_type::kOid:
      case pg_type::kFloat4:
      case pg_type::kFloat8:
        break;
      default:
        if (!character_type(type)) return false;
    }
  }
  return gains;
}

bool field_value(const PGresult* result, int row, int col, FieldValue& value, std::string& scratch,
                 ShortDecimal* number) {
  value = FieldValue{};
  const Oid type = PQftype(result, col);
  value.kind = value_kind(type);
  value.null = PQgetisnull(result, row, col);
  if (value.null) return true;
  const std::string_view bytes(PQgetvalue(result, row, col),
                               static_cast<size_t>(PQgetlength(result, row, col)));
  if (PQfformat(result, col) == 0 || character_type(type)) {
    value.text = bytes;
    return true;
  }
  if (type == pg_type::kBytea) {
    value.text = bytes;
    value.raw = true;
    return true;
  }
  if (number && binary_to_short_decimal(type, bytes, *number)) {
    value.number = number;
    return true;
  }
  if (!binary_to_text(type, bytes, scratch)) return false;
  value.text = scratch;
  return true;
}

}  // namespace vlmoci
