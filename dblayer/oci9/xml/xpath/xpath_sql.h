// The SQL form of an XPath constraint: the document ids of one XML column
// as " <id column> IN (...)", sub-queries on the column's index table
// joined by INTERSECT (AND) and UNION ALL (OR). Every text of the
// expression (tag names, CONTAINS queries) travels as a bind.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "xml/xpath/xpath_tree.h"

// The longest condition the query's text slot takes; a longer one is
// answered through log files instead.
constexpr size_t DB_XPATH_SQL_SLOT = 20000;

struct XpathSqlNames {
  std::string index_table;    // owner.vlm_xml_idx<n>, alias x
  std::string tags_table;     // the index tags catalogue, alias t
  std::string document_table; // owner.vlm_xml_doc<n>
  std::string id_column;      // the document id the condition tests
  int32_t index_id = 0;       // the column's XML index
  std::string bind_prefix;    // binds are named :<prefix>1, :<prefix>2, ...
};

struct XpathSql {
  std::string text;
  std::vector<std::string> binds; // values of :<prefix>1, ... in order
};

// The tag condition of a test on alias t: " t.tag_alias = n " or the tag
// name through binds; a path with "//" matches any steps in its place.
std::string db_xpath_tag_condition(const XpathPredicate &test, const XpathSqlNames &names,
                                   XpathSql *sql);

// A bind named after the ones sql holds, with value; its marker.
std::string db_xpath_add_bind(const XpathSqlNames &names, XpathSql *sql, std::string value);

// 0 with the condition in *sql; -1 when a test has no SQL form (string
// equality, existence, a path without predicates) or the condition would
// pass DB_XPATH_SQL_SLOT: the log-file search answers it; -346 for a path
// ending in "*" other than "//*".
int32_t db_xpath_condition_sql(const XpathExpression &root, const XpathSqlNames &names,
                               XpathSql *sql);
