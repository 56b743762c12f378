/* Geocoding on the worker through its "geocodeext" plug-in (request 126),
 * and the geocoding rule files kept in the rule table. A failed plug-in
 * call answers -271 with the plug-in's message in the connection's error
 * record; streams these calls create are freed before they return. */
#ifndef VLM_GEOCODING_API_H
#define VLM_GEOCODING_API_H

#include "gk_types.h"
#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"
#include "vlm_table_records.h"

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The locator's output columns, described without running the plug-in,
 * in a new array freed with VL_locator_free_descriptions. */
VL_ERROR_CODE VL_locator_describe_output(VL_CONNECTION *handle, VL_LOCATORINFO *locator,
                                         int16_t *num_columns, VL_COLUMN_DEF **column_defs);
VL_ERROR_CODE VL_locator_describe_output_API(VL_CONNECTION *handle, VL_LOCATORINFO *locator,
                                             int16_t *num_columns, VL_COLUMN_DEF **column_defs);
void VL_locator_free_descriptions(VL_COLUMN_DEF *column_defs);
void VL_locator_free_descriptions_API(VL_COLUMN_DEF *column_defs);
/* Geocodes the rows of `table` that `where` selects into the locator's
 * output table, on the caller's stream. */
VL_ERROR_CODE VL_stream_locate_table(VL_STREAM *stream, const char *table, const char *where,
                                     VL_LOCATORINFO *locator);
VL_ERROR_CODE VL_stream_locate_table_API(VL_STREAM *stream, const char *table, const char *where,
                                         VL_LOCATORINFO *locator);
/* Geocodes one address given as `arg_count` inputs of the kinds 1 to 5
 * (16-bit, 32-bit, float, double, text); the caller fetches the matches
 * from the stream. */
VL_ERROR_CODE VL_stream_locate_single(VL_STREAM *stream, VL_LOCATORINFO *locator, int32_t arg_count,
                                      const int32_t *kinds, void **values);

/* The locator's inputs in four new arrays of `count` entries, freed with
 * VL_locator_free_input_descriptions. */
VL_ERROR_CODE VL_locator_describe_inputs(VL_CONNECTION *handle, VL_LOCATORINFO *locator,
                                         int32_t *count, char ***names, char ***aliases,
                                         int16_t **required, int32_t **sizes);
void VL_locator_free_input_descriptions(int32_t count, char **names, char **aliases,
                                        int16_t *required, int32_t *sizes);
/* The layer shape-type bits, coordinate reference and flags of the
 * locator's matches. */
VL_ERROR_CODE VL_locator_describe_shape(VL_CONNECTION *handle, VL_LOCATORINFO *locator,
                                        int32_t *shape_types, VL_COORDREF *coordref, int32_t *is_3D,
                                        int32_t *is_measured);
/* Geocodes `in_table` into the new table `out_table` (with a layer for the
 * matches' shapes) and registers the locator with it. */
VL_ERROR_CODE VL_table_locate(VL_CONNECTION *handle, VL_LOCATORINFO *locator, const char *in_table,
                              const char *where, int32_t num_columns, char **in_columns,
                              int32_t num_keys, char **keys, int32_t num_extra_keys,
                              char **extra_keys, const char *out_table, const char *config_keyword);
/* Geocodes the rows of a located table again; without a locator, the
 * table's one registered locator (-272 for none or several). */
VL_ERROR_CODE VL_table_rematch(VL_CONNECTION *handle, VL_LOCATORINFO *locator, const char *table,
                               const char *where);
VL_ERROR_CODE VL_locator_refresh(VL_CONNECTION *handle, VL_LOCATORINFO *locator, const char *name);

/* Geocoding rule files: "STYLE.TYPE" files kept as rows of the rule table. */
VL_ERROR_CODE VL_connection_import_gcdrule_file(VL_CONNECTION *handle, const char *path,
                                                int32_t force_overwrite);
/* Writes "directory/rule_file_name"; an existing file only with
 * force_overwrite (else -360). */
VL_ERROR_CODE VL_connection_export_gcdrule_file(VL_CONNECTION *handle, const char *rule_file_name,
                                                const char *directory, int32_t force_overwrite);
VL_ERROR_CODE VL_connection_delete_gcdrule_file(VL_CONNECTION *handle, const char *rule_file_name);
/* The writer has the shape of fwrite. */
typedef size_t (*VL_GCDRULE_WRITER)(const void *buffer, size_t size, size_t count, FILE *file);
/* Hands the rule's bytes to `writer` in one call. */
VL_ERROR_CODE VLS_connection_export_gcdrule_file_proc(VL_CONNECTION *handle,
                                                      const char *rule_file_name,
                                                      VL_GCDRULE_WRITER writer, FILE *file);
/* The rule table's qualified name, into VL_QUALIFIED_NAME_SIZE bytes. */
VL_ERROR_CODE VLS_connection_get_gcdrule_table_name(VL_CONNECTION *handle, char *name_out);

#ifdef __cplusplus
}
#endif

#endif
