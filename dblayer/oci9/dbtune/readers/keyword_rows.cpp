#include "dbtune/readers/keyword_rows.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

bool db_dbtune_row_is_keyword(const char *row_keyword, const char *keyword)
{
  if (!row_keyword || !keyword || keyword[0] == '\0')
    return false;
  const std::size_t length = std::min<std::size_t>(std::strlen(keyword), DB_DBTUNE_KEYWORD_SIZE);
  return std::strlen(row_keyword) == length && strncasecmp(row_keyword, keyword, length) == 0;
}

int32_t db_read_keyword_rows(DB_INSTANCE *instance, const char *keyword,
                             const char *default_keyword,
                             const std::function<void(const DB_DBTUNE_ROW_LIST &)> &take)
{
  DB_DBTUNE_ROW_LIST rows{};
  if (int32_t status = db_fetch_dbtune_rows(instance, keyword, default_keyword, &rows,
                                            DBTUNE_FETCH_WITH_DEFAULT);
      status != 0) {
    return status;
  }
  struct Release {
    DB_DBTUNE_ROW_LIST *rows;
    ~Release()
    {
      db_free_dbtune_rows(rows);
    }
  } release{&rows};
  take(rows);
  return 0;
}
