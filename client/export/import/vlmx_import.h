/* Import into an existing table or layer: the comparison of the file's
 * layer with the target's, the maps that pair file and target columns,
 * and the value buffers dropped when the pairing changes them. */
#ifndef VLM_EXPORT_VLMX_IMPORT_H
#define VLM_EXPORT_VLMX_IMPORT_H

#include "export/handle/vlmx_handle.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Room of the text a layer comparison leaves. */
#define VLMX_COMPAT_TEXT_SIZE 64

/* 0, or -24, -29 or -138 with the extended code (-2 .. -7) and its name
 * in text (VLMX_COMPAT_TEXT_SIZE bytes). Both layers need a coordinate
 * reference (-65 otherwise). */
VL_ERROR_CODE VLS_vlmxfile_check_layer_compat(const VL_LAYERINFO *target, const VL_LAYERINFO *file,
                                              int32_t *ext_code, char *text);

/* The grid sizes of a new layer: the four values given, or for (0, 0, 0,
 * -5) the defaults: none on an SQL object column over a file grid, one
 * computed from the file layer's extent where the DBMS allows it and the
 * file has no grid index (always so on servers before 81000). */
VL_ERROR_CODE VLS_vlmxfile_set_new_grid_sizes(VL_VLMXINFO *handle, const double *grid,
                                              const char *storage, VL_LAYERINFO *layer);

/* The column map for count pairs, and for updates (opcodes 6 and 7) the
 * update lists; the handle's older maps are freed first. -66 for a count
 * outside 1 .. 32767; -13 with nothing allocated. */
VL_ERROR_CODE VLS_vlmxfile_alloc_column_maps(VL_VLMXINFO *handle, int32_t opcode, int32_t count);
/* Frees the column map and the update lists. */
void VLS_vlmxfile_free_column_maps(VL_VLMXINFO *handle);

/* Checks each key column of the handle: -38 (extended -9) when the file
 * or the target lacks it, -1 (extended -10) for a spatial, raster or XML
 * column or a BLOB, -206 (extended -8) for types that differ; the text
 * names the column. Records both positions and the key's name qualified
 * with the handle's table. Nothing is checked without key columns. */
VL_ERROR_CODE VLS_vlmxfile_check_key_columns(VL_VLMXINFO *handle, const char *target_spatial,
                                             const char *target_raster, const char *target_xml,
                                             int32_t target_count, const VL_COLUMN_DEF *target);

/* Pairs each file column with the target column of the same name (any
 * case), noting every conversion on the message stream; exact is 0 when
 * a pair needs one. -55 for a pair the target cannot take, or a spatial or
 * raster column on one side only; -65; -13. */
VL_ERROR_CODE VLS_vlmxfile_map_columns(VL_VLMXINFO *handle, int32_t opcode,
                                       const char *target_spatial, const char *target_raster,
                                       const char *target_xml, int32_t target_count,
                                       const VL_COLUMN_DEF *target, int32_t *exact);

/* A file's column name made legal for a new table (VLS_ColName_Generate):
 * -292 with a note on `out` for an SQL keyword or a name that is no plain
 * identifier (letters, digits, '_' and '$' after a letter or '_', at most
 * 31 characters). */
VL_ERROR_CODE VLS_vlmxfile_legal_column_name(VL_COLUMN_DEF *column, FILE *out);

/* Clears the value pointer of every ordinary column (types 1 to 7 and 11
 * to 15), freeing its buffer first in mode 1; shape, raster and XML
 * columns keep theirs. -53 at a column of another type. */
VL_ERROR_CODE VLS_vlmxfile_unbind_values(int32_t count, const VL_COLUMN_DEF *columns, void **values,
                                         int32_t mode);

#ifdef __cplusplus
}
#endif

#endif
