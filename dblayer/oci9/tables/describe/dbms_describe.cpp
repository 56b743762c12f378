// A select described by the database: "SELECT <columns> FROM <tables>"
// with each column qualified by its table's owner when it names one of
// the query's tables; a select the database refuses is tried again with
// the feature tables of the tables' layers joined in.
#include <cstdlib>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "tables/describe/select_describe.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_errlog.h"

namespace
{

struct ParsedTable {
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
};

// The query's tables as owner and table; false when one is not a plain
// identifier, which the statement text may not carry.
bool parse_tables(DB_INSTANCE *instance, const VL_SQL_CONSTRUCT &construct,
                  std::vector<ParsedTable> &tables)
{
  for (int32_t t = 0; t < construct.num_tables; ++t) {
    ParsedTable parsed{};
    db_parse_table_name(instance, construct.tables[t], instance->user_name, nullptr, parsed.owner,
                        parsed.table);
    if (!db_is_plain_identifier(parsed.owner, DB_OWNER_NAME_SIZE) ||
        !db_is_plain_identifier(parsed.table, DB_TABLE_NAME_SIZE)) {
      return false;
    }
    tables.push_back(parsed);
  }
  return true;
}

std::string qualified(const ParsedTable &table)
{
  return std::string(table.owner) + "." + table.table;
}

// A select entry as the statement writes it.
std::string select_entry(DB_INSTANCE *instance, const std::string &entry,
                         const std::vector<ParsedTable> &tables)
{
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE], column[DB_COLUMN_NAME_SIZE],
      aggregate[DB_TABLE_NAME_SIZE];
  db_parse_column_with_aggregate(instance, entry.c_str(), instance->user_name, owner, table, column,
                                 aggregate);
  if (table[0] == '\0')
    return entry;
  const ParsedTable *named = nullptr;
  for (const ParsedTable &candidate : tables)
    if (db_compare_names(instance, candidate.owner, owner) == 0 &&
        db_compare_names(instance, candidate.table, table) == 0) {
      named = &candidate;
    }
  if (!named)
    return entry;
  std::string text = qualified(*named) + "." + column;
  return aggregate[0] ? std::string(aggregate) + "(" + text + ")" : text;
}

// ", <feature table> <spatial column>" of the layer on the table, which
// lets select entries that name feature-table columns through the spatial
// column describe; empty when the table has no layer of a feature table.
std::string feature_table_item(DB_INSTANCE *instance, const ParsedTable &table)
{
  VL_LAYERINFO *layer = nullptr;
  if (DB_layer_get_info_by_table_name(instance, nullptr, qualified(table).c_str(), nullptr,
                                      instance->user_name, &layer) != 0 ||
      !db_is_plain_identifier(layer->spatial_column, DB_COLUMN_NAME_SIZE)) {
    return {};
  }
  char feature_table[DB_QUALIFIED_NAME_SIZE];
  db_get_feature_table_name(layer, feature_table, 1);
  if (qualified(table) == feature_table)
    return {};
  return std::string(",") + feature_table + " " + layer->spatial_column;
}

struct DescribedArrays {
  VL_COLUMN_DEF *columns = nullptr;
  int32_t *sizes = nullptr;
  int32_t *types = nullptr;
  ~DescribedArrays()
  {
    release();
  }
  void release()
  {
    std::free(columns);
    std::free(sizes);
    std::free(types);
    columns = nullptr;
    sizes = types = nullptr;
  }
};

// Describes the select; when the database refuses it, describes it again
// with the feature table of each query table's layer joined in turn.
int32_t describe_with_feature_tables(DB_INSTANCE *instance, const std::string &sql,
                                     const std::vector<ParsedTable> &tables, int32_t count,
                                     DescribedArrays &out)
{
  int32_t status =
      db_describe_sql_stmt(instance, sql.c_str(), count, &out.columns, &out.sizes, &out.types);
  std::string joined = sql;
  for (size_t t = 0; status != 0 && t < tables.size(); ++t) {
    const std::string item = feature_table_item(instance, tables[t]);
    if (item.empty())
      continue;
    joined += item;
    out.release();
    status =
        db_describe_sql_stmt(instance, joined.c_str(), count, &out.columns, &out.sizes, &out.types);
    if (status == 0)
      VLS_print_vlmerr(instance->log, 1, "   Described (F-table) SQL << %s >>\n", joined.c_str());
  }
  return status;
}

// Describes what the registry left of a partly built entry afresh.
void reset_positions(SelectDescription &entry)
{
  entry.row_id_position = entry.shape_position = entry.raster_position = -1;
  entry.cad_position = entry.text_position = -1;
  entry.row_id_text.clear();
  entry.xml_positions.clear();
  entry.flags &= ~(DB_DESC_ROW_ID | DB_DESC_TWO_ROW_IDS | DB_DESC_STAR);
}

} // namespace

int32_t db_describe_through_dbms(DB_INSTANCE *instance, SelectDescription &entry,
                                 const VL_QUERYINFO *query)
{
  reset_positions(entry);
  std::vector<ParsedTable> tables;
  if (!query->construct || !parse_tables(instance, *query->construct, tables) || tables.empty())
    return -1;
  std::string sql = "SELECT ";
  for (size_t i = 0; i < entry.column_names.size(); ++i)
    sql += (i ? "," : "") + select_entry(instance, entry.column_names[i], tables);
  sql += " FROM ";
  for (size_t t = 0; t < tables.size(); ++t)
    sql += (t ? "," : "") + qualified(tables[t]);
  VLS_print_vlmerr(instance->log, 1, "   Described (desc_cache) SQL << %s >>\n", sql.c_str());

  const auto count = static_cast<int32_t>(entry.column_names.size());
  DescribedArrays described;
  if (int32_t status = describe_with_feature_tables(instance, sql, tables, count, described);
      status != 0) {
    return status;
  }
  const VL_COLUMN_DEF *columns = described.columns;
  const int32_t *sizes = described.sizes, *types = described.types;
  int32_t extra = 0;
  if (int32_t found = db_get_num_cols_from_dbms_types(instance, query->construct->tables[0],
                                                      nullptr, types, count, &extra);
      found != 0) {
    return found;
  }
  entry.described_count = count;
  entry.columns.assign(columns, columns + count);
  entry.fetch_sizes.assign(sizes, sizes + count);
  entry.fetch_types.assign(types, types + count);
  entry.columns.resize(static_cast<size_t>(count + extra));
  entry.fetch_sizes.resize(entry.columns.size());
  entry.fetch_types.resize(entry.columns.size());
  return 0;
}
