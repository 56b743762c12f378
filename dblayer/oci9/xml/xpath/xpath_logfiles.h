// The log-file form of an XPath constraint: one log file of document ids
// per test (a query on the column's index table, exact string equality
// checked on the fetched texts), combined by intersections for AND and
// unions for OR, AND before OR.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"
#include "xml/xpath/xpath_sql.h"
#include "xml/xpath/xpath_tree.h"

// 0 with *logfile naming the log file of the documents the tree selects
// (the caller deletes it); every other log file made on the way is gone.
// -370 when the column has no index table; -345 for an empty group; the
// log-file statuses; -51.
int32_t db_xpath_search_logfile(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                const XpathSqlNames &names, XpathExpression &root,
                                std::string *logfile);
