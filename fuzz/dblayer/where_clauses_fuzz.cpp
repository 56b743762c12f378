// Feeds arbitrary texts to the checks of a caller's where clause: the empty
// test, the start of the condition, the one-clause check, and the append of
// a constraint to a statement in a buffer sized as its callers size it, and
// the forms of a text naming states. An accepted constraint must stay one
// clause behind the statement; an accepted state list holds only its ids.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/where_clause.h"
#include "versions/registry/state_list_text.h"

namespace
{
constexpr const char *kStatement = "SELECT * FROM t WHERE a = 1";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 1 << 14)
    return 0;
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, text.find('\0'));
  const char *clause = text.c_str();
  db_is_string_empty(clause);
  if (const char *condition = db_leftjust_where_clause(clause);
      condition && (condition < clause || condition >= clause + text.size()))
    abort();
  const bool one = db_is_one_clause(clause);
  // The statement, a blank, "and " and the constraint, and the terminator.
  const size_t room = std::strlen(kStatement) + text.size() + 6;
  std::unique_ptr<char[]> sql(new char[room]);
  std::strcpy(sql.get(), kStatement);
  const int32_t status = DB_sql_append_constraint(sql.get(), clause);
  if ((status == 0) != (one || db_is_string_empty(clause)))
    abort();
  if (status == 0 && !db_is_one_clause(sql.get()))
    abort();
  std::vector<int32_t> ids;
  if (db_state_list_ids(clause, &ids) &&
      (ids.empty() || text.find_first_not_of("0123456789,") != std::string::npos))
    abort();
  if (db_state_list_is_subquery(clause) && !one)
    abort();
  return 0;
}
