/* Records of an export file exchanged with the row of a stream bound to
 * the file: the columns of both matched by name, a record read and lent
 * to the row, and the row's values written as one record. */
#ifndef VLM_EXPORT_VLMX_STREAM_ROWS_H
#define VLM_EXPORT_VLMX_STREAM_ROWS_H

#include "export/handle/vlmx_handle.h"

#include "vlm_row.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Maps each stream column to the first file column of its name (case
 * ignored). -206 when a pair's types differ; -38 for a stream column the
 * file lacks; -13. */
VL_ERROR_CODE VLS_vlmxfile_init_stream_row_for_read(VL_VLMXINFO *handle, int16_t count,
                                                    const VL_COLUMN_DEF *columns);
/* Reads the next record and points the row's values and indicators at
 * it; they stay valid until the next read. -4 after the last record; -1
 * for a raster column, which cannot be handed to a row. */
VL_ERROR_CODE VLS_vlmxfile_read_stream_row(VL_VLMXINFO *handle, Row_Pointers *row);
/* Maps each file column to the stream column of its name (case ignored);
 * file columns without one are written null. -206; -13. */
VL_ERROR_CODE VLS_vlmxfile_init_stream_row_for_write(VL_VLMXINFO *handle, int16_t count,
                                                     const VL_COLUMN_DEF *columns);
/* Writes one record from the row's values (shapes in their compact
 * form, decoded with the row's entity flags). -1 for a raster column. */
VL_ERROR_CODE VLS_vlmxfile_write_stream_row(VL_VLMXINFO *handle, Row_Pointers *row);
/* Frees the handle's stream mapping. */
void VLS_vlmxfile_free_stream_map(VL_VLMXINFO *handle);

#ifdef __cplusplus
}
#endif

#endif
