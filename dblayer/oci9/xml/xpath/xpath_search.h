// The document ids an XPath constraint selects in one XML column: an SQL
// condition the query evaluates itself, or a log file of the ids. The
// query engine calls this for each XPath constraint of a query.
#pragma once

#include <stdint.h>

#include "vlm_loginfo.h"
#include "vlm_reginfo.h"
#include "xml/xpath/xpath_sql.h"

struct DB_STREAM;

struct XpathSearchTarget {
  const VL_REGINFO *registration; // the business table
  int32_t column_id;              // the XML column
  int32_t index_id;               // its XML index
  const char *id_column;          // the document ids tested, e.g. "t.DOC"
  const char *bind_prefix;        // names of the condition's binds: :<prefix>1, ...
};

struct XpathSearch {
  // SQL mode: " <id column> IN (...)" with its binds; empty in log-file mode.
  XpathSql sql;
  // Log-file mode: the log file of the ids (the caller deletes it); empty
  // in SQL mode.
  char logfile_name[VL_LOG_NAME_SIZE];
  int32_t logfile_id;
};

// Parses the expression and answers it in SQL mode when every path is
// "//*" or USEXPATHLOGFILE is not set and SQL can express it, else through
// a log file. 0; -65; a parse status (-345, -346) with the stream's
// extended error from the parse; -370 for a column without index table;
// the log-file statuses with the instance's error copied to the stream.
int32_t db_generate_xpath_search(DB_STREAM *stream, const XpathSearchTarget &target,
                                 const char *expression, XpathSearch *search);
