#include "query/input_binds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

TEST(InputBinds, BlankMarkersBecomeNumberedBinds)
{
  struct Case {
    const char *sql;
    const char *rewritten; // null: the text stays
    int32_t count;
  } cases[] = {
      {"SELECT a FROM t WHERE a = ? AND b > ?", "SELECT a FROM t WHERE a = :i1 AND b > :i2", 2},
      {"SELECT a FROM t WHERE a =? AND b = '?'", nullptr, 0},
      {"UPDATE t SET a = ?", "UPDATE t SET a = :i1", 1},
      {"", nullptr, 0},
      // Markers inside literals and quoted names are text, doubled quotes included.
      {"SELECT a FROM t WHERE b = ' ?' AND c = ?", "SELECT a FROM t WHERE b = ' ?' AND c = :i1", 1},
      {"SELECT a FROM t WHERE b = 'it''s ?' AND \"x ?\" = ?",
       "SELECT a FROM t WHERE b = 'it''s ?' AND \"x ?\" = :i1", 1},
      {"SELECT a FROM t WHERE b = 'open ?", nullptr, 0},
  };
  for (const Case &c : cases) {
    auto stream = std::make_unique<DB_STREAM>();
    char *rewritten = nullptr;
    ASSERT_EQ(db_stream_check_input_binds(stream.get(), c.sql, &rewritten), 0);
    EXPECT_EQ(stream->input_binds_checked, 1);
    EXPECT_EQ(stream->input_bind_count, c.count) << c.sql;
    if (c.rewritten) {
      ASSERT_NE(rewritten, nullptr) << c.sql;
      EXPECT_STREQ(rewritten, c.rewritten);
    } else {
      EXPECT_EQ(rewritten, nullptr) << c.sql;
    }
    std::free(rewritten);
  }
}

} // namespace
