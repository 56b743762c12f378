// The IN list of one batch of row ids.
#include <string>

#include "rows/deletes/deletes.h"

std::string db_id_batch_clause(const char *column, const int32_t *ids, int32_t count)
{
  std::string clause = std::string(column) + " IN (";
  for (int32_t i = 0; i < count; ++i) {
    clause += std::to_string(ids[i]);
    clause += ',';
  }
  clause.back() = ')';
  return clause;
}
