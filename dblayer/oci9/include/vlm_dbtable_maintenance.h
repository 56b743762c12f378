/* Maintenance of a table and the tables derived from it (a layer's feature
 * and spatial index tables, a raster column's four tables, XML document
 * and index tables, the adds and deletes tables of a multiversioned
 * table): index rebuilds, optimizer statistics and the fill of a UUID
 * column. */
#ifndef VLM_DBTABLE_MAINTENANCE_H
#define VLM_DBTABLE_MAINTENANCE_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Index mask of DB_table_rebuild_index. */
#define DB_REBUILD_RASTER_TABLES 0x1
#define DB_REBUILD_LAYER_TABLES 0x2
#define DB_REBUILD_VERSIONED_TABLES 0x4
#define DB_REBUILD_XML_TABLES 0x8
#define DB_REBUILD_ALL_INDEXES 0x10

/* Rebuilds, computing statistics without redo logging, the indexes of the
 * registered table and of the derived tables the mask selects. Without
 * DB_REBUILD_ALL_INDEXES only the key indexes are rebuilt on the business
 * table (its row-id index), the layer (A<id>_IX1) and XML columns
 * (VLM_XMLID_IX<id>); with it every index the catalogue lists. The derived
 * tables always have all their indexes rebuilt. Rebuilds are DDL: those
 * done before a failure stay. 0; -1 a rebuild failed (its status is the
 * connection's error code); -20 the table is no layer; -226 it has no
 * raster column; -66 a name that cannot go into SQL; -51 (recorded). */
VL_ERROR_CODE DB_table_rebuild_index(DB_INSTANCE *instance, int32_t mask,
                                     const VL_REGINFO *registration);

/* Stats mask of DB_table_update_dbms_stats. */
#define DB_STATS_ADDS_TABLE 2
#define DB_STATS_DELETES_TABLE 4
#define DB_STATS_LAYER_TABLES 16
#define DB_STATS_TABLE 32
#define DB_STATS_RASTER_TABLES 64
#define DB_STATS_XML_TABLES 128
#define DB_STATS_ALL 246

/* Optimizer statistics ("COMPUTE" or "ESTIMATE", any case) of "[owner.]
 * table" and the derived tables of the mask; with index "ALL" (any case)
 * of all their indexes instead, with another index name of that index of
 * the one table the mask selects. DB_STATS_ALL asks for every part that
 * exists and skips missing ones. 0; -65 no mode; -66 another mode or a name
 * that cannot go into SQL; -64 no such index (or a named index with
 * DB_STATS_ALL, or a table without indexes); -178 adds or deletes tables
 * asked of a table that is not multiversioned; -20 no layer; -226 no
 * raster column; -343 no XML column; -37; -25; -51 (recorded). */
VL_ERROR_CODE DB_table_update_dbms_stats(DB_INSTANCE *instance, const char *table,
                                         const char *index, const char *mode, int32_t mask);

/* Gives every row of the registered table a new UUID ("{8-4-4-4-12}" in
 * upper-case hexadecimal) in the column; on a multiversioned table an adds
 * row takes the value of its business row, or a new one when it has none.
 * Commits whenever the connection's autocommit interval is reached; the
 * rows after the last such commit stay in the caller's transaction. A
 * failed update rolls back to the last commit. 0; -13 out of memory; -66 a
 * name that cannot go into SQL; -51 (recorded); a failed prepare's
 * status. */
VL_ERROR_CODE DB_table_populate_uuid_column(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                            const char *column);

#ifdef __cplusplus
}
#endif

#endif
