// CREATE TABLE statements of the system tables with their storage clauses.
#pragma once

#include <string>
#include <vector>

#include "core/systables/systab_config.h"

// A constraint of a table; a key gets its index clause after USING INDEX.
struct DB_SYSTAB_CONSTRAINT {
  const char *text;
  bool key;
};

// "CREATE TABLE name (columns, constraints) table-clause" with the built-in
// clauses when the record holds no DATA_DICTIONARY parameters; otherwise
// with the record's B_INDEX_USER and B_STORAGE clauses (built-in ones for
// those not set) and the constraints without index first.
std::string db_systab_create_statement(const char *name, const char *columns,
                                       const std::vector<DB_SYSTAB_CONSTRAINT> &constraints,
                                       const DB_SYSTAB_CONFIG *config);
