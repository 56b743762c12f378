// Values in PostgreSQL's binary form read as text; bytes that are not a
// value of their type are refused.
#include <gtest/gtest.h>

#include <string>

#include "client/binary_values.h"
#include "client/pg_types.h"

namespace vlmoci
{
namespace
{

// A numeric's header (digit count, weight, sign, scale) and digits.
std::string numeric(std::initializer_list<uint16_t> words)
{
  std::string bytes;
  for (uint16_t word : words) {
    bytes += static_cast<char>(word >> 8);
    bytes += static_cast<char>(word & 0xff);
  }
  return bytes;
}

TEST(BinaryValues, NumbersAndTheirRefusals)
{
  struct Case {
    Oid type;
    std::string bytes;
    const char *text; // null: refused
  } cases[] = {
      {pg_type::kNumeric, numeric({3, 1, 0, 3, 12, 3400, 5000}), "123400.500"},
      {pg_type::kNumeric, numeric({1, 0xfffe, 0x4000, 8, 5}), "-0.00000005"},
      {pg_type::kNumeric, numeric({0, 0, 0, 2}), "0.00"},
      {pg_type::kNumeric, numeric({1, 0, 0, 0}), nullptr},             // a digit missing
      {pg_type::kNumeric, numeric({1, 0, 0, 0, 10000}), nullptr},      // not a base-10000 digit
      {pg_type::kNumeric, numeric({1, 0, 0x1234, 0, 1}), nullptr},     // no such sign
      {pg_type::kNumeric, numeric({0xffff, 0, 0, 0}), nullptr},        // a negative count
      {pg_type::kNumeric, numeric({0, 0, 0}), nullptr},                // a short header
      {pg_type::kInt4, std::string("\xff\xff\xff\xfe", 4), "-2"},
      {pg_type::kInt4, std::string("\0\0\1", 3), nullptr},
      {pg_type::kInt8, std::string("\0\0\0\0\0\0\1\0", 8), "256"},
      {pg_type::kFloat8, std::string("\x3f\xf8\0\0\0\0\0\0", 8), "1.5"},
      {pg_type::kFloat4, std::string("\x3f\xc0\0\0", 4), "1.5"},
      {pg_type::kFloat4, std::string("\x47\xf1\x20\0", 4), "123456"},
      {pg_type::kFloat8, std::string("\x43\x0c\x6b\xf5\x26\x34\0\0", 8), "1e+15"},
      {pg_type::kFloat8, std::string("\x3e\xe4\xf8\xb5\x88\xe3\x68\xf1", 8), "1e-05"},
      {pg_type::kFloat8, std::string("\x3f\xc0\0\0", 4), nullptr},
      {pg_type::kBool, std::string("\1", 1), nullptr}, // no binary reading
  };
  for (const Case &c : cases) {
    std::string text;
    const bool read = binary_to_text(c.type, c.bytes, text);
    EXPECT_EQ(read, c.text != nullptr) << c.type << " " << (c.text ? c.text : "refused");
    if (read && c.text)
      EXPECT_EQ(text, c.text);
  }
}

// A number in binary form is read as the digits its text would give; NaN,
// infinities and more than 38 digits are left to the text reading.
TEST(BinaryValues, NumbersReadAsTheirDigits)
{
  const std::string hundred_digits_power = "1" + std::string(100, '0');
  struct Case {
    Oid type;
    std::string bytes;
    std::string text; // the server's text; empty: refused
  } cases[] = {
      {pg_type::kNumeric, numeric({3, 1, 0, 3, 12, 3400, 5000}), "123400.500"},
      {pg_type::kNumeric, numeric({1, 0xfffe, 0x4000, 8, 5}), "-0.00000005"},
      {pg_type::kNumeric, numeric({2, 0xffff, 0, 8, 1, 2300}), "0.00012300"},
      {pg_type::kNumeric, numeric({0, 0, 0, 2}), "0.00"},
      {pg_type::kNumeric, numeric({0, 0, 0x4000, 0}), "0"},
      {pg_type::kNumeric, numeric({1, 25, 0, 0, 1}), hundred_digits_power},
      {pg_type::kNumeric, numeric({2, 0, 0x4000, 0, 9999, 9999}), "-9999.9999"},
      {pg_type::kNumeric, numeric({10, 9, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), ""}, // 37 digits
      {pg_type::kNumeric, numeric({10, 9, 0, 0, 1000, 1, 1, 1, 1, 1, 1, 1, 1, 1}), ""}, // 40
      {pg_type::kNumeric, numeric({0, 0, 0xC000, 0}), ""},  // NaN
      {pg_type::kNumeric, numeric({0, 0, 0xD000, 0}), ""},  // Infinity
      {pg_type::kNumeric, numeric({1, 0, 0, 0, 10000}), ""}, // not a base-10000 digit
      {pg_type::kInt2, std::string("\0\0", 2), "0"},
      {pg_type::kInt4, std::string("\xff\xff\xff\xfe", 4), "-2"},
      {pg_type::kInt8, std::string("\x80\0\0\0\0\0\0\0", 8), "-9223372036854775808"},
      {pg_type::kInt8, std::string("\0\0\0\0\0\0\1\0", 8), "256"},
      {pg_type::kFloat8, std::string("\x3f\xf8\0\0\0\0\0\0", 8), ""}, // read as text
  };
  // 37 digits: 1 then 0001 nine times.
  cases[7].text = "1000100010001000100010001000100010001";
  for (const Case &c : cases) {
    ShortDecimal read;
    const bool taken = binary_to_short_decimal(c.type, c.bytes, read);
    ASSERT_EQ(taken, !c.text.empty()) << c.type << " " << c.text;
    if (!taken)
      continue;
    ShortDecimal expected;
    ASSERT_TRUE(parse_short_decimal(c.text, expected)) << c.text;
    EXPECT_EQ(read.negative, expected.negative) << c.text;
    EXPECT_EQ(std::string(read.digits, read.count), std::string(expected.digits, expected.count))
        << c.text;
    if (expected.count > 0)
      EXPECT_EQ(read.exponent, expected.exponent) << c.text;
  }
}

} // namespace
} // namespace vlmoci
