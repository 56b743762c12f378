// The extents an edit stream's writes touch, so that the worker can grow
// the extent recorded for the layer: of a row by its row id, of a new
// shape, of the rows an update selects widened by the new shape, and of
// the row a delete by id removes. System-unit results are left untouched
// when there is nothing to add (no shape column, a null shape, no rows).
#pragma once

#include <stdint.h>

#include "gk_system_units.h"
#include "gk_types.h"
#include "vlm_dbstream.h"
#include "vlm_query_records.h"
#include "vlm_reginfo.h"

// The extent of the rows the construct selects, its clause binding the row
// id as ":a1", on the stream's row-envelope statement (prepared again only
// when the statement changes). Oracle Spatial layers: the stream's current
// shape, else the row's geometry found by the table's registered row-id
// column as the database bounds it (-186 without a row-id column). z
// outputs may be null. Results as DB_layer_calculate_envelope.
int32_t DB_layer_calculate_row_envelope(DB_STREAM *stream, const VL_LAYERINFO *layer,
                                        const VL_SQL_CONSTRUCT *construct, int32_t use_index,
                                        int32_t row_id, VL_ENVELOPE *envelope, double *minz,
                                        double *maxz);

// The new shape's envelope and the stream layer's id. Always 0.
int32_t DB_envelope_get_insert(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                               GkSysEnvelope *envelope, int32_t *layer_id);
// The plane extent of the row as stored, found by its row id in the
// row-id column (a plain identifier, else -66); the new shape becomes the
// stream's current shape.
int32_t DB_envelope_get_rows_update(DB_STREAM *stream, const int16_t *indicators,
                                    const int32_t *row_id, const char *row_id_column,
                                    void *const *values, VL_ENVELOPE *stored, int32_t *layer_id);
// The stored extent (DB_envelope_get_rows_update's) in system units,
// widened by the new shape. 0; a mapped conversion failure.
int32_t DB_envelope_readjust(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                             const VL_ENVELOPE *stored, GkSysEnvelope *envelope);
// The extent of the rows the stream's update clause selects (its
// parameters bound), widened by the new shape. A failure is copied to the
// stream.
int32_t DB_envelope_get_update(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                               GkSysEnvelope *envelope, int32_t *layer_id);
// The extent of the shape of the registered table's row. -22 when the row
// or its shape is missing; failures are copied to the stream.
int32_t DB_envelope_get_delete_by_id(DB_STREAM *stream, const VL_REGINFO *registration,
                                     int32_t row_id, GkSysEnvelope *envelope, int32_t *layer_id);
