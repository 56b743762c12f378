// The statement of a combination of two log files: one INSERT ... SELECT
// into the result's id table, data ids written into the text.
#include <string>

#include "logfiles/set_operations.h"

namespace
{

constexpr const char *kBegin = "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ ";
constexpr const char *kEnd = "; COMMIT; EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; ";

class Text
{
public:
  explicit Text(const DB_LOG_SET_TABLE &result) : result_(result) {}
  // A fragment.
  Text &operator<<(const std::string &fragment)
  {
    text_ += fragment;
    return *this;
  }
  // The result's data id as the first selected value, when it has the column.
  Text &result_value()
  {
    if (result_.keyed)
      text_ += " " + std::to_string(result_.data_id) + ",";
    return *this;
  }
  // A fragment "<before><data id><after>" for a keyed table only.
  Text &keyed(const DB_LOG_SET_TABLE &t, const char *before, const char *after = "")
  {
    if (t.keyed)
      text_ += before + std::to_string(t.data_id) + after;
    return *this;
  }
  std::string str() const
  {
    return text_;
  }

private:
  const DB_LOG_SET_TABLE &result_;
  std::string text_;
};

// The ids of a log file's rows.
std::string ids_of(const DB_LOG_SET_TABLE &t)
{
  std::string sql = "SELECT vlm_row_id FROM " + t.table;
  if (t.keyed)
    sql += " WHERE logfile_data_id = " + std::to_string(t.data_id);
  return sql;
}

// The ids of `first` (operator) those of `second`, as the result's rows.
// A set operator is linear in the ids whatever the id table's statistics
// say; a join or NOT EXISTS on a table whose statistics predate its rows
// is planned as a nested loop over both id lists.
void set_rows(Text &sql, const DB_LOG_SET_TABLE &first, const char *op,
              const DB_LOG_SET_TABLE &second, const char *alias)
{
  sql.result_value() << " vlm_row_id FROM (" + ids_of(first) + " " + op + " " + ids_of(second) +
                            ") " + alias;
}

} // namespace

std::string db_log_combine_statement(int32_t operation, const DB_LOG_SET_TABLE &result,
                                     const DB_LOG_SET_TABLE &first, const DB_LOG_SET_TABLE &second)
{
  if (operation < DB_LOG_INTERSECTION || operation > DB_LOG_SYMMETRIC_DIFFERENCE)
    return {};
  Text sql(result);
  sql << kBegin << " INSERT INTO " + result.table + " (";
  if (result.keyed)
    sql << " logfile_data_id,";
  switch (operation) {
  case DB_LOG_UNION:
    sql << " vlm_row_id) SELECT ";
    sql.result_value() << " vlm_row_id FROM " + first.table;
    sql.keyed(first, " WHERE logfile_data_id = ") << " UNION SELECT ";
    sql.result_value() << " vlm_row_id FROM " + second.table;
    sql.keyed(second, " WHERE logfile_data_id = ");
    break;
  case DB_LOG_INTERSECTION:
    sql << " vlm_row_id) SELECT ";
    set_rows(sql, first, "INTERSECT", second, "LF1");
    break;
  default:
    sql << " vlm_row_id) SELECT ";
    set_rows(sql, first, "MINUS", second, "LF1");
    if (operation == DB_LOG_SYMMETRIC_DIFFERENCE) {
      sql << " UNION SELECT ";
      set_rows(sql, second, "MINUS", first, "LF2");
    }
    break;
  }
  sql << kEnd;
  return sql.str();
}
