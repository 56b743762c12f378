/* Sequences: the ids that several processes hand out. A name is
 * "owner.name", or a bare name of the connected user. */
#ifndef VLM_DBSEQUENCE_H
#define VLM_DBSEQUENCE_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"
#include "vlm_layerinfo.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A maximum of DBS_SEQUENCE_NO_MAXIMUM writes none. */
#define DBS_SEQUENCE_NO_MAXIMUM 0xffffffffu
/* Cache sizes: the database's default, and none. */
#define DBS_SEQUENCE_DEFAULT_CACHE (-1)
#define DBS_SEQUENCE_NO_CACHE      1

/* Kinds of a raster column's sequences. */
#define DBS_RASTER_ID_SEQUENCE 1
#define DBS_BAND_ID_SEQUENCE   2

/* Creates the sequence and grants SELECT on it to PUBLIC (for another
 * owner's sequence through a procedure made in that schema, which takes
 * plain identifiers only: -66 before any statement otherwise). 0; -401 when
 * it exists (no grant runs); -51; -12; -250. */
VL_ERROR_CODE DBS_sequence_create(DB_INSTANCE *instance, const char *name, uint32_t start,
                                  int32_t increment, uint32_t maximum, int32_t cycle,
                                  int32_t cache);
/* 0; -25 not allowed; -37 no such sequence; -51. */
VL_ERROR_CODE DBS_sequence_delete(DB_INSTANCE *instance, const char *name);
/* 0 when it exists; -400 when not; another failure's status. */
VL_ERROR_CODE DBS_sequence_exists(DB_INSTANCE *instance, const char *name);
/* The session's current value, or the sequence's last number while the
 * session has not used it. 0; -400; -51. */
VL_ERROR_CODE DBS_sequence_get_currval(DB_INSTANCE *instance, const char *name, uint32_t *value);
/* The sequence's last_number of the dictionary. 0; -400; -51. */
VL_ERROR_CODE S_sequence_get_last_number(DB_INSTANCE *instance, const char *name, uint32_t *value);
VL_ERROR_CODE DBS_sequence_get_nextval(DB_INSTANCE *instance, const char *name, uint32_t *value);
VL_ERROR_CODE DBS_sequence_get_increment(DB_INSTANCE *instance, const char *name,
                                         int32_t *increment);
/* Changes the increment when it differs (1 also drops the cache). */
VL_ERROR_CODE DBS_sequence_set_increment(DB_INSTANCE *instance, const char *name,
                                         int32_t increment);

/* Names of the per-object sequences, into buffers of
 * DB_QUALIFIED_NAME_SIZE bytes; the instance is not used. A raster column
 * kind other than the two gives an empty name. */
void DBS_layer_make_sequence_name(DB_INSTANCE *instance, const VL_LAYERINFO *layer, char *name);
void DBS_registered_table_make_sequence_name(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                             char *name);
void DBS_rastercolumn_make_sequence_name(DB_INSTANCE *instance, const VL_RASCOLINFO *raster_column,
                                         int32_t kind, char *name);

#ifdef __cplusplus
}
#endif

#endif
