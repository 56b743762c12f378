// The storage clauses a storage keyword gives the tables, indexes and raster
// tables made here: the keyword's DBTUNE rows, with the DEFAULTS rows
// filling the parameters it lacks.
#pragma once

#include <stdint.h>

#include <map>
#include <string>

#include "vlm_dbinstance.h"

struct DB_TABLE_STORAGE {
  // True when at least one row of the keyword itself was read (DEFAULTS
  // rows alone do not make a keyword).
  bool keyword_found = false;
  // Parameter name (upper case) to its clause; the keyword's row wins.
  std::map<std::string, std::string> clauses;

  // The clause of a parameter, or null when it is not set or empty.
  const char *clause(const char *parameter) const;
};

// Reads the keyword's rows and the DEFAULTS rows (an empty keyword reads
// DEFAULTS alone). 0; -12; -51 (recorded).
int32_t db_read_table_storage(DB_INSTANCE *instance, const char *keyword,
                              DB_TABLE_STORAGE *storage);

// The same for the operations that need the keyword to exist: -87 when a
// non-empty keyword has no rows of its own.
int32_t db_read_keyword_storage(DB_INSTANCE *instance, const char *keyword,
                                DB_TABLE_STORAGE *storage);
