/* The place-name alias table: whole single-line addresses (place names)
 * mapped to the values of the locator's address inputs, read once from a
 * database table through the locator's database environment. */
#ifndef KORAGEO_ALIASES_H
#define KORAGEO_ALIASES_H

#include "le_interfaces.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PlacenameAliasTable PlacenameAliasTable;

/* From "PlacenameAlias.Table", ".AliasColumn", ".AddressColumns" (one per
 * input field, possibly empty), ".WorkspaceString", "DBEnv.CLSID" and
 * "DBEnv.Library": the table with its query engine ready. 1 and a NULL
 * table without "PlacenameAlias.Table"; -65 for a NULL `out`; a failure is
 * recorded and returned with a NULL table. */
int32_t PAT_create(LE_INSTANCE *instance, int32_t num_properties, LE_PROPERTY **properties,
                   PlacenameAliasTable **out);
/* Reads every alias and sorts them by name, ignoring case. */
int32_t PAT_read(PlacenameAliasTable *table);
/* The values of the alias `name` (any case) and their count, owned by the
 * table; -1 when there is none, -65 for NULL out arguments. */
int32_t PAT_get_alias(PlacenameAliasTable *table, const char *name, char ***values, int32_t *count);
/* 0 when the properties describe the same table, else -1. */
int32_t PAT_reusable(PlacenameAliasTable *table, LE_INSTANCE *instance, int32_t num_properties,
                     LE_PROPERTY **properties);
/* NULL is allowed. */
void PAT_free(PlacenameAliasTable *table);

#ifdef __cplusplus
}
#endif

#endif
