// The XML restrictions of a layer query: XPath constraints and document
// properties on XML columns of the query's tables. Each restricted column
// brings its document table into the FROM list; the WHERE clause joins it
// to the business table and adds the XPath condition (its texts bound) or
// the join of the log file holding the XPath result, and the property
// terms (several OR'd in one group).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "vlm_loginfo.h"
#include "vlm_query_records.h"
#include "xml/xpath/xpath_sql.h"

struct DB_INSTANCE;
struct DB_SDA;
struct DB_STREAM;
struct StateFilter;

struct DB_XML_QUERY_COLUMN {
  std::string owner; // of the business table
  std::string table;
  std::string column;
  int32_t column_id = 0;
  int32_t table_index = 0;    // among the query's tables
  std::string document_table; // owner.vlm_xml_doc<column id>
};

struct DB_XML_XPATH {
  DB_XML_QUERY_COLUMN column;
  XpathSql sql;          // the condition and its bind values; empty in log-file mode
  VL_LOGINFO log{};      // the log file of the document ids (log-file mode)
  std::string log_table; // its id table
  std::string log_alias; // the id table's alias, "XLF_<column id>"
};

struct DB_XML_PROPERTY {
  DB_XML_QUERY_COLUMN column;
  int32_t value = 0;
};

// Owned by the stream's layer query; the XPath log files go with it.
struct DB_XML_QUERY {
  DB_INSTANCE *instance = nullptr;
  std::vector<DB_XML_XPATH> xpaths;
  std::vector<DB_XML_PROPERTY> properties;

  DB_XML_QUERY() = default;
  DB_XML_QUERY(const DB_XML_QUERY &) = delete;
  DB_XML_QUERY &operator=(const DB_XML_QUERY &) = delete;
  ~DB_XML_QUERY();
};

// The restrictions of the query, each XPath expression answered as SQL or
// as a log file. *out is null when the query has none. 0; -12; -343 for a
// column that is no XML column of its table; -344 for a table that is not
// one of the query's; the XPath search's failures (-345, -346, -370, ...).
int32_t db_xml_query_init(DB_STREAM *stream, const VL_QUERYINFO *query, DB_XML_QUERY **out);

// Appends "<table> <alias>," items of the document and log-file tables
// restricting the query's table at table_index.
void db_add_xml_from_tables(const DB_XML_QUERY &xml, int32_t table_index, std::string &from);

// Appends the joins of the document and log-file tables to the query's
// tables (a versioned table by the alias of its read) and the XPath and
// property terms, each behind " WHERE " or " AND ".
void db_add_xml_where_joins(const DB_XML_QUERY &xml, const VL_SQL_CONSTRUCT *construct,
                            const StateFilter *filter, std::string &where);

// The number of binds the XPath conditions add.
int32_t db_xml_query_bind_count(const DB_XML_QUERY *xml);
// Binds the XPath conditions' texts on a prepared statement (by address:
// the context must outlive its executions). 0; the bind's failure.
int32_t db_bind_xml_query_values(DB_XML_QUERY *xml, DB_SDA *statement);
