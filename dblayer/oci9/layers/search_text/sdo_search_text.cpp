// Oracle Spatial search statement pieces: the window geometry, the table
// list, the filter condition, the geometry and row-id columns and the
// by-clause rewrite.
#include "layers/search_text/sdo_search_text.h"

#include <strings.h>

#include <cctype>
#include <new>

#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "core/layer_query_record.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/table_equality.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/search_text/search_text.h"
#include "layers/table_aliases.h"
#include "runtime/registrations/registration_callback.h"
#include "vlm_reginfo.h"

namespace
{

constexpr int32_t kGeodeticRelease = 10;

bool name_character(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

bool topology_layer(const DB_STREAM *stream)
{
  return (stream->layer->eflags & DB_LAYER_STORAGE_TOPOLOGY) != 0;
}

// The versioned alias of query table t, empty for none.
std::string version_alias(const DB_STREAM *stream, int32_t t)
{
  const StateFilter *filter = stream->state_filter;
  if (!db_state_filter_is_versioned(filter) || t >= filter->table_count)
    return {};
  return filter->tables[t].alias;
}

int32_t release_code(DB_STREAM *stream, int32_t *code)
{
  DB_INSTANCE *instance = stream->instance;
  if (instance->dbms_release <= 0) {
    if (int32_t status = db_get_dbms_release(instance, &instance->dbms_release); status != 0)
      return status;
  }
  *code = instance->dbms_release;
  return 0;
}

} // namespace

std::string db_sdo_window_text(int32_t filter_number, bool geodetic)
{
  const std::string n = filter_number == 2 ? "2" : "1";
  std::string window = "MDSYS.SDO_GEOMETRY(:gtype" + n + ",:srid" + n + ",NULL,:elem_info" + n +
                       ",:ordinates" + n + ")";
  if (geodetic)
    window = "MDSYS.SDO_CS.VIEWPORT_TRANSFORM(" + window + ",:srid" +
             (filter_number == 2 ? "4" : "3") + ")";
  return window;
}

int32_t db_make_sdo_search_table_list(DB_STREAM *stream, std::string &list)
{
  try {
    list = topology_layer(stream)
               ? std::string(stream->layer_owner) + "." + stream->layer_table + " tg"
               : db_layer_table_from_item(stream);
    const VL_SQL_CONSTRUCT *construct =
        stream->query_info ? stream->query_info->construct : nullptr;
    for (int32_t t = 0; construct && t < construct->num_tables; ++t) {
      char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
      db_parse_table_name(stream->instance, construct->tables[t], stream->default_owner, nullptr,
                          owner, table);
      if (db_are_tables_equal(owner, table, nullptr, stream->layer_owner, stream->layer_table,
                              nullptr)) {
        continue;
      }
      list += std::string(",") + owner + "." + table + " ";
      if (std::string alias = version_alias(stream, t);
          !alias.empty() || !(alias = db_query_table_alias(stream, t)).empty())
        list += alias + " ";
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}

int32_t db_sdo_search_window(DB_STREAM *stream, int32_t filter_number, std::string &window)
{
  int32_t release = 0;
  if (int32_t status = release_code(stream, &release); status != 0)
    return status;
  const bool geodetic =
      (stream->layer->layer_mask & DB_LAYER_MASK_GEODETIC) && release >= kGeodeticRelease;
  if (geodetic)
    VLS_print_vlmerr(stream->instance->log, 1,
                     "spatialtype_spatial_query::geodetic layer query.\n");
  try {
    window = db_sdo_window_text(filter_number, geodetic);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}

int32_t db_add_spatialtype_spatial_query(DB_STREAM *stream, SQLstring *sql, int32_t filter_number)
{
  const int32_t kind = stream->layer_storage_kind;
  if (!db_is_sdo_kind(kind))
    return 0;
  std::string window;
  if (int32_t status = db_sdo_search_window(stream, filter_number, window); status != 0)
    return status;
  const SearchNames names = db_search_names(stream);
  SearchSql out(sql);
  if (names.versioned) {
    const char *alias = filter_number == 2 ? "a" : "b";
    return out
        .line({"mdsys.sdo_filter(", alias, ".", names.column, ", ", window,
               ", 'querytype=window') = 'TRUE'"})
        .status();
  }
  std::string tables;
  if (int32_t status = db_make_sdo_search_table_list(stream, tables); status != 0)
    return status;
  out.line({" ", tables});
  if (kind == DB_LAYER_STORAGE_TOPOLOGY)
    return out.line({" WHERE SDO_ANYINTERACT(tg.", names.column, ", ", window, ") = 'TRUE'"})
        .status();
  return out
      .line({" WHERE mdsys.sdo_filter(", names.layer_name, ".", names.column, ", ", window,
             ", 'querytype=window') = 'TRUE'"})
      .status();
}

int32_t db_add_spatialtype_search_columns(DB_STREAM *stream, SQLstring *sql, int32_t comma,
                                          int32_t count)
{
  const int32_t kind = stream->layer_storage_kind;
  if (!db_is_sdo_kind(kind))
    return -196;
  VL_REGINFO registration{};
  const std::string table = std::string(stream->layer_owner) + "." + stream->layer_table;
  if (int32_t status = db_registration_get_by_name(stream->instance, table.c_str(), &registration);
      status != 0) {
    return status;
  }
  if (!registration.rowid_column[0])
    return -186;
  const std::string column = stream->layer->spatial_column;
  SearchSql out(sql);
  if (comma)
    out.add({","});
  if (kind == DB_LAYER_STORAGE_TOPOLOGY)
    out.line({"tg.", column, ".get_geometry(),tg.", registration.rowid_column, " "});
  else
    out.line({db_layer_table_qualifier(stream), ".", column, ",", db_layer_table_qualifier(stream),
              ".", registration.rowid_column, " "});
  stream->row_id_position = count + 1;
  stream->added_row_id_column = 1;
  return out.status();
}

std::string db_qualify_spatial_column_fids(const std::string &by, const std::string &column)
{
  std::string out;
  char quote = 0;
  const size_t n = column.size();
  for (size_t i = 0; i < by.size();) {
    const char c = by[i];
    if (quote || c == '\'' || c == '"') {
      quote = quote ? (c == quote ? 0 : quote) : c;
      out += by[i++];
      continue;
    }
    const size_t end = i + n;
    const bool word = n > 0 && (i == 0 || !name_character(by[i - 1])) && end <= by.size() &&
                      strncasecmp(by.c_str() + i, column.c_str(), n) == 0 &&
                      (end == by.size() || !name_character(by[end]));
    if (!word) {
      out += by[i++];
      continue;
    }
    out.append(by, i, n);
    if (end == by.size() || by[end] != '.')
      out += ".fid";
    i = end;
  }
  return out;
}
