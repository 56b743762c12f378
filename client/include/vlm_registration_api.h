/* Table registrations: the registration record (VL_reginfo_*), which never
 * talks to the worker, and the registration requests (VL_registration_*).
 * Each VL_x calls VL_x_API, except the application-id accessors, which are
 * public under their own names. Record operations give -5 while the
 * process has no connection, then -189 for a record that is not live, then
 * -65 for a null output. */
#ifndef VLM_REGISTRATION_API_H
#define VLM_REGISTRATION_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_reginfo.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Registration flag bits besides those of vlm_reginfo.h. */
#define VL_REG_HAS_ROWID     0x1
#define VL_REG_SYSTEM_ROWID  0x2
#define VL_REG_APPLICATION_1 0x200
#define VL_REG_APPLICATION_2 0x400
#define VL_REG_SINGLE_ROWID  0x1000

/* 0 for a live record ("ReG"), else -189. */
VL_ERROR_CODE VLS_registration_info_ok(const VL_REGINFO *registration);
/* Minimum id 1 and the tag; nothing else is touched. */
VL_ERROR_CODE VLS_initialize_reginfo(VL_REGINFO *registration);

VL_ERROR_CODE VL_reginfo_create(VL_REGINFO **registration);
VL_ERROR_CODE VL_reginfo_create_API(VL_REGINFO **registration);
/* Writes "gEr" over the tag of a live record and frees it; anything else
 * (NULL, a freed record) is left alone. */
void VL_reginfo_free(VL_REGINFO *registration);
void VL_reginfo_free_API(VL_REGINFO *registration);
VL_ERROR_CODE VL_reginfo_duplicate(const VL_REGINFO *src_reginfo, VL_REGINFO *tgt_reginfo);
VL_ERROR_CODE VL_reginfo_duplicate_API(const VL_REGINFO *src_reginfo, VL_REGINFO *tgt_reginfo);

VL_ERROR_CODE VL_reginfo_get_access(const VL_REGINFO *registration, int32_t *privileges);
VL_ERROR_CODE VL_reginfo_get_access_API(const VL_REGINFO *registration, int32_t *privileges);
/* Buffers of at least 32, 64 and 160 characters. */
VL_ERROR_CODE VL_reginfo_get_creation_keyword(const VL_REGINFO *registration, char *config_keyword);
VL_ERROR_CODE VL_reginfo_get_creation_keyword_API(const VL_REGINFO *registration,
                                                  char *config_keyword);
VL_ERROR_CODE VL_reginfo_get_description(const VL_REGINFO *registration, char *description);
VL_ERROR_CODE VL_reginfo_get_description_API(const VL_REGINFO *registration, char *description);
VL_ERROR_CODE VL_reginfo_get_id(const VL_REGINFO *registration, int32_t *reg_id);
VL_ERROR_CODE VL_reginfo_get_id_API(const VL_REGINFO *registration, int32_t *reg_id);
VL_ERROR_CODE VL_reginfo_get_mv_view_name(const VL_REGINFO *registration, char *mv_view_name);
VL_ERROR_CODE VL_reginfo_get_mv_view_name_API(const VL_REGINFO *registration, char *mv_view_name);
/* The minimum row id when the system keeps the row ids, else 0. */
VL_ERROR_CODE VL_reginfo_get_minimum_id(const VL_REGINFO *registration, uint32_t *minimum_id);
VL_ERROR_CODE VL_reginfo_get_minimum_id_API(const VL_REGINFO *registration, uint32_t *minimum_id);
VL_ERROR_CODE VL_reginfo_get_reg_date(const VL_REGINFO *registration, struct tm *reg_date);
VL_ERROR_CODE VL_reginfo_get_reg_date_API(const VL_REGINFO *registration, struct tm *reg_date);
/* 1 one at a time, 2 many at a time; -169 without system row ids. */
VL_ERROR_CODE VL_reginfo_get_rowid_allocation(const VL_REGINFO *registration, int32_t *method);
VL_ERROR_CODE VL_reginfo_get_rowid_allocation_API(const VL_REGINFO *registration, int32_t *method);
/* Kind 1 system, 2 user, 3 none (an empty name). */
VL_ERROR_CODE VL_reginfo_get_rowid_column(const VL_REGINFO *registration, char *rowid_column,
                                          int32_t *type);
VL_ERROR_CODE VL_reginfo_get_rowid_column_API(const VL_REGINFO *registration, char *rowid_column,
                                              int32_t *type);
/* The qualified name; the buffer holds 226 characters and the NUL. */
VL_ERROR_CODE VL_reginfo_get_table_name(const VL_REGINFO *registration, char *table_name);
VL_ERROR_CODE VL_reginfo_get_table_name_API(const VL_REGINFO *registration, char *table_name);
/* Application 1, or 1001 with either restriction flag. */
VL_ERROR_CODE VL_reginfo_get_application_id(const VL_REGINFO *registration, int32_t *app_id,
                                            int32_t *flag1, int32_t *flag2);
/* -501 for an application other than 1 or 1001. */
VL_ERROR_CODE VL_reginfo_set_application_id(VL_REGINFO *registration, int32_t app_id, int32_t flag1,
                                            int32_t flag2);

/* The flag bit itself, or 0 (also for a record that is not live). */
int32_t VL_reginfo_has_layer(const VL_REGINFO *registration);
int32_t VL_reginfo_has_layer_API(const VL_REGINFO *registration);
int32_t VL_reginfo_is_hidden(const VL_REGINFO *registration);
int32_t VL_reginfo_is_hidden_API(const VL_REGINFO *registration);
int32_t VL_reginfo_is_multiversion(const VL_REGINFO *registration);
int32_t VL_reginfo_is_multiversion_API(const VL_REGINFO *registration);
int32_t VL_reginfo_allow_rowlocks(const VL_REGINFO *registration);
int32_t VL_reginfo_allow_rowlocks_API(const VL_REGINFO *registration);
int32_t VL_reginfo_is_view(const VL_REGINFO *registration);
int32_t VL_reginfo_is_view_API(const VL_REGINFO *registration);
int32_t VL_reginfo_has_locator(const VL_REGINFO *registration);
int32_t VL_reginfo_has_locator_API(const VL_REGINFO *registration);
int32_t VL_reginfo_has_xml(const VL_REGINFO *registration);
int32_t VL_reginfo_has_xml_API(const VL_REGINFO *registration);
int32_t VL_reginfo_has_raster(const VL_REGINFO *registration);
int32_t VL_reginfo_has_raster_API(const VL_REGINFO *registration);
int32_t VL_reginfo_allows_interioredits(const VL_REGINFO *registration);
int32_t VL_reginfo_allows_interioredits_API(const VL_REGINFO *registration);

/* At most 31 characters; empty or blanks only clears it. */
VL_ERROR_CODE VL_reginfo_set_creation_keyword(VL_REGINFO *registration, const char *config_keyword);
VL_ERROR_CODE VL_reginfo_set_creation_keyword_API(VL_REGINFO *registration,
                                                  const char *config_keyword);
/* At most 63 characters. */
VL_ERROR_CODE VL_reginfo_set_description(VL_REGINFO *registration, const char *description);
VL_ERROR_CODE VL_reginfo_set_description_API(VL_REGINFO *registration, const char *description);
VL_ERROR_CODE VL_reginfo_set_hidden(VL_REGINFO *registration, int32_t is_is_hidden);
VL_ERROR_CODE VL_reginfo_set_hidden_API(VL_REGINFO *registration, int32_t is_is_hidden);
/* -66 for 0. */
VL_ERROR_CODE VL_reginfo_set_minimum_id(VL_REGINFO *registration, uint32_t minimum_id);
VL_ERROR_CODE VL_reginfo_set_minimum_id_API(VL_REGINFO *registration, uint32_t minimum_id);
VL_ERROR_CODE VL_reginfo_set_multiversion(VL_REGINFO *registration, int32_t is_multiversion);
VL_ERROR_CODE VL_reginfo_set_multiversion_API(VL_REGINFO *registration, int32_t is_multiversion);
/* -66 for a method other than 1 or 2, then -169 without system row ids. */
VL_ERROR_CODE VL_reginfo_set_rowid_allocation(VL_REGINFO *registration, int32_t method);
VL_ERROR_CODE VL_reginfo_set_rowid_allocation_API(VL_REGINFO *registration, int32_t method);
VL_ERROR_CODE VL_reginfo_set_rowlocks(VL_REGINFO *registration, int32_t allow_row_lock);
VL_ERROR_CODE VL_reginfo_set_rowlocks_API(VL_REGINFO *registration, int32_t allow_row_lock);
/* Kind 1 or 2 with a name of 1 to 31 characters, or 3. */
VL_ERROR_CODE VL_reginfo_set_rowid_column(VL_REGINFO *registration, const char *rowid_column,
                                          int32_t type);
VL_ERROR_CODE VL_reginfo_set_rowid_column_API(VL_REGINFO *registration, const char *rowid_column,
                                              int32_t type);
/* 1 to 159 characters, not blanks only. */
VL_ERROR_CODE VL_reginfo_set_table_name(VL_REGINFO *registration, const char *table_name);
VL_ERROR_CODE VL_reginfo_set_table_name_API(VL_REGINFO *registration, const char *table_name);
VL_ERROR_CODE VL_reginfo_set_view(VL_REGINFO *registration, int32_t is_view);
VL_ERROR_CODE VL_reginfo_set_view_API(VL_REGINFO *registration, int32_t is_view);
VL_ERROR_CODE VL_reginfo_set_locator(VL_REGINFO *registration, int32_t has_locator);
VL_ERROR_CODE VL_reginfo_set_locator_API(VL_REGINFO *registration, int32_t has_locator);
/* -178 unless the table is multiversioned. */
VL_ERROR_CODE VL_reginfo_set_interioredits(VL_REGINFO *registration, int32_t interioredits_ok);
VL_ERROR_CODE VL_reginfo_set_interioredits_API(VL_REGINFO *registration, int32_t interioredits_ok);

/* Requests. */
VL_ERROR_CODE VL_registration_alter(VL_CONNECTION *handle, const VL_REGINFO *reginfo);
VL_ERROR_CODE VL_registration_alter_API(VL_CONNECTION *handle, const VL_REGINFO *reginfo);
VL_ERROR_CODE VL_registration_create(VL_CONNECTION *handle, VL_REGINFO *reginfo);
VL_ERROR_CODE VL_registration_create_API(VL_CONNECTION *handle, VL_REGINFO *reginfo);
VL_ERROR_CODE VL_registration_delete(VL_CONNECTION *handle, const char *table_name);
VL_ERROR_CODE VL_registration_delete_API(VL_CONNECTION *handle, const char *table_name);
VL_ERROR_CODE VL_registration_get_difference_list(VL_CONNECTION *handle, int32_t state1_id,
                                                  int32_t state2_id, VL_REGINFO ***reg_list_addr,
                                                  int32_t *count_addr);
VL_ERROR_CODE VL_registration_get_difference_list_API(VL_CONNECTION *handle, int32_t state1_id,
                                                      int32_t state2_id,
                                                      VL_REGINFO ***reg_list_addr,
                                                      int32_t *count_addr);
VL_ERROR_CODE VL_registration_get_info_by_id(VL_CONNECTION *handle, int32_t reg_id,
                                             VL_REGINFO *reginfo);
VL_ERROR_CODE VL_registration_get_info_by_id_API(VL_CONNECTION *handle, int32_t reg_id,
                                                 VL_REGINFO *reginfo);
VL_ERROR_CODE VL_registration_get_info(VL_CONNECTION *handle, const char *table,
                                       VL_REGINFO *reginfo);
VL_ERROR_CODE VL_registration_get_info_API(VL_CONNECTION *handle, const char *table,
                                           VL_REGINFO *reginfo);
VL_ERROR_CODE VL_registration_get_info_list(VL_CONNECTION *handle, VL_REGINFO ***reg_list_addr,
                                            int32_t *count_addr);
VL_ERROR_CODE VL_registration_get_info_list_API(VL_CONNECTION *handle, VL_REGINFO ***reg_list_addr,
                                                int32_t *count_addr);
void VL_registration_free_info_list(int32_t count, VL_REGINFO **reg_list);
void VL_registration_free_info_list_API(int32_t count, VL_REGINFO **reg_list);
/* Names of the tables that depend on a table; an array of count + 1
 * slots, each name its own allocation (a slot may be NULL). */
VL_ERROR_CODE VL_registration_get_dependent_tables(VL_CONNECTION *handle, const char *table,
                                                   char ***table_list, int32_t *table_count);
VL_ERROR_CODE VL_registration_get_dependent_tables_API(VL_CONNECTION *handle, const char *table,
                                                       char ***table_list, int32_t *table_count);
/* Frees the names and the array; sets the count to 0. */
void VL_registration_free_dependent_tables(char **table_list, int32_t *table_count);
void VL_registration_free_dependent_tables_API(char **table_list, int32_t *table_count);
/* Turns a multiversioned table single-version from a version; -88 before
 * release 90000. */
VL_ERROR_CODE VL_registration_make_single_version(VL_CONNECTION *handle, const char *version,
                                                  const char *table);
VL_ERROR_CODE VL_registration_make_single_version_API(VL_CONNECTION *handle, const char *version,
                                                      const char *table);

#ifdef __cplusplus
}
#endif

#endif
