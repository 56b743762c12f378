/* Layers as the client manages them: create, alter, remove, look up, list,
 * lock, grant, extents, statistics and conversions. Built: creation and
 * removal on a feature table (binary, well-known binary, BLOB), the
 * look-ups of one layer by id and by table and column (the table's owner
 * defaults to the user), the list, alteration and extents, the change
 * stamp, the locks, grants and statistics, grid index statistics (-64 for
 * an index other than a grid), view layers and the conversions between
 * LONG RAW and BLOB storage. */
#ifndef WORKER_SCHEMA_LAYERS_H
#define WORKER_SCHEMA_LAYERS_H

#include <stdint.h>
#include <time.h>

#include "main/server_connection.h"
#include "vlm_layerinfo.h"
#include "vlm_query_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the layer of the record's table and spatial column, owned by the
 * user, and completes the record (id, owner, keyword "DEFAULTS" when none,
 * storage kind, grid sizes, empty ranges, precision). The two counts size
 * the storage tables. The table is registered with the layer; any failure
 * after the definition was written leaves no part of the layer behind.
 * 0; the warning -1012 for a layer made without its spatial index; -96,
 * -87, -161, -114, -26 from the table's checks; -400 well-known binary
 * with 3D, measures or annotation; -166 and -299 a normalized or load-only
 * layer on a multiversioned table; -375 precisions that disagree; -16 no
 * layer number left; -129 a spatial column holding values; -83 for a
 * topology column (no topology subsystem). */
VL_ERROR_CODE layer_create(Server_Connection *conn, VL_LAYERINFO *layer, int32_t initial_features,
                           int32_t average_points);
/* With remove 1 takes the layer of the table and column away: its
 * trigger, the spatial column's values and index, its storage tables (or
 * a view layer's views), its definition, its registration's layer flag
 * and the view layers built on it; committed. With remove 0 empties it
 * (its feature ids go on where they were; a versioned table's adds rows
 * lose their shapes too and keep their other values). 0; -20, -25 (not
 * the owner nor the administrator), -21 (a stream of the connection uses
 * it), -289, the lock's failure; -251 emptying a view layer; DBMS failures
 * (the trigger and indexes put back when the tables could not be
 * dropped). */
VL_ERROR_CODE layer_remove(Server_Connection *conn, const char *table, const char *column,
                           int32_t remove);
/* Alters the stored layer of the record's table and column and its view
 * layers; from_client takes the table name as given, checks that the
 * caller owns the layer or is the administrator (-25) and applies the
 * client's envelope rules, else the envelope and ranges widen the stored
 * ones. The features of dropped shape types are deleted, new grid sizes
 * rebuild the spatial index (a failed rebuild puts the old one back, or
 * leaves the layer load-only) and load-only mode drops the indexes that
 * normal mode builds again. The record is completed as written. 0; the
 * warning -1012 for grid sizes the index cannot take (the stored ones
 * kept) or normal mode without an index; -31 for a 3D or measure change,
 * -160 for annotation or CAD removed, -251 for a view layer's flags,
 * minimum id, grid or coordinate system, -299 for load-only mode on a
 * multiversioned table, -400 for annotation or CAD on well-known binary
 * (refusals write nothing); new grid sizes of an Oracle Spatial layer
 * make its index again with them; a failed commit is the result. */
VL_ERROR_CODE layer_alter(Server_Connection *conn, VL_LAYERINFO *layer, int32_t from_client);
/* Writes the record's envelope and Z and M ranges as the stored extent;
 * nothing for an empty envelope. -69 as is, -25, other failures -51. */
VL_ERROR_CODE layer_alter_extent(Server_Connection *conn, const VL_LAYERINFO *layer);
/* The layer record's coordinate reference is the caller's to free. */
VL_ERROR_CODE get_layer_info(Server_Connection *conn, int32_t layer_id, VL_LAYERINFO *layer);
VL_ERROR_CODE get_layer_info_by_table_name(Server_Connection *conn, const char *table,
                                           const char *column, VL_LAYERINFO *layer);
/* The layers of registered tables the client may see (hidden ones left
 * out, and 64-bit ones for clients of release 89000 and older), in id
 * order; a layer the user may not read is skipped. Spatial tables of the
 * database that are not layers yet are made layers and listed after them,
 * until the first that cannot be made. One block: the records, then their
 * coordinate references and texts. */
VL_ERROR_CODE get_all_layers_info(Server_Connection *conn, VL_LAYERINFO **list, int32_t *count);
/* Frees the list's block. */
void layer_free_list(int32_t count, VL_LAYERINFO *list);
/* The layers' change stamp: it moves on with every change of a layer
 * definition. */
time_t layers_change_stamp(Server_Connection *conn);
VL_ERROR_CODE lock_layer(Server_Connection *conn, const char *table, const char *column,
                         int32_t mode);
VL_ERROR_CODE lock_area(Server_Connection *conn, const char *table, const char *column,
                        int32_t mode, const VL_ENVELOPE *envelope);
VL_ERROR_CODE modify_area_lock(Server_Connection *conn, const char *table, const char *column,
                               int32_t mode, const VL_ENVELOPE *envelope);
VL_ERROR_CODE free_lock(Server_Connection *conn, const char *table, const char *column);
VL_ERROR_CODE free_all_locks(Server_Connection *conn);
/* -66 for a where clause that is not one condition. */
VL_ERROR_CODE layer_calculate_envelope(Server_Connection *conn, const char *table,
                                       const char *column, int32_t use_index,
                                       VL_SQL_CONSTRUCT *construct, VL_ENVELOPE *envelope,
                                       double *lowest_z, double *highest_z);
VL_ERROR_CODE layer_grant_access(Server_Connection *conn, const char *table, const char *column,
                                 int32_t privilege, int32_t grant_option, const char *user);
VL_ERROR_CODE layer_revoke_access(Server_Connection *conn, const char *table, const char *column,
                                  int32_t privilege, const char *user);
VL_ERROR_CODE layer_statistics(Server_Connection *conn, const char *table, const char *column,
                               VL_LAYER_STATS *statistics);
VL_ERROR_CODE layer_si_statistics(Server_Connection *conn, const char *table, const char *column,
                                  VL_SI_STATS *statistics);
VL_ERROR_CODE get_layer_locks(Server_Connection *conn, const char *table, const char *column,
                              int32_t *count, VL_LAYER_LOCKS **list);
void layer_lock_free_list(int32_t count, VL_LAYER_LOCKS *list);
/* Option 1 converts LONG RAW to BLOB, any other BLOB to LONG RAW: the
 * layer's business (and adds) table columns and its feature table, under
 * the exclusive layer lock, by its owner or the administrator (-25); the
 * new storage kind written through the alteration. 0; -308 nothing to
 * convert; -21 a stream of the connection uses the layer; the DBMS
 * layer's failures (recorded). */
VL_ERROR_CODE convert_binary_layer(Server_Connection *conn, const char *table, const char *column,
                                   int32_t option);
/* The registered table's (and adds table's) columns under the exclusive
 * table lock, by its owner or the administrator. 0 also with nothing to
 * convert; -220 not registered; -289; -248 locked; -25; DBMS failures. */
VL_ERROR_CODE convert_binary_table(Server_Connection *conn, const char *table, int32_t option);

#ifdef __cplusplus
}
#endif

#endif
