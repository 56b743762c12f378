// The read loop every storage keyword reader shares: the keyword's rows and
// its defaults keyword's rows fetched in one query, each row told apart as
// the keyword's own or a defaults row.
#pragma once

#include <stdint.h>

#include <functional>

#include "dbtune/dbtune_rows.h"
#include "vlm_dbinstance.h"

// True when the row's keyword is the requested keyword, its whole name
// (the first 32 characters a keyword keeps) without regard to case: "DEF"
// does not own the rows of DEFAULTS. An empty keyword owns no row.
bool db_dbtune_row_is_keyword(const char *row_keyword, const char *keyword);

// Fetches the keyword's rows with the defaults keyword's (an empty keyword
// reads the defaults keyword alone), hands the list to `take` and frees
// it. 0 or the fetch's status, with `take` not called.
int32_t db_read_keyword_rows(DB_INSTANCE *instance, const char *keyword,
                             const char *default_keyword,
                             const std::function<void(const DB_DBTUNE_ROW_LIST &)> &take);
