/* Text dumps of records for people to read (the intercept log, listings),
 * and the decoders that turn codes into the words the dumps show. Every
 * dump prints its prefix (NULL counts as empty) at the start of each line;
 * a NULL record prints nothing. */
#ifndef VLM_LIST_H
#define VLM_LIST_H

#include "gk_types.h"

#include <stdint.h>
#include <stdio.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of an indent buffer; wider indents are cut to fit. */
#define VLS_INDENT_SIZE 256
/* Size of a VLS_timestr buffer as the dumps use it. */
#define VLS_TIMESTR_SIZE 64
/* Strings longer than this are cut by VLS_sstr. */
#define VLS_SSTR_MAX 1024

/* Blanks as wide as `base` (a tab counts 8) plus n into `output`
 * (VLS_INDENT_SIZE bytes); the width built, 0 when not positive. */
int32_t VLS_make_blank_indent(const char *base, char *output, int32_t n);
/* The base widened by n (tabs for each 8 columns of an all-blank base,
 * else appended as tabs and blanks, or the base cut by -n characters)
 * into `output` (VLS_INDENT_SIZE bytes); the width, or for a cut the new
 * length; 0 for a NULL output or a width that is not positive. */
int32_t VLS_make_indent(char *output, const char *base, int32_t n);

/* "<null>", or the text in double quotes, cut to VLS_SSTR_MAX characters
 * and "..." when longer. Valid until the same thread calls it again. */
const char *VLS_sstr(const char *text);
/* strftime of the local time into `output`; returns output. */
char *VLS_timestr(time_t time, char *output, size_t size, const char *format);

/* The first min(length, maximum) bytes as hexadecimal, or as text. */
void VL_list_hex_buffer(FILE *stream, const void *bytes, int32_t length, int32_t maximum,
                        const char *prefix);
void VL_list_txt_buffer(FILE *stream, const char *text, int32_t length, int32_t maximum,
                        const char *prefix);
/* The raster band's type and flag words. */
void VL_list_raster_band_types(FILE *stream, uint32_t types, int32_t show_hex, const char *prefix);
void VL_list_raster_band_flags(FILE *stream, uint32_t flags, int32_t show_hex, const char *prefix);

/* An envelope; with `test_empty` an inverted one prints "<EMPTY>". */
void VL_list_envelope(FILE *stream, const VL_ENVELOPE *envelope, int32_t test_empty,
                      const char *prefix);
/* One line of a Z ("Z") or measure ("M") range. */
void VL_list_range(FILE *stream, double low, double high, const char *axis, const char *prefix);
/* A shape: its id, kind, envelope, ranges, length or area and a table of
 * its points. Errors of the geometry library are printed into the stream
 * and end the dump. */
void VL_list_feature(FILE *stream, GkShape *shape, int32_t test_empty, const char *prefix);

struct VL_REGINFO;
struct VL_LOGINFO;
struct VL_LAYERINFO;
struct VL_SHAPE;
struct VL_RELEASE;
struct VL_COLUMNINFO;
struct VL_METADATAINFO;
struct VL_STATEINFO;
struct VL_VERSIONINFO;
struct VL_TABLE_LOCK;
struct VL_OBJECTLOCKINFO;
struct VL_LOCATORINFO;
struct VL_COLUMN_DEF;

/* Version numbers, release number and description. */
void VL_list_release(FILE *stream, const struct VL_RELEASE *release, const char *prefix);
void VL_list_registered_column_list(FILE *stream, const struct VL_COLUMNINFO *columns,
                                    int32_t count, const char *prefix);
void VL_list_metadata_list(FILE *stream, const struct VL_METADATAINFO *records, int32_t count,
                           const char *prefix);
void VL_list_state_list(FILE *stream, const struct VL_STATEINFO *states, int32_t count,
                        const char *prefix);
void VL_list_version_list(FILE *stream, const struct VL_VERSIONINFO *versions, int32_t count,
                          const char *prefix);
void VL_list_locator_list(FILE *stream, const struct VL_LOCATORINFO *locators, int32_t count,
                          const char *prefix);
/* `test_empty` is accepted for the common form and not used. */
void VL_list_table_lock_list(FILE *stream, const struct VL_TABLE_LOCK *locks, int32_t count,
                             int32_t test_empty, const char *prefix);
void VL_list_version_lock_list(FILE *stream, const struct VL_TABLE_LOCK *locks, int32_t count,
                               int32_t test_empty, const char *prefix);
void VL_list_object_lock_list(FILE *stream, const struct VL_OBJECTLOCKINFO *locks, int32_t count,
                              int32_t test_empty, const char *prefix);
/* A table of column definitions; nothing for a count below 1. */
void VL_list_column_defs(FILE *stream, int32_t count, const struct VL_COLUMN_DEF *columns,
                         const char *prefix);
void VL_list_column_def(FILE *stream, const struct VL_COLUMN_DEF *column, const char *prefix);

/* A shape in its compressed form: id, point count, kind, the first bytes
 * of the buffer and the annotation text when it carries one. */
void VL_list_compressed_feature(FILE *stream, const struct VL_SHAPE *shape, const char *prefix);
struct VL_SPATIALREF;

/* Origins, units and rounding of each axis group ("<None>" when the
 * reference cannot give them), system id and text, spatial-reference id
 * and precision. */
void VL_list_coord_ref(FILE *stream, const VL_COORDREF *coordref, const char *prefix);
void VL_list_layer_info_list(FILE *stream, const struct VL_LAYERINFO *layers, int32_t count,
                             int32_t test_empty, const char *prefix);
/* `test_empty` is accepted for the common form and not used. */
void VL_list_spatialref_list(FILE *stream, const struct VL_SPATIALREF *spatialrefs, int32_t count,
                             int32_t test_empty, const char *prefix);

/* Lists of `count` records. */
void VL_list_registration_list(FILE *stream, const struct VL_REGINFO *registrations, int32_t count,
                               const char *prefix);
/* `test_empty` is accepted for the common form and not used. */
void VL_list_logfile_list(FILE *stream, const struct VL_LOGINFO *logfiles, int32_t count,
                          int32_t test_empty, const char *prefix);

struct VL_LAYER_STATS;
struct VL_LAYER_LOCKS;
struct VL_SI_STATS;
struct VL_FILTER;

void VL_list_layer_stats(FILE *stream, const struct VL_LAYER_STATS *stats, int32_t test_empty,
                         const char *prefix);
void VL_list_layer_locks_list(FILE *stream, const struct VL_LAYER_LOCKS *locks, int32_t count,
                              int32_t test_empty, const char *prefix);
void VL_list_si_stats(FILE *stream, const struct VL_SI_STATS *stats, const char *prefix);
/* The statistics of each level whose grid size is not 0, as a report. */
void VL_report_si_stats(FILE *stream, const struct VL_SI_STATS *stats, const double grids[3],
                        const char *prefix);
void VL_list_filter_array(FILE *stream, const struct VL_FILTER *filters, int32_t count,
                          const char *prefix);

struct VL_SQL_CONSTRUCT;
struct VL_INPUT_DESC;

/* Table count, table names on one line and the quoted where clause. */
void VL_list_sql_construct(FILE *stream, const struct VL_SQL_CONSTRUCT *construct,
                           const char *prefix);
/* A table of parameter types and widths; nothing for a count below 1. */
void VL_list_input_descs(FILE *stream, int32_t count, const struct VL_INPUT_DESC *descs,
                         const char *prefix);
void VL_list_input_desc(FILE *stream, const struct VL_INPUT_DESC *desc, const char *prefix);

struct VL_INDEX_DEF;
struct VL_QUERYINFO;

/* Name, columns, uniqueness and column order of each index; nothing for
 * a count below 1. */
void VL_list_index_defs(FILE *stream, int32_t count, const struct VL_INDEX_DEF *defs,
                        const char *prefix);
/* Columns, SQL construct, query type, by clause, hints, parameter
 * descriptions and log file. */
void VL_list_query_info(FILE *stream, const struct VL_QUERYINFO *info, const char *prefix);

struct VL_RASCOLINFO;
struct VL_RASBANDINFO;
struct VL_RASTERATTR;
struct VL_RASCONSTRAINT;
struct VL_RASTERINFO;
struct VL_XMLTAGINFO;

/* Records of rasters; the lists put an empty line between records. */
void VL_list_rastercolumn_list(FILE *stream, const struct VL_RASCOLINFO *columns, int32_t count,
                               const char *prefix);
void VL_list_rasterband_list(FILE *stream, const struct VL_RASBANDINFO *bands, int32_t count,
                             const char *prefix);
void VL_list_rasterattr(FILE *stream, const struct VL_RASTERATTR *attr, const char *prefix);
/* Both end with an empty line. */
void VL_list_raster(FILE *stream, const struct VL_RASTERINFO *raster, const char *prefix);
void VL_list_rasconstraint(FILE *stream, const struct VL_RASCONSTRAINT *constraint,
                           const char *prefix);
void VL_list_xml_tag_array(FILE *stream, const struct VL_XMLTAGINFO *tags, int32_t count,
                           const char *prefix);

struct VL_SERVERINFO;
struct VL_INSTANCE_STATUS;
struct VL_INSTANCE_USER;
struct VL_INSTANCE_STATS;
struct VL_INSTANCE_LOCK;
struct VL_INSTANCE_TABLE_LOCK;
struct VL_INSTANCE_STATE_LOCK;
struct VL_INSTANCE_VERSION_LOCK;

/* The server configuration; an empty line between records. */
void VL_list_svrInfo_list(FILE *stream, const struct VL_SERVERINFO *infos, int32_t count,
                          const char *prefix);
/* The first record only, whatever the count. */
void VL_list_instance_status(FILE *stream, const struct VL_INSTANCE_STATUS *status, int32_t count,
                             const char *prefix);
/* Lists of an instance's users, locks and process statistics; `test_empty`
 * is accepted for the common form and not used. */
void VL_list_instance_user_list(FILE *stream, const struct VL_INSTANCE_USER *users, int32_t count,
                                int32_t test_empty, const char *prefix);
void VL_list_instance_layer_lock_list(FILE *stream, const struct VL_INSTANCE_LOCK *locks,
                                      int32_t count, int32_t test_empty, const char *prefix);
void VL_list_instance_table_lock_list(FILE *stream, const struct VL_INSTANCE_TABLE_LOCK *locks,
                                      int32_t count, int32_t test_empty, const char *prefix);
void VL_list_instance_state_lock_list(FILE *stream, const struct VL_INSTANCE_STATE_LOCK *locks,
                                      int32_t count, int32_t test_empty, const char *prefix);
void VL_list_instance_version_lock_list(FILE *stream, const struct VL_INSTANCE_VERSION_LOCK *locks,
                                        int32_t count, int32_t test_empty, const char *prefix);
void VL_list_instance_stats_lock_list(FILE *stream, const struct VL_INSTANCE_STATS *stats,
                                      int32_t count, int32_t test_empty, const char *prefix);

/* Decoders: the word for a code; out-of-table codes give the fallback. */
const char *VLS_get_col_type_str(int32_t type);
const char *VLS_get_rowid_type_str(int16_t kind);
const char *VLS_get_interpolation_type_str(int32_t kind);
const char *VLS_get_colormap_type_str(int32_t kind);
const char *VLS_get_colormap_datatype_str(int32_t type);
const char *VLS_get_pixel_type_str(int32_t pixel_type);
const char *VLS_decode_entity(int32_t entity);

/* Size of the buffers the decoders below fill. */
#define VLS_DECODE_SIZE 128

/* One letter per entity bit: n p s l a A c 3 + M. */
char *VLS_decode_eflags(int32_t entity, char *output);
/* Reads the letters back (N too); 0, or -66 for any other character
 * (the output is then untouched). */
int32_t VLS_encode_eflags(const char *letters, int32_t *entity);
char *VLS_decode_storage_type(int32_t entity, char *output);
char *VLS_decode_privileges(int32_t mask, char *output);
char *VLS_decode_spatial_index_parameters(int32_t kind, double grid0, double grid1, double grid2,
                                          int32_t with_names, char *output);

#ifdef __cplusplus
}
#endif

#endif
