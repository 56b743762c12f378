/* The export file header: variants, block ids and the block codecs over
 * the volume state's stream. A codec codes in the stream's direction; the
 * _30 forms are those of 3.0 files. Statuses: 0, -1 for an item that
 * cannot be coded, or the one the block's reader names. */
#ifndef VLM_EXPORT_VLMX_HEADER_H
#define VLM_EXPORT_VLMX_HEADER_H

#include "export/handle/vlmx_handle.h"
#include "export/volumes/vlx_volume.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Name of a variant code ("Final", ...); "Invalid_variant_code" otherwise. */
const char *VLS_vlmxfile_decode_variant(int32_t code);
int32_t VLS_vlmxfile_variant_is_valid(int32_t code);
/* The layer storage-kind flag of a storage keyword: its first non-blank
 * letter B, N, Q, S or W; 0 for anything else. */
int32_t VLS_vlmxfile_storage_flag(const char *keyword);

/* The version bytes and variant of a header image as signed numbers, a
 * negative patch as 0; a null output is skipped. -65 without an image. */
VL_ERROR_CODE VLS_vlmxfile_get_version(const VL_VLMXRELEASE *image, int32_t *major, int32_t *minor,
                                       int32_t *patch, int32_t *variant);

int32_t VLS_vlmxfile_XDR_is_encode(VL_VLMXINFO *handle);
int32_t VLS_vlmxfile_XDR_is_decode(VL_VLMXINFO *handle);
/* -1 in the wrong direction; -66 for an id outside the mask. */
VL_ERROR_CODE VLS_vlmxfile_XDR_wr_hdr_block_ID(VL_VLMXINFO *handle, int32_t id);
VL_ERROR_CODE VLS_vlmxfile_XDR_rd_hdr_block_ID(VL_VLMXINFO *handle, int32_t *id);

VL_ERROR_CODE VLS_vlmxfile_XDR_write_layerinfo(VL_VLMXINFO *handle, VL_LAYERINFO *layer);
VL_ERROR_CODE VLS_vlmxfile_XDR_read_layerinfo(VL_VLMXINFO *handle, VL_LAYERINFO *layer);
VL_ERROR_CODE VLS_vlmxfile_XDR_write_coordref(VL_VLMXINFO *handle, const VL_COORDREF *coordref);
/* Creates the record when *coordref is null (-141 when it cannot). */
VL_ERROR_CODE VLS_vlmxfile_XDR_read_coordref(VL_VLMXINFO *handle, VL_COORDREF **coordref);
VL_ERROR_CODE VLS_vlmxfile_XDR_write_columndef(VL_VLMXINFO *handle, int16_t count,
                                               VL_COLUMN_DEF *columns);
/* *columns is allocated (free()); null for a count of 0 or less. */
VL_ERROR_CODE VLS_vlmxfile_XDR_read_columndef(VL_VLMXINFO *handle, int16_t *count,
                                              VL_COLUMN_DEF **columns);
VL_ERROR_CODE VLS_vlmxfile_XDR_write_rascolinfo(VL_VLMXINFO *handle, VL_RASCOLINFO *column);
/* Allocates the handle's record when it has none. */
VL_ERROR_CODE VLS_vlmxfile_XDR_read_rascolinfo(VL_VLMXINFO *handle);
VL_ERROR_CODE VLS_vlmxfile_XDR_write_xmlcolinfo(VL_VLMXINFO *handle, VL_XMLCOLUMNINFO *column);
VL_ERROR_CODE VLS_vlmxfile_XDR_read_xmlcolinfo(VL_VLMXINFO *handle);

/* Value codecs: true on success. */
bool_t VLXVOL_xdr_LAYER_30(VLXVOLINFO *state, VL_LAYERINFO *layer);
bool_t VLXVOL_xdr_LAYER(VLXVOLINFO *state, VL_LAYERINFO *layer);
bool_t VLXVOL_xdr_VL_ENVELOPE(VLXVOLINFO *state, VL_ENVELOPE *envelope);
bool_t VLXVOL_xdr_RASTERCOLUMN(VLXVOLINFO *state, VL_RASCOLINFO *column);
bool_t VLXVOL_xdr_XMLCOLUMN(VLXVOLINFO *state, VL_XMLCOLUMNINFO *column);
bool_t VLXVOL_xdr_XMLINDEX(VLXVOLINFO *state, VL_XMLINDEXINFO *index);
bool_t VLXVOL_xdr_XMLTAGINFO(VLXVOLINFO *state, VL_XMLTAGINFO *tag);
/* 0 or -1; the readers bound every count. */
VL_ERROR_CODE VLXVOL_xdr_write_COLUMN_DEF(VLXVOLINFO *state, int16_t count,
                                          const VL_COLUMN_DEF *columns);
VL_ERROR_CODE VLXVOL_xdr_write_COLUMN_DEF_30(VLXVOLINFO *state, int16_t count,
                                             const VL_COLUMN_DEF *columns);
VL_ERROR_CODE VLXVOL_xdr_read_COLUMN_DEF(VLXVOLINFO *state, int32_t release, int16_t *count,
                                         VL_COLUMN_DEF **columns);

/* Header writers and readers by version. */
VL_ERROR_CODE VLS_vlmxfile30_write_header(VL_VLMXINFO *handle);
VL_ERROR_CODE VLS_vlmxfile81_write_header(VL_VLMXINFO *handle);
VL_ERROR_CODE VLS_vlmxfile90_write_header(VL_VLMXINFO *handle);
VL_ERROR_CODE VLS_vlmxfile30_read_header(VL_VLMXINFO *handle);
VL_ERROR_CODE VLS_vlmxfile81_read_header(VL_VLMXINFO *handle);
VL_ERROR_CODE VLS_vlmxfile90_read_header(VL_VLMXINFO *handle);

#ifdef __cplusplus
}
#endif

#endif
