/* Wire forms of registrations, registered columns, metadata, states,
 * versions, log files, locks, locators and column definitions; the rules
 * of vlm_wire.h apply. */
#ifndef VLM_WIRE_TABLES_H
#define VLM_WIRE_TABLES_H

#include "vlm_loginfo.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"
#include "vlm_wire.h"

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The 8.1.1 forms of metadata and states. */
#define VLS_FORM_811 3

#define VLS_REGINFO_IMAGE_SIZE       536
#define VLS_COLUMNINFO_IMAGE_SIZE    344
#define VLS_METADATA_IMAGE_SIZE      624
#define VLS_METADATA_811_IMAGE_SIZE  592
#define VLS_STATE_IMAGE_SIZE         60
#define VLS_STATE_811_IMAGE_SIZE     56
#define VLS_VERSION_IMAGE_SIZE       280
#define VLS_LOGINFO_IMAGE_SIZE       1344
#define VLS_LOGINFO_OLD_IMAGE_SIZE   1048
#define VLS_TABLE_LOCK_IMAGE_SIZE    40
#define VLS_OBJECT_LOCK_IMAGE_SIZE   56
#define VLS_LOCATOR_IMAGE_SIZE       184
#define VLS_COLUMN_DEF_IMAGE_SIZE    52
#define VLS_COLUMN_DEF_30_IMAGE_SIZE 48

/* Peers below this release take the short log-file image. */
#define VLS_LOGINFO_FULL_RELEASE 89002

/* Image size of a log-file record for a peer's release. */
int32_t VLS_loginfo_image_size(int32_t release);

/* Readers keep the destination's tag and every pointer field. */
void VLS_put_registration_image(const VL_REGINFO *reg, unsigned char *image);
void VLS_get_registration_image(const unsigned char *image, VL_REGINFO *reg);
void VLS_put_columninfo_image(const VL_COLUMNINFO *column, unsigned char *image);
void VLS_get_columninfo_image(const unsigned char *image, VL_COLUMNINFO *column);
/* form VLS_FORM_CURRENT or VLS_FORM_811 (no object database: every later
 * field 32 bytes lower; the reader empties it). */
void VLS_put_metadata_image(const VL_METADATAINFO *metadata, int32_t form, unsigned char *image);
void VLS_get_metadata_image(const unsigned char *image, int32_t form, VL_METADATAINFO *metadata);
/* form VLS_FORM_CURRENT or VLS_FORM_811 (no lineage name: the reader sets
 * it to the state id). */
void VLS_put_state_image(const VL_STATEINFO *state, int32_t form, unsigned char *image);
void VLS_get_state_image(const unsigned char *image, int32_t form, VL_STATEINFO *state);
void VLS_put_version_image(const VL_VERSIONINFO *version, unsigned char *image);
void VLS_get_version_image(const unsigned char *image, VL_VERSIONINFO *version);
/* The whole image; a peer below VLS_LOGINFO_FULL_RELEASE takes its prefix. */
void VLS_put_loginfo_image(const VL_LOGINFO *loginfo, unsigned char *image);
/* Reads the first `size` bytes (VLS_LOGINFO_IMAGE_SIZE or the old size);
 * the rest of the record stays. */
void VLS_get_loginfo_image(const unsigned char *image, int32_t size, VL_LOGINFO *loginfo);
void VLS_put_table_lock_image(const VL_TABLE_LOCK *lock, unsigned char *image);
void VLS_get_table_lock_image(const unsigned char *image, VL_TABLE_LOCK *lock);
void VLS_put_object_lock_image(const VL_OBJECTLOCKINFO *lock, unsigned char *image);
void VLS_get_object_lock_image(const unsigned char *image, VL_OBJECTLOCKINFO *lock);
void VLS_put_locator_image(const VL_LOCATORINFO *locator, unsigned char *image);
void VLS_get_locator_image(const unsigned char *image, VL_LOCATORINFO *locator);
/* The 3.0 image is the first 48 bytes; its reader sets row_id_type 3. */
void VLS_put_column_def_image(const VL_COLUMN_DEF *column, unsigned char *image);
void VLS_get_column_def_image(const unsigned char *image, int32_t form, VL_COLUMN_DEF *column);

bool_t xdr_REGISTRATION(XDR *xdrs, VL_REGINFO *reg);
bool_t xdr_REGISTERED_COLUMN(XDR *xdrs, VL_COLUMNINFO *column);
bool_t xdr_METADATA(XDR *xdrs, VL_METADATAINFO *metadata);
/* Decoding empties the object database. */
bool_t xdr_METADATA_811(XDR *xdrs, VL_METADATAINFO *metadata);
bool_t xdr_STATE(XDR *xdrs, VL_STATEINFO *state);
/* Decoding sets the lineage name to the state id. */
bool_t xdr_STATE_811(XDR *xdrs, VL_STATEINFO *state);
bool_t xdr_VERSION(XDR *xdrs, VL_VERSIONINFO *version);
bool_t xdr_LOGFILE(XDR *xdrs, VL_LOGINFO *loginfo);
bool_t xdr_VL_TABLE_LOCK(XDR *xdrs, VL_TABLE_LOCK *lock);
bool_t xdr_VL_VERSION_LOCK(XDR *xdrs, VL_VERSION_LOCK *lock);
bool_t xdr_VL_OBJECT_LOCK(XDR *xdrs, VL_OBJECTLOCKINFO *lock);
/* One column definition; the 3.0 form sends the name as 32 characters of
 * four bytes each and no row-id kind (decoding sets 3). */
bool_t xdr_COLUMN_DEF(XDR *xdrs, VL_COLUMN_DEF *column);
bool_t xdr_COLUMN_DEF_30(XDR *xdrs, VL_COLUMN_DEF *column);

#ifdef __cplusplus
}
#endif

#endif
