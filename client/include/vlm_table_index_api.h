/* Index requests of a table: one index, several at once, the described
 * list, dropping one, rebuilding the indexes the system keeps for a
 * registered table, and the DBMS's optimizer statistics. Each VL_x calls
 * VL_x_API. */
#ifndef VLM_TABLE_INDEX_API_H
#define VLM_TABLE_INDEX_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_query_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Rebuild mask bits: raster, layer, multiversion tables, XML, all. */
#define VL_REBUILD_RASTER_INDEXES       0x01
#define VL_REBUILD_LAYER_INDEXES        0x02
#define VL_REBUILD_MULTIVERSION_INDEXES 0x04
#define VL_REBUILD_XML_INDEXES          0x08
#define VL_REBUILD_ALL_INDEXES          0x10
/* The tables whose optimizer statistics VL_table_update_dbms_stats
 * updates (its `keyword`). */
typedef int32_t VL_STATS_MASK;
#define VL_STATS_ADDS_TABLE     0x02
#define VL_STATS_DELETES_TABLE  0x04
#define VL_STATS_LAYER_TABLES   0x10 /* the layer's feature and spatial-index tables */
#define VL_STATS_BUSINESS_TABLE 0x20 /* the table itself */
#define VL_STATS_RASTER_TABLES  0x40
#define VL_STATS_XML_TABLES     0x80
/* Every part that exists; with any other mask a missing part is an error.
 * These bits need no index name. */
#define VL_STATS_WITHOUT_INDEX 0xf6

VL_ERROR_CODE VL_table_create_index(VL_CONNECTION *handle, const char *table, const char *column,
                                    int32_t unique, int32_t ascending, const char *index_name,
                                    const char *config_keyword);
VL_ERROR_CODE VL_table_create_index_API(VL_CONNECTION *handle, const char *table,
                                        const char *column, int32_t unique, int32_t ascending,
                                        const char *index_name, const char *config_keyword);
VL_ERROR_CODE VL_table_delete_index(VL_CONNECTION *handle, const char *table, const char *index);
VL_ERROR_CODE VL_table_delete_index_API(VL_CONNECTION *handle, const char *table,
                                        const char *index);
VL_ERROR_CODE VL_table_create_indexes(VL_CONNECTION *handle, const char *table, int16_t num_indexes,
                                      const VL_INDEX_DEF *index_defs, const char *config_keyword);
VL_ERROR_CODE VL_table_create_indexes_API(VL_CONNECTION *handle, const char *table,
                                          int16_t num_indexes, const VL_INDEX_DEF *index_defs,
                                          const char *config_keyword);
VL_ERROR_CODE VL_table_describe_indexes(VL_CONNECTION *handle, const char *table,
                                        int16_t *num_indexes, VL_INDEX_DEF **index_defs);
VL_ERROR_CODE VL_table_describe_indexes_API(VL_CONNECTION *handle, const char *table,
                                            int16_t *num_indexes, VL_INDEX_DEF **index_defs);
void VL_table_free_index_descriptions(int32_t count, VL_INDEX_DEF *index_defs);
void VL_table_free_index_descriptions_API(int32_t count, VL_INDEX_DEF *index_defs);
/* -65 null table; -88 before release 90000; -374 a mask the table's
 * registration does not allow. */
VL_ERROR_CODE VL_table_rebuild_index(VL_CONNECTION *handle, const char *table, int32_t index_mask);
VL_ERROR_CODE VL_table_rebuild_index_API(VL_CONNECTION *handle, const char *table,
                                         int32_t index_mask);
VL_ERROR_CODE VL_table_update_dbms_stats(VL_CONNECTION *handle, const char *table,
                                         const char *index, const char *mode, int32_t keyword);
VL_ERROR_CODE VL_table_update_dbms_stats_API(VL_CONNECTION *handle, const char *table,
                                             const char *index, const char *mode, int32_t keyword);

#ifdef __cplusplus
}
#endif

#endif
