#include "client/oracle_number.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace vlmoci
{
namespace
{

void normalise(Decimal &number)
{
  auto first = number.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    number = Decimal{};
    return;
  }
  number.exponent -= static_cast<int32_t>(first);
  number.digits.erase(0, first);
  number.digits.erase(number.digits.find_last_not_of('0') + 1);
}

// Rounds half away from zero to the 20 base-100 digits a NUMBER holds
// (pairs aligned on even powers of ten).
void round_to_number_digits(Decimal &number)
{
  if (number.digits.empty())
    return;
  const int32_t power = number.exponent - 1; // of the first digit
  const int32_t first_pair = power >= 0 ? power / 2 : -((-power + 1) / 2);
  const int32_t keep = power - 2 * (first_pair - 19) + 1;
  if (keep <= 0 || static_cast<int32_t>(number.digits.size()) <= keep)
    return;
  const bool up = number.digits[static_cast<size_t>(keep)] >= '5';
  number.digits.resize(static_cast<size_t>(keep));
  if (up) {
    size_t k = number.digits.size();
    while (k > 0 && number.digits[k - 1] == '9')
      number.digits[--k] = '0';
    if (k == 0) {
      number.digits.insert(number.digits.begin(), '1');
      ++number.exponent;
    } else {
      ++number.digits[k - 1];
    }
  }
  normalise(number);
}

} // namespace

bool parse_decimal(std::string_view text, Decimal &out)
{
  out = Decimal{};
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    out.negative = text[i++] == '-';
  bool seen_digit = false, seen_point = false;
  int32_t integer_digits = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      seen_digit = true;
      out.digits += c;
      if (!seen_point)
        ++integer_digits;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (!seen_digit)
    return false;
  int32_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
      negative = text[i++] == '-';
    size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      if (exponent < 100000)
        exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (i == start)
      return false;
    if (negative)
      exponent = -exponent;
  }
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  if (i != text.size())
    return false;
  out.exponent = integer_digits + exponent;
  normalise(out);
  return true;
}

std::string plain_number_text(const Decimal &number)
{
  if (number.digits.empty())
    return "0";
  std::string text = number.negative ? "-" : "";
  const auto count = static_cast<int32_t>(number.digits.size());
  if (number.exponent <= 0) {
    text += "0." + std::string(static_cast<size_t>(-number.exponent), '0') + number.digits;
  } else if (number.exponent >= count) {
    text += number.digits + std::string(static_cast<size_t>(number.exponent - count), '0');
  } else {
    text += number.digits.substr(0, static_cast<size_t>(number.exponent)) + "." +
            number.digits.substr(static_cast<size_t>(number.exponent));
  }
  return text;
}

std::string oracle_number_text(const Decimal &value)
{
  if (value.digits.empty())
    return "0";
  Decimal number = value;
  round_to_number_digits(number);
  std::string plain = plain_number_text(number);
  auto zero_point = plain.find("0.");
  if (zero_point == (number.negative ? 1u : 0u))
    plain.erase(zero_point, 1);
  if (plain.size() <= 64)
    return plain;

  std::string text = number.negative ? "-" : "";
  text += number.digits.substr(0, 1);
  if (number.digits.size() > 1) {
    text += '.';
    text.append(number.digits, 1);
  }
  int32_t power = number.exponent - 1;
  text += power < 0 ? "E-" : "E+";
  std::string digits = std::to_string(power < 0 ? -power : power);
  if (digits.size() < 2)
    text += '0';
  return text + digits;
}

bool encode_oracle_number(const Decimal &number, std::string &bytes)
{
  bytes.clear();
  if (number.digits.empty()) {
    bytes.push_back(static_cast<char>(0x80));
    return true;
  }
  // Group the digits in base-100 pairs aligned on even powers of ten.
  std::string digits = number.digits;
  int32_t power = number.exponent - 1; // power of ten of the first digit
  if (power % 2 == 0) {
    digits.insert(digits.begin(), '0');
    ++power;
  }
  if (digits.size() % 2)
    digits += '0';
  const int32_t first_pair_power = (power - 1) / 2; // exact: power - 1 is even
  int32_t exponent100 = first_pair_power;

  std::string pairs;
  for (size_t i = 0; i < digits.size(); i += 2) {
    pairs.push_back(static_cast<char>((digits[i] - '0') * 10 + (digits[i + 1] - '0')));
  }
  if (pairs.size() > 20) {
    bool round_up = pairs[20] >= 50;
    pairs.resize(20);
    for (size_t i = pairs.size(); round_up && i-- > 0;) {
      pairs[i] = static_cast<char>(pairs[i] + 1);
      round_up = pairs[i] == 100;
      if (round_up)
        pairs[i] = 0;
    }
    if (round_up) {
      pairs.insert(pairs.begin(), 1);
      pairs.resize(20);
      ++exponent100;
    }
  }
  while (!pairs.empty() && pairs.back() == 0)
    pairs.pop_back();
  if (exponent100 > 62)
    return false;
  if (exponent100 < -64) {
    bytes.push_back(static_cast<char>(0x80));
    return true;
  }
  if (!number.negative) {
    bytes.push_back(static_cast<char>(0xC1 + exponent100));
    for (char pair : pairs)
      bytes.push_back(static_cast<char>(pair + 1));
  } else {
    bytes.push_back(static_cast<char>(0x3E - exponent100));
    for (char pair : pairs)
      bytes.push_back(static_cast<char>(101 - pair));
    if (pairs.size() < 20)
      bytes.push_back(static_cast<char>(102));
  }
  return true;
}

bool parse_short_decimal(std::string_view text, ShortDecimal &out)
{
  out.negative = false;
  out.count = 0;
  out.exponent = 0;
  if (text.size() > 4096) // keeps the exponent small; parse_decimal reads the rest
    return false;
  size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    out.negative = true;
    ++i;
  }
  bool seen_digit = false, seen_point = false;
  int32_t integer_digits = 0, index = 0, first_nonzero = -1;
  size_t zeros = 0; // zeros after the last significant digit
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      seen_digit = true;
      if (!seen_point)
        ++integer_digits;
      if (c == '0') {
        if (first_nonzero >= 0)
          ++zeros;
      } else {
        if (first_nonzero < 0)
          first_nonzero = index;
        if (out.count + zeros + 1 > sizeof out.digits)
          return false;
        for (; zeros > 0; --zeros)
          out.digits[out.count++] = '0';
        out.digits[out.count++] = c;
      }
      ++index;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      return false;
    }
  }
  if (!seen_digit)
    return false;
  if (out.count == 0) {
    out.negative = false;
    return true;
  }
  out.exponent = integer_digits - first_nonzero;
  return true;
}

size_t short_number_text(const ShortDecimal &number, char out[kShortNumberTextMax])
{
  if (number.count == 0) {
    out[0] = '0';
    return 1;
  }
  const int32_t count = number.count, exponent = number.exponent;
  int32_t length = exponent <= 0 ? 1 - exponent + count : exponent >= count ? exponent : count + 1;
  length += number.negative ? 1 : 0;
  if (length > static_cast<int32_t>(kShortNumberTextMax))
    return 0;
  char *p = out;
  if (number.negative)
    *p++ = '-';
  if (exponent <= 0) {
    *p++ = '.';
    std::memset(p, '0', static_cast<size_t>(-exponent));
    p += -exponent;
    std::memcpy(p, number.digits, static_cast<size_t>(count));
    p += count;
  } else if (exponent >= count) {
    std::memcpy(p, number.digits, static_cast<size_t>(count));
    p += count;
    std::memset(p, '0', static_cast<size_t>(exponent - count));
    p += exponent - count;
  } else {
    std::memcpy(p, number.digits, static_cast<size_t>(exponent));
    p += exponent;
    *p++ = '.';
    std::memcpy(p, number.digits + exponent, static_cast<size_t>(count - exponent));
    p += count - exponent;
  }
  return static_cast<size_t>(p - out);
}

size_t encode_short_number(const ShortDecimal &number, uint8_t out[21])
{
  if (number.count == 0) {
    out[0] = 0x80;
    return 1;
  }
  // At most 40 digits once aligned on base-100 pairs: nothing to round, and
  // neither end pair is zero.
  char digits[sizeof number.digits + 2];
  size_t n = 0;
  int32_t power = number.exponent - 1;
  if (power % 2 == 0) {
    digits[n++] = '0';
    ++power;
  }
  std::memcpy(digits + n, number.digits, number.count);
  n += number.count;
  if (n % 2)
    digits[n++] = '0';
  const int32_t exponent100 = (power - 1) / 2;
  if (exponent100 > 62)
    return 0;
  if (exponent100 < -64) {
    out[0] = 0x80;
    return 1;
  }
  size_t length = 0;
  out[length++] = static_cast<uint8_t>(number.negative ? 0x3E - exponent100 : 0xC1 + exponent100);
  for (size_t i = 0; i < n; i += 2) {
    const int pair = (digits[i] - '0') * 10 + (digits[i + 1] - '0');
    out[length++] = static_cast<uint8_t>(number.negative ? 101 - pair : pair + 1);
  }
  if (number.negative && n / 2 < 20)
    out[length++] = 102;
  return length;
}

bool decode_oracle_number(const uint8_t *bytes, size_t length, Decimal &out)
{
  out = Decimal{};
  if (length == 0 || length > 21)
    return false;
  uint8_t head = bytes[0];
  if (head == 0x80)
    return length == 1;
  bool negative = head < 0x80;
  int32_t exponent100 = negative ? 0x3E - head : head - 0xC1;
  size_t end = length;
  if (negative && bytes[end - 1] == 102)
    --end;
  std::string digits;
  for (size_t i = 1; i < end; ++i) {
    int pair = negative ? 101 - bytes[i] : bytes[i] - 1;
    if (pair < 0 || pair > 99)
      return false;
    digits += static_cast<char>('0' + pair / 10);
    digits += static_cast<char>('0' + pair % 10);
  }
  out.negative = negative;
  out.digits = digits;
  out.exponent = 2 * (exponent100 + 1);
  normalise(out);
  return true;
}

} // namespace vlmoci
