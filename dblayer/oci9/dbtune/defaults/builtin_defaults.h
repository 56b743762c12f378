// The built-in storage keyword rows: every (keyword, parameter) pair the
// system knows with its flag index, its default configuration string and
// the form of the warning written when a load lacks it.
#pragma once

#include <stdint.h>

#include <span>

constexpr int32_t DB_DBTUNE_PARAM_COUNT = 189;
constexpr int32_t DB_DBTUNE_KEYWORD_COUNT = 18;
constexpr int32_t DB_DBTUNE_DEFAULT_ROW_COUNT = 185;

// The pairs a load has seen, by flag index; the caller zeroes it first.
struct DB_DBTUNE_PARAM_SEEN {
  int32_t flags[DB_DBTUNE_PARAM_COUNT];
};

// 1 for a keyword whose counted parameters were all seen, by complete-flag
// index.
struct DB_DBTUNE_KEYWORD_COMPLETE {
  int32_t flags[DB_DBTUNE_KEYWORD_COUNT];
};

namespace vlmdb::dbtune
{

// The six wordings of the missing-parameter warning.
enum class WarningForm : uint8_t { W1, W2, W3, W4, W5, W6 };

struct DefaultRow {
  int16_t flag; // index into DB_DBTUNE_PARAM_SEEN
  const char *parameter;
  const char *config_string;
  WarningForm form;
};

struct DefaultKeyword {
  const char *keyword;
  int16_t complete_flag; // index into DB_DBTUNE_KEYWORD_COMPLETE
  std::span<const DefaultRow> rows;
};

// The keywords in the order they are examined, each with its rows in order.
std::span<const DefaultKeyword> default_keywords();

} // namespace vlmdb::dbtune
