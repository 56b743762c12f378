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
// display scale, then the digits; written out as the server does.
bool numeric_text(std::string_view bytes, std::string& text) {
  constexpr uint16_t kNegative = 0x4000, kNaN = 0xC000, kPlusInfinity = 0xD000,
                     kMinusInfinity = 0xF000;
  if (bytes.size() < 8) return false;
  const auto count = static_cast<int16_t>(big_endian(bytes.data(), 2));
  const auto weight = static_cast<int16_t>(big_endian(bytes.data() + 2, 2));
  const auto sign = static_cast<uint16_t>(big_endian(bytes.data() + 4, 2));
  const auto scale = static_cast<int16_t>(big_endian(bytes.data() + 6, 2));
  if (count < 0 || scale < 0 || bytes.size() != 8 + 2 * static_cast<size_t>(count)) return false;
  switch (sign) {
    case kNaN: text = "NaN"; return true;
    case kPlusInfinity: text = "Infinity"; return true;
    case kMinusInfinity: text = "-Infinity"; return true;
    case 0: case kNegative: break;
    default: return false;
  }
  auto digit = [&](int index) -> int {
    if (index < 0 || index >= count) return 0;
    return static_cast<int>(big_endian(bytes.data() + 8 + 2 * index, 2));
  };
  for (int i = 0; i < count; ++i) {
    if (digit(i) > 9999) return false;
  }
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

}  // namespace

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
  bool bytes = false;
  for (int j = 0; j < PQnfields(result); ++j) {
    const Oid type = PQftype(result, j);
    switch (type) {
      case pg_type::kBytea:
        bytes = true;
        break;
      case pg_type::kInt2:
      case pg_type::kInt4:
      case pg_type::kInt8:
      case pg_type::kOid:
      case pg_type::kFloat4:
      case pg_type::kFloat8:
      case pg_type::kNumeric:
        break;
      default:
        if (!character_type(type)) return false;
    }
  }
  return bytes;
}

bool field_value(const PGresult* result, int row, int col, FieldValue& value, std::string& scratch) {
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
  if (!binary_to_text(type, bytes, scratch)) return false;
  value.text = scratch;
  return true;
}

}  // namespace vlmoci
