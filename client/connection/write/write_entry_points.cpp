// The public write operations, each passing the call to its
// implementation.
#include "vlm_write_api.h"

extern "C" {

VL_ERROR_CODE VL_stream_insert_table(VL_STREAM *stream, const char *table, int16_t num_attributes,
                                     char **columns)
{
  return VL_stream_insert_table_API(stream, table, num_attributes, columns);
}

VL_ERROR_CODE VL_stream_update_table(VL_STREAM *stream, const char *table, int16_t num_attributes,
                                     char **columns, const char *where)
{
  return VL_stream_update_table_API(stream, table, num_attributes, columns, where);
}

VL_ERROR_CODE VL_stream_set_row(VL_STREAM *stream, const char *table, int32_t feature_id,
                                int16_t num_attributes, char **columns)
{
  return VL_stream_set_row_API(stream, table, feature_id, num_attributes, columns);
}

VL_ERROR_CODE VL_stream_update_row(VL_STREAM *stream, const char *table, int32_t *feature_id,
                                   int16_t num_attributes, char **columns)
{
  return VL_stream_update_row_API(stream, table, feature_id, num_attributes, columns);
}

VL_ERROR_CODE VL_stream_update_ordered(VL_STREAM *stream, const char *table, int32_t *feature_id,
                                       const int32_t *id_list, int32_t id_count,
                                       int16_t num_attributes, char **columns)
{
  return VL_stream_update_ordered_API(stream, table, feature_id, id_list, id_count, num_attributes,
                                      columns);
}

VL_ERROR_CODE VL_stream_delete_table(VL_STREAM *stream, const char *table, const char *where_clause)
{
  return VL_stream_delete_table_API(stream, table, where_clause);
}

VL_ERROR_CODE VL_stream_delete_row(VL_STREAM *stream, const char *table, int32_t feature_id)
{
  return VL_stream_delete_row_API(stream, table, feature_id);
}

VL_ERROR_CODE VL_stream_delete_from_table(VL_STREAM *stream, const char *table,
                                          const char *where_clause)
{
  return VL_stream_delete_from_table_API(stream, table, where_clause);
}

VL_ERROR_CODE VL_stream_delete_by_id_list(VL_STREAM *stream, const char *table,
                                          const int32_t *id_list, int32_t id_count)
{
  return VL_stream_delete_by_id_list_API(stream, table, id_list, id_count);
}

VL_ERROR_CODE VL_stream_restore_rows(VL_STREAM *stream, const char *table,
                                     const int32_t *row_id_list, int32_t row_id_count)
{
  return VL_stream_restore_rows_API(stream, table, row_id_list, row_id_count);
}

VL_ERROR_CODE VL_stream_restore_rows_from_lineage_by_rowid(VL_STREAM *stream, const char *table,
                                                           const int32_t *row_id_list,
                                                           int32_t row_id_count)
{
  return VL_stream_restore_rows_from_lineage_by_rowid_API(stream, table, row_id_list, row_id_count);
}

VL_ERROR_CODE VL_stream_copy_state_rows(VL_STREAM *stream, const char *table,
                                        const int32_t *row_id_list, int32_t row_id_count)
{
  return VL_stream_copy_state_rows_API(stream, table, row_id_list, row_id_count);
}

VL_ERROR_CODE VL_stream_update_sdodim_table(VL_STREAM *stream, const char *table_name)
{
  return VL_stream_update_sdodim_table_API(stream, table_name);
}

VL_ERROR_CODE VL_stream_set_write_mode(VL_STREAM *stream, int32_t buffered)
{
  return VL_stream_set_write_mode_API(stream, buffered);
}

VL_ERROR_CODE VL_stream_flush_buffered_writes(VL_STREAM *stream)
{
  return VL_stream_flush_buffered_writes_API(stream);
}

VL_ERROR_CODE VL_stream_last_inserted_row_id(VL_STREAM *stream, int32_t *last_row_id)
{
  return VL_stream_last_inserted_row_id_API(stream, last_row_id);
}

VL_ERROR_CODE VL_stream_last_inserted_raster_id(VL_STREAM *stream, int32_t *last_raster_id)
{
  return VL_stream_last_inserted_raster_id_API(stream, last_raster_id);
}

} // extern "C"
