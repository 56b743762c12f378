#include "vlm_admin_parameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

TEST(SpatialIndexParameters, KindsValuesAndErrors)
{
  const struct {
    const char *text;
    VL_ERROR_CODE rc;
    int32_t kind;
    double v1, v2, v3;
  } cases[] = {
      {"GRID,1000", 0, 1, 1000, 0, 0},
      {"g,1000,2000,3000", 0, 1, 1000, 2000, 3000},
      {"1000,2000,3000", 0, 1, 1000, 2000, 3000},
      {"1000", 0, 1, 1000, 0, 0},
      {"1000,2000,3000,4000", -317, 1, 1000, 2000, 3000},
      {"GRID", -317, 1, 0, 0, 0},
      {"GRID,,,1000", 0, 1, 1000, 0, 0},
      {"SPIDX_H,5,6", 0, -4, 5, 6, 0},
      {"spatial_index_hybrid_quadtree,5,6", 0, -4, 5, 6, 0},
      {"HYBRID,5", -317, -4, 5, 0, 0},
      {"FIXED,5", 0, -3, 5, 0, 0},
      {"FIXED,5,6", -317, -3, 5, 0, 0},
      {"FIXED", -317, -3, 0, 0, 0},
      {"RTREE,5", -317, -2, 0, 0, 0},
      {"DBTUNE,1,2", 0, 0, 1, 2, 0},
      {"-2", 0, -2, 0, 0, 0},
      {"-4,7,8", 0, -4, 7, 8, 0},
      {"-7", -318, -5, 0, 0, 0},
      {"QUAD", -318, -5, 0, 0, 0},
      {"GRID,abc", -317, 1, 0, 0, 0},
      {"GRID,1,2,3,4", -317, 1, 1, 2, 3},
      // Not-a-number and infinity are no numbers.
      {"nan", -318, -5, 0, 0, 0},
      {"-nan", -318, -5, 0, 0, 0},
      {"inf", -318, -5, 0, 0, 0},
      {"GRID,nan", -317, 1, 0, 0, 0},
      {"HYBRID,5,infinity", -317, -4, 5, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    int32_t kind = 99;
    double v1 = -1, v2 = -1, v3 = -1;
    EXPECT_EQ(VLS_parse_spatial_index_parameters(nullptr, c.text, &kind, &v1, &v2, &v3), c.rc);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(v1, c.v1);
    EXPECT_EQ(v2, c.v2);
    EXPECT_EQ(v3, c.v3);
  }
  int32_t kind = 0;
  double v = 0;
  EXPECT_EQ(VLS_parse_spatial_index_parameters(nullptr, "", &kind, &v, &v, &v), -66);
  EXPECT_EQ(VLS_parse_spatial_index_parameters(nullptr, "GRID,1", nullptr, &v, &v, &v), -65);
  EXPECT_EQ(VLS_parse_spatial_index_parameters(nullptr, std::string(128, '1').c_str(), &kind, &v,
                                               &v, &v),
            -66);
}

TEST(RowidColumnParameters, FieldsAndErrors)
{
  const struct {
    const char *text;
    VL_ERROR_CODE rc;
    const char *column;
    int32_t kind, minimum;
  } cases[] = {
      {"OBJECTID", 0, "OBJECTID", 1, 0},
      {"OBJECTID USER 100", 0, "OBJECTID", 2, 100},
      {"OBJECTID,usr\n7", 0, "OBJECTID", 2, 7},
      {"OBJECTID.VLM", 0, "OBJECTID", 1, 0},
      {"OBJECTID,USER,0", 0, "OBJECTID", 2, -1},
      {"OBJECTID ROW", -66, "OBJECTID", 1, 0},
      {"OBJECTID USER x", -66, "OBJECTID", 2, -1},
      {"OBJECTID USER 99999999999", -66, "OBJECTID", 2, -1},
      {" . ,", -66, "", 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    char column[VLS_ROWID_TEXT_SIZE] = "junk";
    int32_t kind = 99, minimum = 99;
    EXPECT_EQ(VLS_parse_rowid_column_parameters(nullptr, c.text, column, &kind, &minimum), c.rc);
    EXPECT_STREQ(column, c.column);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(minimum, c.minimum);
  }
  char column[VLS_ROWID_TEXT_SIZE];
  int32_t kind = 0, minimum = 0;
  EXPECT_EQ(VLS_parse_rowid_column_parameters(nullptr, std::string(64, 'c').c_str(), column, &kind,
                                              &minimum),
            -66);
}

std::vector<std::string> columns(const char *text, const char *delimiters, VL_ERROR_CODE want)
{
  int32_t count = -1;
  char **list = nullptr;
  EXPECT_EQ(VLS_parse_column_list(nullptr, text, delimiters, &count, &list), want);
  std::vector<std::string> out;
  for (int32_t i = 0; i < count; ++i) {
    out.emplace_back(list[i]);
    std::free(list[i]);
  }
  std::free(list);
  return out;
}

TEST(ColumnList, SplitsAtDelimiterRuns)
{
  using V = std::vector<std::string>;
  EXPECT_EQ(columns("a,b,,c", nullptr, 0), (V{"a", "b", "c"}));
  EXPECT_EQ(columns("a,b\nc", "", 0), (V{"a", "b", "c"}));
  EXPECT_EQ(columns("a b;c\nd,e", " ;", 0), (V{"a", "b", "c", "d,e"}));
  EXPECT_EQ(columns("1,2,3,4,5,6,7,8,9,10,11,12", nullptr, 0),
            (V{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
  EXPECT_EQ(columns(",,\n", nullptr, -66), V{});
  EXPECT_EQ(columns("", nullptr, -66), V{});
  int32_t count = 0;
  EXPECT_EQ(VLS_parse_column_list(nullptr, "a", nullptr, &count, nullptr), -65);
}

} // namespace
