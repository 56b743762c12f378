/* The export-file handle record and the operations the export library
 * shares on it. */
#ifndef VLM_EXPORT_VLMX_HANDLE_H
#define VLM_EXPORT_VLMX_HANDLE_H

#include "vlm_connection.h"
#include "vlm_layerinfo.h"
#include "vlm_raster_records.h"
#include "vlm_release.h"
#include "vlm_shape.h"
#include "vlm_table_records.h"
#include "vlm_vlmxfile.h"
#include "vlm_xml_records.h"
#include "vlm_xmldoc.h"

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VLXVOLINFO VLXVOLINFO;

#define VLMX_TAG       "VlX"
#define VLMX_FREED_TAG "xEr"
/* Width of a key column name and of its qualified form. */
#define VLMX_KEY_NAME_WIDTH       32
#define VLMX_QUALIFIED_NAME_WIDTH 259

struct VL_VLMXINFO {
  char tag[4];
  VL_VLMXRELEASE image; /* magic .. release: the volume header image */
  char *file_name;      /* owned; none for "-" */
  FILE *file;           /* owned by volinfo, or a standard stream */
  uint32_t blocks_read;
  VLXVOLINFO *volinfo; /* owned */
  int64_t volume_size;
  char table_name[VL_VLMXINFO_TABLE_NAME_SIZE];

  int32_t rowid_kind;
  int32_t target_rowid_kind;
  int16_t rowid_column_index;
  int16_t column_count;
  VL_COLUMN_DEF *column_defs; /* owned */
  void **values;              /* owned: a buffer per column (shape and raster borrowed) */
  int16_t *indicators;        /* owned: 2 present, 1 null */

  int32_t has_layer;
  VL_LAYERINFO layer; /* its coordinate reference owned */
  VL_SHAPE *shape;    /* owned */
  int16_t spatial_column_index;
  int16_t target_spatial_column_index;
  int32_t spatial_index_order;

  int32_t has_raster;
  int16_t raster_column_index;
  int16_t target_raster_column_index;
  VL_RASCOLINFO *rascolinfo; /* the caller's, or owned when read from a file */
  int32_t owns_rascolinfo;
  struct VLMX_RASTER_STATE *raster_state; /* owned: raster values read from the file */
  VL_STREAM *raster_query_stream;         /* borrowed: the export query, on the row */
  VL_STREAM *raster_stream;               /* owned: tile queries of pyramid levels */

  int32_t has_xml;
  int16_t xml_column_index;
  int16_t target_xml_column_index;
  VL_XMLCOLUMNINFO *xmlcolinfo; /* the caller's, or owned when read from a file */
  int32_t owns_xmlcolinfo;
  VL_XMLDOC *xmldoc; /* owned: the value of the XML column */

  /* Strings cut to the target's largest size: each one's width in the
   * file (0 for the others), read through the scratch buffer. */
  int32_t *file_string_widths; /* owned */
  char *string_buffer;         /* owned */
  int32_t max_file_string_width;

  int32_t date_columns_known;
  int16_t date_column_count;
  int16_t *date_columns; /* owned */

  struct VL_REGINFO *reginfo; /* owned: the target table's registration */
  int32_t registration_id;
  int32_t table_privileges;           /* the user's on the target table */
  struct VL_VERSIONINFO *versioninfo; /* owned */
  struct VL_STATEINFO *stateinfo;     /* owned */
  struct VL_STATEINFO *new_stateinfo; /* owned */
  char version_name[VL_VLMXINFO_NAME_SIZE];
  char version_full_name[VL_VLMXINFO_NAME_SIZE];
  int32_t state_id;
  int32_t new_state_id;
  VL_CONNECTION *connection; /* borrowed */
  VL_RELEASE server_release; /* release 0: not fetched yet */
  int32_t dbms_id;
  char user_name[VL_VLMXINFO_NAME_SIZE];
  char *where_clause; /* owned */

  /* Import column maps: pairs of file and target positions with the
   * column's name, and the pairs an update writes. */
  int32_t map_by_role;
  char rowid_column[VLMX_KEY_NAME_WIDTH + 1];
  int16_t map_capacity;
  int16_t map_count;
  int16_t *map_file_columns; /* owned block with map_target_columns */
  int16_t *map_target_columns;
  char **map_column_names; /* owned block */
  int16_t update_count;
  int16_t *update_file_columns; /* owned block with update_target_columns */
  int16_t *update_target_columns;
  char **update_column_names; /* owned block */

  int16_t key_count;
  char **key_names;           /* owned block, slots of VLMX_KEY_NAME_WIDTH */
  char **key_qualified_names; /* owned block, slots of VLMX_QUALIFIED_NAME_WIDTH */
  int16_t *key_file_columns;  /* owned block with key_target_columns */
  int16_t *key_target_columns;

  struct VLMX_STREAM_MAP *stream_map; /* owned: columns of a stream bound to the file */

  int32_t anno_text_word;
  int32_t first_record_pending; /* a 3.0 file's first record may be read twice */
  FILE *message_stream;
  VL_ERROR_CODE error_code;
  int32_t ext_error_code;
  char error_text[VL_ERROR_MSG1_SIZE];
  char ext_error_text[VL_ERROR_MSG2_SIZE];
  int32_t verbose;
  int32_t debug;
};

/* 0 for a live handle, -65 otherwise. */
VL_ERROR_CODE VLS_vlmxinfo_ok(const VL_VLMXINFO *handle);
/* Gives every field its first value and the tag. */
VL_ERROR_CODE VLS_initialize_vlmxinfo(VL_VLMXINFO *handle);
VL_ERROR_CODE VLS_vlmxinfo_set_debug(VL_VLMXINFO *handle, int32_t flag);
/* Records a status as the handle's last error (texts emptied); returns it. */
VL_ERROR_CODE VLS_vlmxinfo_fail(VL_VLMXINFO *handle, VL_ERROR_CODE code);

/* Gives every column its value buffer by type. -6 for a count below 1 or
 * when a column other than a shape or raster already has one; -53 for an
 * unknown type; -13. */
VL_ERROR_CODE VLS_vlmxfile_bind_values(int32_t count, const VL_COLUMN_DEF *columns, void **values,
                                       VL_SHAPE *shape, void *raster, void *xmldoc);
/* Frees the value buffers that bind_values made. */
void VLS_vlmxfile_unbind_all(int32_t count, const VL_COLUMN_DEF *columns, void **values);

/* The process-wide message stream: set to the standard error when empty. */
FILE *VLS_vlmxfile_message_stream(void);

#ifdef __cplusplus
}
#endif

#endif
