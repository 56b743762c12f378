// The band lists of the band and raster requests: the count the worker
// announces, then the bands, each made to remember the connection.
#ifndef VLM_CONNECTION_RASTER_BAND_LIST_H
#define VLM_CONNECTION_RASTER_BAND_LIST_H

#include "vlm_connection.h"
#include "vlm_raster_records.h"

namespace band_list
{

// Writes the raster column and raster ids (-1: every band of the column)
// of request 141.
VL_ERROR_CODE send_ids(CHANLSYS *channel, int32_t rastercolumn_id, int32_t raster_id);
// Reads the answer of request 141 into a new list block (record_list_read.h).
VL_ERROR_CODE read(VL_CONNECTION *connection, VL_RASBANDINFO ***list, int32_t *count);

} // namespace band_list

#endif
