/* Geocoding locators: rows of VLM.LOCATORS with their properties (METADATA
 * rows of object_type 2 under the locator's name and owner, read in record
 * id order), written through the server package vlm.locator_util, and the
 * attachments of tables to them (METADATA rows of object_type 1, class
 * "VLM internal", property "Locator ID", the id as text). Records read
 * here are the caller's, property arrays included (one block each, freed
 * with free()). Names, owners and ids are bound values. */
#ifndef VLM_DBLOCATORS_H
#define VLM_DBLOCATORS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Inserts the locator with its num_properties properties (record ids,
 * names and values given in arrays of that many entries; an empty value is
 * stored as NULL). 0; -66 missing arrays; -12; the package's status
 * (-276 the name or id is taken, -25 another user's locator); -51
 * (recorded). */
VL_ERROR_CODE DB_sp_vlmlocators_def_insert(DB_INSTANCE *instance, const VL_LOCATORINFO *locator,
                                           const int32_t *record_ids,
                                           const char *const *property_names,
                                           const char *const *property_values);
/* Replaces the locator of the record's id and all its properties; the
 * arguments and statuses of the insert, and -275 no such locator. */
VL_ERROR_CODE DB_sp_vlmlocators_def_update(DB_INSTANCE *instance, const VL_LOCATORINFO *locator,
                                           const int32_t *record_ids,
                                           const char *const *property_names,
                                           const char *const *property_values);
/* Appends to *registration_ids (grown with realloc, the caller's; start it
 * NULL with *count 0) the registrations of the tables attached to this
 * locator and no other, then deletes the locator with its properties and
 * attachments. A failure before the delete leaves the locator. 0; -275 no
 * such locator; -25; -12; -51 (recorded). */
VL_ERROR_CODE DB_sp_vlmlocators_def_delete(DB_INSTANCE *instance, int32_t locator_id,
                                           int32_t **registration_ids, int32_t *count);

/* The locator "name" of the connected user or "owner.name" (split at the
 * last '.', the owner upper-cased). 0; -275 none; -12; -51 (recorded). */
VL_ERROR_CODE DB_locator_get_info(DB_INSTANCE *instance, const char *name,
                                  VL_LOCATORINFO *locator);
VL_ERROR_CODE DB_locator_get_info_by_id(DB_INSTANCE *instance, int32_t locator_id,
                                        VL_LOCATORINFO *locator);
/* Every locator the condition (SQL over LOCATORS l and METADATA m, a
 * leading "where" dropped; null or empty for all) selects, in id order;
 * *locators is malloc'd (NULL for none). 0; -66 a condition that is more
 * than one condition; -12; -51 (recorded). */
VL_ERROR_CODE DB_locator_get_info_list(DB_INSTANCE *instance, const char *condition,
                                       VL_LOCATORINFO **locators, int32_t *count);

#ifdef __cplusplus
}
#endif

#endif
