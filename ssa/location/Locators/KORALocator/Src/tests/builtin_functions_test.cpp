#include "TableACG/builtins/builtin_functions.h"

#include "le_status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace builtin_functions_test
{

// A null parameter is written as this marker in the case tables.
const char *const kNull = "<null>";

struct Call {
  int32_t status;
  std::string text;
  int32_t integer;
};

Call call(const char *name, const std::vector<const char *> &parameters, int32_t size = 257,
          void *property = nullptr)
{
  int32_t status = -1;
  CfgFunctionProc function = korageo::builtin_function(name, &status);
  EXPECT_NE(function, nullptr) << name;
  if (function == nullptr)
    return {status, {}, 0};
  std::vector<std::string> texts(parameters.begin(), parameters.end());
  std::vector<char *> pointers;
  for (size_t i = 0; i < texts.size(); ++i)
    pointers.push_back(std::strcmp(parameters[i], kNull) == 0 ? nullptr : texts[i].data());
  std::vector<char> buffer(static_cast<size_t>(size) + 8, '\x7f');
  Call result{};
  result.status = function(static_cast<int32_t>(pointers.size()), pointers.data(), buffer.data(),
                           size, property);
  result.text.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
  std::memcpy(&result.integer, buffer.data(), sizeof result.integer);
  return result;
}

TEST(BuiltinFunctions, OutputColumns)
{
  const struct {
    const char *function, *column;
    int32_t type, size;
  } cases[] = {
      {"SX", "Soundex", 5, 4},           {"ISX", "Soundex", 2, 0},
      {"RSX", "RevSoundex", 5, 4},       {"LastWordSX", "LastWordSoundex", 5, 4},
      {"ZoneSX", "ZoneSoundex", 5, 5},   {"SpellSens", "SpellSens", 2, 0},
      {"NYRange", "NYRange", 5, 12},     {"GridRange", "GridRange", 5, 12},
      {"Concat", "Concat", 5, 256},      {"Substr", "Substr", 5, 256},
      {"Token", "Token", 5, 256},        {"Metaphone", "Metaphone", 5, 4},
      {"IMetaphone", "Metaphone", 2, 0}, {"Minimum", "Minimum", 2, 0},
      {"Maximum", "Maximum", 2, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.function);
    int32_t status = -1;
    CfgFunctionProc function = korageo::builtin_function(c.function, &status);
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(status, 0);
    VL_COLUMN_DEF column{};
    ASSERT_EQ(function(0, nullptr, &column, sizeof column, nullptr), 0);
    EXPECT_STREQ(column.column_name, c.column);
    EXPECT_EQ(column.vlm_type, c.type);
    EXPECT_EQ(column.size, c.size);
    EXPECT_EQ(column.nulls_allowed, 1);
    EXPECT_EQ(column.row_id_type, 3);
    EXPECT_EQ(function(0, nullptr, &column, sizeof column - 1, nullptr), -1);
  }
  int32_t status = 0;
  EXPECT_EQ(korageo::builtin_function("sx", &status), nullptr);
  EXPECT_EQ(status, LE_VLMACG_INVALID_LIBRARY_FUNC);
}

TEST(BuiltinFunctions, TextResults)
{
  const struct {
    const char *function;
    std::vector<const char *> parameters;
    const char *result; // null: the call answers -1
  } cases[] = {
      {"SX", {"Robert"}, "R163"},
      {"SX", {"Tymczak"}, "T522"},
      {"SX", {""}, "0000"},
      {"SX", {kNull}, "0000"},
      {"SX", {"12 Main"}, "12MA"},
      {"SX", {"  ashcraft"}, "A226"},
      {"RSX", {"Robert"}, "T616"},
      {"RSX", {""}, ""},
      {"RSX", {kNull}, ""},
      {"LastWordSX", {"North Robert"}, "R163"},
      {"LastWordSX", {"Main St."}, "S300"},
      {"LastWordSX", {"Robert"}, "R163"},
      {"LastWordSX", {kNull}, ""},
      {"ZoneSX", {"00123"}, "12300"},
      {"ZoneSX", {kNull}, "00000"},
      {"NYRange", {"12-34", "56-78", "3"}, "78"},
      {"NYRange", {"12", "56-78", "0"}, "56"},
      {"NYRange", {" 12 - 34", "56-78", "0"}, "12"},
      {"NYRange", {"12-34", "", "1"}, "12"},
      {"NYRange", {"12-34", "56-78", "2"}, "34"},
      {"NYRange", {"12-34", "56-78", "7"}, ""},
      {"NYRange", {"12-1234567890123", "", "2"}, "123456789012"},
      {"NYRange", {"12-34", "56-78"}, nullptr},
      {"GridRange", {"N123W456", "", "2"}, "456"},
      {"GridRange", {"N123W456", "", "0"}, "N123W"},
      {"GridRange", {"123S45", "", "0"}, "123S"},
      {"GridRange", {"s 45", "", "0"}, "S"},
      {"GridRange", {"45S", "", "2"}, "45S"},
      {"GridRange", {"45S", "", "0"}, ""},
      {"GridRange", {"x1 2", "", "3"}, ""},
      {"GridRange", {"x1 2", "", "2"}, "12"},
      {"GridRange", {"a", "b"}, nullptr},
      {"Concat", {"Main", kNull, " St"}, "Main St"},
      {"Substr", {"Main", "1", "2"}, "ai"},
      {"Substr", {"MAIN", "1", "2", "L"}, "ai"},
      {"Substr", {"main", "2", "9", "upper"}, "IN"},
      {"Substr", {"Main", "4", "2"}, ""},
      {"Substr", {"Main", "-1", "2"}, ""},
      {"Substr", {"Main", "1", "-2"}, ""},
      {"Substr", {"Main", "1", "2", "X"}, nullptr},
      {"Substr", {"Main", kNull, "2"}, nullptr},
      {"Substr", {"Main", "1"}, nullptr},
      {"Token", {"A-B-C", "1", "-", " "}, "B"},
      {"Token", {"a, b ,c", "1"}, " b "},
      {"Token", {"xAx,xBx", "1", ",", "x"}, "B"},
      {"Token", {"A,B", "2"}, ""},
      {"Token", {"A,B", "-1"}, ""},
      {"Token", {"A,B", kNull}, nullptr},
      {"Token", {"A"}, nullptr},
      {"Metaphone", {"Thompson"}, "0MPS"},
      {"Metaphone", {"Knight"}, "NT"},
      {"Metaphone", {"Philip"}, "FLP"},
      {"Metaphone", {"Smith"}, "SM0"},
      {"Metaphone", {"Wright"}, "RT"},
      {"Metaphone", {"Xavier"}, "SFR"},
      {"Metaphone", {"School"}, "SXL"},
      {"Metaphone", {""}, ""},
      {"Metaphone", {kNull}, ""},
      {"Metaphone", {"Alexander"}, "ALKS"},
      {"Metaphone", {"Thomas"}, "0M"},
      {"Metaphone", {"Thrash"}, "TRX"},
      {"Metaphone", {"Dodge"}, "TJ"},
      {"Metaphone", {"Whistle"}, "WSTL"},
      {"Metaphone", {"a", "b"}, nullptr},
  };
  for (const auto &c : cases) {
    std::string trace = c.function;
    for (const char *parameter : c.parameters)
      trace += std::string(" [") + parameter + "]";
    SCOPED_TRACE(trace);
    const Call result = call(c.function, c.parameters);
    if (c.result == nullptr) {
      EXPECT_EQ(result.status, -1);
      continue;
    }
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.text, c.result);
  }
}

TEST(BuiltinFunctions, IntegerResults)
{
  const struct {
    const char *function;
    std::vector<const char *> parameters;
    std::optional<int32_t> result; // none: the call answers -1
  } cases[] = {
      {"ISX", {"Robert"}, 18163},
      {"ISX", {""}, 0},
      {"ISX", {kNull}, 0},
      {"IMetaphone", {"Tim"}, 1066},
      {"IMetaphone", {kNull}, 0},
      {"IMetaphone", {"Smith"}, ((28 * 36) + 22) * 36 + 0},
      {"IMetaphone", {"a", "b"}, std::nullopt},
      {"Minimum", {"7", "3x", "5"}, 5},
      {"Minimum", {"-4", " 9"}, -4},
      {"Minimum", {"x", "99999999999"}, INT32_MAX},
      {"Minimum", {"1", kNull}, std::nullopt},
      {"Maximum", {"7", "3x", "5"}, 7},
      {"Maximum", {"", "1.5"}, INT32_MIN},
      {"Maximum", {kNull}, std::nullopt},
  };
  for (const auto &c : cases) {
    std::string trace = c.function;
    for (const char *parameter : c.parameters)
      trace += std::string(" [") + parameter + "]";
    SCOPED_TRACE(trace);
    const Call result = call(c.function, c.parameters, 16);
    if (!c.result.has_value()) {
      EXPECT_EQ(result.status, -1);
      continue;
    }
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.integer, *c.result);
  }
}

TEST(BuiltinFunctions, SpellingSensitivityAgainstTheGeneratorsThreshold)
{
  // ABCDEF and XBCDEF score 800.
  int32_t threshold = 810;
  int32_t *threshold_address = &threshold;
  EXPECT_EQ(call("SpellSens", {"ABCDEF", "XBCDEF"}, 16, &threshold_address).integer, 0);
  threshold = 800;
  EXPECT_EQ(call("SpellSens", {"ABCDEF", "XBCDEF"}, 16, &threshold_address).integer, 1);
  EXPECT_EQ(call("SpellSens", {"ABCDEF", kNull}, 16, &threshold_address).status, -1);
  EXPECT_EQ(call("SpellSens", {"ABCDEF"}, 16, &threshold_address).status, -1);
  // Without the generator's threshold the process-wide one decides.
  int32_t *none = nullptr;
  EXPECT_EQ(call("SpellSens", {"MAIN", "MAIN"}, 16, &none).integer, 1);
  EXPECT_EQ(call("SpellSens", {"MAIN", "ZZZZ"}, 16, nullptr).integer, 0);
}

TEST(BuiltinFunctions, ResultsNeverPassTheBuffer)
{
  const struct {
    const char *function;
    std::vector<const char *> parameters;
    int32_t size;
    int32_t status;
    const char *result;
  } cases[] = {
      {"SX", {"Robert"}, 4, -1, nullptr},          {"ZoneSX", {"123"}, 5, -1, nullptr},
      {"Metaphone", {"Thompson"}, 4, -1, nullptr}, {"Concat", {"abc", "def"}, 5, 0, "abcd"},
      {"Token", {"abcdef,x", "0"}, 3, 0, "ab"},    {"Minimum", {"1"}, 3, -1, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.function);
    const Call result = call(c.function, c.parameters, c.size);
    EXPECT_EQ(result.status, c.status);
    if (c.result != nullptr)
      EXPECT_EQ(result.text, c.result);
  }
}

} // namespace builtin_functions_test
