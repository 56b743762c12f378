/* Wire forms of the geometry and layer records.
 *
 * Native form: the image the record has on a 32-bit little-endian peer.
 * Every writer puts each field at its fixed offset, writes zero into pad
 * bytes and pointer slots (the presence words of a shape's Z and measure
 * arrays excepted) and cuts text at its field; every reader takes each
 * field from its offset, ends text within its field and never takes a
 * pointer from the peer. The older image of a record is the first bytes of
 * the current one.
 *
 * XDR form: one filter per record that encodes or decodes by the stream's
 * direction. A text that would not fit its field with its NUL is refused
 * in both directions. */
#ifndef VLM_WIRE_H
#define VLM_WIRE_H

#include "gk_types.h"
#include "vlm_filter.h"
#include "vlm_layerinfo.h"
#include "vlm_spatialref.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Forms of a record for peers of older releases. */
#define VLS_FORM_CURRENT 0
#define VLS_FORM_83      1
#define VLS_FORM_30      2

/* Image sizes. */
#define VLS_POINT_IMAGE_SIZE       16
#define VLS_POINT_83_IMAGE_SIZE    8
#define VLS_ENVELOPE_IMAGE_SIZE    32
#define VLS_ENVELOPE_83_IMAGE_SIZE 16
#define VLS_VL_ENVELOPE_IMAGE_SIZE 32
#define VLS_ZMEXTENT_IMAGE_SIZE    32
#define VLS_SHAPE_IMAGE_SIZE       124
#define VLS_SHAPE_83_IMAGE_SIZE    92
#define VLS_COORDREF_IMAGE_SIZE    128
#define VLS_COORDREF_83_IMAGE_SIZE 120
#define VLS_COORDREF_30_IMAGE_SIZE 116
#define VLS_LAYER_IMAGE_SIZE       484
#define VLS_LAYER_83_IMAGE_SIZE    452
#define VLS_LAYER_30_IMAGE_SIZE    444
#define VLS_LAYER_STATS_IMAGE_SIZE 152
#define VLS_GRID_STATS_IMAGE_SIZE  52
#define VLS_SI_STATS_IMAGE_SIZE    420
#define VLS_LAYER_LOCKS_IMAGE_SIZE 72
#define VLS_SPATIALREF_IMAGE_SIZE  336
#define VLS_FILTER_IMAGE_SIZE      512

/* Image size of a form; 0 for an unknown form. */
int32_t VLS_coordref_image_size(int32_t form);
int32_t VLS_layer_image_size(int32_t form);

/* Native images. A put writes the whole current image (VLS_*_IMAGE_SIZE
 * bytes); an older form is its prefix. */
void VLS_put_shape_image(const GkShape *shape, unsigned char *image);
/* 8.3 form: every 64-bit value cut to its low 32 bits. */
void VLS_put_shape_image_83(const GkShape *shape, unsigned char *image);
/* Takes the scalar fields and the tag; the array, capacity and coordinate
 * reference fields stay as they were. *has_z and *has_m (may be NULL) say
 * whether Z and measure arrays follow. */
void VLS_get_shape_image(const unsigned char *image, GkShape *shape, int32_t *has_z,
                         int32_t *has_m);
/* 8.3 form: every 32-bit value sign-extended. */
void VLS_get_shape_image_83(const unsigned char *image, GkShape *shape, int32_t *has_z,
                            int32_t *has_m);

void VLS_put_coordref_image(const VL_COORDREF *coordref, unsigned char *image);
/* Keeps the tag, the coordinate system and the text; clears what the form
 * lacks and the derived flags. */
void VLS_get_coordref_image(const unsigned char *image, int32_t form, VL_COORDREF *coordref);

void VLS_put_layer_image(const VL_LAYERINFO *layer, unsigned char *image);
/* Keeps the tag and the coordinate reference. 8.3 form: the Z/M extent
 * becomes empty; 3.0 form: layer_mask and base_layer_id become 0 and the
 * Z/M extent stays. */
void VLS_get_layer_image(const unsigned char *image, int32_t form, VL_LAYERINFO *layer);

void VLS_put_layer_stats_image(const VL_LAYER_STATS *stats, unsigned char *image);
void VLS_get_layer_stats_image(const unsigned char *image, VL_LAYER_STATS *stats);
void VLS_put_si_stats_image(const VL_SI_STATS *stats, unsigned char *image);
void VLS_get_si_stats_image(const unsigned char *image, VL_SI_STATS *stats);
void VLS_put_layer_locks_image(const VL_LAYER_LOCKS *locks, unsigned char *image);
void VLS_get_layer_locks_image(const unsigned char *image, VL_LAYER_LOCKS *locks);
void VLS_put_spatialref_image(const VL_SPATIALREF *spatialref, unsigned char *image);
/* Keeps the tag and the coordinate reference. */
void VLS_get_spatialref_image(const unsigned char *image, VL_SPATIALREF *spatialref);
void VLS_put_filter_image(const VL_FILTER *filter, unsigned char *image);
/* The shape, relation and compiled-relation pointers become NULL. */
void VLS_get_filter_image(const unsigned char *image, VL_FILTER *filter);

/* A text field of `width` bytes as an XDR string of at most `maximum`
 * characters; refused when the text is longer or does not fit the field
 * with its NUL. */
bool_t VLS_xdr_text(XDR *xdrs, char *field, u_int width, u_int maximum);

/* Points and envelopes in system units; the 8.3 forms carry the low 32
 * bits and are sign-extended when read. */
bool_t xdr_POINT_90(XDR *xdrs, GkSysPoint *point);
bool_t xdr_POINT_83(XDR *xdrs, GkSysPoint *point);
bool_t xdr_ENVELOPE(XDR *xdrs, GkSysEnvelope *envelope);
bool_t xdr_ENVELOPE_83(XDR *xdrs, GkSysEnvelope *envelope);
bool_t xdr_VL_ENVELOPE(XDR *xdrs, VL_ENVELOPE *envelope);
bool_t xdr_VL_ZMEXTENT(XDR *xdrs, VL_ZMEXTENT *extent);

/* Which of a shape's arrays travel with it. Encoding fills it from the
 * shape; decoding fills it from the wire and leaves the shape's pointers
 * alone. */
typedef struct VLS_SHAPE_ARRAYS {
  uint32_t z;
  uint32_t m;
  uint32_t coordref;
} VLS_SHAPE_ARRAYS;

/* The shape record without its arrays; a decoded point count outside
 * 0..VLS_MAX_WIRE_POINTS fails. */
#define VLS_MAX_WIRE_POINTS (INT32_MAX / 16)
bool_t xdr_FEATURE_STRUCT(XDR *xdrs, GkShape *shape, VLS_SHAPE_ARRAYS *arrays);
bool_t xdr_FEATURE_STRUCT_83(XDR *xdrs, GkShape *shape, VLS_SHAPE_ARRAYS *arrays);
/* count points or values; a NULL Z or measure array runs the values
 * through scratch memory. */
bool_t xdr_FEATURE_XYPTS(XDR *xdrs, GkSysPoint *points, int32_t count);
bool_t xdr_FEATURE_XYPTS_83(XDR *xdrs, GkSysPoint *points, int32_t count);
bool_t xdr_FEATURE_ZPTS(XDR *xdrs, int64_t *values, int32_t count);
bool_t xdr_FEATURE_ZPTS_83(XDR *xdrs, int64_t *values, int32_t count);
bool_t xdr_FEATURE_MVALS(XDR *xdrs, int64_t *values, int32_t count);
bool_t xdr_FEATURE_MVALS_83(XDR *xdrs, int64_t *values, int32_t count);

/* Coordinate references. A text of length 0 leaves the receiver's text as
 * it was; otherwise the receiver's text is replaced (heap memory). */
bool_t xdr_COORDREF_30(XDR *xdrs, VL_COORDREF *coordref);
bool_t xdr_COORDREF_83(XDR *xdrs, VL_COORDREF *coordref);
bool_t xdr_COORDREF(XDR *xdrs, VL_COORDREF *coordref);

/* Layers without their coordinate reference. */
bool_t xdr_LAYER_30(XDR *xdrs, VL_LAYERINFO *layer);
bool_t xdr_LAYER_82(XDR *xdrs, VL_LAYERINFO *layer);
bool_t xdr_LAYER(XDR *xdrs, VL_LAYERINFO *layer);

bool_t xdr_LAYER_STATS(XDR *xdrs, VL_LAYER_STATS *stats);
bool_t xdr_VL_GRID_STATS(XDR *xdrs, VL_GRID_STATS *stats);
/* Always all three grid levels. */
bool_t xdr_S_INDEX_STATS(XDR *xdrs, VL_SI_STATS *stats);
bool_t xdr_VL_LAYER_LOCKS(XDR *xdrs, VL_LAYER_LOCKS *locks);
/* The coordinate reference must exist on both sides; decoding fills it. */
bool_t xdr_VL_SPATIALREF(XDR *xdrs, VL_SPATIALREF *spatialref);
bool_t xdr_VL_SPATIALREF_83(XDR *xdrs, VL_SPATIALREF *spatialref);

#ifdef __cplusplus
}
#endif

#endif
