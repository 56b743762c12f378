/* Export files through the stream calls: the file description
 * (VL_fileinfo_*, tag "ExF"), the files it creates, opens and closes
 * (VL_file_*), and streams bound to such a file instead of the worker. Each
 * VL_x calls VL_x_API. Of the object types only the export format (1) is
 * built: types 2 and 3 answer -83; files of releases 2.x and 8.x are
 * refused with -328. A description must outlive the streams bound to it,
 * and its file must stay open while they are used. */
#ifndef VLM_FILE_API_H
#define VLM_FILE_API_H

#include "vlm_error.h"
#include "vlm_fileinfo.h"
#include "vlm_layerinfo.h"
#include "vlm_stream.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 for a live description, else -282. */
VL_ERROR_CODE VLS_fileinfo_ok(const VL_FILEINFO *fileinfo);
/* Clears the record, writes the tag and resets its layer description. */
VL_ERROR_CODE VLS_initialize_fileinfo(VL_FILEINFO *fileinfo);

/* The description operations give -5 without a connection in the process
 * (VL_fileinfo_free excepted), then -282 for a description that is not
 * live. */
VL_ERROR_CODE VL_fileinfo_create(VL_FILEINFO **fileinfo);
VL_ERROR_CODE VL_fileinfo_create_API(VL_FILEINFO **fileinfo);
/* Does not close an open file: VL_file_close first. */
void VL_fileinfo_free(VL_FILEINFO *fileinfo);
void VL_fileinfo_free_API(VL_FILEINFO *fileinfo);
/* The target takes every field, its own layer description and column
 * definitions (-66 when the source has none), and no open file. */
VL_ERROR_CODE VL_fileinfo_duplicate(const VL_FILEINFO *src_fileinfo, VL_FILEINFO *tgt_fileinfo);
VL_ERROR_CODE VL_fileinfo_duplicate_API(const VL_FILEINFO *src_fileinfo, VL_FILEINFO *tgt_fileinfo);
/* At most 511 characters (-66). */
VL_ERROR_CODE VL_fileinfo_set_name(VL_FILEINFO *fileinfo, const char *name);
VL_ERROR_CODE VL_fileinfo_set_name_API(VL_FILEINFO *fileinfo, const char *name);
/* name holds 512 bytes. */
VL_ERROR_CODE VL_fileinfo_get_name(const VL_FILEINFO *fileinfo, char *name);
VL_ERROR_CODE VL_fileinfo_get_name_API(const VL_FILEINFO *fileinfo, char *name);
VL_ERROR_CODE VL_fileinfo_set_layerinfo(VL_FILEINFO *fileinfo, const VL_LAYERINFO *layerInfo);
VL_ERROR_CODE VL_fileinfo_set_layerinfo_API(VL_FILEINFO *fileinfo, const VL_LAYERINFO *layerInfo);
VL_ERROR_CODE VL_fileinfo_get_layerinfo(const VL_FILEINFO *fileinfo, VL_LAYERINFO *layerInfo);
VL_ERROR_CODE VL_fileinfo_get_layerinfo_API(const VL_FILEINFO *fileinfo, VL_LAYERINFO *layerInfo);
/* The type is set once (another one later gives -160); feat_class holds
 * the layer's entity letters (at most 127). */
VL_ERROR_CODE VL_fileinfo_set_type(VL_FILEINFO *fileinfo, int32_t file_type,
                                   const char *feat_class);
VL_ERROR_CODE VL_fileinfo_set_type_API(VL_FILEINFO *fileinfo, int32_t file_type,
                                       const char *feat_class);
/* feat_class holds 128 bytes; 0 and "" are written first. */
VL_ERROR_CODE VL_fileinfo_get_type(const VL_FILEINFO *fileinfo, int32_t *file_type,
                                   char *feat_class);
VL_ERROR_CODE VL_fileinfo_get_type_API(const VL_FILEINFO *fileinfo, int32_t *file_type,
                                       char *feat_class);
VL_ERROR_CODE VLS_fileinfo_set_version(VL_FILEINFO *fileinfo, int32_t version);
VL_ERROR_CODE VLS_fileinfo_get_version(const VL_FILEINFO *fileinfo, int32_t *version);
/* A checked copy whose row-id types become 3 (none). */
VL_ERROR_CODE VLS_fileinfo_set_column_def(VL_FILEINFO *fileinfo, int16_t num_columns,
                                          const VL_COLUMN_DEF *column_defs);
/* A copy the caller frees with VL_file_free_descriptions; -38 when the
 * description has none. */
VL_ERROR_CODE VLS_fileinfo_get_column_def(const VL_FILEINFO *fileinfo, int16_t *num_columns,
                                          VL_COLUMN_DEF **column_defs);

/* A new file with the description's layer and columns (the columns given
 * here replace them first and stay even when the file is refused): -281
 * when the file exists; -66 for a description version other than 2 or 3;
 * the file stays open for writing. */
VL_ERROR_CODE VL_file_create(VL_FILEINFO *fileinfo, int16_t num_columns,
                             VL_COLUMN_DEF *column_defs);
VL_ERROR_CODE VL_file_create_API(VL_FILEINFO *fileinfo, int16_t num_columns,
                                 VL_COLUMN_DEF *column_defs);
/* Opens an existing file for reading, its layer and columns taken into
 * the description: -280 when not found; -328 for releases 2.x and 8.x. */
VL_ERROR_CODE VL_file_open(VL_FILEINFO *fileinfo);
VL_ERROR_CODE VL_file_open_API(VL_FILEINFO *fileinfo);
/* -65 when the description holds no open file. */
VL_ERROR_CODE VL_file_close(VL_FILEINFO *fileinfo);
VL_ERROR_CODE VL_file_close_API(VL_FILEINFO *fileinfo);
/* 1 when the file exists; *status -281 when it does, -280 when not, or
 * the description's refusal. */
int32_t VL_file_exist(const VL_FILEINFO *fileinfo, int32_t *status);
int32_t VL_file_exist_API(const VL_FILEINFO *fileinfo, int32_t *status);
VL_ERROR_CODE VL_file_describe(const VL_FILEINFO *fileinfo, int16_t *num_columns,
                               VL_COLUMN_DEF **column_defs);
VL_ERROR_CODE VL_file_describe_API(const VL_FILEINFO *fileinfo, int16_t *num_columns,
                                   VL_COLUMN_DEF **column_defs);
void VL_file_free_descriptions(VL_COLUMN_DEF *column_defs);
void VL_file_free_descriptions_API(VL_COLUMN_DEF *column_defs);
/* The open file's header on the export message stream; -282 without one. */
VL_ERROR_CODE VLS_file_list_header(const VL_FILEINFO *fileinfo);

/* Binds the stream to read the open file's records: each requested column
 * is the first file column of that name, case ignored (-38 when none). */
VL_ERROR_CODE VL_stream_query_from_file(VL_STREAM *stream, VL_FILEINFO *fileinfo,
                                        int16_t num_attributes, char **columns);
VL_ERROR_CODE VL_stream_query_from_file_API(VL_STREAM *stream, VL_FILEINFO *fileinfo,
                                            int16_t num_attributes, char **columns);
/* Binds the stream to append a record to the file at every execute; names
 * match exactly; file columns the stream lacks are written null. -282
 * without a file open for writing; -128 for a file opened for reading. */
VL_ERROR_CODE VL_stream_insert_into_file(VL_STREAM *stream, VL_FILEINFO *fileinfo,
                                         int16_t num_attributes, char **columns);
VL_ERROR_CODE VL_stream_insert_into_file_API(VL_STREAM *stream, VL_FILEINFO *fileinfo,
                                             int16_t num_attributes, char **columns);

#ifdef __cplusplus
}
#endif

#endif
