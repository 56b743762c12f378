#include "core/value_conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

std::vector<uint8_t> varnum(int64_t value)
{
  uint8_t bytes[DB_VARNUM_SIZE] = {};
  EXPECT_EQ(db_int64_to_varnumber(value, bytes), 1);
  return std::vector<uint8_t>(bytes, bytes + 1 + bytes[0]);
}

TEST(Varnum, IntegersWriteOraclesBytes)
{
  struct Case {
    int64_t value;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {0, {1, 0x80}},
      {1, {2, 0xC1, 2}},
      {100, {2, 0xC2, 2}},
      {-1, {3, 0x3E, 100, 102}},
      {-100, {3, 0x3D, 100, 102}},
      {1234, {3, 0xC2, 13, 35}},
      {INT64_MAX, {11, 0xCA, 10, 23, 34, 73, 4, 69, 55, 78, 59, 8}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(varnum(c.value), c.bytes) << c.value;
}

TEST(Varnum, IntegersComeBackFromTheirVarnums)
{
  for (int64_t value : {INT64_MIN, INT64_MIN + 1, int64_t{-123456789}, int64_t{-1}, int64_t{0},
                        int64_t{99}, int64_t{10000}, int64_t{123456789012}, INT64_MAX}) {
    uint8_t bytes[DB_VARNUM_SIZE];
    db_int64_to_varnumber(value, bytes);
    int64_t back = 42;
    EXPECT_EQ(db_varnumber_to_int64(bytes, &back), 1) << value;
    EXPECT_EQ(back, value);
  }
}

TEST(Varnum, NumbersOutsideTheRangeOrMalformedFail)
{
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t ok;
    int64_t value;
  };
  const Case cases[] = {
      {{11, 0xCA, 10, 23, 34, 73, 4, 69, 55, 78, 59, 9}, 0, 0},        // 2^63
      {{12, 0x35, 92, 79, 68, 29, 98, 33, 47, 24, 43, 92, 102}, 0, 0}, // -(2^63 + 1)
      {{2, 0xCB, 2}, 0, 0},                                            // 10^20
      {{3, 0xC1, 13, 51}, 1, 12},                                      // 12.5 truncated
      {{2, 0xC0, 51}, 1, 0},                                           // 0.5
      {{3, 0x3E, 88, 51, 102}, 1, -13},                                // -13.5 truncated
      {{2, 0xC1, 0}, 0, 0},                                            // digit byte 0
      {{0, 0x80}, 0, 0},
      {{22, 0xC1}, 0, 0},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = c.bytes;
    bytes.resize(DB_VARNUM_SIZE + 2);
    int64_t value = 42;
    EXPECT_EQ(db_varnumber_to_int64(bytes.data(), &value), c.ok) << int(c.bytes[1]);
    EXPECT_EQ(value, c.value);
  }
}

TEST(Dates, CalendarTimeAndDateBytes)
{
  const uint8_t date[DB_DATE_SIZE] = {119, 199, 12, 31, 24, 60, 60};
  struct tm time;
  db_dbms_to_vlm_date(date, &time);
  EXPECT_EQ(time.tm_year, 99);
  EXPECT_EQ(time.tm_mon, 11);
  EXPECT_EQ(time.tm_mday, 31);
  EXPECT_EQ(time.tm_hour, 23);
  EXPECT_EQ(time.tm_min, 59);
  EXPECT_EQ(time.tm_sec, 59);
  EXPECT_EQ(time.tm_isdst, -1);
  EXPECT_EQ(time.tm_wday, 5); // a Friday
  EXPECT_EQ(time.tm_yday, 364);
  uint8_t back[DB_DATE_SIZE];
  db_vlm_date_to_dbms(time, back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 7), std::vector<uint8_t>(date, date + 7));
}

struct BindList {
  int32_t count = -1;
  int32_t *values = nullptr;
  char **names = nullptr;
  char *where = nullptr;
  ~BindList()
  {
    db_free_integer_bind_array(values, names, count);
    std::free(where);
  }
  std::vector<int32_t> value_list() const
  {
    return std::vector<int32_t>(values, values + count);
  }
};

TEST(InLists, ANumericListBecomesBindNames)
{
  struct Case {
    const char *where;
    const char *rewritten;
    std::vector<int32_t> values;
  };
  const Case cases[] = {
      {"ID IN (1, 2,3) AND x = 1", "ID IN (:s1,:s2,:s3)  AND x = 1", {1, 2, 3}},
      {"ID IN (1,2,3)", "ID IN (:s1,:s2,:s3) ", {1, 2, 3}},
      {"a = 'ID IN (4)' OR ID IN (-5, +6)", "a = 'ID IN (4)' OR ID IN (:s1,:s2) ", {-5, 6}},
      {"ID IN (1.5, 2) OR ID IN ( 7 )", "ID IN (1.5, 2) OR ID IN (:s1) ", {7}},
  };
  for (const Case &c : cases) {
    BindList list;
    ASSERT_EQ(
        db_gen_bind_string(c.where, "ID", &list.count, &list.values, &list.names, &list.where), 0);
    ASSERT_NE(list.where, nullptr) << c.where;
    EXPECT_STREQ(list.where, c.rewritten);
    EXPECT_EQ(list.value_list(), c.values);
    EXPECT_STREQ(list.names[0], ":s1");
  }
}

TEST(InLists, ClausesWithoutANumericListStayAsTheyAre)
{
  for (const char *where : {"ID IN (SELECT id FROM t)", "id IN (1, 2)", "ID = 1", "ID IN (1, 'a')",
                            "ID IN (99999999999)", "ID IN ()", "ID IN (1, 2"}) {
    BindList list;
    EXPECT_EQ(db_gen_bind_string(where, "ID", &list.count, &list.values, &list.names, &list.where),
              0);
    EXPECT_EQ(list.where, nullptr) << where;
    EXPECT_EQ(list.count, 0);
  }
}

TEST(InLists, IntegerListsAndTheirNames)
{
  BindList list;
  EXPECT_EQ(db_gen_integer_bind_array(nullptr, &list.count, &list.values, &list.names), -1);
  EXPECT_EQ(db_gen_integer_bind_array("1,x", &list.count, &list.values, &list.names), -66);
  ASSERT_EQ(db_gen_integer_bind_array(" 10 , 11,12", &list.count, &list.values, &list.names), 0);
  EXPECT_EQ(list.value_list(), (std::vector<int32_t>{10, 11, 12}));
  EXPECT_STREQ(list.names[2], ":s3");
}

} // namespace
