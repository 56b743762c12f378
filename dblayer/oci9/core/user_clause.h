// Clauses a user wrote, rewritten for a versioned read: a column qualified
// with the name of a table that the read replaces by an aliased view names
// the view's alias instead.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "vlm_dbinstance.h"

struct StateFilter;

// What a versioned table's qualifiers look like in a clause: the long form
// "OWNER.TABLE." (or "DATABASE.OWNER.TABLE."), the short form "TABLE."
// (empty when another versioned table has the same short form) and the
// alias that replaces them.
struct DB_TABLE_PATTERN {
  std::string long_form;
  std::string short_form;
  std::string alias;
};

// The patterns of the filter's versioned tables (those with a registration
// id), in filter order; user is the owner of unqualified table names.
// None for a null filter or one of kind STATE_FILTER_NONE. 0 or -12.
int32_t db_make_table_patterns(DB_INSTANCE *instance, const char *user, const StateFilter *filter,
                               std::vector<DB_TABLE_PATTERN> *patterns);

// Rewrites *clause (a malloc'd text, reallocated as it grows) so that every
// qualifier of a versioned table of the filter names its alias, matched
// without regard to case, long forms first. A qualifier that continues a
// longer name (preceded by '.' or a letter, digit, '_', '$' or '#') is left
// alone. 0 or -12 (the clause is then as far as it was rewritten).
int32_t db_parse_user_clause(DB_INSTANCE *instance, char **clause, const StateFilter *filter,
                             const char *user);
