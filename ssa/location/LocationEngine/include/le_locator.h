/* Locators: handles over locator objects made from property lists, the
 * instance's cache of them, their factories and locator files. */
#ifndef LE_LOCATOR_H
#define LE_LOCATOR_H

#include "le_interfaces.h"
#include "le_property.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LE_LOCATOR {
  ILocate *locator;                /* one reference */
  IReverseLocate *reverse_locator; /* one reference, or NULL */
  GUID clsid;
  int32_t reserved;
  LE_INSTANCE *instance;
  struct LE_LOCATOR *next; /* next cached handle of the instance */
} LE_LOCATOR;

/* A locator of the class "Locator.CLSID" of library "Locator.Library":
 * a cached one that is reusable and takes the properties, else a new one
 * (initialised with them) put in front of the instance's cache. */
int32_t LE_return_locator(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                          LE_LOCATOR **out);
/* Always a new locator, kept out of the cache; free it with LE_free_locator. */
int32_t LE_return_locator_no_caching(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                                     LE_LOCATOR **out);
int32_t LE_return_locator_proc(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                               LE_LOCATOR **out, int32_t use_cache);
int32_t LE_locator_set_property(LE_LOCATOR *handle, LE_INSTANCE *instance, int32_t count,
                                LE_PROPERTY **properties);
int32_t LE_locator_validate(LE_LOCATOR *handle);
int32_t LE_validate_locator_properties(LE_INSTANCE *instance, int32_t count,
                                       LE_PROPERTY **properties);
/* Unlinks the handle from its instance's cache, frees it and unloads the
 * libraries that allow it. */
int32_t LE_free_locator(LE_LOCATOR *handle);
int32_t _LE_free_locator_proc(LE_LOCATOR *handle);
int32_t _LE_free_all_locators(LE_INSTANCE *instance);

/* One call of the factory named by "Locator.FactoryLibrary" and
 * "Locator.FactoryCLSID". */
int32_t LE_define_locator(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                          const char *locator_name);
int32_t LE_delete_locator(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                          const char *locator_name);
int32_t LE_refresh_locator(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                           const char *locator_name);

/* The properties of a locator file: one "name = value" a line, ";"
 * comments and blank lines skipped, the record lines "category",
 * "description", "name" and "type" left out. A line without "=" gives
 * LE_LOCATOR_FILE_INVALID_PROPERTY with its number as info. */
int32_t LE_read_locator_from_file(LE_INSTANCE *instance, const char *file_name, int32_t *out_count,
                                  LE_PROPERTY ***out_properties);

#ifdef __cplusplus
}
#endif

#endif
