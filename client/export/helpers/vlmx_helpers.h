/* Helpers of the export files, shared with outside export and import
 * tools: columns by name or type, name arrays, large-object buffers,
 * shape-type letters, geometry type codes, schema look-ups, SQL keywords
 * and legal column names, privileges and string sizes per DBMS. */
#ifndef VLM_EXPORT_VLMX_HELPERS_H
#define VLM_EXPORT_VLMX_HELPERS_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_layerinfo.h"
#include "vlm_table_records.h"
#include "vlm_vlmxfile.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Room of an encoded shape-type text ("npslaAc3+M" and its NUL). */
#define VLMX_EMASK_SIZE 16
/* Room of a privilege list ("Insert,Delete,Update,Select"). */
#define VLMX_ACCESS_TEXT_SIZE 32
/* Room of a generated column name: a prefix of up to 32 and the name. */
#define VLMX_COLUMN_NAME_SIZE 65

/* Name of the first shape column into name (32 bytes); -1 when none. */
VL_ERROR_CODE VLS_get_spatial_column(char *name, int32_t count, const VL_COLUMN_DEF *columns);
/* Position of the column named so (any case), or -1. */
int32_t VLS_get_coldefs_id(const char *name, int32_t count, const VL_COLUMN_DEF *columns);
int32_t VLS_get_colnames_id(const char *name, int32_t count, char *const *names);
/* One block: count pointers, then count slots of (width & ~3) + 4 bytes,
 * each empty; the array given is freed first. */
VL_ERROR_CODE VLS_alloc_colnames(int32_t count, int32_t width, char ***names);
/* Every slot gets the column's qualified name on the server. */
VL_ERROR_CODE VLS_make_qualified_colnames(VL_CONNECTION *connection, const char *database,
                                          const char *owner, const char *table, int32_t count,
                                          const VL_COLUMN_DEF *columns, char **names);
/* Every pointer at the name inside its definition. */
VL_ERROR_CODE VLS_assign_colnames(int32_t count, const VL_COLUMN_DEF *columns, const char **names);
VL_ERROR_CODE VLS_free_blob_info(VLMX_BLOB *blob);
VL_ERROR_CODE VLS_free_clob_info(VLMX_BLOB *clob);
VL_ERROR_CODE VLS_free_nclob_info(VLMX_BLOB *nclob);

/* Shape-type letters: the OR of their flags; 0 for an empty text or an
 * unknown letter. */
int32_t VLS_decode_entity_mask(const char *text);
/* text holds VLMX_EMASK_SIZE bytes. */
void VLS_encode_emask(int32_t flags, char *text);
void VLS_encode21_emask(int32_t mask, char *text);
const char *VLS_decode21_entity_str(int32_t code);
VL_ERROR_CODE VLS_eflags_to_geo_type(int32_t flags, int32_t *code);
/* 1 for the shape errors -27, -82 and -147 to -155. */
int32_t VLS_invalid_feature(VL_ERROR_CODE status);

VL_ERROR_CODE VLS_layer_get_info(VL_CONNECTION *connection, const char *table,
                                 const char *spatial_column, VL_LAYERINFO *layer);
VL_ERROR_CODE VLS_table_describe(VL_CONNECTION *connection, const char *table, int16_t *count,
                                 VL_COLUMN_DEF **columns);
/* The single shape, raster and XML columns of a table (32 bytes each). */
VL_ERROR_CODE VLS_table_find_vlm_objects(VL_CONNECTION *connection, const char *table,
                                         char *spatial_column, char *raster_column,
                                         char *xml_column);
VL_ERROR_CODE VLS_version_get_state_id(VL_CONNECTION *connection, const char *version,
                                       int32_t *state_id);

int32_t VLS_is_sql_keyword(const char *name);
/* '#' and '-' become '_'; a keyword gets the prefix, or stays with -292
 * when there is none. name holds VLMX_COLUMN_NAME_SIZE bytes. */
VL_ERROR_CODE VLS_ColName_Generate(char *name, const char *source, const char *prefix);
/* -25 with the missing privileges listed in text (VLMX_ACCESS_TEXT_SIZE). */
VL_ERROR_CODE VLS_opcode_verify_access(int32_t opcode, uint32_t privileges, char *text);
int32_t VLS_ColType_get_dbms_maxsize(int32_t column_type, int32_t dbms_id);

#ifdef __cplusplus
}
#endif

#endif
