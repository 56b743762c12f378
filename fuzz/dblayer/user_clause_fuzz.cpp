// Feeds arbitrary clauses to the rewriting of a user's table qualifiers for
// a versioned read. The text up to the first newline lists the versioned
// tables, separated by commas (at most four); the rest is the clause. Every
// table gets the alias "V__<n>".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/state_filter.h"
#include "core/user_clause.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 1 << 14)
    return 0;
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, text.find('\0'));
  const size_t split = text.find('\n');
  const std::string names = split == std::string::npos ? "PARCELS" : text.substr(0, split);
  const std::string clause = split == std::string::npos ? text : text.substr(split + 1);

  StateFilterTable tables[4]{};
  int32_t count = 0;
  for (size_t start = 0; count < 4 && start <= names.size(); ++count) {
    const size_t comma = std::min(names.find(',', start), names.size());
    const std::string name = names.substr(start, comma - start);
    std::snprintf(tables[count].table_name, sizeof tables[count].table_name, "%s", name.c_str());
    tables[count].registration_id = count + 1;
    std::snprintf(tables[count].alias, sizeof tables[count].alias, "V__%d", count + 1);
    start = comma + 1;
  }
  StateFilter filter{};
  filter.kind = STATE_FILTER_NORMAL;
  filter.tables = tables;
  filter.table_count = count;

  char *rewritten = strdup(clause.c_str());
  if (!rewritten)
    return 0;
  // A second pass finds only what the aliases themselves spell.
  if (db_parse_user_clause(nullptr, &rewritten, &filter, "SCOTT") == 0)
    db_parse_user_clause(nullptr, &rewritten, &filter, "SCOTT");
  std::free(rewritten);
  return 0;
}
