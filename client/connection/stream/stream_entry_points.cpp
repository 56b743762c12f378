// The public stream operations, each passing the call to its
// implementation.
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_api.h"

extern "C" {

VL_ERROR_CODE VL_stream_create(VL_CONNECTION *handle, VL_STREAM **stream)
{
  return VL_stream_create_API(handle, stream);
}

VL_ERROR_CODE VL_stream_free(VL_STREAM *stream)
{
  return VL_stream_free_API(stream);
}

VL_ERROR_CODE VL_stream_close(VL_STREAM *stream, int32_t reset)
{
  return VL_stream_close_API(stream, reset);
}

VL_ERROR_CODE VL_stream_get_connection(VL_STREAM *stream, VL_CONNECTION **stream_handle)
{
  return VL_stream_get_connection_API(stream, stream_handle);
}

VL_ERROR_CODE VL_stream_in_progress(VL_STREAM *stream, int32_t *in_progress)
{
  return VL_stream_in_progress_API(stream, in_progress);
}

VL_ERROR_CODE VL_connection_set_stream_spec(VL_CONNECTION *handle, const VL_STREAM_SPEC *spec)
{
  return VL_connection_set_stream_spec_API(handle, spec);
}

VL_ERROR_CODE VL_connection_get_stream_spec(VL_CONNECTION *handle, VL_STREAM_SPEC *spec)
{
  return VL_connection_get_stream_spec_API(handle, spec);
}
VL_ERROR_CODE VL_stream_query(VL_STREAM *stream, int16_t num_attributes, char **columns,
                              const VL_SQL_CONSTRUCT *construct)
{
  return VL_stream_query_API(stream, num_attributes, columns, construct);
}

VL_ERROR_CODE VL_stream_query_with_info(VL_STREAM *stream, const VL_QUERYINFO *query_info)
{
  return VL_stream_query_with_info_API(stream, query_info);
}

VL_ERROR_CODE VL_stream_query_logfile(VL_STREAM *stream, const char *logfile,
                                      int16_t num_attributes, char **columns,
                                      const VL_SQL_CONSTRUCT *construct)
{
  return VL_stream_query_logfile_API(stream, logfile, num_attributes, columns, construct);
}

VL_ERROR_CODE VL_stream_prepare_sql(VL_STREAM *stream, const char *sql_stmt)
{
  return VL_stream_prepare_sql_API(stream, sql_stmt);
}

VL_ERROR_CODE VL_stream_num_result_columns(VL_STREAM *stream, int16_t *num_columns)
{
  return VL_stream_num_result_columns_API(stream, num_columns);
}

VL_ERROR_CODE VL_stream_describe_column(VL_STREAM *stream, int16_t column,
                                        VL_COLUMN_DEF *column_def)
{
  return VL_stream_describe_column_API(stream, column, column_def);
}

VL_ERROR_CODE VL_stream_execute(VL_STREAM *stream)
{
  return VL_stream_execute_API(stream);
}

VL_ERROR_CODE VL_stream_set_logfile(VL_STREAM *stream, VL_LOG fdes, int32_t logfile_only)
{
  return VL_stream_set_logfile_API(stream, fdes, logfile_only);
}

VL_ERROR_CODE VL_stream_set_state(VL_STREAM *stream, int32_t source_id, int32_t differences,
                                  int32_t difference_type)
{
  return VL_stream_set_state_API(stream, source_id, differences, difference_type);
}

VL_ERROR_CODE VL_stream_set_output_coordref(VL_STREAM *stream, const VL_COORDREF *coordref,
                                            KP_GEOGTRAN geogtran)
{
  return VL_stream_set_output_coordref_API(stream, coordref, geogtran);
}

VL_ERROR_CODE VL_stream_set_spatial_constraints(VL_STREAM *stream, int16_t search_order,
                                                int32_t calc_masks, int16_t num_filters,
                                                VL_FILTER *filters)
{
  return VL_stream_set_spatial_constraints_API(stream, search_order, calc_masks, num_filters,
                                               filters);
}

VL_ERROR_CODE VL_stream_invoke_ssa(VL_STREAM *stream, int32_t fetch_stream, int16_t num_inputs,
                                   const VL_INPUT_DESC *input_desc, void *const *data,
                                   const char *ssaName)
{
  return VL_stream_invoke_ssa_API(stream, fetch_stream, num_inputs, input_desc, data, ssaName);
}

VL_ERROR_CODE VL_stream_set_ssa_filter(VL_STREAM *stream, const char *ssaName,
                                       const char *init_string)
{
  return VL_stream_set_ssa_filter_API(stream, ssaName, init_string);
}

VL_ERROR_CODE VL_stream_query_rowid_by_uuid(VL_STREAM *stream, const char *table,
                                            const char *uuid_column, int32_t num_uuids,
                                            char **uuid_array, uint32_t *not_found_bit_array,
                                            VL_LOGINFO *loginfo)
{
  return VL_stream_query_rowid_by_uuid_API(stream, table, uuid_column, num_uuids, uuid_array,
                                           not_found_bit_array, loginfo);
}
VL_ERROR_CODE VL_stream_fetch(VL_STREAM *stream)
{
  return VL_stream_fetch_API(stream);
}

VL_ERROR_CODE VL_stream_fetch_row(VL_STREAM *stream, const char *table, int32_t feature_id,
                                  int16_t num_attributes, char **columns)
{
  return VL_stream_fetch_row_API(stream, table, feature_id, num_attributes, columns);
}

VL_ERROR_CODE VL_stream_bind_output_column(VL_STREAM *stream, int16_t column, void *data,
                                           int16_t *indicator)
{
  return VL_stream_bind_output_column_API(stream, column, data, indicator);
}

VL_ERROR_CODE VL_stream_get_spatial_masks(VL_STREAM *stream, int32_t *masks)
{
  return VL_stream_get_spatial_masks_API(stream, masks);
}

VL_ERROR_CODE VL_stream_get_smallint(VL_STREAM *stream, int16_t column, int16_t *short_val)
{
  return VL_stream_get_smallint_API(stream, column, short_val);
}

VL_ERROR_CODE VL_stream_get_integer(VL_STREAM *stream, int16_t column, int32_t *int_val)
{
  return VL_stream_get_integer_API(stream, column, int_val);
}

VL_ERROR_CODE VL_stream_get_float(VL_STREAM *stream, int16_t column, float *float_val)
{
  return VL_stream_get_float_API(stream, column, float_val);
}

VL_ERROR_CODE VL_stream_get_double(VL_STREAM *stream, int16_t column, double *double_val)
{
  return VL_stream_get_double_API(stream, column, double_val);
}

VL_ERROR_CODE VL_stream_get_int64(VL_STREAM *stream, int16_t column, int64_t *int64_val)
{
  return VL_stream_get_int64_API(stream, column, int64_val);
}

VL_ERROR_CODE VL_stream_get_string(VL_STREAM *stream, int16_t column, char *char_val)
{
  return VL_stream_get_string_API(stream, column, char_val);
}

VL_ERROR_CODE VL_stream_get_nstring(VL_STREAM *stream, int16_t column, uint16_t *wchar_val)
{
  return VL_stream_get_nstring_API(stream, column, wchar_val);
}

VL_ERROR_CODE VL_stream_get_date(VL_STREAM *stream, int16_t column, struct tm *date_val)
{
  return VL_stream_get_date_API(stream, column, date_val);
}

VL_ERROR_CODE VL_stream_get_uuid(VL_STREAM *stream, int16_t column, char *uuid_val)
{
  return VL_stream_get_uuid_API(stream, column, uuid_val);
}

VL_ERROR_CODE VL_stream_get_blob(VL_STREAM *stream, int16_t column, VL_BLOB_INFO *blob)
{
  return VL_stream_get_blob_API(stream, column, blob);
}

VL_ERROR_CODE VL_stream_get_clob(VL_STREAM *stream, int16_t column, VL_CLOB_INFO *clob)
{
  return VL_stream_get_clob_API(stream, column, clob);
}

VL_ERROR_CODE VL_stream_get_nclob(VL_STREAM *stream, int16_t column, VL_NCLOB_INFO *nclob)
{
  return VL_stream_get_nclob_API(stream, column, nclob);
}

VL_ERROR_CODE VL_stream_get_xml(VL_STREAM *stream, int16_t column, VL_XMLDOC *xml_val)
{
  return VL_stream_get_xml_API(stream, column, xml_val);
}

VL_ERROR_CODE VL_stream_get_shape(VL_STREAM *stream, int16_t column, VL_SHAPE *shape)
{
  return VL_stream_get_shape_API(stream, column, shape);
}
}
