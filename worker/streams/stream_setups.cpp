// Set-up and statistics operations of the stream subsystem, not built yet.
#include "streams/stream_setups.h"

namespace
{
constexpr VL_ERROR_CODE not_implemented_yet = -83;
}

extern "C" {

VL_ERROR_CODE prepare_sql(Server_Stream *, const char *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_query(Server_Stream *, VL_QUERYINFO *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE query_logfile(Server_Stream *, VL_QUERYINFO *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE send_query_results(CHANLSYS *, Server_Stream *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE set_spatial_constraints(Server_Stream *, int16_t, int16_t, VL_FILTER *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_fetch_row(CHANLSYS *, Server_Stream *, const char *, int32_t, int16_t, char **)
{
  return not_implemented_yet;
}

VL_ERROR_CODE send_fetch_row_data(CHANLSYS *, Server_Stream *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_insert_table(Server_Stream *, const char *, int16_t, char **)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_update_table(Server_Stream *, const char *, int16_t, char **, const char *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_set_row(Server_Stream *, const char *, int32_t, int16_t, char **)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_update_row(Server_Stream *, const char *, int16_t, char **)
{
  return not_implemented_yet;
}

VL_ERROR_CODE init_update_ordered(Server_Stream *, const char *, const int32_t *, int32_t, int16_t,
                                  char **)
{
  return not_implemented_yet;
}

VL_ERROR_CODE stream_calculate_layer_envelope(Server_Stream *, VL_QUERYINFO *, VL_ENVELOPE *,
                                              double *, double *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE stream_calculate_layer_stats(Server_Stream *, VL_QUERYINFO *, VL_LAYER_STATS *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE stream_calculate_table_stats(Server_Stream *, const char *, int32_t, VL_QUERYINFO *,
                                           int32_t, int32_t *, VL_STATS *)
{
  return not_implemented_yet;
}

} // extern "C"
