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

// A plain decimal text ("-12.50", "007", ".5", "-0") of at most 38
// significant digits, read without allocating: the common case, which the
// 20 base-100 digits of a NUMBER hold without rounding.
struct ShortDecimal {
  bool negative = false;
  uint8_t count = 0;  // significant digits; 0 for zero
  char digits[38];    // no leading or trailing zeros
  int32_t exponent = 0;
};

// False for any other text (an exponent, blanks, a '+', more digits), which
// parse_decimal reads.
bool parse_short_decimal(std::string_view text, ShortDecimal& out);

// The text oracle_number_text writes for the number, into `out`; its length,
// or 0 when that text would not be the plain form.
constexpr size_t kShortNumberTextMax = 64;
size_t short_number_text(const ShortDecimal& number, char out[kShortNumberTextMax]);

// The NUMBER bytes encode_oracle_number writes for the number, into `out`;
// their count, or 0 when the number is out of Oracle's range.
size_t encode_short_number(const ShortDecimal& number, uint8_t out[21]);

// The number of NUMBER bytes; false when they are malformed.
bool decode_oracle_number(const uint8_t* bytes, size_t length, Decimal& out);

}  // namespace vlmoci
