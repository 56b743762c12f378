/* Values on an XDR socket transport. A write turns the transport to
 * writing, encodes the value and leaves its record open: 0, or -1 when an
 * item fails. A read turns it to reading, decodes the value, skips the
 * rest of the record and returns 0; -1 when an item fails and -999 when an
 * allocation fails, after which the record is not skipped. */
#ifndef VLM_XDR_VALUES_H
#define VLM_XDR_VALUES_H

#include "vlm_layerinfo.h"
#include "vlm_release.h"

#include <rpc/xdr.h>
#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XDR_MAX_STRING 4096     /* a string read buffer holds XDR_MAX_STRING + 1 bytes */
#define XDR_MAX_FID_ARRAY 32000 /* row ids in one array */
#define XDR_MAX_DYNAMIC_STRING (16 * 1024 * 1024) /* bytes of a dynamic string, NUL included */

int XDR_read_long(XDR *xdrs, int32_t *value);
int XDR_write_long(XDR *xdrs, int32_t value);
int XDR_read_ulong(XDR *xdrs, uint32_t *value);
int XDR_write_ulong(XDR *xdrs, uint32_t value);
int XDR_read_int64(XDR *xdrs, int64_t *value);
int XDR_write_int64(XDR *xdrs, int64_t value);
int XDR_read_float(XDR *xdrs, float *value);
int XDR_write_float(XDR *xdrs, float value);
int XDR_read_lfloat(XDR *xdrs, double *value);
int XDR_write_lfloat(XDR *xdrs, double value);
int XDR_read_short(XDR *xdrs, int16_t *value);
int XDR_write_short(XDR *xdrs, int16_t value);
int XDR_read_string(XDR *xdrs, char *buffer);
int XDR_write_string(XDR *xdrs, const char *text);
/* long n (length + 1, 0 for NULL), then the string. The read hands the
 * caller an allocated copy (free()), NULL for n = 0; a text shorter than n
 * is zero-filled. n above XDR_MAX_DYNAMIC_STRING fails with no allocation,
 * and the write refuses a text that long. */
int XDR_read_dynamic_string(XDR *xdrs, char **text);
int XDR_write_dynamic_string(XDR *xdrs, const char *text);
int XDR_read_date(XDR *xdrs, struct tm *date);
int XDR_write_date(XDR *xdrs, const struct tm *date);
/* 38 bytes; the read buffer holds 39 and gets a NUL at byte 38. */
int XDR_read_uuid(XDR *xdrs, char *buffer);
int XDR_write_uuid(XDR *xdrs, const char *uuid);
/* count bytes and zero padding, no length on the wire. */
int XDR_read_block(XDR *xdrs, void *buffer, int32_t count);
int XDR_write_block(XDR *xdrs, const void *buffer, int32_t count);
int XDR_read_envp(XDR *xdrs, VL_ENVELOPE *envelope);
int XDR_write_envp(XDR *xdrs, const VL_ENVELOPE *envelope);
int XDR_read_release(XDR *xdrs, VL_RELEASE *release);
int XDR_write_release(XDR *xdrs, const VL_RELEASE *release);
int XDR_read_release_83(XDR *xdrs, VL_RELEASE *release);
int XDR_write_release_83(XDR *xdrs, const VL_RELEASE *release);

/* short count c, then c shorts. The read takes the caller's room in *count
 * and stores the received count there; a count above the room fails. */
int XDR_read_short_array(XDR *xdrs, int16_t *count, int16_t *array);
int XDR_write_short_array(XDR *xdrs, int16_t count, const int16_t *array);
/* A counted array of at most count doubles. */
/* A counted array of exactly count doubles; any other count fails the read. */
int XDR_read_lfloat_array(XDR *xdrs, double *array, int32_t count);
int XDR_write_lfloat_array(XDR *xdrs, const double *array, int32_t count);
/* A counted array of exactly count row ids, at most XDR_MAX_FID_ARRAY. */
int XDR_read_fid_array(XDR *xdrs, int32_t *array, int32_t count);
int XDR_write_fid_array(XDR *xdrs, const int32_t *array, int32_t count);
/* Any count, as arrays of at most XDR_MAX_FID_ARRAY; count <= 0 sends
 * nothing. */
int XDR_read_fid_array_90(XDR *xdrs, int32_t *array, int32_t count);
int XDR_write_fid_array_90(XDR *xdrs, const int32_t *array, int32_t count);

/* A large object in segments within one record: length, last flag, then
 * the bytes without padding. The end pads the total to a multiple of 4 and
 * leaves the object; with `flush` it sends the record, else the next write
 * ends it. */
int XDR_write_blob_seg(XDR *xdrs, const void *buffer, int32_t length, int32_t last);
int XDR_write_blob_end(XDR *xdrs, int32_t total_length, int32_t flush);
/* `room` bounds the segment: a longer one fails before any byte is read.
 * A NULL length cell returns 0 at once. The record is not skipped. */
int XDR_read_blob_seg(XDR *xdrs, void *buffer, int32_t room, int32_t *length, int32_t *last);
/* Consumes the padding; with `skip` skips to the end of the record. */
int XDR_read_blob_end(XDR *xdrs, int32_t total_length, int32_t skip);

#ifdef __cplusplus
}
#endif

#endif
