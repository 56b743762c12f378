// The given row ids as the text inside "IN (...)": a literal list up to
// kLiteralIds ids, else a temporary log file that lives as long as the
// object and the subquery of its ids; and the row ids of a query fetched
// whole.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"
#include "vlm_reginfo.h"

class IdLogfile
{
public:
  explicit IdLogfile(DB_INSTANCE *instance) : instance_(instance) {}
  IdLogfile(const IdLogfile &) = delete;
  IdLogfile &operator=(const IdLogfile &) = delete;
  // Deletes the log file, keeping the connection's error record; a failed
  // deletion is only logged.
  ~IdLogfile();
  // The literal list ("NULL" for none), or the log file of the
  // registration's row ids. A log file read in the caller's transaction
  // cannot be deleted while that transaction runs (the deletion waits on
  // its lock), so lists short enough for an IN list never make one.
  int32_t make(const VL_REGINFO *registration, const int32_t *ids, int32_t count);
  // The literal list, or "SELECT vlm_row_id FROM <id table>" restricted to
  // the log file's data id when its id table holds other log files' ids.
  std::string subquery() const;

  static constexpr int32_t kLiteralIds = 1000;

private:
  DB_INSTANCE *instance_;
  VL_LOGINFO logfile_{};
  bool made_ = false;
  std::string literal_;
};

// The integers of the query's single column, fetched whole. 0; -51
// (recorded); a failed prepare's status.
int32_t db_state_rows_fetch_ids(DB_INSTANCE *instance, const std::string &sql,
                                std::vector<int32_t> *ids);
