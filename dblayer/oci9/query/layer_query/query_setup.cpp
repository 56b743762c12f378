// The set-up of a layer query and the constraints set after it.
#include "query/layer_query/query_setup.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream/stream_layer.h"
#include "core/value_conversions.h"
#include "layers/cache/stream_layers.h"
#include "layers/clause_checks.h"
#include "layers/table_aliases.h"
#include "query/blob_cursors/blob_cursors.h"
#include "query/filters/feature_tests.h"
#include "query/filters/stream_filters.h"
#include "query/input_binds.h"
#include "query/layer_query/from_where.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/select_list.h"
#include "query/layer_query/xml_query.h"
#include "query/query_fetch.h"
#include "query/stream_auto_log.h"
#include "runtime/registrations/registration_callback.h"
#include "tables/describe/describe_cache.h"
#include "tables/describe/feature_join_columns.h"
#include "tables/describe/select_info.h"
#include "tables/raster_columns/stream_raster_column.h"
#include "versions/row_locks.h"
#include "vlm_dblayers.h"
#include "vlm_record_checks.h"

namespace
{

constexpr int32_t kSelectPrivilege = 0x2;
constexpr int32_t kRowLockModes = 0xe9;
constexpr int32_t kRegisteredLayer = 0x4;
constexpr int32_t kRegisteredView = 0x80;
constexpr int32_t kAbstractType = -320;

// The log file's table must be one of the query's; a layer log must be
// the stream's layer's.
int32_t check_log(DB_STREAM *stream, const VL_SQL_CONSTRUCT &construct, const VL_LOGINFO &log,
                  VL_LAYERINFO *layer)
{
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(stream->instance, log.table_name, stream->default_owner, nullptr, owner,
                      table);
  for (int32_t t = 0; t < construct.num_tables; ++t) {
    char query_owner[DB_OWNER_NAME_SIZE], query_table[DB_TABLE_NAME_SIZE];
    db_parse_table_name(stream->instance, construct.tables[t], stream->default_owner, nullptr,
                        query_owner, query_table);
    if (strcasecmp(owner, query_owner) != 0 || strcasecmp(table, query_table) != 0)
      continue;
    if (!stream->layer && layer)
      db_stream_take_layer(stream, layer);
    if ((log.flags & DB_LOG_OF_LAYER) && stream->layer &&
        log.registration_id != stream->layer->layer_id) {
      return -133;
    }
    return 0;
  }
  return -24;
}

// The raster column the query selects, if any, which its tile reads use.
int32_t init_raster_column(DB_STREAM *stream)
{
  const VL_QUERYINFO &info = *stream->query_info;
  const VL_SQL_CONSTRUCT &construct = *info.construct;
  const int16_t count = static_cast<int16_t>(std::clamp<int32_t>(info.num_columns, 0, INT16_MAX));
  return db_raster_column_init(stream, count, info.columns, construct.num_tables, construct.tables,
                               DB_RASTER_ACCESS_SELECT);
}

// Servers before release 10 join a registered view's feature table without
// the outer-join marker: true when one of the query's tables is one there.
bool old_release_registered_view(DB_STREAM *stream, const VL_SQL_CONSTRUCT &construct)
{
  if (stream->instance->dbms_release >= 10)
    return false;
  for (int32_t t = 0; t < construct.num_tables; ++t) {
    VL_REGINFO registration{};
    if (db_registration_of_table(stream->instance, construct.tables[t], stream->default_owner,
                                 &registration) == 0 &&
        (registration.flags & kRegisteredView))
      return true;
  }
  return false;
}

// An object column of the select must be the layer's spatial column.
int32_t db_check_object_column(DB_STREAM *stream)
{
  DB_SDA *statement = &stream->attribute;
  for (int32_t position = 1;; ++position) {
    DB_PARAM_DESC column{};
    if (db_sda_describe_params(statement, &column, position) != 0)
      return 0; // past the last column
    if (!column.type_name[0] || !column.schema_name[0])
      continue;
    column.name[column.name_length < sizeof column.name ? column.name_length
                                                        : sizeof column.name - 1] = '\0';
    const bool geometry = strcasecmp(column.type_name, "SDO_GEOMETRY") == 0;
    if (!geometry || !stream->layer || strcasecmp(column.name, stream->spatial_column) != 0)
      return kAbstractType;
    return 0;
  }
}

// The prepared select's description.
struct Described {
  int32_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  int32_t *sizes = nullptr;
  int32_t *types = nullptr;
  ~Described()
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
    count = 0;
  }
};

// Describes the prepared select; 0, -38 for a column the database does
// not know, or another failure.
int32_t describe(DB_STREAM *stream, Described &out)
{
  out.release();
  return db_describe_select(stream->instance, stream, &stream->attribute, &out.count, &out.columns,
                            &out.sizes, &out.types);
}

// The blob cursors of the LONG RAW columns, and the statement prepared
// again with their hidden identity columns.
int32_t add_blob_cursors(DB_STREAM *stream, StateFilter *filter, const Described &described)
{
  DB_LAYER_QUERY *query = stream->layer_query;
  const VL_QUERYINFO *info = stream->query_info;
  try {
    std::vector<std::string> columns(info->columns, info->columns + info->num_columns);
    // The cursors read each table by its name as the query wrote it.
    std::vector<std::string> written;
    for (int32_t t = 0; t < info->construct->num_tables; ++t) {
      const std::string alias = db_query_table_alias(stream, t);
      written.push_back(info->construct->tables[t] + (alias.empty() ? "" : " " + alias));
    }
    std::vector<char *> tables;
    for (std::string &table : written)
      tables.push_back(table.data());
    const VL_SQL_CONSTRUCT construct{info->construct->num_tables, tables.data(),
                                     info->construct->where};
    if (int32_t status =
            db_prepare_blob_cursors(stream, query->blobs, columns, described.types,
                                    described.columns, described.count, &construct, filter);
        status != 0 || query->blobs.cursors.empty()) {
      return status;
    }
    std::vector<char *> names;
    for (std::string &column : columns)
      names.push_back(column.data());
    int32_t shapes = 0;
    if (int32_t status =
            db_build_select_list(stream, static_cast<int32_t>(names.size()), names.data(),
                                 info->construct, filter, nullptr, nullptr, query->select, &shapes);
        status != 0) {
      return status;
    }
    std::string statement = query->select + query->from + query->where;
    if (info->by_clause && info->by_clause[0])
      statement += std::string(" ") + info->by_clause;
    return db_prepare_layer_statement(stream, statement);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

// The stream's describe-cache entry describes the built statement as it
// stands: one table's own columns named one by one, nothing the statement
// adds behind them (hidden row-id, lock, annotation or blob cursor columns;
// feature-join columns only once the entry keeps their description), no
// log file, version state or XML restriction.
bool cached_description_serves(const DB_STREAM *stream, const StateFilter *filter,
                               const VL_LOGINFO *loginfo)
{
  const SelectDescription *entry = stream->describe_entry;
  const DB_LAYER_QUERY *query = stream->layer_query;
  const VL_QUERYINFO *info = stream->query_info;
  constexpr uint32_t kUnsure = DB_DESC_ALIASED_FEATURE | DB_DESC_PARENTHESES | DB_DESC_TWO_ROW_IDS |
                               DB_DESC_SAME_NAMES | DB_DESC_STAR;
  if (!entry || !query || !info || loginfo || db_state_filter_is_versioned(filter) || query->xml ||
      entry->is_join() || (entry->flags & kUnsure) || !entry->blob_positions.empty() ||
      !entry->xml_positions.empty() || entry->described_count != info->num_columns ||
      (stream->query_plan == DB_PLAN_JFA && !db_describe_cache_has_join_columns(*entry, stream)) ||
      stream->added_row_id_column || stream->row_locks.on || stream->auto_log.on || query->star ||
      query->external_shape || query->object_shape) {
    return false;
  }
  if (stream->layer && db_layer_storage_kind_of(stream->layer->eflags) != DB_LAYER_STORAGE_BINARY &&
      db_layer_storage_kind_of(stream->layer->eflags) != DB_LAYER_STORAGE_BLOB &&
      db_layer_storage_kind_of(stream->layer->eflags) != DB_LAYER_STORAGE_WKB) {
    return false;
  }
  for (int32_t i = 0; i < info->num_columns; ++i)
    if (std::strchr(info->columns[i], '*') || std::strchr(info->columns[i], '('))
      return false;
  // Without a layer an object column is refused by the database's describe;
  // XML and raster columns are marked by what the describe finds.
  for (int32_t i = 0; i < entry->described_count; ++i) {
    const int32_t type = entry->columns[static_cast<size_t>(i)].vlm_type;
    if ((!stream->layer && type == VL_SHAPE_TYPE) || type == VL_XML_TYPE ||
        type == VL_RASTER_TYPE) {
      return false;
    }
  }
  return true;
}

int32_t prepare_described_layer_query(DB_STREAM *stream, StateFilter *filter,
                                      const VL_LOGINFO *loginfo)
{
  std::string statement;
  int32_t shapes = 0, state_binds = 0;
  if (int32_t status =
          db_build_layer_query(stream, filter, loginfo, statement, &shapes, nullptr, &state_binds);
      status != 0) {
    return status;
  }
  if (int32_t status = db_prepare_layer_statement(stream, statement); status != 0)
    return status;
  const char *clause = stream->query_info->construct->where;
  if (cached_description_serves(stream, filter, loginfo)) {
    stream->layer_query->cached_describe = 1;
    stream->shape_selected = shapes;
    stream->attribute_query = !shapes || (db_user_clause_body(clause)[0] != '\0');
    return 0;
  }
  Described described;
  int32_t status = describe(stream, described);
  if (status == -38) {
    if (!stream->layer)
      if (int32_t found = db_find_query_layer(stream, stream->query_info->construct); found != 0)
        return found;
    if (int32_t joined = db_add_feature_table_join(stream, filter, statement); joined != 0)
      return joined;
    status = db_prepare_layer_statement(stream, statement);
    if (status == 0)
      status = describe(stream, described);
    if (status != 0)
      return status;
    stream->layer_query->feature_join_done = 1;
    stream->layer_query->feature_join_plan = stream->query_plan == DB_PLAN_JFA;
  } else if (status != 0) {
    return status;
  } else if (stream->describe_entry && stream->layer_query->feature_join_plan) {
    // The feature-join columns the next such query takes from the entry.
    if (int32_t kept = db_describe_cache_keep_join_columns(*stream->describe_entry, stream,
                                                           described.count, described.columns,
                                                           described.sizes, described.types);
        kept != 0) {
      return kept;
    }
  }
  if (!stream->layer)
    if (int32_t checked = db_check_object_column(stream); checked != 0) {
      stream->error.vlm_error = checked;
      return checked;
    }
  if (!stream->layer_query->feature_join_done)
    if (int32_t added = add_blob_cursors(stream, filter, described); added != 0)
      return added;
  // Unless the blob cursors' columns were added, the statement stands as
  // described: the stream's describe takes this description.
  if (stream->layer_query->feature_join_done || stream->layer_query->blobs.cursors.empty()) {
    stream->layer_query->setup_description.keep(described.count, described.columns, described.sizes,
                                                described.types);
    described.columns = nullptr;
    described.sizes = described.types = nullptr;
    described.count = 0;
  }
  const char *where = stream->query_info->construct->where;
  stream->shape_selected = shapes;
  stream->attribute_query = !shapes || (db_user_clause_body(where)[0] != '\0');
  return 0;
}

} // namespace

int32_t db_prepare_layer_statement(DB_STREAM *stream, const std::string &text)
{
  DB_INSTANCE *instance = stream->instance;
  DB_LAYER_QUERY *query = stream->layer_query;
  char *rewritten = nullptr;
  if (int32_t status = db_stream_check_input_binds(stream, text.c_str(), &rewritten); status != 0)
    return status;
  query->setup_description.clear(); // of the statement this one replaces
  db_sda_free(&stream->attribute);
  db_sda_init(instance, &stream->attribute);
  stream->attribute.binds_requested = stream->input_bind_count + 2 + stream->parameter_count +
                                      (instance->lf_data_id_pending ? 1 : 0) +
                                      query->lock_user_bind + db_xml_query_bind_count(query->xml);
  int32_t status =
      db_stream_prepare_stmt(stream, &stream->attribute, rewritten ? rewritten : text.c_str());
  std::free(rewritten);
  if (status == 0 && query->lock_user_bind)
    status = db_sda_bind_by_name(&stream->attribute, ":lock_user", instance->user_name,
                                 static_cast<int32_t>(sizeof instance->user_name), SQLT_STR,
                                 nullptr, nullptr);
  if (status == 0)
    status = db_bind_xml_query_values(query->xml, &stream->attribute);
  return status;
}

int32_t db_find_query_layer(DB_STREAM *stream, const VL_SQL_CONSTRUCT *construct)
{
  for (int32_t t = 0; construct && t < construct->num_tables; ++t) {
    VL_LAYERINFO *layer = nullptr;
    if (DB_layer_get_info_by_table_name(stream->instance, stream, construct->tables[t], nullptr,
                                        stream->default_owner, &layer) == 0) {
      db_stream_take_layer(stream, layer);
      return 0;
    }
  }
  return -38;
}

int32_t DB_stream_init_query_layer(DB_STREAM *stream, const VL_QUERYINFO *query,
                                   StateFilter *filter, const VL_LOGINFO *loginfo,
                                   VL_LAYERINFO *layer)
{
  DB_INSTANCE *instance = stream->instance;
  db_clear_vlm_error(instance);
  DB_stream_clear_xerr(stream);
  DB_LAYER_QUERY *texts = db_layer_query_of(stream);
  if (!texts)
    return -12;
  texts->constraints.envelope_set = 0;
  texts->hidden_shape = 0;
  texts->cached_describe = 0;
  texts->setup_description.clear();
  stream->shape_selected = 0;
  if (stream->query_fetch)
    stream->query_fetch->features_only = 0; // of the query this one replaces
  stream->state_filter = filter;
  if (int32_t status = db_set_queryinfo(stream, query); status != 0)
    return status;
  const VL_SQL_CONSTRUCT *construct = stream->query_info->construct;
  if (!construct || construct->num_tables < 1)
    return -259;
  if (int32_t status = db_take_query_table_aliases(stream); status != 0)
    return status;
  delete texts->xml;
  texts->xml = nullptr;

  bool layer_handling = true, raster_handling = true;
  if (construct->num_tables == 1) {
    VL_REGINFO registration{};
    if (db_registration_of_table(instance, construct->tables[0], stream->default_owner,
                                 &registration) == 0) {
      layer_handling = (registration.flags & kRegisteredLayer) != 0;
      raster_handling = (registration.flags & VL_REG_RASTER) != 0;
    }
  }
  VL_LAYERINFO *saved = stream->layer;
  stream->layer = nullptr;
  if (layer_handling)
    if (int32_t status = db_construct_layers_cache(stream, stream->query_info->num_columns,
                                                   stream->query_info->columns,
                                                   construct->num_tables, construct->tables);
        status != 0) {
      return status;
    }
  if (saved) {
    if (stream->layer && stream->layer->layer_id != saved->layer_id)
      return -24;
    if (!stream->layer) {
      if (int32_t status = db_verify_layer_compatibility(stream, saved); status != 0)
        return status;
      db_stream_take_layer(stream, saved);
    }
  }
  if (loginfo)
    if (int32_t status = check_log(stream, *construct, *loginfo, layer); status != 0)
      return status;
  if (!stream->layer && layer && !loginfo)
    db_stream_take_layer(stream, layer);
  if (stream->row_locks.mode & kRowLockModes) {
    if (!stream->row_locks.on)
      return -224;
    if (int32_t status = DB_row_lock_init(stream, nullptr, 1, 0, 250, 0); status != 0)
      return status;
  }
  if (stream->filters.set.count > 0)
    if (int32_t status = db_set_stream_layer_from_filters(stream, stream->filters.set.count,
                                                          stream->filters.set.filters);
        status != 0) {
      return status;
    }
  if (stream->layer) {
    if (!(stream->layer->privileges & kSelectPrivilege))
      return -25;
    if (stream->layer->eflags & DB_LAYER_LOAD_ONLY)
      return -77;
    db_stream_take_layer(stream, stream->layer);
  } else {
    stream->layer_owner[0] = stream->layer_table[0] = '\0';
    stream->spatial_column[0] = stream->feature_table[0] = '\0';
  }
  if (raster_handling)
    if (int32_t status = init_raster_column(stream); status != 0)
      return status;
  texts->registered_view = old_release_registered_view(stream, *construct);
  if (int32_t status = db_xml_query_init(stream, query, &texts->xml); status != 0)
    return status;
  const VL_SERVERINFO *config = instance->server_info;
  if (!config || !config->DisableDC) {
    const int32_t status = db_describe_cache_get_select_info(
        stream, stream->query_info, db_state_filter_is_versioned(filter) ? 8 : 0);
    if (status != 0 && status != -1)
      return status;
  }
  return prepare_described_layer_query(stream, filter, loginfo);
}

int32_t DB_stream_set_spatial_constraints(DB_STREAM *stream, int16_t count, VL_FILTER *filters,
                                          const int64_t *envelope, int32_t calc_masks)
{
  db_clear_vlm_error(stream->instance);
  DB_stream_clear_xerr(stream);
  DB_LAYER_QUERY *texts = db_layer_query_of(stream);
  if (!texts)
    return -12;
  if (stream->layer && (stream->layer->eflags & DB_LAYER_STORAGE_SDO)) {
    VL_REGINFO registration{};
    const std::string table = std::string(stream->layer_owner) + "." + stream->layer_table;
    const int32_t status =
        db_registration_get_by_name(stream->instance, table.c_str(), &registration);
    if (status != 0 && status != -220)
      return status;
    if (status == 0 && !registration.rowid_column[0] && !(registration.flags & kRegisteredView)) {
      stream->error.vlm_error = -186;
      return -186;
    }
  }
  if (int32_t status = db_set_stream_layer_from_filters(stream, count, filters); status != 0)
    return status;
  FilterSet &set = stream->filters.set;
  VLS_free_feature_specs(set.count, set.filters, set.specs);
  set.specs = nullptr;
  db_forget_row_words(set);
  set.count = count;
  set.filters = filters;
  set.calc_masks = calc_masks;
  stream->spatial_constraints = count > 0;

  DB_QUERY_CONSTRAINTS &constraints = texts->constraints;
  const bool ordered = envelope && envelope[0] <= envelope[2] && envelope[1] <= envelope[3];
  constraints.envelope_set = ordered;
  if (!ordered) {
    constraints.envelope[0] = constraints.envelope[1] = INT64_MAX;
    constraints.envelope[2] = constraints.envelope[3] = 0;
    return 0;
  }
  for (int32_t i = 0; i < 4; ++i) {
    constraints.envelope[i] = envelope[i];
    db_int64_to_varnumber(envelope[i], constraints.envelope_varnum[i]);
  }
  return 0;
}

int32_t DB_stream_set_raster_constraint(DB_STREAM *stream, VL_RASCONSTRAINT *constraint,
                                        int32_t column_offset, int32_t row_offset, int32_t value)
{
  DB_LAYER_QUERY *texts = db_layer_query_of(stream);
  if (!texts) {
    VLS_rasconstraint_free(constraint);
    return -12;
  }
  DB_QUERY_CONSTRAINTS &constraints = texts->constraints;
  VLS_rasconstraint_free(constraints.raster);
  constraints.raster = constraint;
  constraints.raster_column_offset = column_offset;
  constraints.raster_row_offset = row_offset;
  constraints.raster_value = value;
  return 0;
}
