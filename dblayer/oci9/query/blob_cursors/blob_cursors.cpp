#include "query/blob_cursors/blob_cursors.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "oci.h"
#include "vlm_dbtables.h"

namespace
{

struct TableName {
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
};

TableName parse_table(DB_INSTANCE *instance, const char *name, const char *user)
{
  TableName parsed{};
  db_parse_table_name(instance, name, user, nullptr, parsed.owner, parsed.table);
  return parsed;
}

// A table of the construct as written ("[owner.]table [alias]"): its name
// and the alias the query gives it ("" without one).
struct ConstructTable {
  std::string name;
  std::string alias;
};

ConstructTable construct_table(const char *entry)
{
  const std::string text(entry);
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos)
    return {};
  const size_t name_end = text.find_first_of(" \t", start);
  if (name_end == std::string::npos)
    return {text.substr(start), ""};
  const size_t alias_start = text.find_first_not_of(" \t", name_end);
  const size_t alias_end = alias_start == std::string::npos
                               ? std::string::npos
                               : text.find_first_of(" \t", alias_start);
  return {text.substr(start, name_end - start),
          alias_start == std::string::npos ? ""
                                           : text.substr(alias_start, alias_end - alias_start)};
}

// The query table's versioned read: its registration's adds table and
// row-id column.
void mark_versioned(const StateFilter *filter, int32_t t, BlobCursor &cursor)
{
  if (!filter || t >= filter->table_count || filter->tables[t].registration_id <= 0)
    return;
  const StateFilterTable &entry = filter->tables[t];
  char adds[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(entry.registration_id,
                          cursor.owner.empty() ? nullptr : cursor.owner.c_str(), adds);
  cursor.versioned = 1;
  cursor.rowid_column = entry.rowid_column;
  cursor.adds_table = adds;
}

bool has_column(DB_INSTANCE *instance, const char *table, const char *column)
{
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (DB_table_describe(instance, table, nullptr, &count, &columns) != 0)
    return false;
  bool found = false;
  for (int16_t c = 0; c < count && !found; ++c)
    found = strcasecmp(columns[c].column_name, column) == 0;
  std::free(columns);
  return found;
}

// The table that holds the cursor's column: the one its name gives, the
// only table, or the first whose columns include it.
void find_table(DB_STREAM *stream, const VL_SQL_CONSTRUCT *construct, const StateFilter *filter,
                const std::string &column, BlobCursor &cursor)
{
  DB_INSTANCE *instance = stream->instance;
  const char *user = stream->default_owner;
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE], name[DB_COLUMN_NAME_SIZE];
  // An expanded "t.*" names its columns with a blank in front.
  const size_t start = column.find_first_not_of(' ');
  db_parse_column_name(instance, column.c_str() + (start == std::string::npos ? 0 : start), user,
                       nullptr, owner, table, name);
  const bool two_dots = std::count(column.begin(), column.end(), '.') >= 2;
  for (int32_t t = 0; t < construct->num_tables; ++t) {
    const ConstructTable entry = construct_table(construct->tables[t]);
    const TableName parsed = parse_table(instance, entry.name.c_str(), user);
    // A column qualified by the table's alias belongs to the table itself.
    const bool by_alias = table[0] && !two_dots && !entry.alias.empty() &&
                          strcasecmp(entry.alias.c_str(), table) == 0;
    const bool chosen =
        by_alias || (table[0] ? strcasecmp(parsed.table, table) == 0
                              : construct->num_tables == 1 ||
                                    has_column(instance, entry.name.c_str(), name));
    if (!chosen)
      continue;
    cursor.table = table[0] && !by_alias ? table : parsed.table;
    cursor.owner = table[0] && !by_alias ? (two_dots ? owner : "") : parsed.owner;
    cursor.alias = entry.alias;
    mark_versioned(filter, t, cursor);
    return;
  }
  if (table[0]) {
    cursor.table = table;
    cursor.owner = two_dots ? owner : "";
  }
}

} // namespace

std::string db_blob_cursor_statement(const BlobCursor &cursor)
{
  const std::string head = "SELECT " + cursor.column_name + " ";
  const std::string qualifier = cursor.owner.empty() ? std::string() : cursor.owner + ".";
  const std::string table = qualifier + cursor.table;
  std::string text = head + " FROM " + table;
  if (!cursor.versioned)
    return text + " WHERE  " + table + ".rowid = :rowid0";
  const std::string &adds = cursor.adds_table;
  text += " WHERE  " + table + "." + cursor.rowid_column + " = :rowid0";
  text += " UNION ALL " + head + " FROM " + adds + " WHERE  " + adds + "." + cursor.rowid_column +
          " = :rowid0 AND " + adds + ".VLM_STATE_ID = :state_id0";
  return text;
}

int32_t db_expand_star_column(DB_INSTANCE *instance, const char *column,
                              const VL_SQL_CONSTRUCT *construct, std::vector<std::string> &names)
{
  names.clear();
  try {
    const std::string text(column);
    auto add_table = [&](const std::string &table, const std::string &prefix) {
      int16_t count = 0;
      VL_COLUMN_DEF *columns = nullptr;
      if (int32_t status = DB_table_describe(instance, table.c_str(), nullptr, &count, &columns);
          status != 0) {
        return status;
      }
      for (int16_t c = 0; c < count; ++c)
        names.push_back(prefix + columns[c].column_name);
      std::free(columns);
      return 0;
    };
    if (text == "*") {
      for (int32_t t = 0; t < construct->num_tables; ++t)
        if (int32_t status = add_table(construct_table(construct->tables[t]).name, "");
            status != 0) {
          return status;
        }
      return 0;
    }
    const std::string qualifier = text.substr(0, text.size() - 2); // "t" of "t.*"
    std::string table = qualifier;
    if (std::count(text.begin(), text.end(), '.') < 2) {
      for (int32_t t = 0; t < construct->num_tables; ++t) {
        const ConstructTable entry = construct_table(construct->tables[t]);
        char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
        db_parse_table_name(instance, entry.name.c_str(), instance->user_name, nullptr, owner,
                            name);
        if (strcasecmp(name, qualifier.c_str()) == 0 ||
            strcasecmp(entry.alias.c_str(), qualifier.c_str()) == 0) {
          table = entry.name;
        }
      }
    }
    return add_table(table, " " + qualifier + ".");
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t db_prepare_blob_cursors(DB_STREAM *stream, DB_BLOB_CURSORS &blobs,
                                std::vector<std::string> &columns, const int32_t *oracle_types,
                                const VL_COLUMN_DEF *described, int32_t described_count,
                                const VL_SQL_CONSTRUCT *construct, const StateFilter *filter)
{
  db_free_blob_cursors(blobs);
  blobs.cursors.clear();
  blobs.added_columns = 0;
  try {
    int32_t blob_count = 0;
    for (int32_t c = 0; c < described_count; ++c)
      blob_count += oracle_types[c] == SQLT_LBI;
    if (blob_count == 0)
      return 0;
    // The user's list with "*" items expanded, to name each position.
    std::vector<std::string> expanded;
    for (const std::string &column : columns) {
      if (column.find('*') == std::string::npos) {
        expanded.push_back(column);
        continue;
      }
      std::vector<std::string> names;
      if (int32_t status =
              db_expand_star_column(stream->instance, column.c_str(), construct, names);
          status != 0) {
        return status;
      }
      expanded.insert(expanded.end(), names.begin(), names.end());
    }
    columns = expanded;
    const auto user_count = static_cast<int32_t>(columns.size());
    for (int32_t c = 0; c < described_count && c < user_count; ++c) {
      if (oracle_types[c] != SQLT_LBI)
        continue;
      BlobCursor cursor;
      cursor.column_name = described[c].column_name;
      cursor.nulls_allowed = described[c].nulls_allowed;
      cursor.column_position = c;
      find_table(stream, construct, filter, columns[static_cast<size_t>(c)], cursor);
      blobs.cursors.push_back(std::move(cursor));
    }
    // Each cursor's hidden identity columns, at positions of their own.
    for (BlobCursor &cursor : blobs.cursors) {
      cursor.statement = db_blob_cursor_statement(cursor);
      const std::string table =
          (cursor.owner.empty() ? std::string() : cursor.owner + ".") + cursor.table;
      auto add = [&](const std::string &entry) {
        columns.push_back(entry);
        ++blobs.added_columns;
        return static_cast<int32_t>(columns.size()) - 1;
      };
      if (!cursor.versioned) {
        cursor.identity_position = add((cursor.alias.empty() ? table : cursor.alias) + ".rowid");
        continue;
      }
      const std::string alias = [&] {
        for (int32_t t = 0; filter && t < filter->table_count; ++t)
          if (strcasecmp(
                  parse_table(stream->instance, filter->tables[t].table_name, stream->default_owner)
                      .table,
                  cursor.table.c_str()) == 0) {
            return std::string(filter->tables[t].alias);
          }
        return cursor.alias.empty() ? table : cursor.alias;
      }();
      cursor.row_id_position = add(alias + "." + cursor.rowid_column);
      cursor.identity_position = add(alias + ".union_rowid");
      cursor.state_position = add(alias + ".VLM_STATE_ID");
    }
    if (blobs.deferred)
      return 0;
    for (BlobCursor &cursor : blobs.cursors) {
      db_sda_init(stream->instance, &cursor.sda);
      cursor.sda.binds_requested = cursor.versioned ? 2 : 1;
      cursor.sda.defines_requested = 1;
      if (db_sda_prepare_stmt(&cursor.sda, cursor.statement.c_str()) != 0) {
        const DB_ORA_ERROR error = db_sda_oci_error(&cursor.sda);
        stream->error.vlm_error = -51;
        stream->error.ext_error = error.code;
        db_sda_free(&cursor.sda);
        db_free_blob_cursors(blobs);
        return -51;
      }
      cursor.prepared = 1;
    }
  } catch (const std::bad_alloc &) {
    db_free_blob_cursors(blobs);
    return -12;
  }
  return 0;
}

void db_free_blob_cursors(DB_BLOB_CURSORS &blobs)
{
  for (BlobCursor &cursor : blobs.cursors) {
    if (cursor.prepared)
      db_sda_free(&cursor.sda);
    cursor.prepared = 0;
  }
}
