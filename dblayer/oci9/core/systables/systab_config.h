// The storage clauses of the system tables, read from the storage keyword
// "DATA_DICTIONARY". Every creator of a system table takes the record and
// falls back to its own built-in clause.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

constexpr int32_t DB_SYSTAB_CLAUSE_SIZE = 2048;
constexpr int32_t DB_SYSTAB_CLAUSE_COUNT = 16;
// A hit count of this or more: the keyword was found and the clauses filled.
constexpr int16_t DB_SYSTAB_KEYWORD_FOUND = 100;

// The hit count a record keeps of `hits`: at most what its field holds.
inline int16_t db_systab_hit_count(int32_t hits)
{
  return static_cast<int16_t>(hits < INT16_MAX ? hits : INT16_MAX);
}

// The clauses in the order of the keyword's parameters; the last three
// stay empty.
enum DB_SYSTAB_CLAUSE : int32_t {
  DB_SYSTAB_B_STORAGE,
  DB_SYSTAB_B_INDEX_USER,
  DB_SYSTAB_B_INDEX_ROWID,
  DB_SYSTAB_STATES_TABLE,
  DB_SYSTAB_STATES_INDEX,
  DB_SYSTAB_STATE_LINEAGES_TABLE,
  DB_SYSTAB_STATE_LINEAGES_INDEX,
  DB_SYSTAB_VERSIONS_TABLE,
  DB_SYSTAB_VERSIONS_INDEX,
  DB_SYSTAB_MVTABLES_MODIFIED_TABLE,
  DB_SYSTAB_MVTABLES_MODIFIED_INDEX,
  DB_SYSTAB_XML_INDEX_TAGS_TABLE,
  DB_SYSTAB_XML_INDEX_TAGS_INDEX,
};

struct DB_SYSTAB_CONFIG {
  // 100 for every row of the keyword read, 1 for every other row.
  int16_t hit_count;
  // An empty clause is a parameter that is not configured.
  char clauses[DB_SYSTAB_CLAUSE_COUNT][DB_SYSTAB_CLAUSE_SIZE];
};

// The clause to use: the record's when the keyword was found and the clause
// is set, else null.
inline const char *db_systab_clause(const DB_SYSTAB_CONFIG *config, DB_SYSTAB_CLAUSE clause)
{
  if (!config || config->hit_count < DB_SYSTAB_KEYWORD_FOUND || config->clauses[clause][0] == '\0')
    return nullptr;
  return config->clauses[clause];
}

// Fills the record with the keyword's clauses (the DEFAULTS rows of the
// keyword table fill the parameters the keyword lacks) or, while the
// keyword table does not exist, from the keyword's block of the keyword
// file `file_name`; a keyword without values of its own leaves the record
// empty. 0; -51 (recorded); -287 without the table and without VLMHOME or
// a readable file. A failure is logged and leaves the record empty.
int32_t DB_read_system_tab_storage_config(DB_INSTANCE *instance, const char *keyword,
                                          const char *file_name, DB_SYSTAB_CONFIG *config);
