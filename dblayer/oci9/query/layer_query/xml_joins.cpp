// The FROM items and WHERE terms of a layer query's XML restrictions. A
// document table enters the FROM list once, however many restrictions name
// its column.
#include <set>
#include <string>

#include "core/state_filter.h"
#include "logfiles/id_tables.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/xml_query.h"

namespace
{

const char *and_or_where(const std::string &where)
{
  return where.empty() ? " WHERE " : " AND ";
}

// The query's table as the statement names it: a versioned read by its
// alias, any other as the client wrote it.
std::string table_reference(const VL_SQL_CONSTRUCT *construct, const StateFilter *filter, int32_t t)
{
  if (db_state_filter_is_versioned(filter) && t < filter->table_count &&
      filter->tables[t].registration_id > 0)
    return filter->tables[t].alias;
  return construct->tables[t];
}

} // namespace

void db_add_xml_from_tables(const DB_XML_QUERY &xml, int32_t table_index, std::string &from)
{
  std::set<int32_t> joined;
  for (const DB_XML_XPATH &xpath : xml.xpaths) {
    if (xpath.column.table_index != table_index)
      continue;
    if (!xpath.log_alias.empty()) {
      from += " " + xpath.log_table + " " + xpath.log_alias + ",";
    } else if (joined.insert(xpath.column.column_id).second) {
      from += " " + xpath.column.document_table + ",";
    }
  }
  for (const DB_XML_PROPERTY &property : xml.properties)
    if (property.column.table_index == table_index &&
        joined.insert(property.column.column_id).second)
      from += " " + property.column.document_table + ",";
}

void db_add_xml_where_joins(const DB_XML_QUERY &xml, const VL_SQL_CONSTRUCT *construct,
                            const StateFilter *filter, std::string &where)
{
  std::set<int32_t> joined;
  for (int32_t t = 0; t < construct->num_tables; ++t) {
    const std::string table = table_reference(construct, filter, t);
    for (const DB_XML_XPATH &xpath : xml.xpaths) {
      if (xpath.column.table_index != t)
        continue;
      const std::string column = table + "." + xpath.column.column;
      if (!xpath.log_alias.empty()) {
        where += and_or_where(where) + column + " = " + xpath.log_alias + ".vlm_row_id";
        if (xpath.log.logfile_data_id > 0 && db_log_has_data_id_column(xpath.log))
          where += " AND ( " + xpath.log_alias +
                   ".logfile_data_id = " + std::to_string(xpath.log.logfile_data_id) + " )";
        continue;
      }
      const std::string &document = xpath.column.document_table;
      if (joined.insert(xpath.column.column_id).second)
        where += and_or_where(where) + document + ".VLM_XML_ID = " + column;
      where += std::string(and_or_where(where)) + "(" + xpath.sql.text + " )";
    }
    for (const DB_XML_PROPERTY &property : xml.properties)
      if (property.column.table_index == t && joined.insert(property.column.column_id).second)
        where += and_or_where(where) + property.column.document_table +
                 ".VLM_XML_ID(+) = " + table + "." + property.column.column;
  }
  if (xml.properties.empty())
    return;
  const bool group = xml.properties.size() > 1;
  where += group ? (where.empty() ? " WHERE (" : " AND (") : and_or_where(where);
  for (size_t p = 0; p < xml.properties.size(); ++p) {
    const DB_XML_PROPERTY &property = xml.properties[p];
    where += std::string(p > 0 ? " OR " : "") + "( " + property.column.document_table +
             ".doc_property = " + std::to_string(property.value) + " )";
  }
  if (group)
    where += ")";
}
