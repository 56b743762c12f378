// The XML restrictions of a layer query: their columns found through the
// XML column cache and each XPath expression answered once at set-up.
#include "query/layer_query/xml_query.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "layers/clause_checks.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dblog.h"
#include "xml/xpath/xpath_search.h"

namespace
{

// The XML column `column` of `table`, which must be one of the query's
// tables. 0; -12; -343; -344; the cache's failure.
int32_t find_column(DB_STREAM *stream, const VL_SQL_CONSTRUCT &construct, const char *table,
                    const char *column, DB_XML_QUERY_COLUMN *found, int32_t *index_id)
{
  DB_INSTANCE *instance = stream->instance;
  if (!table || !column || !table[0] || !column[0])
    return -343;
  int32_t count = 0;
  XmlColumnCacheEntry **entries = nullptr;
  const int32_t status =
      db_construct_xml_cache(instance, stream, 1, &column, 1, &table, &count, &entries);
  if (status != 0 || count < 1) {
    std::free(entries);
    return status != 0 ? status : -343;
  }
  const XmlColumnCacheEntry &entry = *entries[0];
  found->owner = entry.owner;
  found->table = entry.table;
  found->column = entry.column;
  found->column_id = entry.column_id;
  *index_id = entry.index.index_id;
  std::free(entries);
  found->table_index = -1;
  for (int32_t t = 0; t < construct.num_tables && found->table_index < 0; ++t)
    if (db_equal_table_names(instance, construct.tables[t], found->owner.c_str(),
                             found->table.c_str()))
      found->table_index = t;
  if (found->table_index < 0)
    return -344;
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_table_name(found->column_id, found->owner.c_str(), name);
  found->document_table = name;
  return 0;
}

int32_t add_xpath(DB_STREAM *stream, const VL_SQL_CONSTRUCT &construct, const VL_QUERYINFO &query,
                  int32_t k, DB_XML_QUERY &xml)
{
  DB_INSTANCE *instance = stream->instance;
  DB_XML_XPATH xpath;
  int32_t index_id = 0;
  if (int32_t status = find_column(stream, construct, query.xpath_tables[k], query.xpath_columns[k],
                                   &xpath.column, &index_id);
      status != 0) {
    return status;
  }
  VL_REGINFO registration{};
  const std::string table = xpath.column.owner + "." + xpath.column.table;
  if (int32_t status =
          db_registration_of_table(instance, table.c_str(), stream->default_owner, &registration);
      status != 0) {
    return status;
  }
  const std::string id_column = xpath.column.document_table + ".VLM_XML_ID";
  const std::string prefix = "xq" + std::to_string(k) + "_";
  const XpathSearchTarget target{&registration, xpath.column.column_id, index_id, id_column.c_str(),
                                 prefix.c_str()};
  XpathSearch search{};
  if (int32_t status = db_generate_xpath_search(stream, target, query.xpath_exprs[k], &search);
      status != 0) {
    return status;
  }
  if (search.logfile_name[0]) {
    const int32_t status = DB_log_get_by_name(instance, search.logfile_name, &xpath.log);
    if (status != 0) {
      DB_log_delete(instance, search.logfile_name);
      return status;
    }
    char id_table[DB_QUALIFIED_NAME_SIZE];
    db_make_logfile_data_table_name(instance, &xpath.log, xpath.log.idtable_owner, id_table);
    xpath.log_table = id_table;
    xpath.log_alias = "XLF_" + std::to_string(xpath.column.column_id);
    for (const DB_XML_XPATH &other : xml.xpaths)
      if (other.log_alias == xpath.log_alias)
        xpath.log_alias += "_" + std::to_string(k);
  } else {
    xpath.sql = std::move(search.sql);
  }
  xml.xpaths.push_back(std::move(xpath));
  return 0;
}

int32_t add_property(DB_STREAM *stream, const VL_SQL_CONSTRUCT &construct,
                     const VL_QUERYINFO &query, int32_t k, DB_XML_QUERY &xml)
{
  DB_XML_PROPERTY property;
  int32_t index_id = 0;
  if (int32_t status = find_column(stream, construct, query.doc_prop_tables[k],
                                   query.doc_prop_columns[k], &property.column, &index_id);
      status != 0) {
    return status;
  }
  property.value = query.doc_props[k];
  xml.properties.push_back(std::move(property));
  return 0;
}

} // namespace

DB_XML_QUERY::~DB_XML_QUERY()
{
  for (const DB_XML_XPATH &xpath : xpaths)
    if (xpath.log.logfile_name[0])
      DB_log_delete(instance, xpath.log.logfile_name);
}

int32_t db_xml_query_init(DB_STREAM *stream, const VL_QUERYINFO *query, DB_XML_QUERY **out)
{
  *out = nullptr;
  const int32_t xpaths = query->num_xpath_exprs > 0 ? query->num_xpath_exprs : 0;
  const int32_t properties = query->num_doc_props > 0 ? query->num_doc_props : 0;
  if (xpaths == 0 && properties == 0)
    return 0;
  if ((xpaths > 0 && (!query->xpath_exprs || !query->xpath_tables || !query->xpath_columns)) ||
      (properties > 0 &&
       (!query->doc_props || !query->doc_prop_tables || !query->doc_prop_columns)))
    return -65;
  // The stream's copy of the query keeps its tables, not its restrictions.
  const VL_SQL_CONSTRUCT *construct = stream->query_info && stream->query_info->construct
                                          ? stream->query_info->construct
                                          : query->construct;
  if (!construct)
    return -259;
  DB_XML_QUERY *xml = new (std::nothrow) DB_XML_QUERY;
  if (!xml)
    return -12;
  xml->instance = stream->instance;
  int32_t status = 0;
  try {
    // Room for every restriction first: a log file made is never lost to
    // a failed append.
    xml->xpaths.reserve(static_cast<size_t>(xpaths));
    xml->properties.reserve(static_cast<size_t>(properties));
    for (int32_t k = 0; status == 0 && k < xpaths; ++k)
      status = add_xpath(stream, *construct, *query, k, *xml);
    for (int32_t k = 0; status == 0 && k < properties; ++k)
      status = add_property(stream, *construct, *query, k, *xml);
  } catch (const std::bad_alloc &) {
    status = -12;
  }
  if (status != 0) {
    delete xml;
    return status;
  }
  *out = xml;
  return 0;
}

int32_t db_xml_query_bind_count(const DB_XML_QUERY *xml)
{
  int32_t count = 0;
  for (size_t i = 0; xml && i < xml->xpaths.size(); ++i)
    count += static_cast<int32_t>(xml->xpaths[i].sql.binds.size());
  return count;
}

int32_t db_bind_xml_query_values(DB_XML_QUERY *xml, DB_SDA *statement)
{
  if (!xml)
    return 0;
  for (size_t k = 0; k < xml->xpaths.size(); ++k) {
    std::vector<std::string> &binds = xml->xpaths[k].sql.binds;
    for (size_t b = 0; b < binds.size(); ++b) {
      const std::string name = ":xq" + std::to_string(k) + "_" + std::to_string(b + 1);
      if (int32_t status = db_sda_bind_by_name(statement, name.c_str(), binds[b].data(),
                                               static_cast<int32_t>(binds[b].size() + 1), SQLT_STR,
                                               nullptr, nullptr);
          status != 0) {
        return status;
      }
    }
  }
  return 0;
}
