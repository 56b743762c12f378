// The state read of a query: one entry per table of the construct, the
// multiversioned ones with their registration and columns, and the lineage
// texts of the stream's state selections.
#include "streams/queries/state_select_build.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <strings.h>

#include "core/state_filter.h"
#include "layers/table_aliases.h"
#include "main/server_connection.h"
#include "schema/registry.h"
#include "streams/state_selection.h"
#include "vlm_dbtables.h"
#include "vlm_dbversions.h"

namespace
{

constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr VL_ERROR_CODE kColumnNotFound = -38;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr int32_t kBlobType = 6;

// The part of a name after its last dot.
const char *last_part(const char *name)
{
  const char *dot = std::strrchr(name, '.');
  return dot ? dot + 1 : name;
}

// A selected name's qualifier ("owner.table" or "table" before its column)
// names the construct's table `table`.
bool qualifier_names(const char *selected, const char *table)
{
  const char *column = last_part(selected);
  if (column == selected)
    return true;
  const size_t length = static_cast<size_t>(column - 1 - selected);
  if (std::strlen(table) == length && strncasecmp(selected, table, length) == 0)
    return true;
  // "table.column" against "owner.table", or the other way round.
  const char *qualifier_table = selected;
  for (const char *at = selected; at < column - 1; ++at)
    if (*at == '.')
      qualifier_table = at + 1;
  const size_t table_length = static_cast<size_t>(column - 1 - qualifier_table);
  const char *table_part = last_part(table);
  return std::strlen(table_part) == table_length &&
         strncasecmp(qualifier_table, table_part, table_length) == 0;
}

// A selected name qualified by the table's alias.
bool qualifier_is_alias(const char *selected, const char *alias)
{
  const char *column = last_part(selected);
  const size_t length = column == selected ? 0 : static_cast<size_t>(column - 1 - selected);
  return length > 0 && std::strlen(alias) == length && strncasecmp(selected, alias, length) == 0;
}

// Whether the query selects `column` of the table (named by its name or
// alias); -38 in *status for a name of a one-table construct qualified
// with another table.
bool selected(const char *column, const char *table, const char *alias, char **columns,
              int32_t count, bool one_table, VL_ERROR_CODE *status)
{
  bool found = false;
  for (int32_t i = 0; i < count; ++i) {
    if (!columns[i])
      continue;
    if (!qualifier_names(columns[i], table) && !qualifier_is_alias(columns[i], alias)) {
      if (one_table)
        *status = kColumnNotFound;
      continue;
    }
    const char *part = last_part(columns[i]);
    found = found || std::strcmp(part, "*") == 0 || strcasecmp(part, column) == 0;
  }
  return found;
}

// The columns the versioned view of the table carries: every column but
// large objects, which only the query's own or annotation's come along.
VL_ERROR_CODE table_columns(Server_Stream *stream, const VL_REGINFO &registration, char **columns,
                            int32_t count, bool one_table, StateFilterTable *entry)
{
  int16_t described = 0;
  VL_COLUMN_DEF *definitions = nullptr;
  VL_ERROR_CODE status = DB_table_describe(stream->connection->dbms, entry->table_name,
                                           &registration, &described, &definitions);
  if (status != 0)
    return status;
  entry->columns = static_cast<char **>(std::calloc(described > 0 ? described : 1, sizeof(char *)));
  if (!entry->columns)
    status = kNoMemory;
  for (int16_t i = 0; status == 0 && i < described; ++i) {
    const VL_COLUMN_DEF &column = definitions[i];
    const bool wanted = selected(column.column_name, entry->table_name, entry->alias, columns,
                                 count, one_table, &status);
    if (status != 0)
      break;
    if (column.vlm_type == kBlobType) {
      if (strcasecmp(column.column_name, "VL_ANNO_CAD_DATA") != 0 && !wanted)
        continue;
      entry->check_registered_columns = 1;
    }
    char *&name = entry->columns[entry->column_count];
    name = strdup(column.column_name);
    if (!name)
      status = kNoMemory;
    else
      ++entry->column_count;
  }
  std::free(definitions);
  return status;
}

VL_ERROR_CODE fail(Server_Stream *stream, VL_ERROR_CODE status)
{
  state_select_free(stream);
  return status;
}

// The lineage texts of a difference read, and the kind reduced to 16 when
// a text it needs is empty.
VL_ERROR_CODE difference_texts(Server_Stream *stream, StateFilter *filter)
{
  DB_INSTANCE *instance = stream->connection->dbms;
  const VL_STATEINFO &primary = stream->primary.state;
  const VL_STATEINFO &difference = stream->difference.state;
  filter->diff_state_id = difference.id;
  filter->diff_lineage_name = difference.lineage_name;
  VL_ERROR_CODE status =
      DB_state_lineage_string(instance, &difference, nullptr, 0, &filter->diff_lineage_list, 0, 0,
                              DB_STATE_SLOT_DIFF_LINEAGE);
  if (status == 0)
    status = DB_state_sublineage_string(instance, &primary, &difference, nullptr, 0, 0,
                                        &filter->sublineage_list, 0, 0);
  if (status == 0)
    status = DB_state_sublineage_string(instance, &difference, &primary, nullptr, 0, 0,
                                        &filter->diff_sublineage_list, 0, 1);
  if (status == 0)
    status = DB_state_past_sublineage_string(instance, &primary, &difference, nullptr, 0, 0,
                                             &filter->common_lineage_list);
  if (status != 0)
    return status;
  auto empty = [](const char *text) { return !text || text[0] == '\0'; };
  filter->kind = static_cast<StateFilterKind>(state_filter_reduced_kind(
      filter->kind, empty(filter->sublineage_list), empty(filter->diff_sublineage_list),
      empty(filter->common_lineage_list)));
  if (filter->kind == STATE_FILTER_DIFF_RETURNS_NO_ROWS)
    for (char **text : {&filter->lineage_list, &filter->diff_lineage_list, &filter->sublineage_list,
                        &filter->diff_sublineage_list, &filter->common_lineage_list}) {
      std::free(*text);
      *text = nullptr;
    }
  return 0;
}

} // namespace

extern "C" {

int32_t state_filter_kind_of_difference(int32_t difference_kind)
{
  static constexpr int32_t kinds[] = {6, 7, 8, 9, 10, 11, 14, 15, 12, 13};
  if (difference_kind < 1 || difference_kind > 10)
    return 0;
  return kinds[difference_kind - 1];
}

int32_t state_filter_reduced_kind(int32_t kind, int32_t primary_sublineage_empty,
                                  int32_t difference_sublineage_empty,
                                  int32_t past_sublineage_empty)
{
  const bool no_rows =
      (primary_sublineage_empty && kind >= 8 && kind <= 15) ||
      (difference_sublineage_empty && (kind == 6 || kind == 7 || kind == 9 || kind == 10)) ||
      (past_sublineage_empty && kind == 14);
  return no_rows ? STATE_FILTER_DIFF_RETURNS_NO_ROWS : kind;
}

VL_ERROR_CODE state_select_initialize(Server_Stream *stream, const VL_SQL_CONSTRUCT *construct,
                                      char **columns, int32_t count, int32_t difference_off)
{
  state_select_free(stream);
  Server_Connection *conn = stream->connection;
  const int32_t tables = construct ? construct->num_tables : 0;
  const bool one_table = tables == 1;
  StateFilter *filter = nullptr;
  bool versioned_found = false;
  for (int32_t t = 0; t < tables; ++t) {
    if (versioned_found && !stream->primary.active)
      break;
    // A table the query aliases is read under its alias; the query's
    // set-up refuses a table that does not split.
    std::string name, alias;
    if (!db_split_query_table(construct->tables[t], name, alias))
      continue;
    VL_REGINFO registration{};
    VL_ERROR_CODE status = registration_get_by_name(conn->registry, name.c_str(), &registration);
    if (status == kNotRegistered)
      continue;
    if (status != 0)
      return fail(stream, status);
    if ((registration.flags & VL_REG_MULTIVERSION) == 0)
      continue;
    SV_STATE_SELECTION &primary = stream->primary;
    if (!primary.active && primary.refresh_mode == SV_STATE_FOLLOW_DEFAULT &&
        primary.state.id == 0 && conn->sm_server) {
      primary.state.id =
          static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_DEFAULT_STATE_ID));
      primary.active = primary.state.id != 0;
    }
    if (!primary.active) {
      versioned_found = true;
      continue;
    }
    if (!filter) {
      if ((status = stream_lock_filter_state(stream)) != 0)
        return fail(stream, status);
      if ((status = user_state_read_access(stream)) != 0)
        return fail(stream, status);
      filter = static_cast<StateFilter *>(std::calloc(1, sizeof(StateFilter)));
      if (filter)
        filter->tables = static_cast<StateFilterTable *>(
            std::calloc(static_cast<size_t>(tables), sizeof(StateFilterTable)));
      if (!filter || !filter->tables) {
        std::free(filter);
        return fail(stream, kNoMemory);
      }
      filter->table_count = tables;
      filter->spatial_table_pos = -1;
      stream->state_select = filter;
      for (int32_t e = 0; e < tables; ++e) {
        std::string table, ignored;
        db_split_query_table(construct->tables[e], table, ignored);
        std::snprintf(filter->tables[e].table_name, sizeof filter->tables[e].table_name, "%s",
                      table.c_str());
      }
    }
    StateFilterTable &entry = filter->tables[t];
    entry.registration_id = registration.reg_id;
    std::snprintf(entry.rowid_column, sizeof entry.rowid_column, "%s", registration.rowid_column);
    if (alias.empty())
      std::snprintf(entry.alias, sizeof entry.alias, "V__%d", registration.reg_id);
    else
      std::snprintf(entry.alias, sizeof entry.alias, "%s", alias.c_str());
    if ((status = table_columns(stream, registration, columns, count, one_table, &entry)) != 0)
      return fail(stream, status);
    versioned_found = true;
  }
  if (!versioned_found)
    return fail(stream, 0);
  if (!stream->primary.active) {
    if (!filter) {
      filter = static_cast<StateFilter *>(std::calloc(1, sizeof(StateFilter)));
      if (!filter)
        return fail(stream, kNoMemory);
      filter->spatial_table_pos = -1;
      stream->state_select = filter;
    }
    filter->kind = STATE_FILTER_UNVERSIONED;
    return 0;
  }
  const VL_STATEINFO &primary = stream->primary.state;
  filter->state_id = primary.id;
  filter->lineage_name = primary.lineage_name;
  if (const VL_ERROR_CODE status =
          DB_state_lineage_string(conn->dbms, &primary, nullptr, 0, &filter->lineage_list, 0, 0,
                                  DB_STATE_SLOT_SOURCE_LINEAGE);
      status != 0)
    return fail(stream, status);
  const int32_t difference_kind = difference_off ? 0 : stream->difference_kind;
  if (difference_kind == 0) {
    filter->kind = STATE_FILTER_NORMAL;
    return 0;
  }
  filter->kind = static_cast<StateFilterKind>(state_filter_kind_of_difference(difference_kind));
  if (const VL_ERROR_CODE status = difference_texts(stream, filter); status != 0)
    return fail(stream, status);
  return 0;
}

} // extern "C"
