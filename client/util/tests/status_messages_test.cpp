#include "vlm_error.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct TextCase {
  VL_ERROR_CODE code;
  const char *text;
};

TEST(StatusMessages, TextsAreExact)
{
  const TextCase cases[] = {
      {0, "Success"},
      {-1, "Operation Failed"},
      {-4, "Stream finished"},
      {-59, "Temporary file I/O error -- possibly $VLMHOME/temp is full"},
      {-269, "The file path does not exist, or is too long (> 512 chars), or has invalid "
             "characters."},
      {-321, "Spatial index does not exist "},
      {-390, "VL_ATTRIBUTECONSTRAINT  object not initialized"},
      {-410, "XMLCOLUMN alter tried to modify a column property that cannot be changed"},
      {-1000, "Invalid Warning Code"},
      {-1004, "Column value is NULL"},
      {-1014, "SQL statement was not found in the cache"},
  };
  for (const auto &c : cases) {
    const char *text = VLS_error_text(c.code);
    ASSERT_NE(text, nullptr) << c.code;
    EXPECT_EQ(std::string(text), c.text) << c.code;
  }
}

TEST(StatusMessages, EveryCodeInBothRangesHasAText)
{
  for (VL_ERROR_CODE code = 0; code >= -410; --code) {
    const char *text = VLS_error_text(code);
    ASSERT_NE(text, nullptr) << code;
    EXPECT_GT(std::string(text).size(), 0u) << code;
  }
  for (VL_ERROR_CODE code = -1000; code >= -1014; --code)
    EXPECT_NE(VLS_error_text(code), nullptr) << code;
}

TEST(StatusMessages, CodesOutsideTheRangesHaveNoText)
{
  for (VL_ERROR_CODE code : {1, 101, -411, -999, -1015, -3001, INT32_MIN, INT32_MAX})
    EXPECT_EQ(VLS_error_text(code), nullptr) << code;
}

TEST(StatusMessages, ShapeErrorsMapToStatusCodes)
{
  const std::pair<int32_t, VL_ERROR_CODE> cases[] = {
      {0, 0},        {-2001, -134}, {-2017, -94},  {-2018, -999}, {-2022, -58},
      {-2036, -157}, {-2048, -208}, {-2050, -375}, {-2999, -83},  {-2000, -1},
      {-2051, -1},   {-2998, -1},   {-3000, -1},   {5, -1},
  };
  for (const auto &[shape_code, status] : cases)
    EXPECT_EQ(VLS_map_shape_error_to_vlm(shape_code), status) << shape_code;
}

} // namespace
