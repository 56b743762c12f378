/* The wire intercept log: every command code, value and record that a
 * channel reads or writes, printed into a numbered file of its own when
 * VLMINTERCEPTLOC asks for it. */
#ifndef VLM_INTERCEPT_H
#define VLM_INTERCEPT_H

#include "gk_types.h"
#include "vlm_command.h"
#include "vlm_errlog.h"

#include <stdint.h>
#include <stdio.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of a channel's intercept flag word (letters of VLMINTERCEPT). */
#define VLS_INTERCEPT_READ    1  /* R: values read */
#define VLS_INTERCEPT_WRITE   2  /* W: values written */
#define VLS_INTERCEPT_COMMAND 4  /* C: command codes */
#define VLS_INTERCEPT_TIME    8  /* T or t: time in every tag */
#define VLS_INTERCEPT_FLUSH   16 /* F: flush after every item */

/* Size of the path buffer of INTERCEPT_open_io. */
#define VLS_INTERCEPT_PATH_SIZE 512
/* Size of a tag buffer. */
#define VLS_INTERCEPT_TAG_SIZE 64

/* Direction letters handed to the printers. */
#define VLS_INTERCEPT_DIR_READ  "R"
#define VLS_INTERCEPT_DIR_WRITE "W"

/* Opens a new numbered log when VLMINTERCEPTLOC is set, writes its header
 * and sets the process-wide time and flush settings. 0 when the log is open
 * or not wanted (*stream NULL, *flags 0), -1 on failure (*stream NULL).
 * `path` (VLS_INTERCEPT_PATH_SIZE bytes) receives the file's path. The
 * file is new and readable by its owner only. */
int32_t INTERCEPT_open_io(FILE **stream, uint16_t *flags, char *path, VLS_ERROR_LOG *log);
/* Closes an open log and sets *stream to NULL. */
void INTERCEPT_close_io(FILE **stream);
/* One more than the largest n of the entries named <prefix>.<n> in
 * `folder` (1 when there is none), or -1. */
int32_t VLS_get_next_id(const char *folder, const char *prefix);

void INTERCEPT_write_header(FILE *stream, const char *path, uint16_t flags);
/* "[R]", or "[R 12:30:05]" with time stamps on; returns buffer
 * (VLS_INTERCEPT_TAG_SIZE bytes). */
char *INTERCEPT_make_tag(const char *direction, char *buffer);
/* One line: the tag, a blank and the text, or the text alone. */
void INTERCEPT_putstr(FILE *stream, const char *text, const char *tag);
void INTERCEPT_command(FILE *stream, CH_COMMAND_CODE code, const char *direction);

/* Value printers: a heading line with the tag, and the value. */
void INTERCEPT_long(FILE *stream, int32_t value, const char *direction);
void INTERCEPT_ulong(FILE *stream, uint32_t value, const char *direction);
void INTERCEPT_int64(FILE *stream, int64_t value, const char *direction);
void INTERCEPT_short(FILE *stream, int16_t value, const char *direction);
void INTERCEPT_float(FILE *stream, float value, const char *direction);
void INTERCEPT_lfloat(FILE *stream, double value, const char *direction);
void INTERCEPT_short_array(FILE *stream, const int16_t *values, int32_t count,
                           const char *direction);
void INTERCEPT_fid_array(FILE *stream, const int32_t *ids, int32_t count, const char *direction);
void INTERCEPT_lfloat_array(FILE *stream, const double *values, int32_t count,
                            const char *direction);
void INTERCEPT_string(FILE *stream, const char *text, const char *direction);
void INTERCEPT_dynamic_string(FILE *stream, const char *text, const char *direction);
void INTERCEPT_uuid(FILE *stream, const char *uuid, const char *direction);
/* A password or scrambled password: printed masked, never in the clear. */
void INTERCEPT_password(FILE *stream, const char *secret, const char *direction);
void INTERCEPT_nstring(FILE *stream, const uint16_t *text, const char *direction);
void INTERCEPT_date(FILE *stream, const struct tm *date, const char *direction);
/* `length` bytes given of a value of `total` bytes. */
void INTERCEPT_nBytes(FILE *stream, const void *bytes, int32_t length, int32_t total,
                      const char *direction);
void INTERCEPT_block(FILE *stream, const void *bytes, int32_t length, const char *direction);
void INTERCEPT_blob_seg(FILE *stream, const void *bytes, int32_t length, int32_t last_segment,
                        const char *direction);
void INTERCEPT_blob_end(FILE *stream, int32_t length, int32_t flush, const char *direction);
void INTERCEPT_pt3d(FILE *stream, const double point[3], const char *direction);

/* Record printers: a heading line with the tag, and the record's dump. */
void INTERCEPT_envp(FILE *stream, const VL_ENVELOPE *envelope, const char *direction);
void INTERCEPT_feature(FILE *stream, GkShape *shape, const char *direction);
struct VL_SHAPE;
void INTERCEPT_compressed_feature(FILE *stream, const struct VL_SHAPE *shape,
                                  const char *direction);
struct VL_REGINFO;
struct VL_LOGINFO;
struct VL_LAYERINFO;
struct VL_SPATIALREF;
void INTERCEPT_coordref(FILE *stream, const VL_COORDREF *coordref, const char *direction);
void INTERCEPT_layer(FILE *stream, const struct VL_LAYERINFO *layer, const char *direction);
void INTERCEPT_layer_list(FILE *stream, const struct VL_LAYERINFO *layers, int32_t count,
                          const char *direction);
void INTERCEPT_spatialref(FILE *stream, const struct VL_SPATIALREF *spatialref,
                          const char *direction);
void INTERCEPT_spatialref_list(FILE *stream, const struct VL_SPATIALREF *spatialrefs, int32_t count,
                               const char *direction);
struct VL_RELEASE;
void INTERCEPT_release(FILE *stream, const struct VL_RELEASE *release, const char *direction);
struct VL_COLUMNINFO;
struct VL_METADATAINFO;
struct VL_STATEINFO;
struct VL_VERSIONINFO;
struct VL_TABLE_LOCK;
struct VL_OBJECTLOCKINFO;
struct VL_LOCATORINFO;
struct VL_COLUMN_DEF;
void INTERCEPT_registered_column(FILE *stream, const struct VL_COLUMNINFO *column,
                                 const char *direction);
void INTERCEPT_registered_column_list(FILE *stream, const struct VL_COLUMNINFO *columns,
                                      int32_t count, const char *direction);
void INTERCEPT_metadata(FILE *stream, const struct VL_METADATAINFO *record, const char *direction);
void INTERCEPT_metadata_list(FILE *stream, const struct VL_METADATAINFO *records, int32_t count,
                             const char *direction);
void INTERCEPT_state(FILE *stream, const struct VL_STATEINFO *state, const char *direction);
void INTERCEPT_state_list(FILE *stream, const struct VL_STATEINFO *states, int32_t count,
                          const char *direction);
void INTERCEPT_version(FILE *stream, const struct VL_VERSIONINFO *version, const char *direction);
void INTERCEPT_version_list(FILE *stream, const struct VL_VERSIONINFO *versions, int32_t count,
                            const char *direction);
void INTERCEPT_table_lock_list(FILE *stream, const struct VL_TABLE_LOCK *locks, int32_t count,
                               const char *direction);
void INTERCEPT_version_lock_list(FILE *stream, const struct VL_TABLE_LOCK *locks, int32_t count,
                                 const char *direction);
void INTERCEPT_object_lock_list(FILE *stream, const struct VL_OBJECTLOCKINFO *locks, int32_t count,
                                const char *direction);
void INTERCEPT_locator(FILE *stream, const struct VL_LOCATORINFO *locator, const char *direction);
void INTERCEPT_locator_list(FILE *stream, const struct VL_LOCATORINFO *locators, int32_t count,
                            const char *direction);
void INTERCEPT_column_def(FILE *stream, const struct VL_COLUMN_DEF *columns, int32_t count,
                          const char *direction);
struct VL_LAYER_STATS;
struct VL_LAYER_LOCKS;
struct VL_SI_STATS;
struct VL_FILTER;
void INTERCEPT_layer_stats(FILE *stream, const struct VL_LAYER_STATS *stats, const char *direction);
void INTERCEPT_layer_locks_list(FILE *stream, const struct VL_LAYER_LOCKS *locks, int32_t count,
                                const char *direction);
void INTERCEPT_si_stats(FILE *stream, const struct VL_SI_STATS *stats, const char *direction);
void INTERCEPT_filter_array(FILE *stream, const struct VL_FILTER *filters, int32_t count,
                            const char *direction);
void INTERCEPT_registration(FILE *stream, const struct VL_REGINFO *registration,
                            const char *direction);
void INTERCEPT_registration_list(FILE *stream, const struct VL_REGINFO *registrations,
                                 int32_t count, const char *direction);
void INTERCEPT_logfile(FILE *stream, const struct VL_LOGINFO *logfile, const char *direction);
void INTERCEPT_logfile_list(FILE *stream, const struct VL_LOGINFO *logfiles, int32_t count,
                            const char *direction);

struct VL_SQL_CONSTRUCT;
struct VL_INPUT_DESC;
void INTERCEPT_construct(FILE *stream, const struct VL_SQL_CONSTRUCT *construct,
                         const char *direction);
void INTERCEPT_input_desc(FILE *stream, const struct VL_INPUT_DESC *descs, int32_t count,
                          const char *direction);
struct VL_INDEX_DEF;
struct VL_QUERYINFO;
void INTERCEPT_index_def(FILE *stream, const struct VL_INDEX_DEF *defs, int32_t count,
                         const char *direction);
void INTERCEPT_query_info(FILE *stream, const struct VL_QUERYINFO *info, const char *direction);

struct VL_RASCOLINFO;
struct VL_RASBANDINFO;
struct VL_RASTERATTR;
struct VL_RASCONSTRAINT;
struct VL_RASTERINFO;
struct VL_XMLTAGINFO;
void INTERCEPT_rastercolumn(FILE *stream, const struct VL_RASCOLINFO *column,
                            const char *direction);
void INTERCEPT_rastercolumn_list(FILE *stream, const struct VL_RASCOLINFO *columns, int32_t count,
                                 const char *direction);
void INTERCEPT_rasterband(FILE *stream, const struct VL_RASBANDINFO *band, const char *direction);
void INTERCEPT_rasterband_list(FILE *stream, const struct VL_RASBANDINFO *bands, int32_t count,
                               const char *direction);
void INTERCEPT_raster(FILE *stream, const struct VL_RASTERINFO *raster, const char *direction);
void INTERCEPT_rasterattr(FILE *stream, const struct VL_RASTERATTR *attr, const char *direction);
void INTERCEPT_rasconstraint(FILE *stream, const struct VL_RASCONSTRAINT *constraint,
                             const char *direction);
void INTERCEPT_xml_tag_array(FILE *stream, const struct VL_XMLTAGINFO *tags, int32_t count,
                             const char *direction);

struct VL_SERVERINFO;
struct VL_INSTANCE_STATUS;
struct VL_INSTANCE_USER;
struct VL_INSTANCE_STATS;
struct VL_INSTANCE_LOCK;
struct VL_INSTANCE_TABLE_LOCK;
struct VL_INSTANCE_STATE_LOCK;
struct VL_INSTANCE_VERSION_LOCK;
void INTERCEPT_serverInfo(FILE *stream, const struct VL_SERVERINFO *info, const char *direction);
void INTERCEPT_instance_status(FILE *stream, const struct VL_INSTANCE_STATUS *status,
                               const char *direction);
void INTERCEPT_instance_user_list(FILE *stream, const struct VL_INSTANCE_USER *users, int32_t count,
                                  const char *direction);
void INTERCEPT_instance_layer_lock_list(FILE *stream, const struct VL_INSTANCE_LOCK *locks,
                                        int32_t count, const char *direction);
void INTERCEPT_instance_table_lock_list(FILE *stream, const struct VL_INSTANCE_TABLE_LOCK *locks,
                                        int32_t count, const char *direction);
void INTERCEPT_instance_state_lock_list(FILE *stream, const struct VL_INSTANCE_STATE_LOCK *locks,
                                        int32_t count, const char *direction);
void INTERCEPT_instance_version_lock_list(FILE *stream,
                                          const struct VL_INSTANCE_VERSION_LOCK *locks,
                                          int32_t count, const char *direction);
void INTERCEPT_stats_lock_list(FILE *stream, const struct VL_INSTANCE_STATS *stats, int32_t count,
                               const char *direction);

#ifdef __cplusplus
}
#endif

#endif
