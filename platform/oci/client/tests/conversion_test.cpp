// Oracle number, date and character conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "client/oracle_date.h"
#include "client/oracle_number.h"
#include "client/pg_array.h"
#include "client/value_in.h"
#include "client/value_out.h"

namespace vlmoci
{
namespace
{

std::vector<int> varnum_of(const std::string &text)
{
  Decimal number;
  EXPECT_TRUE(parse_decimal(text, number)) << text;
  std::string bytes;
  EXPECT_TRUE(encode_oracle_number(number, bytes)) << text;
  std::vector<int> out{static_cast<int>(bytes.size())};
  for (unsigned char c : bytes)
    out.push_back(c);
  return out;
}

TEST(OracleNumber, VarnumBytes)
{
  struct Case {
    const char *text;
    std::vector<int> bytes;
  } cases[] = {
      {"0", {1, 0x80}},
      {"1", {2, 0xC1, 2}},
      {"100", {2, 0xC2, 2}},
      {"-1", {3, 0x3E, 100, 102}},
      {"0.5", {2, 0xC0, 51}},
      {"123.45", {4, 0xC2, 2, 24, 46}},
      {"-123.45", {5, 0x3D, 100, 78, 56, 102}},
      {"9223372036854775807", {11, 0xCA, 10, 23, 34, 73, 4, 69, 55, 78, 59, 8}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(varnum_of(c.text), c.bytes) << c.text;
    std::vector<uint8_t> raw(c.bytes.begin() + 1, c.bytes.end());
    Decimal back;
    ASSERT_TRUE(decode_oracle_number(raw.data(), raw.size(), back)) << c.text;
    Decimal expected;
    parse_decimal(c.text, expected);
    EXPECT_EQ(plain_number_text(back), plain_number_text(expected)) << c.text;
  }
}

TEST(OracleNumber, RoundsToTwentyBase100Digits)
{
  Decimal number;
  ASSERT_TRUE(parse_decimal("0.123456789012345678901234567890123456789012345", number));
  std::string bytes;
  ASSERT_TRUE(encode_oracle_number(number, bytes));
  EXPECT_EQ(bytes.size(), 21u);
  ASSERT_TRUE(parse_decimal("1e200", number));
  EXPECT_FALSE(encode_oracle_number(number, bytes));
}

TEST(OracleNumber, TextAsToCharWritesIt)
{
  struct Case {
    std::string postgres;
    std::string oracle;
  } cases[] = {
      {"0.500", ".5"},
      {"-0.50", "-.5"},
      {"12.340", "12.34"},
      {"100", "100"},
      {"0.000", "0"},
      {"1e+20", "100000000000000000000"},
      {"1.5e-07", ".00000015"},
      {"1e+45", "1" + std::string(45, '0')},
      {"1e+70", "1E+70"},
      {"-1.25e-50", "-." + std::string(49, '0') + "125"},
      {"-1.25e-70", "-1.25E-70"},
      // 20 base-100 digits: 40 decimal digits after an even power, 39 after an odd one.
      {"0." + std::string(45, '3'), "." + std::string(40, '3')},
      {"3." + std::string(45, '3'), "3." + std::string(38, '3')},
      {"0." + std::string(45, '6'), "." + std::string(39, '6') + "7"},
      {"9." + std::string(45, '9'), "10"},
  };
  for (const auto &c : cases) {
    Decimal number;
    ASSERT_TRUE(parse_decimal(c.postgres, number)) << c.postgres;
    EXPECT_EQ(oracle_number_text(number), c.oracle) << c.postgres;
  }
  Decimal number;
  for (const char *bad : {"", "abc", "1.2.3", "NaN", "1e"})
    EXPECT_FALSE(parse_decimal(bad, number)) << bad;
}

TEST(OracleDate, SevenBytes)
{
  DateTime date{1999, 12, 31, 23, 59, 59};
  uint8_t bytes[7];
  date_to_bytes(date, bytes);
  EXPECT_EQ(std::vector<int>(bytes, bytes + 7), (std::vector<int>{119, 199, 12, 31, 24, 60, 60}));
  DateTime back;
  ASSERT_TRUE(date_from_bytes(bytes, back));
  EXPECT_EQ(timestamp_text(back), "1999-12-31 23:59:59");

  DateTime parsed;
  EXPECT_TRUE(parse_timestamp_text("2024-02-29 01:02:03.75+01", parsed));
  EXPECT_EQ(timestamp_text(parsed), "2024-02-29 01:02:03");
  EXPECT_FALSE(parse_timestamp_text("2023-02-29", parsed));
  EXPECT_FALSE(parse_timestamp_text("31-DEC-99", parsed));
}

HostBuffer buffer(void *value, sb4 size, ub2 type, sb2 *indicator = nullptr, ub2 *length = nullptr,
                  ub2 *code = nullptr)
{
  HostBuffer b;
  b.value = value;
  b.value_size = size;
  b.type = type;
  b.indicators = indicator;
  b.lengths = length;
  b.return_codes = code;
  b.value_skip = static_cast<ub4>(size);
  return b;
}

TEST(BoundValue, EmptyCharactersAreNullAndNumbersAreText)
{
  char empty[4] = "";
  ParameterValue value;
  ASSERT_TRUE(read_bound_value(buffer(empty, 4, SQLT_STR), 0, value).ok());
  EXPECT_TRUE(value.null);
  ub2 zero = 0;
  ASSERT_TRUE(read_bound_value(buffer(empty, 4, SQLT_CHR, nullptr, &zero), 0, value).ok());
  EXPECT_TRUE(value.null);

  unsigned char varnum[] = {3, 0x3E, 100, 102};
  ASSERT_TRUE(read_bound_value(buffer(varnum, 22, SQLT_VNU), 0, value).ok());
  EXPECT_EQ(value.data, "-1");
  int16_t small = -7;
  ASSERT_TRUE(read_bound_value(buffer(&small, 2, SQLT_INT), 0, value).ok());
  EXPECT_EQ(value.data, "-7");
  double d = 0.1;
  ASSERT_TRUE(read_bound_value(buffer(&d, 8, SQLT_FLT), 0, value).ok());
  EXPECT_EQ(value.data, "0.1");
  unsigned char date[] = {119, 199, 12, 31, 24, 60, 60};
  ASSERT_TRUE(read_bound_value(buffer(date, 7, SQLT_DAT), 0, value).ok());
  EXPECT_EQ(value.data, "1999-12-31 23:59:59");
  sb2 null_indicator = -1;
  ASSERT_TRUE(read_bound_value(buffer(&small, 2, SQLT_INT, &null_indicator), 0, value).ok());
  EXPECT_TRUE(value.null);
  int32_t odd = 0;
  EXPECT_EQ(read_bound_value(buffer(&odd, 3, SQLT_INT), 0, value).code, 3115);
}

TEST(BoundValue, Utf16CharactersBecomeUtf8)
{
  const char16_t text[] = u"Zürich";
  HostBuffer b = buffer(const_cast<char16_t *>(text), sizeof text, SQLT_STR);
  b.charset_id = OCI_UTF16ID;
  ParameterValue value;
  ASSERT_TRUE(read_bound_value(b, 0, value).ok());
  EXPECT_EQ(value.data, "Z\xC3\xBCrich");
}

TEST(StoredValue, CharacterBuffersTruncatePadAndTerminate)
{
  struct Case {
    ub2 type;
    sb4 size;
    const char *text;
    std::string stored;
    StoreOutcome outcome;
    ub2 length;
  } cases[] = {
      {SQLT_STR, 4, "abcdef", std::string("abc\0", 4), StoreOutcome::Truncated, 3},
      {SQLT_STR, 8, "abc", std::string("abc\0", 4), StoreOutcome::Stored, 3},
      {SQLT_CHR, 4, "abcdef", "abcd", StoreOutcome::Truncated, 4},
      {SQLT_AFC, 5, "ab", "ab   ", StoreOutcome::Stored, 5},
      {SQLT_VCS, 6, "abc", std::string("\3\0abc", 5), StoreOutcome::Stored, 3},
  };
  for (const auto &c : cases) {
    char out[16];
    std::memset(out, 'x', sizeof out);
    sb2 indicator = 99;
    ub2 length = 0, code = 99;
    OraError error;
    FieldValue value{false, c.text, ValueKind::Text};
    EXPECT_EQ(store_value(buffer(out, c.size, c.type, &indicator, &length, &code), 0, value, error),
              c.outcome)
        << c.type;
    EXPECT_EQ(std::string(out, c.stored.size()), c.stored) << c.type;
    EXPECT_EQ(length, c.length) << c.type;
    bool cut = c.outcome == StoreOutcome::Truncated;
    EXPECT_EQ(indicator, cut ? static_cast<sb2>(std::strlen(c.text)) : 0) << c.type;
    EXPECT_EQ(code, cut ? 1406 : 0) << c.type;
  }
}

TEST(StoredValue, NumbersDatesAndNulls)
{
  OraError error;
  int32_t i = 0;
  EXPECT_EQ(store_value(buffer(&i, 4, SQLT_INT), 0, {false, "-12.9", ValueKind::Number}, error),
            StoreOutcome::Stored);
  EXPECT_EQ(i, -12);
  int8_t tiny = 0;
  EXPECT_EQ(store_value(buffer(&tiny, 1, SQLT_INT), 0, {false, "300", ValueKind::Number}, error),
            StoreOutcome::Failed);
  EXPECT_EQ(error.code, 1455);
  EXPECT_EQ(store_value(buffer(&i, 4, SQLT_INT), 0, {false, "x1", ValueKind::Text}, error),
            StoreOutcome::Failed);
  EXPECT_EQ(error.code, 1722);

  char text[16];
  EXPECT_EQ(store_value(buffer(text, 16, SQLT_STR), 0, {false, "0.250", ValueKind::Number}, error),
            StoreOutcome::Stored);
  EXPECT_STREQ(text, ".25");
  EXPECT_EQ(
      store_value(buffer(text, 16, SQLT_STR), 0, {false, "\\x0aff", ValueKind::Binary}, error),
      StoreOutcome::Stored);
  EXPECT_STREQ(text, "0AFF");

  unsigned char date[7];
  EXPECT_EQ(store_value(buffer(date, 7, SQLT_DAT), 0,
                        {false, "1999-12-31 23:59:59", ValueKind::Date}, error),
            StoreOutcome::Stored);
  EXPECT_EQ(date[0], 119);
  EXPECT_EQ(store_value(buffer(date, 7, SQLT_DAT), 0, {false, "12", ValueKind::Number}, error),
            StoreOutcome::Failed);
  EXPECT_EQ(error.code, 932);

  EXPECT_EQ(store_value(buffer(&i, 4, SQLT_INT), 0, {true, "", ValueKind::Number}, error),
            StoreOutcome::Failed);
  EXPECT_EQ(error.code, 1405);
  sb2 indicator = 0;
  ub2 code = 0;
  EXPECT_EQ(store_value(buffer(&i, 4, SQLT_INT, &indicator, nullptr, &code), 0,
                        {true, "", ValueKind::Number}, error),
            StoreOutcome::Stored);
  EXPECT_EQ(indicator, -1);
  EXPECT_EQ(code, 1405);
}

// Integer and double defines: plain texts and the forms only the general
// decimal reading takes give the same values and the same errors.
TEST(StoredValue, IntegerAndDoubleTexts)
{
  struct IntegerCase {
    const char *text;
    int size;
    bool is_signed;
    int64_t value; // expected when code is 0
    int code;
  } integers[] = {
      {"42", 4, true, 42, 0},
      {"-2147483648", 4, true, -2147483648LL, 0},
      {"2147483648", 4, true, 0, 1455},
      {"-129", 1, true, 0, 1455},
      {"255", 1, false, 255, 0},
      {"-1", 2, false, 0, 1455},
      {"-0", 4, false, 0, 0},
      {"999999999999999999", 8, true, 999999999999999999LL, 0},
      {"9223372036854775807", 8, true, 9223372036854775807LL, 0},
      {"12.9", 4, true, 12, 0},
      {"1e3", 4, true, 1000, 0},
      {" 7 ", 4, true, 7, 0},
      {"+7", 4, true, 7, 0},
      {"-", 4, true, 0, 1722},
      {"", 4, true, 0, 1722},
      {"7x", 4, true, 0, 1722},
  };
  for (const auto &c : integers) {
    OraError error;
    unsigned char bytes[8] = {};
    const StoreOutcome outcome =
        store_value(buffer(bytes, c.size, c.is_signed ? SQLT_INT : SQLT_UIN), 0,
                    {false, c.text, ValueKind::Number}, error);
    if (c.code != 0) {
      EXPECT_EQ(outcome, StoreOutcome::Failed) << c.text;
      EXPECT_EQ(error.code, c.code) << c.text;
      continue;
    }
    ASSERT_EQ(outcome, StoreOutcome::Stored) << c.text;
    int64_t got = 0;
    switch (c.size) {
    case 1:
      got = c.is_signed ? int64_t{static_cast<int8_t>(bytes[0])} : int64_t{bytes[0]};
      break;
    case 2: {
      uint16_t v;
      std::memcpy(&v, bytes, 2);
      got = v;
      break;
    }
    case 4: {
      int32_t v;
      std::memcpy(&v, bytes, 4);
      got = v;
      break;
    }
    default:
      std::memcpy(&got, bytes, 8);
    }
    EXPECT_EQ(got, c.value) << c.text;
  }

  struct DoubleCase {
    const char *text;
    double value;
    int code;
  } doubles[] = {
      {"0.1", 0.1, 0},
      {"-123.25", -123.25, 0},
      {"1e-5", 1e-5, 0},
      {"1.", 1.0, 0},
      {".5", 0.5, 0},
      {"1e400", HUGE_VAL, 0},
      {"12345678901234567890123", 12345678901234567890123.0, 0},
      {"Infinity", 0, 1722},
      {"NaN", 0, 1722},
      {"1e", 0, 1722},
  };
  for (const auto &c : doubles) {
    OraError error;
    double d = -1;
    const StoreOutcome outcome =
        store_value(buffer(&d, 8, SQLT_FLT), 0, {false, c.text, ValueKind::Number}, error);
    if (c.code != 0) {
      EXPECT_EQ(outcome, StoreOutcome::Failed) << c.text;
      EXPECT_EQ(error.code, c.code) << c.text;
      continue;
    }
    ASSERT_EQ(outcome, StoreOutcome::Stored) << c.text;
    EXPECT_EQ(d, c.value) << c.text;
  }
  OraError error;
  int32_t i = 0;
  EXPECT_EQ(store_value(buffer(&i, 4, SQLT_INT), 0, {false, "12", ValueKind::Date}, error),
            StoreOutcome::Failed);
  EXPECT_EQ(error.code, 932);
}

// Number texts at the edges of the short decimal reading: character and
// NUMBER/VARNUM defines give what the general decimal path gives, with the
// same errors.
TEST(StoredValue, NumberTextsMatchTheGeneralDecimalPath)
{
  const std::string nines38(38, '9'), digits38 = "12345678901234567890123456789012345678";
  const std::string texts[] = {
      "0", "-0", "0.000", "-0.0", "000", "", ".", "-", "-.", "5.", ".5", "-.5", "007",
      "00.0100", "-00.0100", "1200.00", "123.45", "-123.45", "1e5", "-1.5E-3", " 12", "12 ",
      "+3", "1.2.3", "12.5x", "NaN", "Infinity", "-Infinity", "--1",
      digits38, "-" + digits38, nines38, "-" + nines38, nines38 + "9", digits38 + "9",
      "0." + nines38, "9." + std::string(37, '9'), "9." + nines38,
      "1" + std::string(37, '0') + "." + std::string(37, '0') + "1",
      "0." + std::string(37, '0') + "1",
      "1" + std::string(63, '0'), "1" + std::string(64, '0'), "-1" + std::string(63, '0'),
      "-1" + std::string(62, '0'), "0." + std::string(62, '0') + "1",
      "0." + std::string(61, '0') + "12", "-0." + std::string(61, '0') + "1",
      "1" + std::string(125, '0'), "1" + std::string(126, '0'), "-1" + std::string(125, '0'),
      "0." + std::string(127, '0') + "1", "0." + std::string(128, '0') + "1",
      "0." + std::string(129, '0') + "1", "-0." + std::string(128, '0') + "1",
      std::string(5000, '0') + "1", "1" + std::string(5000, '0'),
  };
  for (const std::string &text : texts) {
    Decimal number;
    const bool readable = parse_decimal(text, number);
    std::string encoded;
    const bool in_range = readable && encode_oracle_number(number, encoded);
    const FieldValue value{false, text, ValueKind::Number};

    char characters[200];
    OraError error;
    ASSERT_EQ(store_value(buffer(characters, sizeof characters, SQLT_STR), 0, value, error),
              StoreOutcome::Stored)
        << text;
    EXPECT_EQ(characters, readable ? oracle_number_text(number) : text) << text;

    for (ub2 type : {SQLT_NUM, SQLT_VNU}) {
      unsigned char bytes[22] = {};
      ub2 length = 0;
      const StoreOutcome outcome =
          store_value(buffer(bytes, 22, type, nullptr, &length), 0, value, error);
      if (!in_range) {
        EXPECT_EQ(outcome, StoreOutcome::Failed) << text;
        EXPECT_EQ(error.code, readable ? 1426 : 1722) << text;
        continue;
      }
      ASSERT_EQ(outcome, StoreOutcome::Stored) << text;
      const size_t skip = type == SQLT_VNU ? 1 : 0;
      EXPECT_EQ(length, encoded.size() + skip) << text;
      if (skip)
        EXPECT_EQ(bytes[0], encoded.size()) << text;
      EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes) + skip, encoded.size()), encoded)
          << text;
    }
  }
}

// Values cut to their buffers, NULLs and dates at their limits: bytes,
// lengths, indicators and return codes.
TEST(StoredValue, EdgeValuesWithTheirIndicators)
{
  const std::string long_text(40000, 'L');
  struct Case {
    FieldValue value;
    ub2 type;
    sb4 size;
    std::string stored; // the buffer's first bytes
    StoreOutcome outcome;
    ub2 length;
    sb2 indicator;
    ub2 code;
  } cases[] = {
      {{true, "", ValueKind::Text}, SQLT_STR, 8, "", StoreOutcome::Stored, 0, -1, 1405},
      {{true, "", ValueKind::Number}, SQLT_VNU, 22, "", StoreOutcome::Stored, 0, -1, 1405},
      {{false, "", ValueKind::Text}, SQLT_CHR, 8, "", StoreOutcome::Stored, 0, 0, 0},
      {{false, "-123.45", ValueKind::Number}, SQLT_CHR, 4, "-123", StoreOutcome::Truncated, 4, 7,
       1406},
      {{false, "-0.50", ValueKind::Number}, SQLT_STR, 3, std::string("-.\0", 3),
       StoreOutcome::Truncated, 2, 3, 1406},
      {{false, "0.50", ValueKind::Number}, SQLT_AFC, 5, ".5   ", StoreOutcome::Stored, 5, 0, 0},
      {{false, "12", ValueKind::Number}, SQLT_VCS, 6, std::string("\2\0" "12", 4),
       StoreOutcome::Stored, 2, 0, 0},
      {{false, long_text, ValueKind::Text}, SQLT_STR, 10, long_text.substr(0, 9) + '\0',
       StoreOutcome::Truncated, 9, -2, 1406},
      {{false, std::string_view(long_text).substr(0, 32767), ValueKind::Text}, SQLT_CHR, 4,
       "LLLL", StoreOutcome::Truncated, 4, 32767, 1406},
      {{false, "\\x0aff10", ValueKind::Binary}, SQLT_BIN, 2, "\x0a\xff",
       StoreOutcome::Truncated, 2, 3, 1406},
      {{false, "\x01\x02", ValueKind::Binary, true}, SQLT_BIN, 4, "\x01\x02",
       StoreOutcome::Stored, 2, 0, 0},
      {{false, "\\x0aff10", ValueKind::Binary}, SQLT_CHR, 5, "0AFF1", StoreOutcome::Truncated,
       5, 6, 1406},
      {{false, "-0", ValueKind::Number}, SQLT_VNU, 2, "\x01\x80", StoreOutcome::Stored, 2, 0, 0},
      {{false, "1", ValueKind::Number}, SQLT_VNU, 2, "xx", StoreOutcome::Failed, 99, 0, 0},
      {{false, "0001-01-01 00:00:00", ValueKind::Date}, SQLT_DAT, 7,
       "\x64\x65\x01\x01\x01\x01\x01", StoreOutcome::Stored, 7, 0, 0},
      {{false, "9999-12-31 23:59:59", ValueKind::Date}, SQLT_DAT, 7,
       "\xc7\xc7\x0c\x1f\x18\x3c\x3c", StoreOutcome::Stored, 7, 0, 0},
      {{false, "4712-01-01 00:00:00 BC", ValueKind::Date}, SQLT_DAT, 7,
       "\x35\x58\x01\x01\x01\x01\x01", StoreOutcome::Stored, 7, 0, 0},
      {{false, "2024-02-29", ValueKind::Date}, SQLT_DAT, 7, "\x78\x7c\x02\x1d\x01\x01\x01",
       StoreOutcome::Stored, 7, 0, 0},
  };
  for (const auto &c : cases) {
    unsigned char out[64];
    std::memset(out, 'x', sizeof out);
    sb2 indicator = 99;
    ub2 length = 99, code = 99;
    OraError error;
    const std::string what = std::string(c.value.text.substr(0, 24)) + " as " + std::to_string(c.type);
    EXPECT_EQ(store_value(buffer(out, c.size, c.type, &indicator, &length, &code), 0, c.value,
                          error),
              c.outcome)
        << what;
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out), c.stored.size()), c.stored) << what;
    EXPECT_EQ(length, c.length) << what;
    EXPECT_EQ(indicator, c.indicator) << what;
    EXPECT_EQ(code, c.code) << what;
  }
  OraError error;
  unsigned char date[7];
  for (const char *bad : {"10000-01-01", "4713-01-01 BC", "0000-01-01", "2023-02-29"}) {
    EXPECT_EQ(store_value(buffer(date, 7, SQLT_DAT), 0, {false, bad, ValueKind::Date}, error),
              StoreOutcome::Failed)
        << bad;
    EXPECT_EQ(error.code, 1861) << bad;
  }
}

TEST(StoredValue, IntervalsAreDays)
{
  const std::pair<const char *, const char *> cases[] = {
      {"2 days 12:00:00", "2.5"},
      {"-2 days -08:00:00", "-2.33333333333333333333"},
      {"00:00:01", ".00001157407407407407"},
      {"1 year 2 mons -3 days +06:00:00.5", "422.50000578703703703703"},
      {"0", ""},
  };
  for (const auto &[interval, days] : cases) {
    char text[40] = {};
    OraError error;
    StoreOutcome outcome = store_value(buffer(text, sizeof text, SQLT_STR), 0,
                                       {false, interval, ValueKind::Interval}, error);
    if (*days == '\0') {
      EXPECT_EQ(outcome, StoreOutcome::Failed) << interval;
      EXPECT_EQ(error.code, 1722) << interval;
    } else {
      EXPECT_EQ(outcome, StoreOutcome::Stored) << interval;
      EXPECT_STREQ(text, days) << interval;
    }
  }
}

TEST(StoredValue, TypedIntervalsAreWrittenAsOracleWritesThem)
{
  const IntervalLayout day_to_second{false, 2, 6}, expression{false, 9, 9}, whole{false, 3, 0},
      two_digits{false, 2, 2}, year_to_month{true, 2, 0}, months{true, 9, 0};
  const struct {
    const char *postgres;
    IntervalLayout layout;
    const char *oracle;
  } cases[] = {
      {"1 day 02:03:04.5", day_to_second, "+01 02:03:04.500000"},
      {"1 day 02:03:04.5", expression, "+000000001 02:03:04.500000000"},
      {"-1 days -02:03:04.5", day_to_second, "-01 02:03:04.500000"},
      {"30:00:00", day_to_second, "+01 06:00:00.000000"},  // hours past a day
      {"-00:00:00.2", whole, "-000 00:00:00"},              // rounds to no fraction
      {"00:00:00.995", two_digits, "+00 00:00:01.00"},
      {"123 days", two_digits, "+123 00:00:00.00"},        // wider than its digits
      {"1 mon", day_to_second, "+30 00:00:00.000000"},
      {"1 year 2 mons", year_to_month, "+01-02"},
      {"-2 years -6 mons", months, "-000000002-06"},
      {"00:00:00", year_to_month, "+00-00"},
  };
  for (const auto &c : cases) {
    char text[40] = {};
    std::string written;
    OraError error;
    FieldValue value =
        interval_as_text({false, c.postgres, ValueKind::Interval}, c.layout, written);
    ASSERT_EQ(store_value(buffer(text, sizeof text, SQLT_STR), 0, value, error),
              StoreOutcome::Stored)
        << c.postgres;
    EXPECT_STREQ(text, c.oracle) << c.postgres;
  }
}

TEST(StoredValue, IntervalTypesFromModifiersAndDeclarations)
{
  // PostgreSQL's modifiers: fields << 16 | fraction digits (0xFFFF: any).
  const struct {
    int modifier;
    const char *declaration;
    bool typed;
    IntervalLayout layout;
  } cases[] = {
      {-1, "", false, {}},                                   // DATE - DATE: days
      {0x7FFF0006, "", true, {false, 9, 9}},                 // NUMTODSINTERVAL
      {0x7FFF0000, "", true, {true, 9, 0}},                  // NUMTOYMINTERVAL
      {(1 << 3) << 16 | 0xFFFF, "", true, {false, 2, 0}},    // INTERVAL '1' DAY
      {(1 << 12) << 16 | 0xFFFF, "", true, {false, 2, 6}},   // INTERVAL '0.2' SECOND
      {(1 << 2 | 1 << 1) << 16 | 0xFFFF, "", true, {true, 2, 0}},
      {(1 << 3 | 7 << 10) << 16 | 0xFFFF, "", true, {false, 2, 6}}, // DAY TO SECOND
      {(1 << 3 | 7 << 10) << 16 | 6, "", true, {false, 9, 6}},      // TIMESTAMP - TIMESTAMP
      {(1 << 3 | 7 << 10) << 16 | 3, "", true, {false, 2, 3}},      // DAY TO SECOND(3)
      {-1, "INTERVAL DAY(3) TO SECOND(2)", true, {false, 3, 2}},
      {-1, "INTERVAL YEAR(4) TO MONTH", true, {true, 4, 0}},
      {-1, "NUMBER(10)", false, {}},
  };
  for (const auto &c : cases) {
    IntervalLayout layout;
    const bool typed = *c.declaration ? interval_declaration(c.declaration, layout)
                                      : interval_layout(c.modifier, layout);
    EXPECT_EQ(typed, c.typed) << c.modifier << c.declaration;
    if (!typed || !c.typed)
      continue;
    EXPECT_EQ(layout.year_to_month, c.layout.year_to_month) << c.modifier << c.declaration;
    EXPECT_EQ(layout.leading, c.layout.leading) << c.modifier << c.declaration;
    EXPECT_EQ(layout.fraction, c.layout.fraction) << c.modifier << c.declaration;
  }
}

TEST(PgArray, LiteralsAndTextFormsRoundTrip)
{
  std::vector<ParameterValue> values = {{false, false, "a\"b\\c"},
                                        {true, false, ""},
                                        {false, false, "x,y"},
                                        {false, true, std::string("\x01\xff", 2)}};
  EXPECT_EQ(array_literal(values), "{\"a\\\"b\\\\c\",NULL,\"x,y\",\"\\\\x01ff\"}");
  struct Case {
    const char *text;
    bool ok;
    std::vector<std::optional<std::string>> elements;
  };
  const Case cases[] = {
      {"{}", true, {}},
      {"{1,NULL,3}", true, {"1", std::nullopt, "3"}},
      {"[0:1]={\"a b\",\"NULL\"}", true, {"a b", "NULL"}},
      {"{\"q\\\"x\"}", true, {"q\"x"}},
      {"{1,}", false, {}},
      {"{{1},{2}}", false, {}},
      {"{\"open}", false, {}},
      {"1,2", false, {}},
  };
  for (const Case &c : cases) {
    std::vector<std::optional<std::string>> elements;
    EXPECT_EQ(parse_array(c.text, elements), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(elements, c.elements) << c.text;
    }
  }
}

TEST(StoredValue, Utf16DefinesGetNativeUnits)
{
  char16_t out[8] = {};
  HostBuffer b = buffer(out, sizeof out, SQLT_STR);
  b.charset_id = OCI_UTF16ID;
  OraError error;
  EXPECT_EQ(store_value(b, 0, {false, "Z\xC3\xBCrich", ValueKind::Text}, error),
            StoreOutcome::Stored);
  EXPECT_EQ(std::u16string(out), u"Zürich");
}

} // namespace
} // namespace vlmoci
