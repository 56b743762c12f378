#include "layers/table_aliases.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/layer_query_record.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "layers/clause_checks.h"

namespace
{

constexpr int32_t kInvalidSyntax = -42;
constexpr int32_t kAliasSize = 32; // the versioned reads' alias field

bool is_blank(char c)
{
  return c == ' ' || c == '\t';
}

// The position of the query table that holds the stream's layer, or -1.
int32_t layer_table_position(const DB_STREAM *stream)
{
  const VL_SQL_CONSTRUCT *construct = stream->query_info ? stream->query_info->construct : nullptr;
  if (!stream->layer || !construct)
    return -1;
  for (int32_t t = 0; t < construct->num_tables; ++t) {
    char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
    db_parse_table_name(stream->instance, construct->tables[t], stream->default_owner, nullptr,
                        owner, table);
    if (strcasecmp(owner, stream->layer_owner) == 0 && strcasecmp(table, stream->layer_table) == 0)
      return t;
  }
  return -1;
}

} // namespace

bool db_split_query_table(const char *entry, std::string &name, std::string &alias)
{
  name.clear();
  alias.clear();
  if (!entry)
    return false;
  const char *end = entry;
  for (bool quoted = false; *end && (quoted || !is_blank(*end)); ++end)
    quoted = *end == '"' ? !quoted : quoted;
  name.assign(entry, end);
  const char *start = end + std::strspn(end, " \t");
  alias = start;
  return db_is_query_table_name(name.c_str()) &&
         (alias.empty() || db_is_plain_identifier(alias.c_str(), kAliasSize));
}

int32_t db_take_query_table_aliases(DB_STREAM *stream)
{
  DB_LAYER_QUERY *query = db_layer_query_of(stream);
  if (!query)
    return -12;
  query->table_aliases.clear();
  const VL_SQL_CONSTRUCT *construct = stream->query_info ? stream->query_info->construct : nullptr;
  try {
    for (int32_t t = 0; construct && t < construct->num_tables; ++t) {
      std::string name, alias;
      if (!db_split_query_table(construct->tables[t], name, alias))
        return kInvalidSyntax;
      // The name is the entry's head: it fits the entry's row.
      std::memcpy(construct->tables[t], name.c_str(), name.size() + 1);
      query->table_aliases.push_back(alias);
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}

std::string db_query_table_alias(const DB_STREAM *stream, int32_t t)
{
  const DB_LAYER_QUERY *query = stream->layer_query;
  if (!query || t < 0 || static_cast<size_t>(t) >= query->table_aliases.size())
    return {};
  return query->table_aliases[static_cast<size_t>(t)];
}

std::string db_layer_table_alias(const DB_STREAM *stream)
{
  return db_query_table_alias(stream, layer_table_position(stream));
}

std::string db_layer_table_qualifier(const DB_STREAM *stream)
{
  const std::string alias = db_layer_table_alias(stream);
  return alias.empty() ? std::string(stream->layer_owner) + "." + stream->layer_table : alias;
}

std::string db_layer_table_from_item(const DB_STREAM *stream)
{
  const std::string alias = db_layer_table_alias(stream);
  return std::string(stream->layer_owner) + "." + stream->layer_table +
         (alias.empty() ? "" : " " + alias);
}

std::string db_unaliased_column(const DB_STREAM *stream, const char *column)
{
  const char *dot = std::strchr(column, '.');
  const DB_LAYER_QUERY *query = stream->layer_query;
  if (!dot || std::strchr(dot + 1, '.') || !query)
    return column;
  const std::string qualifier(column, dot);
  for (size_t t = 0; t < query->table_aliases.size(); ++t)
    if (!query->table_aliases[t].empty() &&
        strcasecmp(query->table_aliases[t].c_str(), qualifier.c_str()) == 0) {
      char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
      db_parse_table_name(stream->instance, stream->query_info->construct->tables[t],
                          stream->default_owner, nullptr, owner, table);
      return std::string(owner) + "." + table + dot;
    }
  return column;
}
