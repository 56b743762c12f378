/* Records in native form over the socket (SO_), in-process (CMEM_) and
 * shared-memory (SHM_) transports: each record as its native image (see
 * vlm_wire.h), older forms as noted, with what follows the image.
 *
 * Lists: a 4-byte count (2 bytes for registered columns), then the
 * records. A list reader takes the caller's room in *count, refuses a
 * count below 0 or above the room before reading any record, and stores
 * the received count.
 *
 * - layer, spatial reference: the image, then the coordinate reference of
 *   the same form (the in-process 8.3 spatial reference sends the current
 *   form); the reader keeps the destination's tag and coordinate
 *   reference, which must exist, and reads into it.
 * - coordinate reference: the image, then the text as a dynamic string;
 *   the reader frees the text it held, keeps the tag and coordinate
 *   system, clears what the form lacks and the derived flags.
 * - raster column: the image, then the coordinate reference when there is
 *   one; the reader creates, reuses or frees its own to match.
 * - raster constraint: the image, then the band numbers; the reader
 *   allocates the record and the band list (the caller frees both).
 * - states: all images, then each lineage as a 4-byte length and bytes;
 *   the reader allocates each lineage and frees all it allocated on
 *   failure. Lineages longer than VLS_NATIVE_MAX_LINEAGE, or whose leading
 *   byte count claims more than the block holds, are refused.
 * - locators: all images, then each property's name and value as strings
 *   into one block of name slots and one of value slots per locator; on
 *   failure the reader frees the blocks it allocated.
 * - log files: peers below VLS_LOGINFO_FULL_RELEASE take the short image.
 * - server configuration: the current form item by item (4-byte words and
 *   strings); the older form as its 1688-byte image.
 * - XML tags (count given): name, data type, alias, description and the
 *   excluded flag of each, item by item.
 *
 * Results: 0; -1 when a transfer fails or a peer value does not fit;
 * -999 when an allocation fails; a mapped geometry status when a
 * coordinate reference cannot be created. */
#ifndef VLM_NATIVE_RECORDS_H
#define VLM_NATIVE_RECORDS_H

#include "gk_types.h"
#include "vlm_cmem.h"
#include "vlm_instance_records.h"
#include "vlm_layerinfo.h"
#include "vlm_raster_records.h"
#include "vlm_release.h"
#include "vlm_shm.h"
#include "vlm_socket_transport.h"
#include "vlm_spatialref.h"
#include "vlm_wire_tables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_NATIVE_MAX_LINEAGE (16 * 1024 * 1024)

#define VLS_NATIVE_ONE(P, IO, NAME, TYPE)                                                          \
  int P##write_##NAME(IO *io, const TYPE *record);                                                 \
  int P##read_##NAME(IO *io, TYPE *record);
#define VLS_NATIVE_LIST(P, IO, NAME, TYPE)                                                         \
  int P##write_##NAME(IO *io, int32_t count, const TYPE *array);                                   \
  int P##read_##NAME(IO *io, int32_t *count, TYPE *array);
#define VLS_NATIVE_BOTH(P, IO, NAME, SUFFIX, TYPE)                                                 \
  VLS_NATIVE_ONE(P, IO, NAME##SUFFIX, TYPE)                                                        \
  VLS_NATIVE_LIST(P, IO, NAME##_list##SUFFIX, TYPE)

#define VLS_NATIVE_RECORDS_DECLARE(P, IO)                                                          \
  VLS_NATIVE_BOTH(P, IO, layer, , VL_LAYERINFO)                                                    \
  VLS_NATIVE_BOTH(P, IO, layer, _83, VL_LAYERINFO)                                                 \
  VLS_NATIVE_BOTH(P, IO, layer, _30, VL_LAYERINFO)                                                 \
  VLS_NATIVE_ONE(P, IO, coordref, VL_COORDREF)                                                     \
  VLS_NATIVE_ONE(P, IO, coordref_83, VL_COORDREF)                                                  \
  VLS_NATIVE_ONE(P, IO, coordref_30, VL_COORDREF)                                                  \
  VLS_NATIVE_ONE(P, IO, release, VL_RELEASE)                                                       \
  VLS_NATIVE_ONE(P, IO, release_83, VL_RELEASE)                                                    \
  int P##read_release_30(IO *io, VL_RELEASE *release);                                             \
  VLS_NATIVE_ONE(P, IO, vl_si_stats, VL_SI_STATS)                                                  \
  VLS_NATIVE_ONE(P, IO, vl_layer_stats, VL_LAYER_STATS)                                            \
  VLS_NATIVE_LIST(P, IO, vl_layer_locks_list, VL_LAYER_LOCKS)                                      \
  VLS_NATIVE_BOTH(P, IO, registration, , VL_REGINFO)                                               \
  VLS_NATIVE_ONE(P, IO, metadata, VL_METADATAINFO)                                                 \
  VLS_NATIVE_LIST(P, IO, metadata_list, VL_METADATAINFO)                                           \
  VLS_NATIVE_ONE(P, IO, metadata_811, VL_METADATAINFO)                                             \
  VLS_NATIVE_LIST(P, IO, metadata_list_811, VL_METADATAINFO)                                       \
  VLS_NATIVE_BOTH(P, IO, rastercolumn, , VL_RASCOLINFO)                                            \
  VLS_NATIVE_BOTH(P, IO, rastercolumn, _83, VL_RASCOLINFO)                                         \
  VLS_NATIVE_BOTH(P, IO, rasterband, , VL_RASBANDINFO)                                             \
  VLS_NATIVE_BOTH(P, IO, rasterband, _83, VL_RASBANDINFO)                                          \
  VLS_NATIVE_ONE(P, IO, raster, VL_RASTERINFO)                                                     \
  VLS_NATIVE_ONE(P, IO, rasterattr, VL_RASTERATTR)                                                 \
  VLS_NATIVE_ONE(P, IO, rasterattr_82, VL_RASTERATTR)                                              \
  int P##write_rasconstraint(IO *io, const VL_RASCONSTRAINT *constraint);                          \
  int P##read_rasconstraint(IO *io, VL_RASCONSTRAINT **constraint);                                \
  VLS_NATIVE_ONE(P, IO, state, VL_STATEINFO)                                                       \
  VLS_NATIVE_LIST(P, IO, state_list, VL_STATEINFO)                                                 \
  VLS_NATIVE_ONE(P, IO, state_811, VL_STATEINFO)                                                   \
  VLS_NATIVE_LIST(P, IO, state_list_811, VL_STATEINFO)                                             \
  VLS_NATIVE_BOTH(P, IO, version, , VL_VERSIONINFO)                                                \
  int P##write_logfile(IO *io, int32_t release, const VL_LOGINFO *loginfo);                        \
  int P##read_logfile(IO *io, int32_t release, VL_LOGINFO *loginfo);                               \
  int P##write_logfile_list(IO *io, int32_t release, int32_t count, const VL_LOGINFO *array);      \
  int P##read_logfile_list(IO *io, int32_t release, int32_t *count, VL_LOGINFO *array);            \
  VLS_NATIVE_LIST(P, IO, vl_table_lock_list, VL_TABLE_LOCK)                                        \
  VLS_NATIVE_LIST(P, IO, vl_version_lock_list, VL_VERSION_LOCK)                                    \
  VLS_NATIVE_BOTH(P, IO, spatialref, , VL_SPATIALREF)                                              \
  VLS_NATIVE_BOTH(P, IO, spatialref, _83, VL_SPATIALREF)                                           \
  VLS_NATIVE_BOTH(P, IO, locator, , VL_LOCATORINFO)                                                \
  VLS_NATIVE_BOTH(P, IO, object_lock, , VL_OBJECTLOCKINFO)                                         \
  VLS_NATIVE_ONE(P, IO, registered_column, VL_COLUMNINFO)                                          \
  int P##write_registered_column_list(IO *io, int16_t count, const VL_COLUMNINFO *array);          \
  int P##read_registered_column_list(IO *io, int16_t *count, VL_COLUMNINFO *array);                \
  VLS_NATIVE_ONE(P, IO, serverInfo, VL_SERVERINFO)                                                 \
  VLS_NATIVE_ONE(P, IO, serverInfo_TechPrv, VL_SERVERINFO)                                         \
  VLS_NATIVE_ONE(P, IO, vl_instance_status, VL_INSTANCE_STATUS)                                    \
  VLS_NATIVE_LIST(P, IO, vl_instance_layer_lock_list, VL_INSTANCE_LOCK)                            \
  VLS_NATIVE_LIST(P, IO, vl_instance_table_lock_list, VL_INSTANCE_TABLE_LOCK)                      \
  VLS_NATIVE_LIST(P, IO, vl_instance_state_lock_list, VL_INSTANCE_STATE_LOCK)                      \
  VLS_NATIVE_LIST(P, IO, vl_instance_version_lock_list, VL_INSTANCE_VERSION_LOCK)                  \
  VLS_NATIVE_LIST(P, IO, vl_instance_user_list, VL_INSTANCE_USER)                                  \
  VLS_NATIVE_LIST(P, IO, vl_instance_stats_lock_list, VL_INSTANCE_STATS)                           \
  int P##write_xml_tag_array(IO *io, const VL_XMLTAGINFO *array, int32_t count);                   \
  int P##read_xml_tag_array(IO *io, VL_XMLTAGINFO *array, int32_t count);

VLS_NATIVE_RECORDS_DECLARE(SO_, SO_IO)
VLS_NATIVE_RECORDS_DECLARE(CMEM_, CMEM_IO)
VLS_NATIVE_RECORDS_DECLARE(SHM_, SHM_IO)

/* 3-D point: x, y, z as three 8-byte doubles (no in-process copy). */
int SO_write_pt3d(SO_IO *io, const double point[3]);
int SO_read_pt3d(SO_IO *io, double point[3]);
int SHM_write_pt3d(SHM_IO *io, const double point[3]);
int SHM_read_pt3d(SHM_IO *io, double point[3]);

#ifdef __cplusplus
}
#endif

#endif
