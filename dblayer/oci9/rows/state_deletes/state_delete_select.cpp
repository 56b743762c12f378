// The selection step of a delete under a state: without shapes, rasters or
// documents to look after, the set-based road; else the rows the state sees
// that a clause selects, read 250 at a time: a row of the current state
// leaves the adds table (with the shape, raster and documents only it
// referenced), a row seen through the lineage gets a deletes-table row.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "gk_coordref.h"
#include "rows/feature_lookups/feature_lookups.h"
#include "rows/state_deletes/state_delete.h"
#include "rows/state_deletes/xml_state_deletes.h"
#include "tables/raster_columns.h"
#include "vlm_dblayers.h"
#include "xml/xml_doc_handle.h"

namespace
{

const char *const kStateId = "VLM_STATE_ID";

void make_names(const VL_REGINFO *registration, StateDeleteContext *context)
{
  if (context->names_made)
    return;
  std::snprintf(context->table, sizeof context->table, "%s.%s", registration->owner,
                registration->table_name);
  db_make_adds_table_name(registration->reg_id, registration->owner, context->adds_table);
  db_make_deletes_table_name(registration->reg_id, registration->owner, context->deletes_table);
  context->names_made = 1;
}

int32_t look_up_layer(DB_STREAM *stream, const VL_REGINFO *registration,
                      StateDeleteContext *context)
{
  if (context->layer_looked_up)
    return 0;
  if (registration->flags & VL_REG_LAYER) {
    DB_INSTANCE *instance = stream->instance;
    VL_LAYERINFO *layer = stream->layer;
    if (!layer) {
      if (int32_t status = DB_layer_get_info_by_table_name(instance, stream, context->table,
                                                           nullptr, stream->default_owner, &layer);
          status != 0) {
        return status;
      }
    }
    if (int32_t status = db_layer_get_storage_type(instance, stream, layer->layer_id,
                                                   &stream->layer_storage_kind);
        status != 0) {
      return status;
    }
    stream->layer = layer;
    context->layer = layer;
  }
  context->layer_looked_up = 1;
  return 0;
}

int32_t look_up_raster(DB_STREAM *stream, const VL_REGINFO *registration,
                       StateDeleteContext *context)
{
  if (!(registration->flags & VL_REG_RASTER) || context->raster_looked_up)
    return 0;
  VL_RASCOLINFO raster_column{};
  const int32_t status = DB_rastercolumn_get_info_by_name(
      stream->instance, stream, context->table, nullptr, stream->default_owner, &raster_column);
  if (raster_column.coordref)
    GkCoordRefFree(raster_column.coordref);
  if (status != 0)
    return status;
  std::snprintf(stream->raster_column, sizeof stream->raster_column, "%s",
                raster_column.raster_column);
  stream->raster_column_id = raster_column.rastercolumn_id;
  context->raster_looked_up = 1;
  return 0;
}

int32_t look_up_xml(DB_STREAM *stream, const VL_REGINFO *registration, StateFilter *filter,
                    StateDeleteContext *context)
{
  if (!(registration->flags & VL_REG_XML))
    return 0;
  if (!stream->xml_handle) {
    if (int32_t status = db_construct_xml_cache(stream->instance, stream, &filter->tables[0]);
        status != 0) {
      return status;
    }
  }
  return db_state_delete_xml_setup(stream, context);
}

bool sdo_layer(const DB_STREAM *stream, const StateDeleteContext *context)
{
  return context->layer && (stream->layer_storage_kind & 0x7f000000) == DB_LAYER_STORAGE_SDO;
}

// The selected columns in define order.
std::vector<std::string> select_list(const DB_STREAM *stream, const VL_REGINFO *registration,
                                     const StateDeleteContext *context)
{
  std::vector<std::string> list{registration->rowid_column};
  if (context->layer)
    list.emplace_back(sdo_layer(stream, context) ? registration->rowid_column
                                                 : context->layer->spatial_column);
  if (stream->raster_column_id > 0)
    list.emplace_back(stream->raster_column);
  if (stream->xml_handle) {
    for (const XmlDocColumn &column : stream->xml_handle->columns)
      list.emplace_back(column.name);
  }
  list.emplace_back(kStateId);
  return list;
}

int32_t define_selection(DB_STREAM *stream, StateDeleteContext *context)
{
  DB_SDA *sda = &context->selection;
  const uint32_t skip = sizeof(int32_t);
  int32_t position = 1;
  int32_t status = db_sda_define_array_by_pos(sda, position++, context->row_ids, 4, SQLT_INT,
                                              nullptr, nullptr, skip, nullptr);
  if (status == 0 && context->layer) {
    status = db_sda_define_array_by_pos(sda, position++, context->feature_ids, 4, SQLT_INT,
                                        context->feature_nulls, nullptr, skip, nullptr);
  }
  if (status == 0 && stream->raster_column_id > 0) {
    status = db_sda_define_array_by_pos(sda, position++, context->raster_ids, 4, SQLT_INT,
                                        context->raster_nulls, nullptr, skip, nullptr);
  }
  for (size_t i = 0; status == 0 && i < context->xml.size(); ++i) {
    status = db_sda_define_array_by_pos(sda, position++, context->xml[i].doc_ids, 4, SQLT_INT,
                                        context->xml[i].doc_nulls, nullptr, skip, nullptr);
  }
  if (status == 0) {
    status = db_sda_define_array_by_pos(sda, position, context->state_ids, 4, SQLT_INT, nullptr,
                                        nullptr, skip, nullptr);
  }
  return status;
}

int32_t release_selection(StateDeleteContext *context, int32_t status)
{
  db_sda_free(&context->selection);
  context->selection_prepared = 0;
  return status;
}

int32_t prepare_selection(DB_STREAM *stream, const VL_REGINFO *registration, const char *where,
                          StateFilter *filter, StateDeleteContext *context)
{
  if (int32_t status = look_up_layer(stream, registration, context); status != 0)
    return status;
  if (int32_t status = look_up_raster(stream, registration, context); status != 0)
    return status;
  if (int32_t status = look_up_xml(stream, registration, filter, context); status != 0)
    return status;

  StateDeleteView view;
  try {
    const std::vector<std::string> list = select_list(stream, registration, context);
    if (int32_t status = db_state_delete_view(stream, where, filter, context, list, &view);
        status != 0) {
      return status;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }

  DB_SDA *sda = &context->selection;
  db_sda_free(sda);
  db_sda_init(stream->instance, sda);
  sda->defines_requested = view.columns;
  sda->binds_requested = db_state_delete_view_binds(stream, view);
  if (int32_t status = db_stream_prepare_stmt(stream, sda, view.text.c_str()); status != 0)
    return status;
  int32_t status = define_selection(stream, context);
  if (status == 0)
    status = db_state_delete_bind_view(sda, view, context);
  if (status != 0) {
    db_stream_err(stream, db_sda_oci_error(sda));
    db_sda_free(sda);
    return -51;
  }
  context->selection_prepared = 1;
  try {
    context->selection_where = where ? where : "";
  } catch (const std::bad_alloc &) {
    return release_selection(context, -12);
  }
  return 0;
}

int32_t failure(DB_STREAM *stream, const char *where, DB_SDA *failing, StateDeleteContext *context)
{
  const DB_ORA_ERROR error = db_sda_oci_error(failing);
  VLS_print_vlmerr(stream->instance->log, 0,
                   "OCI error in S_stream_delete_state_where()\n  table = %s\n  where = %s\n",
                   context->table, where ? where : "");
  db_stream_err(stream, error);
  db_sda_free(failing);
  db_sda_free(&context->selection);
  context->selection_prepared = 0;
  if (failing == &context->deletes_insert)
    context->deletes_prepared = 0;
  return -51;
}

int32_t prepare_deletes_insert(DB_STREAM *stream, const char *where, StateDeleteContext *context)
{
  char sql[3 * DB_QUALIFIED_NAME_SIZE];
  std::snprintf(sql, sizeof sql, "INSERT INTO %s (%s,%s,%s) VALUES (:%s,:%s,:%s)",
                context->deletes_table, "VLM_DELETES_ROW_ID", kStateId, "DELETED_AT",
                "VLM_DELETES_ROW_ID", kStateId, "DELETED_AT");
  DB_SDA *sda = &context->deletes_insert;
  db_sda_free(sda);
  db_sda_init(stream->instance, sda);
  sda->binds_requested = 3;
  if (int32_t status = db_stream_prepare_stmt(stream, sda, sql); status != 0) {
    db_sda_free(sda);
    return release_selection(context, status);
  }
  const char *names[] = {"VLM_DELETES_ROW_ID", kStateId, "DELETED_AT"};
  int32_t *arrays[] = {context->deleted_row_ids, context->deleted_state_ids, context->deleted_at};
  for (int32_t i = 0; i < 3; ++i) {
    const std::string name = std::string(":") + names[i];
    if (db_sda_bind_array_by_name(sda, name.c_str(), arrays[i], sizeof(int32_t), SQLT_INT, nullptr,
                                  nullptr, 0, nullptr, sizeof(int32_t), nullptr) != 0) {
      return failure(stream, where, sda, context);
    }
  }
  context->deletes_prepared = 1;
  return 0;
}

// A row of the current state: what only it referenced, then its adds row.
int32_t delete_current(DB_STREAM *stream, const VL_REGINFO *registration,
                       StateDeleteContext *context, int32_t row)
{
  DB_INSTANCE *instance = stream->instance;
  if (context->layer && context->feature_nulls[row] != -1) {
    context->feature_id = context->feature_ids[row];
    int32_t status = S_is_shape_multiply_used(
        stream, context->table, context->adds_table, registration->rowid_column,
        context->layer->spatial_column, &context->feature_id, !context->shape_check_prepared,
        &context->shape_check, &context->shape_used);
    context->shape_check_prepared = 1;
    if (status != 0)
      return release_selection(context, status);
    if (!context->shape_used && !sdo_layer(stream, context)) {
      status = S_delete_feature_by_fid(stream, context->layer->layer_id, &context->feature_id,
                                       !context->shape_delete_prepared, &context->feature_delete,
                                       &context->spatial_index_delete);
      context->shape_delete_prepared = 1;
      if (status != 0)
        return status;
    }
  }
  if (stream->raster_column_id > 0 && context->raster_nulls[row] != -1) {
    int32_t used = 0;
    int32_t status = db_is_raster_multiply_used(
        stream, context->table, context->adds_table, registration->rowid_column,
        stream->raster_column, context->raster_ids[row], !context->raster_check_prepared,
        &context->raster_check, &used);
    context->raster_check_prepared = 1;
    if (status == 0 && !used)
      status = DB_raster_def_delete(instance, stream->raster_column_id, context->raster_ids[row]);
    if (status != 0)
      return status;
  }
  if (stream->xml_handle) {
    if (int32_t status = db_state_delete_xml(stream, registration, context, row); status != 0)
      return status;
  }
  context->adds_initialised = 1;
  context->adds_row_ids[context->adds_count] = context->row_ids[row];
  context->adds_state_ids[context->adds_count] = context->state_ids[row];
  if (++context->adds_count < DB_STATE_DELETE_ADDS)
    return 0;
  if (int32_t status = S_delete_from_adds(stream, registration, context); status != 0)
    return release_selection(context, status);
  context->adds_count = 0;
  if (stream->xml_handle) {
    context->xml_placeholders = DB_STATE_DELETE_ADDS;
    return db_state_delete_xmldocs(stream, context);
  }
  return 0;
}

// A row seen through the lineage: a deletes-table row.
int32_t delete_through_lineage(DB_STREAM *stream, const char *where, StateFilter *filter,
                               StateDeleteContext *context, int32_t row)
{
  if (!context->deletes_prepared) {
    if (int32_t status = prepare_deletes_insert(stream, where, context); status != 0)
      return status;
  }
  const int16_t at = context->deletes_count;
  context->deleted_row_ids[at] = context->row_ids[row];
  context->deleted_state_ids[at] = context->state_ids[row];
  context->deleted_at[at] = filter->state_id;
  if (++context->deletes_count < DB_STATE_DELETE_DELETES)
    return 0;
  if (db_sda_execute_stmt(&context->deletes_insert, DB_STATE_DELETE_DELETES, DB_EXEC_DEFAULT) != 0)
    return failure(stream, where, &context->deletes_insert, context);
  context->deletes_count = 0;
  return 0;
}

} // namespace

int32_t S_stream_delete_state_where(DB_STREAM *stream, const VL_REGINFO *registration,
                                    const char *where, StateFilter *filter,
                                    StateDeleteContext *context)
{
  if (!filter || !filter->tables || filter->table_count < 1)
    return -66;
  make_names(registration, context);
  if (db_state_delete_set_based(registration))
    return db_state_delete_set(stream, registration, where, filter, context);
  const char *clause = where ? where : "";
  if (context->selection_prepared && context->selection_where != clause)
    release_selection(context, 0); // the stream keeps another clause now
  if (!context->selection_prepared) {
    if (int32_t status = prepare_selection(stream, registration, where, filter, context);
        status != 0) {
      return status;
    }
  }
  DB_SDA *selection = &context->selection;
  if (stream->input_bind_count > 0 && stream->parameter_count > 0) {
    if (int32_t status = db_stream_set_parameter_values(stream, selection); status != 0)
      return status;
  }
  int32_t status = db_sda_execute_and_fetch(selection, DB_STATE_DELETE_FETCH);
  int32_t seen = 0;
  for (;;) {
    if (status != 0 && status != 1403)
      return failure(stream, where, selection, context);
    const bool end = status == 1403;
    const int32_t processed = db_sda_get_rpc(selection);
    if (processed == seen && !end && seen > 0)
      return seen;
    for (int32_t row = 0; row < processed - seen; ++row) {
      const int32_t done = context->state_ids[row] == filter->state_id
                               ? delete_current(stream, registration, context, row)
                               : delete_through_lineage(stream, where, filter, context, row);
      if (done != 0)
        return done;
    }
    seen = processed;
    if (end)
      return seen;
    status = db_sda_fetch(selection, DB_STATE_DELETE_FETCH);
  }
}
