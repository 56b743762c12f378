/* Small routines the client's requests and the worker share: splitting a
 * qualified table name by the DBMS's rules, preparing a coordinate
 * reference for sending and rebuilding it after receipt, envelope checks,
 * and the test of a shape's kind against a layer's shape-type mask. */
#ifndef VLM_CLIENT_ROUTINES_H
#define VLM_CLIENT_ROUTINES_H

#include "gk_types.h"
#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_shape.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Limits of a qualified name and its parts, in characters. */
#define VLS_QUALIFIED_NAME_MAX 226
#define VLS_TABLE_NAME_MAX     159
#define VLS_OWNER_NAME_MAX     31
#define VLS_DATABASE_NAME_MAX  31

/* Bit of qualify_flags: the rules are known. */
#define VLS_QUALIFY_RULES_KNOWN 0x1
/* Bit of qualify_flags: an owner separator that is a blank does not limit
 * the whole name to a table name's length. */
#define VLS_QUALIFY_LONG_NAMES 0x4

/* Splits `name` into database, owner and table (buffers of at least 32, 32
 * and 160 bytes, emptied first) by the connection's rules: character 0 of
 * qualify_chars separates database and owner, character 1 owner and
 * table, a blank (or no character) meaning the DBMS has no such level.
 * Rules not yet known are fetched with request 180 inside the caller's
 * request (the caller holds the connection's lock). 0; -65 for a null
 * argument; -66 for a name or part over its limit or a part holding a
 * separator; the command's failure, -10 for a failed read, or the worker's
 * status. After a failure the outputs hold no result. */
VL_ERROR_CODE VLS_parse_table_name(VL_CONNECTION *connection, const char *name, char *database,
                                   char *owner, char *table);

/* Loads the connection's rules inside the caller's request (the caller
 * holds the connection's lock): request 180, or, for a worker of major
 * release 3 or below, VLS_default_qualify_rules. The worker's status (its
 * rules are kept whatever it is); the command's failure; -10 for a failed
 * read or separators longer than 15 characters. */
VL_ERROR_CODE VLS_load_qualify_rules(VL_CONNECTION *connection);
/* The client's own rules for the DBMS the worker reports: 0; -1 (with a
 * warning on standard error) for a DBMS it does not know; the failure of
 * reading the DBMS id. */
VL_ERROR_CODE VLS_default_qualify_rules(VL_CONNECTION *connection);

/* Writes the coordinate system's text into the reference's text, which the
 * channel's coordinate-reference writer sends. 0; -65 for NULL; -13; a
 * geometry failure mapped to a client status. */
VL_ERROR_CODE VLS_prepare_coordsys_for_transmission(VL_COORDREF *coordref);
/* Sets the coordinate system from a received text and frees the text; 0
 * at once when there is none. A failure (mapped) keeps the text. -65 for
 * NULL. */
VL_ERROR_CODE VLS_rebuild_transmitted_coordsys(VL_COORDREF *coordref);

/* -65 for NULL; -58 for an envelope inside out or (plane units) with a
 * bound that is not a number; else 0. Equal bounds are valid. */
VL_ERROR_CODE VLS_validate_envelope(const GkSysEnvelope *envelope);
VL_ERROR_CODE VLS_validate_vl_envelope(const VL_ENVELOPE *envelope);

/* Bits of a layer's shape-type mask. */
#define VLS_MASK_NIL         0x1
#define VLS_MASK_POINT       0x2
#define VLS_MASK_LINE        0x4
#define VLS_MASK_SIMPLE_LINE 0x8
#define VLS_MASK_AREA        0x10
#define VLS_MASK_Z           0x10000
#define VLS_MASK_MULTIPART   0x40000
#define VLS_MASK_MEASURES    0x80000
#define VLS_MASK_ANNOTATION  0x200000
#define VLS_MASK_CAD         0x400000
#define VLS_MASK_NORMALIZED  0x80000000u /* the layer's normalized storage kind */

/* Whether the layer mask allows the shape's kind, z values, measures,
 * annotation and CAD data. 0; -65 for a null shape; -29 for a kind that is
 * none of the shape kinds; -35 when the layer does not allow it. The
 * context is not used. */
VL_ERROR_CODE VLS_verify_allowable_features(void *context, const VL_SHAPE *shape, int32_t mask);

#ifdef __cplusplus
}
#endif

#endif
