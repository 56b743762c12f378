/* Metadata rows of tables: the metadata record (VL_metadatainfo_*), which
 * never talks to the worker, and the metadata requests (VL_table_metadata_*,
 * VL_metadata_*). Each VL_x calls VL_x_API. Record operations give -5 while
 * the process has no connection, then -264 for a record that is not live
 * ("MtD"), then -65 for a null argument and -66 for a text longer than its
 * field holds. */
#ifndef VLM_METADATA_API_H
#define VLM_METADATA_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_table_records.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The only object type a metadata row names. */
#define VL_METADATA_OBJECT_TABLE 1

/* 0 for a live record, else -264. */
VL_ERROR_CODE VLS_metadata_info_ok(const VL_METADATAINFO *metadata_record);
/* Writes the tag; nothing else is touched. */
VL_ERROR_CODE VLS_initialize_metadatainfo(VL_METADATAINFO *metadata_record);

VL_ERROR_CODE VL_metadatainfo_create(VL_METADATAINFO **metadata_record);
VL_ERROR_CODE VL_metadatainfo_create_API(VL_METADATAINFO **metadata_record);
/* Writes "DtM" over the tag of a live record and frees it; anything else
 * (NULL, a freed record) is left alone. */
void VL_metadatainfo_free(VL_METADATAINFO *metadata_record);
void VL_metadatainfo_free_API(VL_METADATAINFO *metadata_record);
VL_ERROR_CODE VL_metadatainfo_duplicate(const VL_METADATAINFO *src_metadata_record,
                                        VL_METADATAINFO *tgt_metadata_record);
VL_ERROR_CODE VL_metadatainfo_duplicate_API(const VL_METADATAINFO *src_metadata_record,
                                            VL_METADATAINFO *tgt_metadata_record);

VL_ERROR_CODE VL_metadatainfo_get_id(const VL_METADATAINFO *metadata_record, int32_t *id);
VL_ERROR_CODE VL_metadatainfo_get_id_API(const VL_METADATAINFO *metadata_record, int32_t *id);
/* Buffers of at least 32 characters. */
VL_ERROR_CODE VL_metadatainfo_get_object_owner(const VL_METADATAINFO *metadata_record,
                                               char *object_owner);
VL_ERROR_CODE VL_metadatainfo_get_object_owner_API(const VL_METADATAINFO *metadata_record,
                                                   char *object_owner);
VL_ERROR_CODE VL_metadatainfo_get_object_type(const VL_METADATAINFO *metadata_record,
                                              int32_t *object_type);
VL_ERROR_CODE VL_metadatainfo_get_object_type_API(const VL_METADATAINFO *metadata_record,
                                                  int32_t *object_type);
/* -265 for any type but VL_METADATA_OBJECT_TABLE. */
VL_ERROR_CODE VL_metadatainfo_set_object_type(VL_METADATAINFO *metadata_record,
                                              int32_t object_type);
VL_ERROR_CODE VL_metadatainfo_set_object_type_API(VL_METADATAINFO *metadata_record,
                                                  int32_t object_type);
/* The qualified name, into a buffer of 226 characters and the NUL. */
VL_ERROR_CODE VL_metadatainfo_get_object_name(const VL_METADATAINFO *metadata_record,
                                              char *object_name);
VL_ERROR_CODE VL_metadatainfo_get_object_name_API(const VL_METADATAINFO *metadata_record,
                                                  char *object_name);
/* The object name alone, at most 159 characters. */
VL_ERROR_CODE VL_metadatainfo_set_object_name(VL_METADATAINFO *metadata_record,
                                              const char *object_name);
VL_ERROR_CODE VL_metadatainfo_set_object_name_API(VL_METADATAINFO *metadata_record,
                                                  const char *object_name);
/* At most 31 characters. */
VL_ERROR_CODE VL_metadatainfo_get_classname(const VL_METADATAINFO *metadata_record,
                                            char *classname);
VL_ERROR_CODE VL_metadatainfo_get_classname_API(const VL_METADATAINFO *metadata_record,
                                                char *classname);
VL_ERROR_CODE VL_metadatainfo_set_classname(VL_METADATAINFO *metadata_record,
                                            const char *classname);
VL_ERROR_CODE VL_metadatainfo_set_classname_API(VL_METADATAINFO *metadata_record,
                                                const char *classname);
/* At most 31 characters. */
VL_ERROR_CODE VL_metadatainfo_get_property(const VL_METADATAINFO *metadata_record, char *property);
VL_ERROR_CODE VL_metadatainfo_get_property_API(const VL_METADATAINFO *metadata_record,
                                               char *property);
VL_ERROR_CODE VL_metadatainfo_set_property(VL_METADATAINFO *metadata_record, const char *property);
VL_ERROR_CODE VL_metadatainfo_set_property_API(VL_METADATAINFO *metadata_record,
                                               const char *property);
/* At most 254 characters. */
VL_ERROR_CODE VL_metadatainfo_get_value(const VL_METADATAINFO *metadata_record, char *value);
VL_ERROR_CODE VL_metadatainfo_get_value_API(const VL_METADATAINFO *metadata_record, char *value);
VL_ERROR_CODE VL_metadatainfo_set_value(VL_METADATAINFO *metadata_record, const char *value);
VL_ERROR_CODE VL_metadatainfo_set_value_API(VL_METADATAINFO *metadata_record, const char *value);
/* At most 63 characters. */
VL_ERROR_CODE VL_metadatainfo_get_description(const VL_METADATAINFO *metadata_record,
                                              char *description);
VL_ERROR_CODE VL_metadatainfo_get_description_API(const VL_METADATAINFO *metadata_record,
                                                  char *description);
VL_ERROR_CODE VL_metadatainfo_set_description(VL_METADATAINFO *metadata_record,
                                              const char *description);
VL_ERROR_CODE VL_metadatainfo_set_description_API(VL_METADATAINFO *metadata_record,
                                                  const char *description);
/* The creation time as local time. */
VL_ERROR_CODE VL_metadatainfo_get_date(const VL_METADATAINFO *metadata_record, struct tm *date);
VL_ERROR_CODE VL_metadatainfo_get_date_API(const VL_METADATAINFO *metadata_record, struct tm *date);

/* Requests. A table name is -65 when NULL, -37 when empty, blanks only or
 * longer than 225 characters; a where clause longer than a request's
 * string carries is -66 before anything is sent. */
VL_ERROR_CODE VL_table_metadata_add(VL_CONNECTION *handle, const char *table, int32_t record_count,
                                    VL_METADATAINFO **metadata_records);
VL_ERROR_CODE VL_table_metadata_add_API(VL_CONNECTION *handle, const char *table,
                                        int32_t record_count, VL_METADATAINFO **metadata_records);
VL_ERROR_CODE VL_table_metadata_alter(VL_CONNECTION *handle, const char *table,
                                      int32_t record_count, VL_METADATAINFO **metadata_records);
VL_ERROR_CODE VL_table_metadata_alter_API(VL_CONNECTION *handle, const char *table,
                                          int32_t record_count, VL_METADATAINFO **metadata_records);
VL_ERROR_CODE VL_table_metadata_delete(VL_CONNECTION *handle, const char *table,
                                       int32_t record_count, int32_t *record_id_list);
VL_ERROR_CODE VL_table_metadata_delete_API(VL_CONNECTION *handle, const char *table,
                                           int32_t record_count, int32_t *record_id_list);
/* The worker takes one condition; NULL deletes every row of the table. */
VL_ERROR_CODE VL_table_metadata_delete_where(VL_CONNECTION *handle, const char *table,
                                             const char *where_clause);
VL_ERROR_CODE VL_table_metadata_delete_where_API(VL_CONNECTION *handle, const char *table,
                                                 const char *where_clause);
/* The list is one block freed with VL_table_metadata_free_info_list. */
VL_ERROR_CODE VL_table_metadata_get_info_list(VL_CONNECTION *handle, const char *table,
                                              VL_METADATAINFO ***metadata_list,
                                              int32_t *record_count);
VL_ERROR_CODE VL_table_metadata_get_info_list_API(VL_CONNECTION *handle, const char *table,
                                                  VL_METADATAINFO ***metadata_list,
                                                  int32_t *record_count);
void VL_table_metadata_free_info_list(int32_t record_count, VL_METADATAINFO **metadata_list);
void VL_table_metadata_free_info_list_API(int32_t record_count, VL_METADATAINFO **metadata_list);
/* -263 for a record id below 1. */
VL_ERROR_CODE VL_metadata_get_info_by_id(VL_CONNECTION *handle, int32_t record_id,
                                         VL_METADATAINFO *metadata_record);
VL_ERROR_CODE VL_metadata_get_info_by_id_API(VL_CONNECTION *handle, int32_t record_id,
                                             VL_METADATAINFO *metadata_record);
/* Rows of every table matching one condition; NULL lists them all. */
VL_ERROR_CODE VL_metadata_get_info_list(VL_CONNECTION *handle, const char *where_clause,
                                        VL_METADATAINFO ***metadata_list, int32_t *record_count);
VL_ERROR_CODE VL_metadata_get_info_list_API(VL_CONNECTION *handle, const char *where_clause,
                                            VL_METADATAINFO ***metadata_list,
                                            int32_t *record_count);
void VL_metadata_free_info_list(int32_t record_count, VL_METADATAINFO **metadata_list);
void VL_metadata_free_info_list_API(int32_t record_count, VL_METADATAINFO **metadata_list);

#ifdef __cplusplus
}
#endif

#endif
