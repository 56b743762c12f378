// The switch statements of SQL trace runs and the cutting of long texts,
// without a database.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/trace/session_trace.h"

namespace
{

TEST(TraceText, CutsOnCharacterBoundaries)
{
  const struct {
    const char *text;
    size_t max;
    size_t expected;
  } cases[] = {
      {"abc", 3, 3},           // fits
      {"abcd", 3, 3},          // plain bytes
      {"ab\xc3\xa9", 3, 2},    // the cut would split a character of two
      {"a\xe2\x82\xac", 3, 1}, // ... of three
      {"a\xe2\x82\xac"
       "b",
       4, 4},                        // ends right after a character
      {"\xf0\x9f\x98\x80xyz", 2, 0}, // nothing whole fits
  };
  for (const auto &c : cases) {
    EXPECT_EQ(db_trace_cut_length(c.text, std::strlen(c.text), c.max), c.expected) << c.text;
  }
}

class TraceSwitch : public ::testing::Test
{
protected:
  void SetUp() override
  {
    instance->session_trace = new SessionTrace{};
    instance->session_trace->level = 1;
  }
  void TearDown() override
  {
    delete instance->session_trace;
  }
  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
};

TEST_F(TraceSwitch, OnTakesTheTagAfterOneSeparator)
{
  const struct {
    const char *text;
    const char *tag;
  } cases[] = {
      {"VLMSESSIONTRACE ON", ""},
      {"VLMSESSIONTRACE ON load", "load"},
      {"-- VLMSESSIONTRACE ON\tbatch 7", "batch 7"},
      {"VLMSESSIONTRACE ON 123456789012345678901234567890123456",
       "12345678901234567890123456789012"},
  };
  for (const auto &c : cases) {
    const char *sql = c.text;
    ASSERT_EQ(db_session_trace_parse_sql(instance.get(), &sql), 0);
    EXPECT_STREQ(sql, "SELECT 1 FROM DUAL");
    EXPECT_EQ(instance->session_trace->user_tag, c.tag) << c.text;
    EXPECT_EQ(instance->session_trace->level, 2);
    EXPECT_EQ(instance->session_trace->sql_id, 1);
  }
}

TEST_F(TraceSwitch, StartMovesTheCountersIntoTheTotals)
{
  SessionTrace *trace = instance->session_trace;
  trace->selects = 3;
  trace->sp_misses = 2;
  trace->desc_hits = 5; // taken into the totals only at close
  db_sql_trace_start(instance.get(), "");
  EXPECT_EQ(trace->totals.selects, 3);
  EXPECT_EQ(trace->totals.sp_misses, 2);
  EXPECT_EQ(trace->totals.desc_hits, 0);
  EXPECT_EQ(trace->selects + trace->sp_misses + trace->desc_hits, 0);
  EXPECT_EQ(trace->user_id, 100);
}

TEST_F(TraceSwitch, OtherTextsStayAsTheyAre)
{
  for (const char *text : {"SELECT 1 FROM DUAL", "vlmsessiontrace on", "VLMSESSIONTRACE O"}) {
    const char *sql = text;
    ASSERT_EQ(db_session_trace_parse_sql(instance.get(), &sql), 0);
    EXPECT_EQ(sql, text);
    EXPECT_EQ(instance->session_trace->level, 1);
  }
}

} // namespace
