#include "core/sql_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/instance.h"

namespace
{

class SqlStringPool : public ::testing::Test
{
protected:
  void SetUp() override
  {
    unsetenv("VLMPRETTYSQL");
  }
  void TearDown() override
  {
    db_free_SQLstring_pool(instance.get());
    unsetenv("VLMPRETTYSQL");
  }
  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
};

TEST_F(SqlStringPool, APooledStringGrowsInWholeBlocks)
{
  SQLstring *string = nullptr;
  ASSERT_EQ(db_get_SQLstring(instance.get(), &string), 0);
  EXPECT_EQ(string->capacity, 0u);
  EXPECT_EQ(string->growable, 1);
  ASSERT_EQ(db_SQLstring_concat(string, "abc"), 0);
  EXPECT_EQ(string->capacity, 2048u);
  ASSERT_EQ(db_SQLstring_concat(string, std::string(2044, 'x').c_str()), 0);
  EXPECT_EQ(string->length, 2047u);
  EXPECT_EQ(string->capacity, 2048u);
  ASSERT_EQ(db_SQLstring_concat(string, "y"), 0);
  EXPECT_EQ(string->length, 2048u);
  EXPECT_EQ(string->capacity, 4096u);
  EXPECT_EQ(std::string(string->text), "abc" + std::string(2044, 'x') + "y");
}

TEST_F(SqlStringPool, AFixedBufferRefusesWhatDoesNotFitAndKeepsItsText)
{
  char buffer[100];
  SQLstring string = db_SQLstring_fixed(buffer, sizeof buffer);
  EXPECT_EQ(string.length, 1u);
  ASSERT_EQ(db_SQLstring_concat(&string, std::string(90, 'a').c_str()), 0);
  ASSERT_EQ(db_SQLstring_concat(&string, "12345678"), 0); // length 99
  EXPECT_EQ(db_SQLstring_concat(&string, "z"), DB_SQL_TOO_LONG);
  EXPECT_EQ(std::string(buffer), std::string(90, 'a') + "12345678");
  EXPECT_EQ(db_SQLstring_concat(&string, nullptr), 0);
  EXPECT_EQ(db_SQLstring_concat(&string, ""), 0);
}

TEST_F(SqlStringPool, AddLineEndsTheLineOnlyForPrettySql)
{
  struct Case {
    bool pretty;
    const char *expected;
  };
  for (const Case c : {Case{false, "SELECT a FROM t"}, Case{true, "SELECT a FROM t\n"}}) {
    if (c.pretty)
      setenv("VLMPRETTYSQL", "", 1);
    char buffer[64];
    SQLstring string = db_SQLstring_fixed(buffer, sizeof buffer);
    ASSERT_EQ(db_SQLstring_addline(&string, "SELECT a", " FROM t", nullptr), 0);
    EXPECT_STREQ(buffer, c.expected);
    ASSERT_EQ(db_SQLstring_addline(&string, nullptr), 0);
    EXPECT_EQ(std::strlen(buffer), std::strlen(c.expected) + (c.pretty ? 1 : 0));
  }
}

TEST_F(SqlStringPool, AddLineStopsAtTheFirstFailure)
{
  char buffer[8];
  SQLstring string = db_SQLstring_fixed(buffer, sizeof buffer);
  EXPECT_EQ(db_SQLstring_addline(&string, "abc", "defgh", "i", nullptr), DB_SQL_TOO_LONG);
  EXPECT_STREQ(buffer, "abc");
}

TEST_F(SqlStringPool, AReleasedStringIsHandedOutAgainEmptyWithItsBuffer)
{
  SQLstring *first = nullptr, *second = nullptr, *again = nullptr;
  ASSERT_EQ(db_get_SQLstring(instance.get(), &first), 0);
  ASSERT_EQ(db_get_SQLstring(instance.get(), &second), 0);
  EXPECT_NE(first, second);
  ASSERT_EQ(db_SQLstring_concat(first, "SELECT 1"), 0);
  char *buffer = first->text;
  db_release_SQLstring(instance.get(), first);
  ASSERT_EQ(db_get_SQLstring(instance.get(), &again), 0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->text, buffer);
  EXPECT_STREQ(again->text, "");
  EXPECT_EQ(again->length, 0u);
  EXPECT_EQ(again->capacity, 2048u);

  SQLstring stranger{};
  db_release_SQLstring(instance.get(), &stranger); // ignored
  SQLstring *third = nullptr;
  ASSERT_EQ(db_get_SQLstring(instance.get(), &third), 0);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
}

TEST_F(SqlStringPool, ResetEmptiesTheWorkTextsAndReadsPrettySql)
{
  setenv("VLMPRETTYSQL", "1", 1);
  db_reset_SQLstring_texts(instance.get());
  for (SQLstring &text : instance->sql_strings.texts) {
    EXPECT_EQ(text.growable, 1);
    EXPECT_EQ(text.multi_line, 1);
    ASSERT_EQ(db_SQLstring_concat(&text, "WHERE x = 1"), 0);
  }
  unsetenv("VLMPRETTYSQL");
  db_reset_SQLstring_texts(instance.get());
  for (const SQLstring &text : instance->sql_strings.texts) {
    EXPECT_EQ(text.text, nullptr);
    EXPECT_EQ(text.length, 0u);
    EXPECT_EQ(text.multi_line, 0);
  }
}

} // namespace
