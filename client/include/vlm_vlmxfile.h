/* Export files: the export-file handle (VL_vlmxinfo_*), the files of one
 * or more volumes, and their header (VL_vlmxfile_*). Files are big-endian
 * XDR streams that begin with the magic "VLMX". A handle is used by one
 * thread at a time; the message stream and the debug switch are shared by
 * the whole process. Every operation returns a status (0 success). */
#ifndef VLM_VLMXFILE_H
#define VLM_VLMXFILE_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_layerinfo.h"
#include "vlm_raster_records.h"
#include "vlm_table_records.h"
#include "vlm_xml_records.h"

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VL_VLMXINFO VL_VLMXINFO;

/* The volume header as held in memory: 28 bytes, seven 32-bit words. */
typedef struct VL_VLMXRELEASE {
  char magic[4]; /* "VLMX", not terminated */
  uint8_t version_major;
  uint8_t version_minor;
  uint8_t version_patch;
  uint8_t variant;  /* VLX_VARIANT */
  char volume_type; /* 'S' one volume, 'M' first of several, 'V' a later one */
  uint8_t reserved;
  uint8_t volume_flags; /* VLX_VOLUME_SPATIAL_INDEX_ORDER */
  uint8_t release_sub;  /* release = version * 100 + release_sub */
  uint8_t reserved2[4];
  int32_t volume_number;
  int32_t version; /* major * 100 + minor * 10 + patch */
  int32_t release;
} VL_VLMXRELEASE;

#define VLX_VOLUME_SPATIAL_INDEX_ORDER 0x1

/* Variant codes. */
typedef enum VLX_VARIANT {
  VLX_VARIANT_DEVELOPMENT = 1,
  VLX_VARIANT_IN_HOUSE = 2,
  VLX_VARIANT_SPATIAL_INDEX_ORDER = 3,
  VLX_VARIANT_EXCHANGE = 4,
  VLX_VARIANT_FINAL = 10
} VLX_VARIANT;

/* Header block ids of 8.1 and 9.0 files. */
typedef enum VLX_BLOCK_ID {
  VLX_BLOCK_COLUMN_DEFS = 0x1,
  VLX_BLOCK_COORDREF = 0x10,
  VLX_BLOCK_XML_COLUMN = 0x20,
  VLX_BLOCK_LAYER = 0x100,
  VLX_BLOCK_RASTER_COLUMN = 0x1000,
  VLX_BLOCK_END = 0x10000
} VLX_BLOCK_ID;
#define VLX_BLOCK_ID_MASK 0x1333f

/* The operation of an import or export. */
typedef enum VLX_OPCODE {
  VLX_OPCODE_CREATE = 1,
  VLX_OPCODE_REPLACE = 2,
  VLX_OPCODE_APPEND = 3,
  VLX_OPCODE_INIT = 4,
  VLX_OPCODE_DELETE = 5,
  VLX_OPCODE_UPDATE = 6,
  VLX_OPCODE_MERGE = 7
} VLX_OPCODE;

/* Versions asked of a new file. */
#define VLX_VERSION_302 302
#define VLX_VERSION_812 812
#define VLX_VERSION_900 900

/* The value of a BLOB, CLOB or national CLOB column (a national CLOB
 * holds 16-bit code units; its length counts bytes). */
typedef struct VLMX_BLOB {
  int32_t length;
  void *data; /* malloc'd, or null */
} VLMX_BLOB;

/* ---- the handle ---- */

/* A blank handle (tag "VlX"); -65 for a null out pointer, -13. */
VL_ERROR_CODE VL_vlmxinfo_create(VL_VLMXINFO **handle);
/* Releases the handle and what it owns; null or not a live handle: nothing.
 * The file must have been closed (VL_vlmxfile_close_handle does both). */
void VL_vlmxinfo_free(VL_VLMXINFO *handle);

/* Copies count definitions (checked first); -66 for a count below 1. */
VL_ERROR_CODE VL_vlmxinfo_set_column_def(VL_VLMXINFO *handle, int32_t count,
                                         const VL_COLUMN_DEF *columns);
/* A copy the caller frees with free(); -38 while the handle has none. */
VL_ERROR_CODE VL_vlmxinfo_get_column_def(VL_VLMXINFO *handle, int32_t *count,
                                         VL_COLUMN_DEF **columns);
/* Deep copies; the layer keeps its own coordinate reference. */
VL_ERROR_CODE VL_vlmxinfo_set_layerinfo(VL_VLMXINFO *handle, const VL_LAYERINFO *layer);
/* The copy's coordinate reference is the caller's (GkCoordRefFree). */
VL_ERROR_CODE VL_vlmxinfo_get_layerinfo(VL_VLMXINFO *handle, VL_LAYERINFO *layer);
/* The records stay the caller's and must outlive the handle's use. */
VL_ERROR_CODE VL_vlmxinfo_set_rascolinfo(VL_VLMXINFO *handle, VL_RASCOLINFO *column);
VL_ERROR_CODE VL_vlmxinfo_set_xmlcolinfo(VL_VLMXINFO *handle, VL_XMLCOLUMNINFO *column);
/* The raster and XML column records of the handle (read from a file, or
 * set); null when there is none. */
VL_ERROR_CODE VL_vlmxinfo_get_rascolinfo(VL_VLMXINFO *handle, const VL_RASCOLINFO **column);
VL_ERROR_CODE VL_vlmxinfo_get_xmlcolinfo(VL_VLMXINFO *handle, const VL_XMLCOLUMNINFO **column);
/* A null connection changes nothing; the DBMS id is taken from it. */
VL_ERROR_CODE VL_vlmxinfo_set_vlm_connection(VL_VLMXINFO *handle, VL_CONNECTION *connection);
VL_ERROR_CODE VL_vlmxinfo_set_spatial_idxord(VL_VLMXINFO *handle, int32_t flag);
/* Rounded up to a multiple of 4; below 4096 gives -66. */
VL_ERROR_CODE VL_vlmxinfo_set_volume_size(VL_VLMXINFO *handle, int64_t size);
VL_ERROR_CODE VL_vlmxinfo_set_verbose(VL_VLMXINFO *handle, int32_t flag);
VL_ERROR_CODE VL_vlmxinfo_set_version_name(VL_VLMXINFO *handle, const char *name);
VL_ERROR_CODE VL_vlmxinfo_set_where_clause(VL_VLMXINFO *handle, const char *clause);
VL_ERROR_CODE VL_vlmxinfo_set_user_name(VL_VLMXINFO *handle, const char *name);
/* At most VL_VLMXFILE_NAME_MAX characters. */
VL_ERROR_CODE VL_vlmxinfo_set_filename(VL_VLMXINFO *handle, const char *name);
/* Also becomes the process-wide export message stream. */
VL_ERROR_CODE VL_vlmxinfo_set_message_stream(VL_VLMXINFO *handle, FILE *stream);
VL_ERROR_CODE VL_vlmxinfo_get_message_stream(VL_VLMXINFO *handle, FILE **stream);
VL_ERROR_CODE VL_vlmxinfo_set_error(VL_VLMXINFO *handle, VL_ERROR_CODE code, int32_t ext_code,
                                    const char *text, const char *ext_text);
/* text holds VL_ERROR_MSG1_SIZE bytes, ext_text VL_ERROR_MSG2_SIZE; a null
 * buffer is skipped. */
VL_ERROR_CODE VL_vlmxinfo_get_error(VL_VLMXINFO *handle, VL_ERROR_CODE *code, int32_t *ext_code,
                                    char *text, char *ext_text);
/* buffer holds VL_VLMXINFO_TABLE_NAME_SIZE bytes. */
VL_ERROR_CODE VL_vlmxinfo_get_table_name(VL_VLMXINFO *handle, char *buffer);
/* *release points into the handle, or is null without a connection. */
VL_ERROR_CODE VL_vlmxinfo_get_server_release(VL_VLMXINFO *handle, const VL_RELEASE **release);
int32_t VL_vlmxinfo_has_spatial_col(VL_VLMXINFO *handle);
int32_t VL_vlmxinfo_has_raster_col(VL_VLMXINFO *handle);
int32_t VL_vlmxinfo_has_xml_col(VL_VLMXINFO *handle);
/* The export query whose current row's raster the next record written
 * carries: its tiles of level 0 are queried on it, those of higher levels
 * on a stream of the handle's own. The stream stays the caller's. */
VL_ERROR_CODE VL_vlmxinfo_set_raster_query_stream(VL_VLMXINFO *handle, VL_STREAM *stream);
/* With `on` set, a record read leaves its raster's tiles in the file: the
 * raster value it gives is ready to be bound to an insert's or update's
 * raster column as it stands, its tiles (every stored level, as stored)
 * handed to the raster load through the raster data callback. The next
 * record must not be read before that load has taken them. */
VL_ERROR_CODE VL_vlmxinfo_set_tile_callback_mode(VL_VLMXINFO *handle, int32_t on);
/* Key columns of an update or merge; -66 for a count below 1. */
VL_ERROR_CODE VL_vlmxinfo_set_key_columns(VL_VLMXINFO *handle, int32_t count,
                                          const char *const *names);

#define VL_VLMXFILE_NAME_MAX        511
#define VL_VLMXINFO_TABLE_NAME_SIZE 226
#define VL_VLMXINFO_NAME_SIZE       97

/* The record buffers of one record, each made when missing; binds the
 * values once the columns are known. */
VL_ERROR_CODE VL_vlmxfile_alloc_feature(VL_VLMXINFO *handle);
/* Frees the data of every BLOB, CLOB and national CLOB value. */
VL_ERROR_CODE VL_vlmxfile_free_blob_buffers(VL_VLMXINFO *handle);

/* ---- process-wide settings ---- */

/* A null stream changes nothing. */
void VL_vlmxfile_set_message_stream(FILE *stream);
void VL_vlmxfile_debug(int32_t on, const char *text);
void VL_vlmxfile_toggle_debug(const char *text);
/* Only while debugging; to the message stream when stream is null. -1
 * when writing fails. */
VL_ERROR_CODE VL_vlmxfile_print_debug(FILE *stream, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

/* ---- files ---- */

/* 1 when a file of that name exists. */
int32_t VL_vlmxfile_exist(const char *name);
/* Tries name, name.000, name.vlx and name.VLX; 1 when found. path holds
 * VL_VLMXFILE_NAME_MAX + 5 bytes and receives the path tried last. */
int32_t VL_vlmxfile_find(const char *name, char *path);
/* 1 when name with the extension exists, 0 when not, -65 or -66. */
int32_t VL_vlmxfile_find_by_ext(const char *name, const char *extension, char *path);
/* Deletes the file and all its volumes; "-" does nothing. */
VL_ERROR_CODE VL_vlmxfile_delete(const char *name);
/* The header of the file's first volume. */
VL_ERROR_CODE VL_vlmxfile_release_info(const char *name, VL_VLMXRELEASE *release);

/* Prepares the handle for a new file: version 302, 812 or 900 and above;
 * variant 0 (Final) or a valid one; -66 for any other, the handle kept.
 * Once those are accepted a failure frees the handle: -281 when the file
 * (or its first volume) exists, which is left untouched. The file itself
 * is made, exclusively, by the first write. */
VL_ERROR_CODE VL_vlmxfile_create_handle(VL_VLMXINFO *handle, const char *name, int32_t version,
                                        int32_t variant);
/* Opens a file and checks its volume header. */
VL_ERROR_CODE VL_vlmxfile_open_handle(VL_VLMXINFO *handle, const char *name, int32_t *major,
                                      int32_t *minor, int32_t *patch, int32_t *variant);
/* Closes the file and frees the handle; a failed close keeps it. */
VL_ERROR_CODE VL_vlmxfile_close_handle(VL_VLMXINFO *handle);
VL_ERROR_CODE VL_vlmxfile_write_header(VL_VLMXINFO *handle);
VL_ERROR_CODE VL_vlmxfile_read_header(VL_VLMXINFO *handle);
/* One record from, or into, the handle's value buffers (bound by
 * VL_vlmxfile_alloc_feature): a null indicator per column (1 null, 2 set),
 * then each value. Reading gives -4 after the last record and an error for
 * a record cut short. */
VL_ERROR_CODE VL_vlmxfile_write_record(VL_VLMXINFO *handle);
VL_ERROR_CODE VL_vlmxfile_read_record(VL_VLMXINFO *handle);
/* The value buffers and indicators of the record (column order). */
VL_ERROR_CODE VL_vlmxinfo_get_record(VL_VLMXINFO *handle, void ***values, int16_t **indicators);

/* Lists the header (release, layer, coordinate reference, raster and XML
 * columns, column schema) to the handle's message stream. */
VL_ERROR_CODE VL_vlmxfile_list_header(VL_VLMXINFO *handle);

/* The definition of a new layer from the file's into `layer` (a live
 * record): owner, table, column and minimum id; grid sizes (grid holds
 * four values; 0, 0, 0, -5 asks for the defaults); load-only without a
 * version state; autolocking; precision 0, 32 or 64; the storage kind of
 * the storage text's first letter; the keyword, "DEFAULTS" unless it has
 * 1 to 31 characters. -66 without a table or column name; -19 when the
 * layer exists; the server's status. */
VL_ERROR_CODE VL_vlmxfile_set_new_layerinfo(VL_VLMXINFO *handle, const char *owner,
                                            const char *table, const char *spatial_column,
                                            const char *keyword, uint32_t minimum_id,
                                            const double *grid, const char *storage,
                                            int32_t autolocking, int32_t precision,
                                            VL_LAYERINFO *layer);
/* The same for a new raster column from the file's; -194 when it exists. */
VL_ERROR_CODE VL_vlmxfile_set_new_rascolinfo(VL_VLMXINFO *handle, const char *owner,
                                             const char *table, const char *raster_column,
                                             const char *keyword, uint32_t minimum_id,
                                             VL_RASCOLINFO *column);

/* Points the handle at an existing layer: opcode 4 to export it (the
 * layer and its table's columns from the server; select privilege), 3 to
 * append the file's records (insert privilege; the file's layer must fit
 * the target's: -24 or -29 with the extended code and text in the
 * handle's error, -138 kept as the result of an open that otherwise
 * succeeds; -55 when the table is missing or a column cannot take the
 * file's), 2 to replace its rows (insert and delete privileges; a layer
 * stored as an SQL type goes into load-only mode; a missing table is made
 * from the file's columns, shape and raster columns as integers; the
 * layer and the table are locked and the table emptied). load_only tells
 * whether the layer is in load-only mode. Then the record buffers are
 * made. */
VL_ERROR_CODE VL_vlmxfile_open_layer(VL_VLMXINFO *handle, const char *table,
                                     const char *spatial_column, int32_t opcode,
                                     int32_t *load_only);

/* Points the handle at a table with its optional spatial, raster and XML
 * columns (opcodes 2 to 7; -66 otherwise): its registration (row-id
 * column, id, qualified name) when it has one, the user's rights on it
 * (select needed: -25), the layer, raster column and XML column records
 * (the given ones fetched again when they name another column, or made
 * for a column named). Export (4) takes the layer, raster column, XML
 * column and table columns; append and replace (3, 2) check the rights on
 * the layer, compare the layers and map the columns, a replace locking
 * and emptying the table; deletes, updates and merges (5 to 7) check the
 * key columns, map the updated ones and compare the layers. */
VL_ERROR_CODE VL_vlmxfile_open_table(VL_VLMXINFO *handle, const char *table,
                                     const char *spatial_column, VL_LAYERINFO *layer,
                                     const char *raster_column, VL_RASCOLINFO *raster_record,
                                     const char *xml_column, VL_XMLCOLUMNINFO *xml_record,
                                     int32_t opcode, int32_t *load_only);

/* Creates the import's table from the file's columns (after
 * VL_vlmxfile_alloc_feature), with the layer, raster column and XML column
 * made by the set-new calls: the shape, raster and XML columns become
 * integer columns of those names, last; strings longer than the DBMS
 * holds are cut (the file's width is kept for reading); sizes are made
 * legal. -292 for a name that is an SQL keyword or no legal identifier,
 * before anything is made; a row-id column or a version state registers
 * the table with its row-id column (multiversioned under a version
 * state), read back into the handle; an XML index name the server finds
 * taken is replaced by "<table>_xmlidx", then "<table>_xmlidx1", ...; the
 * server's status. */
VL_ERROR_CODE VL_vlmxfile_create_table(VL_VLMXINFO *handle, const char *table, const char *keyword,
                                       VL_LAYERINFO *layer, VL_RASCOLINFO *raster_column,
                                       VL_XMLCOLUMNINFO *xml_column);

/* The same for a new XML column: a copy of the file's with the names,
 * minimum id and keyword given, its index template named index_name (when
 * given) without its unnamed tags; the file's record is listed on the
 * export message stream. -66 without a table or column name, -65 without
 * the file's XML column or an out record, -331 when the column exists. */
VL_ERROR_CODE VL_vlmxfile_set_new_xmlcolinfo(VL_VLMXINFO *handle, const char *index_name,
                                             const char *table, const char *xml_column,
                                             const char *keyword, int32_t minimum_id,
                                             VL_XMLCOLUMNINFO *column);

/* The version the handle's version name names, its state id into the
 * handle. -126 without a version name; with writing set, -25 for a
 * version with locks, a protected one, or a private one that the
 * connection's user does not own; the server's status. */
VL_ERROR_CODE VL_vlmxfile_init_version_info(VL_VLMXINFO *handle, int32_t for_writing);
/* After VL_vlmxfile_init_version_info: the version's state, or, when it is
 * closed and a new one is asked for, a new open child of it (created set
 * to 1). -126 before the version is known; the server's status. */
VL_ERROR_CODE VL_vlmxfile_init_state_info(VL_VLMXINFO *handle, int32_t open_new_state,
                                          int32_t *state_id, int32_t *created);

/* Statistics of the shapes of a file: counts by kind, the envelope in
 * coordinates, the ranges of feature numbers and point counts, areas and
 * lengths (areas' perimeters) in coordinate units, and averages over the
 * features. */
typedef struct VL_VLMXSTATS {
  uint32_t nil_count;
  uint32_t point_count;
  uint32_t multipoint_count;
  uint32_t line_count;
  uint32_t multiline_count;
  uint32_t simple_line_count;
  uint32_t multi_simple_line_count;
  uint32_t area_count;
  uint32_t multiarea_count;
  int32_t feature_count;
  double minx, miny, maxx, maxy;
  uint32_t min_fid, max_fid;
  int32_t min_points, max_points;
  double min_area, max_area;
  double min_length, max_length;
  double avg_points, avg_area, avg_length;
} VL_VLMXSTATS;

/* Bits of the listing flags of VL_vlmxfile_get_statistics. */
#define VLX_LIST_SHAPES_AND_VALUES 0x1 /* shapes, XML documents, attribute values */
#define VLX_LIST_OBJECTS_AND_NULLS 0x2 /* shapes, rasters, XML documents, null notes */
#define VLX_LIST_VALUES_QUIETLY    0x8 /* attribute values, no null notes */

/* Reads every record of a file opened for reading, lists what the flags
 * ask on the message stream, then the statistics of the shapes. -1 for a
 * handle that does not read; -38 when the layer's, raster's or XML
 * column is not among the file's columns (the handle's error says which);
 * -27 and -13 from a shape that fails its check; a read failure other
 * than the end of the data is reported after the listing. */
VL_ERROR_CODE VL_vlmxfile_get_statistics(VL_VLMXINFO *handle, int32_t flags, VL_VLMXSTATS *stats);

/* The OR of the block ids read from an 8.1 or 9.0 header. */
VL_ERROR_CODE VL_vlmxinfo_get_blocks_read(VL_VLMXINFO *handle, uint32_t *blocks);

#ifdef __cplusplus
}
#endif

#endif
