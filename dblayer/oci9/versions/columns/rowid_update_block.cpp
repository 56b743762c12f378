// The row-id and UUID fill block, one line per item.
#include "versions/columns/rowid_update_block.h"

#include <cstdio>
#include <cstdlib>

#include "core/names/object_names.h"
#include "core/sql_string.h"
#include "vlm_dbnames.h"

namespace
{

constexpr const char *nil_uuid = "{00000000-0000-0000-0000-000000000000}";

int32_t build(SQLstring *sql, const char *table, const char *rowid_column, int32_t interval,
              const char *minimum_id, const char *uuid_column)
{
  char interval_text[16];
  std::snprintf(interval_text, sizeof interval_text, "%d", interval);
  // The UUID mode declares new_row_id over the row-id column too; a table
  // without one (or with a bad one) declares it as a plain number.
  const bool typed = rowid_column[0] != '\0';
  int32_t s = 0;
  auto line = [&](auto... items) {
    if (s == 0)
      s = db_SQLstring_addline(sql, items..., static_cast<const char *>(nullptr));
  };
  line("DECLARE ");
  line("TYPE row_range_t IS RECORD (start_rowid   ROWID, ");
  line("end_rowid     ROWID, ");
  line("update_count  PLS_INTEGER); ");
  line("TYPE row_range_table_t IS TABLE OF row_range_t INDEX BY BINARY_INTEGER; ");
  line("CURSOR update_query_cursor IS ");
  line("SELECT ROWID ");
  line("FROM ", table, " ");
  line("ORDER BY ROWID; ");
  line("row_range_table      row_range_table_t; ");
  line("row_range_count      BINARY_INTEGER DEFAULT 0; ");
  line("start_rowid          ROWID; ");
  line("end_rowid            ROWID; ");
  line("update_query_record  ", "update_query_cursor%ROWTYPE; ");
  line("update_count PLS_INTEGER DEFAULT 0;");
  line("end_of_table BOOLEAN DEFAULT FALSE; ");
  line("commit_interval PLS_INTEGER := ", interval_text, "; ");
  if (typed)
    line("new_row_id ", table, ".", rowid_column, "%TYPE := ", minimum_id, "; ");
  else
    line("new_row_id NUMBER := ", minimum_id, "; ");
  line("BEGIN /* Velmor plsql */ ");
  line("OPEN update_query_cursor; ");
  line("WHILE NOT end_of_table LOOP ");
  line("WHILE NOT end_of_table AND update_count ", "< commit_interval LOOP ");
  line("FETCH update_query_cursor INTO ", "update_query_record; ");
  line("end_of_table := ", "update_query_cursor%NOTFOUND; ");
  line("IF NOT end_of_table THEN ");
  line("IF start_rowid IS NULL THEN ");
  line("start_rowid := update_query_record.ROWID; ");
  line("END IF; ");
  line("update_count := update_count + 1; ");
  line("end_rowid := update_query_record.ROWID; ");
  line("END IF; ");
  line("END LOOP; ");
  line("row_range_table (row_range_count).start_rowid := start_rowid; ");
  line("row_range_table (row_range_count).end_rowid := end_rowid; ");
  line("row_range_table (row_range_count).update_count := update_count; ");
  line("row_range_count := row_range_count + 1; ");
  line("update_count := 0; ");
  line("start_rowid := NULL; ");
  line("END LOOP; ");
  line("CLOSE update_query_cursor; ");
  line("FOR row_range_table_pos IN 0 .. (row_range_count - 1) LOOP ");
  line("start_rowid := row_range_table (row_range_table_pos).start_rowid; ");
  line("end_rowid := row_range_table (row_range_table_pos).end_rowid; ");
  line("update_count := row_range_table (row_range_table_pos).update_count; ");
  line("IF update_count > 0 THEN ");
  line("UPDATE /*+ FIRST_ROWS */ ", table, " ");
  if (uuid_column)
    line("SET    ", uuid_column, " = '", nil_uuid, "'");
  else
    line("SET    ", rowid_column, " = (new_row_id - 1) + ROWNUM ");
  line("WHERE  ROWID >= start_rowid AND ROWID <= end_rowid; ");
  line("COMMIT; ");
  line("new_row_id := new_row_id + update_count; ");
  line("END IF; ");
  line("END LOOP; ");
  line("END; ");
  return s;
}

} // namespace

int32_t db_rowid_block_commit_interval(int32_t commit_base)
{
  if (commit_base <= 0)
    return 100000;
  const int64_t interval = int64_t{commit_base} * 10;
  return interval < 2500 ? 2500
                         : static_cast<int32_t>(interval > 0x7fffffff ? 0x7fffffff : interval);
}

int32_t db_uuid_block_commit_interval(int32_t commit_base)
{
  return commit_base > 0 ? commit_base : 1000;
}

VL_ERROR_CODE db_make_rowid_or_uuid_update_block(const VL_REGINFO *registration,
                                                 int32_t commit_base, int32_t size,
                                                 const char *uuid_column, char **out)
{
  const char *rowid_column = registration->rowid_column;
  const bool rowid_named = db_is_plain_identifier(rowid_column, DB_COLUMN_NAME_SIZE);
  if (!db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE) ||
      (uuid_column ? !db_is_plain_identifier(uuid_column, DB_COLUMN_NAME_SIZE) : !rowid_named)) {
    return -66;
  }
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  char minimum_id[16];
  std::snprintf(minimum_id, sizeof minimum_id, "%u", registration->minimum_id);
  const int32_t interval = uuid_column ? db_uuid_block_commit_interval(commit_base)
                                       : db_rowid_block_commit_interval(commit_base);
  SQLstring sql =
      size < 1 ? db_SQLstring_growable() : db_SQLstring_fixed(*out, static_cast<uint32_t>(size));
  const int32_t status =
      build(&sql, table, rowid_named ? rowid_column : "", interval, minimum_id, uuid_column);
  if (size < 1) {
    if (status == 0)
      *out = sql.text;
    else
      std::free(sql.text);
  }
  return status;
}
