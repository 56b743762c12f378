/* Geocoding locators: the locator record (VL_locatorinfo_*), which never
 * talks to the worker, the locator requests (VL_locator_*) and the locators
 * attached to a table (VL_table_*_locator*). Each VL_x calls VL_x_API.
 * Record operations give -5 while the process has no connection, then -270
 * for a record without its live tag ("LoC"), -65 for a null argument and
 * -66 for a text longer than its field holds. */
#ifndef VLM_LOCATOR_API_H
#define VLM_LOCATOR_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 for a live record, else -270. */
VL_ERROR_CODE VLS_locator_info_ok(const VL_LOCATORINFO *locator);
/* Writes the tag and a property count of 0. */
VL_ERROR_CODE VLS_initialize_locatorinfo(VL_LOCATORINFO *locator);
/* Frees the property blocks of a record with pairs; no pairs after. */
void VLS_locatorinfo_drop_properties(VL_LOCATORINFO *locator);

VL_ERROR_CODE VL_locatorinfo_create(VL_LOCATORINFO **locator);
VL_ERROR_CODE VL_locatorinfo_create_API(VL_LOCATORINFO **locator);
void VL_locatorinfo_free(VL_LOCATORINFO *locator);
void VL_locatorinfo_free_API(VL_LOCATORINFO *locator);
/* The target gets every field, its own copies of the pairs and an id of 0. */
VL_ERROR_CODE VL_locatorinfo_duplicate(const VL_LOCATORINFO *src_locator,
                                       VL_LOCATORINFO *tgt_locator);
VL_ERROR_CODE VL_locatorinfo_duplicate_API(const VL_LOCATORINFO *src_locator,
                                           VL_LOCATORINFO *tgt_locator);
VL_ERROR_CODE VL_locatorinfo_get_id(const VL_LOCATORINFO *locator, int32_t *id);
VL_ERROR_CODE VL_locatorinfo_get_id_API(const VL_LOCATORINFO *locator, int32_t *id);
/* Name, owner and category into buffers of 32 characters, the
 * description into one of 64. */
VL_ERROR_CODE VL_locatorinfo_get_name(const VL_LOCATORINFO *locator, char *name);
VL_ERROR_CODE VL_locatorinfo_get_name_API(const VL_LOCATORINFO *locator, char *name);
VL_ERROR_CODE VL_locatorinfo_get_owner(const VL_LOCATORINFO *locator, char *owner);
VL_ERROR_CODE VL_locatorinfo_get_owner_API(const VL_LOCATORINFO *locator, char *owner);
VL_ERROR_CODE VL_locatorinfo_get_category(const VL_LOCATORINFO *locator, char *category);
VL_ERROR_CODE VL_locatorinfo_get_category_API(const VL_LOCATORINFO *locator, char *category);
VL_ERROR_CODE VL_locatorinfo_get_description(const VL_LOCATORINFO *locator, char *description);
VL_ERROR_CODE VL_locatorinfo_get_description_API(const VL_LOCATORINFO *locator, char *description);
VL_ERROR_CODE VL_locatorinfo_get_type(const VL_LOCATORINFO *locator, int32_t *type);
VL_ERROR_CODE VL_locatorinfo_get_type_API(const VL_LOCATORINFO *locator, int32_t *type);
/* At most 31 characters and no '.' (-274). */
VL_ERROR_CODE VL_locatorinfo_set_name(VL_LOCATORINFO *locator, const char *name);
VL_ERROR_CODE VL_locatorinfo_set_name_API(VL_LOCATORINFO *locator, const char *name);
VL_ERROR_CODE VL_locatorinfo_set_category(VL_LOCATORINFO *locator, const char *category);
VL_ERROR_CODE VL_locatorinfo_set_category_API(VL_LOCATORINFO *locator, const char *category);
VL_ERROR_CODE VL_locatorinfo_set_description(VL_LOCATORINFO *locator, const char *description);
VL_ERROR_CODE VL_locatorinfo_set_description_API(VL_LOCATORINFO *locator, const char *description);
/* Locator types. */
#define VL_LOCATOR_TEMPLATE  0
#define VL_LOCATOR_VALIDATED 1
#define VL_LOCATOR_DEFINED   2

/* 0, 1 or 2. */
VL_ERROR_CODE VL_locatorinfo_set_type(VL_LOCATORINFO *locator, int32_t type);
VL_ERROR_CODE VL_locatorinfo_set_type_API(VL_LOCATORINFO *locator, int32_t type);

/* Copies of every pair in two new blocks laid out as the record's, freed
 * with VL_locatorinfo_free_property_values; none for a record without
 * properties. */
VL_ERROR_CODE VL_locatorinfo_get_property_values(const VL_LOCATORINFO *locator, int32_t *num_props,
                                                 char ***properties, char ***values);
VL_ERROR_CODE VL_locatorinfo_get_property_values_API(const VL_LOCATORINFO *locator,
                                                     int32_t *num_props, char ***properties,
                                                     char ***values);
void VL_locatorinfo_free_property_values(int32_t num_props, char **properties, char **values);
void VL_locatorinfo_free_property_values_API(int32_t num_props, char **properties, char **values);
/* Replaces every pair: names of 1 to 32 characters, values of at most 255
 * (a null value is stored empty). A refused list leaves the record's pairs
 * as they were. */
VL_ERROR_CODE VL_locatorinfo_set_property_values(VL_LOCATORINFO *locator, int32_t num_props,
                                                 char **properties, char **values);
VL_ERROR_CODE VL_locatorinfo_set_property_values_API(VL_LOCATORINFO *locator, int32_t num_props,
                                                     char **properties, char **values);

/* Properties by name, compared without regard to case. A set keeps the
 * other pairs in their order and appends the name's new values. */
VL_ERROR_CODE VL_locatorinfo_set_property(VL_LOCATORINFO *locator, const char *name, int32_t count,
                                          char **values);
VL_ERROR_CODE VL_locatorinfo_set_single_property(VL_LOCATORINFO *locator, const char *name,
                                                 const char *value);
/* Copies of the name's values in order, freed with
 * VL_locatorinfo_free_property_value. */
VL_ERROR_CODE VL_locatorinfo_get_property_value(const VL_LOCATORINFO *locator, const char *name,
                                                int32_t *count, char ***values);
void VL_locatorinfo_free_property_value(int32_t count, char **values);
/* The name's one value into a buffer of 255 characters; -368 for none or
 * several. */
VL_ERROR_CODE VL_locatorinfo_get_single_property_value(const VL_LOCATORINFO *locator,
                                                       const char *name, char *buffer);

/* Requests 183 to 188. */
VL_ERROR_CODE VL_locator_create(VL_CONNECTION *handle, VL_LOCATORINFO *locator);
VL_ERROR_CODE VL_locator_create_API(VL_CONNECTION *handle, VL_LOCATORINFO *locator);
VL_ERROR_CODE VL_locator_alter(VL_CONNECTION *handle, VL_LOCATORINFO *locator);
VL_ERROR_CODE VL_locator_alter_API(VL_CONNECTION *handle, VL_LOCATORINFO *locator);
VL_ERROR_CODE VL_locator_delete(VL_CONNECTION *handle, const char *locator_name);
VL_ERROR_CODE VL_locator_delete_API(VL_CONNECTION *handle, const char *locator_name);
/* The record's property blocks are replaced by the ones read; a failure
 * leaves the record as it was. */
VL_ERROR_CODE VL_locator_get_info(VL_CONNECTION *handle, const char *locator_name,
                                  VL_LOCATORINFO *locator);
VL_ERROR_CODE VL_locator_get_info_API(VL_CONNECTION *handle, const char *locator_name,
                                      VL_LOCATORINFO *locator);
VL_ERROR_CODE VL_locator_get_info_by_id(VL_CONNECTION *handle, int32_t id, VL_LOCATORINFO *locator);
VL_ERROR_CODE VL_locator_get_info_by_id_API(VL_CONNECTION *handle, int32_t id,
                                            VL_LOCATORINFO *locator);
/* One block of even pointer slots and records (VL_locator_free_info_list);
 * `where_clause` may be NULL. */
VL_ERROR_CODE VL_locator_get_info_list(VL_CONNECTION *handle, const char *where_clause,
                                       VL_LOCATORINFO ***locator_list, int32_t *count_addr);
VL_ERROR_CODE VL_locator_get_info_list_API(VL_CONNECTION *handle, const char *where_clause,
                                           VL_LOCATORINFO ***locator_list, int32_t *count_addr);
void VL_locator_free_info_list(int32_t count, VL_LOCATORINFO **locator_list);
void VL_locator_free_info_list_API(int32_t count, VL_LOCATORINFO **locator_list);

/* Requests 96 to 98. */
VL_ERROR_CODE VL_table_add_locator(VL_CONNECTION *handle, const char *table,
                                   VL_LOCATORINFO *locator);
VL_ERROR_CODE VL_table_add_locator_API(VL_CONNECTION *handle, const char *table,
                                       VL_LOCATORINFO *locator);
VL_ERROR_CODE VL_table_delete_locator(VL_CONNECTION *handle, const char *table,
                                      const char *locator_name);
VL_ERROR_CODE VL_table_delete_locator_API(VL_CONNECTION *handle, const char *table,
                                          const char *locator_name);
/* The table's locators read one by one by id, in one list block; a table
 * without locators leaves the list pointer alone. */
VL_ERROR_CODE VL_table_get_locator_list(VL_CONNECTION *handle, const char *table,
                                        VL_LOCATORINFO ***locator_list, int32_t *num_locators);
VL_ERROR_CODE VL_table_get_locator_list_API(VL_CONNECTION *handle, const char *table,
                                            VL_LOCATORINFO ***locator_list, int32_t *num_locators);
void VL_table_free_locator_list(int32_t count, VL_LOCATORINFO **locator_list);
void VL_table_free_locator_list_API(int32_t count, VL_LOCATORINFO **locator_list);

#ifdef __cplusplus
}
#endif

#endif
