// Rows of the storage keyword table VLM.DBTUNE: a keyword's parameters and
// their configuration strings, fetched 100 rows at a time.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

constexpr int32_t DB_DBTUNE_KEYWORD_SIZE = 32;
constexpr int32_t DB_DBTUNE_PARAMETER_SIZE = 32;
constexpr int32_t DB_DBTUNE_CONFIG_SIZE = 2048;

enum DB_DBTUNE_FETCH_MODE : int32_t {
  DBTUNE_FETCH_KEYWORD = 0,      // the keyword's rows
  DBTUNE_FETCH_WITH_DEFAULT = 1, // the keyword's rows and its defaults keyword's
  DBTUNE_FETCH_ALL = 2,          // every row, ordered by keyword
};

// Row i is keyword[i], parameter_name[i], config_string[i] (empty for a
// NULL). The caller owns the strings and arrays: db_free_dbtune_rows.
struct DB_DBTUNE_ROW_LIST {
  char **keyword;
  char **parameter_name;
  char **config_string;
  int32_t count;
};

// Fills rows (count 0 first). The keyword (its first 32 characters) is
// looked up upper-cased; an empty keyword in mode 1 reads the defaults
// keyword alone. 0; a failed prepare's status; -12; a failed bind, define
// or fetch's status with the Oracle error recorded. On a failure the list
// is empty.
int32_t db_fetch_dbtune_rows(DB_INSTANCE *instance, const char *keyword,
                             const char *default_keyword, DB_DBTUNE_ROW_LIST *rows,
                             DB_DBTUNE_FETCH_MODE mode);
// Frees what a fetch put into the list and empties it.
void db_free_dbtune_rows(DB_DBTUNE_ROW_LIST *rows);
// Appends a copy of the row. 0, or -12 with the list as it was.
int32_t S_add_dbtune_row(DB_DBTUNE_ROW_LIST *rows, const char *keyword, const char *parameter_name,
                         const char *config_string);
