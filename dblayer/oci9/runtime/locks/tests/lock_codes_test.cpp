// Lock type codes and the characters of their rows, both ways.
#include <gtest/gtest.h>

#include "runtime/locks/lock_codes.h"

namespace
{

struct Written {
  bool (*chars)(int32_t, DbLockChars *);
  int32_t code;
  const char *expected; // autolock, lock_type, 'W' for a whole layer; null: refused
};

TEST(LockCodes, EachDefinedCodeHasItsCharactersAndOthersAreRefused)
{
  const Written cases[] = {
      {db_layer_lock_chars, 0, "NSW"},    {db_layer_lock_chars, 1, "NEW"},
      {db_layer_lock_chars, 2, "NS-"},    {db_layer_lock_chars, 3, "NE-"},
      {db_layer_lock_chars, 4, "YE-"},    {db_layer_lock_chars, 5, nullptr},
      {db_layer_lock_chars, -1, nullptr}, {db_state_lock_chars, 0, "N--"},
      {db_state_lock_chars, 1, "NX-"},    {db_state_lock_chars, 2, "NS-"},
      {db_state_lock_chars, 3, "NE-"},    {db_state_lock_chars, 4, "YS-"},
      {db_state_lock_chars, 5, "YE-"},    {db_state_lock_chars, 6, "YM-"},
      {db_state_lock_chars, 7, nullptr},  {db_table_lock_chars, 0, nullptr},
      {db_table_lock_chars, 1, "NS-"},    {db_table_lock_chars, 2, "NE-"},
      {db_table_lock_chars, 3, nullptr},  {db_object_lock_chars, 0, "NS-"},
      {db_object_lock_chars, 1, "NE-"},   {db_object_lock_chars, 2, "YE-"},
      {db_object_lock_chars, 3, nullptr},
  };
  for (const Written &c : cases) {
    DbLockChars chars{'?', '?', false};
    const bool defined = c.chars(c.code, &chars);
    ASSERT_EQ(defined, c.expected != nullptr) << c.code;
    if (!defined)
      continue;
    EXPECT_EQ(chars.autolock, c.expected[0]) << c.code;
    EXPECT_EQ(chars.lock_type, c.expected[1]) << c.code;
    EXPECT_EQ(chars.whole_layer, c.expected[2] == 'W') << c.code;
  }
}

TEST(LockCodes, RowsReadBackAsTheirCodes)
{
  struct Layer {
    const char *autolock, *lock_type;
    bool envelope;
    int32_t code;
  };
  for (const Layer c :
       {Layer{"N", "S", false, 0}, Layer{"N", "E", false, 1}, Layer{"N", "S", true, 2},
        Layer{"N", "E", true, 3}, Layer{"Y", "E", true, 4}, Layer{"Y", "S", false, 4}}) {
    EXPECT_EQ(db_layer_lock_code(c.autolock, c.lock_type, c.envelope), c.code) << c.code;
  }
  struct Row {
    const char *autolock, *lock_type;
    int16_t code;
  };
  for (const Row c : {Row{"N", "-", 0}, Row{"N", "X", 1}, Row{"N", "S", 2}, Row{"N", "E", 3},
                      Row{"Y", "S", 4}, Row{"Y", "E", 5}, Row{"Y", "M", 6}, Row{"N", "?", 6}}) {
    EXPECT_EQ(db_state_lock_code(c.autolock, c.lock_type), c.code) << c.lock_type;
  }
  for (const Row c : {Row{"N", "S", 0}, Row{"N", "E", 1}, Row{"Y", "E", 2}, Row{"Y", "S", 0}}) {
    EXPECT_EQ(db_object_lock_code(c.autolock, c.lock_type), c.code) << c.lock_type;
  }
  EXPECT_EQ(db_table_lock_code("E"), 2);
  EXPECT_EQ(db_table_lock_code("S"), 1);
}

} // namespace
