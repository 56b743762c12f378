// Decimal numbers in Oracle's forms: the text that TO_CHAR writes and the
// NUMBER bytes (with a length byte in front: VARNUM).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlmoci {

// A decimal number as significant digits and a power of ten:
// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^exponent. Zero has no digits.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading or trailing zeros
  int32_t exponent = 0;
};

// Parses "-12.50", "1e+20", "NaN" is refused. False for anything else.
bool parse_decimal(std::string_view text, Decimal& out);

// The text Oracle's TO_CHAR writes for the number: its 20 base-100 digits
// (1/3 has 40 threes), no trailing zeros, no zero before the decimal point
// ("-.5"), scientific form ("1.5E+70") when the plain form is longer than
// 64 characters.
std::string oracle_number_text(const Decimal& number);

// Plain decimal text for PostgreSQL ("-0.5", "12000").
std::string plain_number_text(const Decimal& number);

// NUMBER bytes (at most 21) of the number, rounded to 20 base-100 digits.
// False when the number is out of Oracle's range (overflow).
bool encode_oracle_number(const Decimal& number, std::string& bytes);

// The number of NUMBER bytes; false when they are malformed.
bool decode_oracle_number(const uint8_t* bytes, size_t length, Decimal& out);

}  // namespace vlmoci
