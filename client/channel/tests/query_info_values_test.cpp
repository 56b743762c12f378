#include "vlm_query_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(QueryInfoInit, EmptiesFieldsFromLogfileOnAndKeepsTheRest)
{
  VL_QUERYINFO info;
  std::memset(&info, 0x5a, sizeof info);
  std::memcpy(info.tag, "QuE", 4);
  VLS_initialize_queryinfo(&info);
  EXPECT_STREQ(info.tag, "QuE");
  EXPECT_EQ(info.query_type, VL_QUERYTYPE_JSFA);
  EXPECT_EQ(info.select_info.num_columns, 0x5a5a5a5a);
  EXPECT_NE(info.orderby, nullptr);
  EXPECT_EQ(info.logfile, nullptr);
  EXPECT_EQ(info.num_columns, 0);
  EXPECT_EQ(info.construct, nullptr);
  EXPECT_EQ(info.num_params, 0);
  EXPECT_EQ(info.doc_prop_columns, nullptr);
  VLS_initialize_queryinfo(nullptr);
}

} // namespace
