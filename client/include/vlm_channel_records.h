/* Records and lists of records on a channel. Each operation logs like the
 * values of vlm_channel_values.h and picks the wire form the peer knows:
 *
 * - 3.0-protocol flag: the 3.0 form of layers, layer lists, coordinate
 *   references, filter arrays and column definitions on every kind, of
 *   the SQL construct on XDR channels, and the 3.0 release reads on the
 *   native kinds;
 * - peer release 89000 or below (CH_RELEASE_FORM_83): the 8.3 form of
 *   layers, coordinate references, filter arrays, raster columns, raster
 *   bands and spatial references;
 * - 88999 or below: the 8.2 raster value of a row;
 * - 81199 or below: the 8.1.1 metadata rows and states;
 * - 89001 or below: the older server configuration (native kinds; the XDR
 *   transport picks its form from the release itself);
 * - log files and query information: the transport is handed the release.
 *
 * A list write takes the records and their count; a list read takes the
 * caller's array and, in *count, the room it has, and stores the count
 * received (a count above the room is refused before any record is read).
 * Reads that allocate say so. Results as in vlm_channel_values.h. */
#ifndef VLM_CHANNEL_RECORDS_H
#define VLM_CHANNEL_RECORDS_H

#include "vlm_channel.h"
#include "vlm_error.h"
#include "vlm_filter.h"
#include "vlm_instance_records.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"
#include "vlm_release.h"
#include "vlm_spatialref.h"
#include "vlm_table_records.h"
#include "vlm_wire_tables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CH_RECORD_PAIR(NAME, TYPE)                                                                 \
  VL_ERROR_CODE CH_write_##NAME(CHANLSYS *channel, const TYPE *record);                            \
  VL_ERROR_CODE CH_read_##NAME(CHANLSYS *channel, TYPE *record);
#define CH_LIST_PAIR(NAME, TYPE)                                                                   \
  VL_ERROR_CODE CH_write_##NAME(CHANLSYS *channel, const TYPE *array, int32_t count);              \
  VL_ERROR_CODE CH_read_##NAME(CHANLSYS *channel, TYPE *array, int32_t *count);
/* Arrays with a 16-bit count whose read allocates the array. */
#define CH_ALLOCATED_ARRAY_PAIR(NAME, TYPE)                                                        \
  VL_ERROR_CODE CH_write_##NAME(CHANLSYS *channel, int16_t count, const TYPE *array);              \
  VL_ERROR_CODE CH_read_##NAME(CHANLSYS *channel, int16_t *count, TYPE **array);

/* The layer and the spatial reference read into the coordinate reference
 * that the destination already holds. */
CH_RECORD_PAIR(layer, VL_LAYERINFO)
CH_RECORD_PAIR(coordref, VL_COORDREF)
CH_RECORD_PAIR(release, VL_RELEASE)
CH_RECORD_PAIR(release_83, VL_RELEASE)
/* The read allocates the table names and the where clause. */
CH_RECORD_PAIR(construct, VL_SQL_CONSTRUCT)
/* 1 when CH_write_construct would send the construct whole, else 0. */
int CH_construct_fits(const CHANLSYS *channel, const VL_SQL_CONSTRUCT *construct);
CH_RECORD_PAIR(vl_si_stats, VL_SI_STATS)
CH_RECORD_PAIR(vl_layer_stats, VL_LAYER_STATS)
CH_RECORD_PAIR(metadata, VL_METADATAINFO)
CH_RECORD_PAIR(registration, VL_REGINFO)
CH_RECORD_PAIR(registered_column, VL_COLUMNINFO)
/* The read creates, keeps or frees the column's coordinate reference to
 * match what arrives. */
CH_RECORD_PAIR(rastercolumn, VL_RASCOLINFO)
CH_RECORD_PAIR(rasterband, VL_RASBANDINFO)
CH_RECORD_PAIR(raster, VL_RASTERINFO)
CH_RECORD_PAIR(rasterattr, VL_RASTERATTR)
/* The read allocates the lineage block. */
CH_RECORD_PAIR(state, VL_STATEINFO)
CH_RECORD_PAIR(version, VL_VERSIONINFO)
CH_RECORD_PAIR(logfile, VL_LOGINFO)
CH_RECORD_PAIR(spatialref, VL_SPATIALREF)
/* The read allocates the property names and values. */
CH_RECORD_PAIR(locator, VL_LOCATORINFO)
CH_RECORD_PAIR(object_lock, VL_OBJECTLOCKINFO)
CH_RECORD_PAIR(serverInfo, VL_SERVERINFO)
CH_RECORD_PAIR(vl_instance_status, VL_INSTANCE_STATUS)
/* The read allocates the record and its band list (the caller frees
 * both). */
VL_ERROR_CODE CH_write_rasconstraint(CHANLSYS *channel, const VL_RASCONSTRAINT *constraint);
VL_ERROR_CODE CH_read_rasconstraint(CHANLSYS *channel, VL_RASCONSTRAINT **constraint);

CH_LIST_PAIR(layer_list, VL_LAYERINFO)
CH_LIST_PAIR(metadata_list, VL_METADATAINFO)
CH_LIST_PAIR(registration_list, VL_REGINFO)
CH_LIST_PAIR(rastercolumn_list, VL_RASCOLINFO)
CH_LIST_PAIR(rasterband_list, VL_RASBANDINFO)
CH_LIST_PAIR(state_list, VL_STATEINFO)
CH_LIST_PAIR(version_list, VL_VERSIONINFO)
CH_LIST_PAIR(logfile_list, VL_LOGINFO)
CH_LIST_PAIR(spatialref_list, VL_SPATIALREF)
CH_LIST_PAIR(locator_list, VL_LOCATORINFO)
CH_LIST_PAIR(object_lock_list, VL_OBJECTLOCKINFO)
CH_LIST_PAIR(vl_layer_locks_list, VL_LAYER_LOCKS)
CH_LIST_PAIR(vl_table_lock_list, VL_TABLE_LOCK)
CH_LIST_PAIR(vl_version_lock_list, VL_VERSION_LOCK)
CH_LIST_PAIR(vl_instance_layer_lock_list, VL_INSTANCE_LOCK)
CH_LIST_PAIR(vl_instance_table_lock_list, VL_INSTANCE_TABLE_LOCK)
CH_LIST_PAIR(vl_instance_state_lock_list, VL_INSTANCE_STATE_LOCK)
CH_LIST_PAIR(vl_instance_version_lock_list, VL_INSTANCE_VERSION_LOCK)
CH_LIST_PAIR(vl_instance_user_list, VL_INSTANCE_USER)
CH_LIST_PAIR(vl_instance_statistics_lock_list, VL_INSTANCE_STATS)
/* A 16-bit count, in the caller's array. */
VL_ERROR_CODE CH_write_registered_column_list(CHANLSYS *channel, const VL_COLUMNINFO *array,
                                              int16_t count);
VL_ERROR_CODE CH_read_registered_column_list(CHANLSYS *channel, VL_COLUMNINFO *array,
                                             int16_t *count);
/* XML tags: `count` records that both sides know (the count does not
 * travel here). */
VL_ERROR_CODE CH_write_xml_tag_array(CHANLSYS *channel, const VL_XMLTAGINFO *array, int32_t count);
VL_ERROR_CODE CH_read_xml_tag_array(CHANLSYS *channel, VL_XMLTAGINFO *array, int32_t count);

/* The reads allocate the array: free() it for column definitions and
 * input descriptions, VLS_free_filter_array and VLS_free_index_defs free
 * filters and index definitions. */
CH_ALLOCATED_ARRAY_PAIR(column_def, VL_COLUMN_DEF)
CH_ALLOCATED_ARRAY_PAIR(filter_array, VL_FILTER)
CH_ALLOCATED_ARRAY_PAIR(input_desc, VL_INPUT_DESC)
CH_ALLOCATED_ARRAY_PAIR(index_def, VL_INDEX_DEF)

#undef CH_RECORD_PAIR
#undef CH_LIST_PAIR
#undef CH_ALLOCATED_ARRAY_PAIR

#ifdef __cplusplus
}
#endif

#endif
