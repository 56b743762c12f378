// The public setters and binds, each passing the call to its
// implementation.
#include "vlm_column_values_api.h"

extern "C" {

VL_ERROR_CODE VL_stream_set_smallint(VL_STREAM *stream, int16_t column, const int16_t *short_val)
{
  return VL_stream_set_smallint_API(stream, column, short_val);
}

VL_ERROR_CODE VL_stream_set_integer(VL_STREAM *stream, int16_t column, const int32_t *int_val)
{
  return VL_stream_set_integer_API(stream, column, int_val);
}

VL_ERROR_CODE VL_stream_set_float(VL_STREAM *stream, int16_t column, const float *float_val)
{
  return VL_stream_set_float_API(stream, column, float_val);
}

VL_ERROR_CODE VL_stream_set_double(VL_STREAM *stream, int16_t column, const double *double_val)
{
  return VL_stream_set_double_API(stream, column, double_val);
}

VL_ERROR_CODE VL_stream_set_string(VL_STREAM *stream, int16_t column, const char *string_val)
{
  return VL_stream_set_string_API(stream, column, string_val);
}

VL_ERROR_CODE VL_stream_set_blob(VL_STREAM *stream, int16_t column, const VL_BLOB_INFO *blob_val)
{
  return VL_stream_set_blob_API(stream, column, blob_val);
}

VL_ERROR_CODE VL_stream_set_date(VL_STREAM *stream, int16_t column, const struct tm *date_val)
{
  return VL_stream_set_date_API(stream, column, date_val);
}

VL_ERROR_CODE VL_stream_set_shape(VL_STREAM *stream, int16_t column, struct VL_SHAPE *shape_val)
{
  return VL_stream_set_shape_API(stream, column, shape_val);
}

VL_ERROR_CODE VL_stream_set_xml(VL_STREAM *stream, int16_t column, const VL_XMLDOC *xml_val)
{
  return VL_stream_set_xml_API(stream, column, xml_val);
}

VL_ERROR_CODE VL_stream_set_int64(VL_STREAM *stream, int16_t column, const int64_t *int64_val)
{
  return VL_stream_set_int64_API(stream, column, int64_val);
}

VL_ERROR_CODE VL_stream_set_uuid(VL_STREAM *stream, int16_t column, const char *uuid_val)
{
  return VL_stream_set_uuid_API(stream, column, uuid_val);
}

VL_ERROR_CODE VL_stream_set_clob(VL_STREAM *stream, int16_t column, const VL_CLOB_INFO *clob_val)
{
  return VL_stream_set_clob_API(stream, column, clob_val);
}

VL_ERROR_CODE VL_stream_set_nstring(VL_STREAM *stream, int16_t column, const uint16_t *string_val)
{
  return VL_stream_set_nstring_API(stream, column, string_val);
}

VL_ERROR_CODE VL_stream_set_nclob(VL_STREAM *stream, int16_t column, const VL_NCLOB_INFO *nclob_val)
{
  return VL_stream_set_nclob_API(stream, column, nclob_val);
}

VL_ERROR_CODE VL_stream_bind_input_column(VL_STREAM *stream, int16_t column, void *data,
                                          int16_t *indicator)
{
  return VL_stream_bind_input_column_API(stream, column, data, indicator);
}

VL_ERROR_CODE VL_stream_set_dynamic_bind(VL_STREAM *stream, int16_t position, int32_t vlm_type,
                                         int32_t length, void *data, int16_t *indicator)
{
  return VL_stream_set_dynamic_bind_API(stream, position, vlm_type, length, data, indicator);
}

} // extern "C"
