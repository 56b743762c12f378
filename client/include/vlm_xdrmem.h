/* One value on an XDR stream the caller owns. Every read turns the stream
 * to decoding and every write to encoding first (a freeing stream keeps its
 * mode), so one stream can alternate between the two. All return 0 on
 * success and -1 on failure. */
#ifndef VLM_XDRMEM_H
#define VLM_XDRMEM_H

#include "gk_types.h"

#include <rpc/xdr.h>
#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XDRMEM_MAX_STRING 4096 /* a read buffer holds XDRMEM_MAX_STRING + 1 bytes */
#define XDRMEM_UUID_LENGTH 38  /* a read buffer holds XDRMEM_UUID_LENGTH + 1 bytes */

int XDRMEM_read_long(XDR *xdrs, int32_t *value);
int XDRMEM_write_long(XDR *xdrs, int32_t value);
int XDRMEM_read_ulong(XDR *xdrs, uint32_t *value);
int XDRMEM_write_ulong(XDR *xdrs, uint32_t value);
int XDRMEM_read_int64(XDR *xdrs, int64_t *value);
int XDRMEM_write_int64(XDR *xdrs, int64_t value);
int XDRMEM_read_float(XDR *xdrs, float *value);
int XDRMEM_write_float(XDR *xdrs, float value);
int XDRMEM_read_lfloat(XDR *xdrs, double *value);
int XDRMEM_write_lfloat(XDR *xdrs, double value);
int XDRMEM_read_short(XDR *xdrs, int16_t *value);
int XDRMEM_write_short(XDR *xdrs, int16_t value);
/* XDR string of at most XDRMEM_MAX_STRING characters. */
int XDRMEM_read_string(XDR *xdrs, char *buffer);
int XDRMEM_write_string(XDR *xdrs, const char *text);
/* count 16-bit units, each an XDR short; the count itself is not sent. */
int XDRMEM_read_nstring(XDR *xdrs, int32_t count, uint16_t *units);
int XDRMEM_write_nstring(XDR *xdrs, int32_t count, const uint16_t *units);
/* The nine integer fields of the broken-down time; the read clears the
 * whole record first, the zone fields never travel. */
int XDRMEM_read_date(XDR *xdrs, struct tm *date);
int XDRMEM_write_date(XDR *xdrs, const struct tm *date);
/* The 38-character text form as opaque bytes; the read stores a NUL after. */
int XDRMEM_read_uuid(XDR *xdrs, char *buffer);
int XDRMEM_write_uuid(XDR *xdrs, const char *uuid);
/* count raw bytes and zero padding to a multiple of 4; the count is not
 * sent and the read skips the padding. */
int XDRMEM_read_block(XDR *xdrs, void *bytes, int32_t count);
int XDRMEM_write_block(XDR *xdrs, const void *bytes, int32_t count);

/* A shape record with its coordinates, by the stream's direction.
 * Decoding fills the shape's own arrays: a point count above its capacity
 * fails, an absent Z or measure array is zeroed. On failure the stream
 * returns to where it was and the record keeps its fields (its arrays may
 * hold part of the points); the array pointers are never taken from the
 * wire. */
int XDRMEM_feature(GkShape *shape, XDR *xdrs);

#ifdef __cplusplus
}
#endif

#endif
