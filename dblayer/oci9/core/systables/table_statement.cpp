#include "core/systables/table_statement.h"

#include "core/systables/systab_builtin.h"

std::string db_systab_create_statement(const char *name, const char *columns,
                                       const std::vector<DB_SYSTAB_CONSTRAINT> &constraints,
                                       const DB_SYSTAB_CONFIG *config)
{
  const bool configured = db_systab_found(config);
  const char *index_clause =
      configured ? db_systab_clause_or(config, DB_SYSTAB_B_INDEX_USER, DB_SYSTAB_BUILTIN_INDEX)
                 : DB_SYSTAB_BUILTIN_INDEX;
  const char *table_clause =
      configured ? db_systab_clause_or(config, DB_SYSTAB_B_STORAGE, DB_SYSTAB_BUILTIN_TABLE)
                 : DB_SYSTAB_BUILTIN_TABLE;
  std::vector<DB_SYSTAB_CONSTRAINT> ordered;
  for (const DB_SYSTAB_CONSTRAINT &constraint : constraints) {
    if (!configured || !constraint.key)
      ordered.push_back(constraint);
  }
  for (const DB_SYSTAB_CONSTRAINT &constraint : constraints) {
    if (configured && constraint.key)
      ordered.push_back(constraint);
  }
  std::string sql = std::string("CREATE TABLE ") + name + " (" + columns;
  for (const DB_SYSTAB_CONSTRAINT &constraint : ordered) {
    sql += std::string(", CONSTRAINT ") + constraint.text;
    if (constraint.key)
      sql += std::string(" USING INDEX ") + index_clause;
  }
  return sql + ") " + table_clause;
}
