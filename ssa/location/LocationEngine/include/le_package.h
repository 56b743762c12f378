/* Service packages: the operation tables that serve the native objects of
 * the engine's value handles, and the choice of package per instance. */
#ifndef LE_PACKAGE_H
#define LE_PACKAGE_H

#include "le_instance.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Package kinds of LE_instance_set_package. */
#define LE_PACKAGE_PROPERTY 1
#define LE_PACKAGE_SHAPE    2
#define LE_PACKAGE_COORDREF 8

/* The property package, in slot order. */
typedef struct LE_PROPERTY_PACKAGE {
  int32_t (*create)(void **out);
  int32_t (*free)(void *record);
  int32_t (*get_property)(const void *record, char *buffer);
  int32_t (*get_value)(const void *record, char *buffer);
  int32_t (*duplicate)(const void *source, void *target);
  int32_t (*set_property)(void *record, const char *name);
  int32_t (*set_value)(void *record, const char *value);
} LE_PROPERTY_PACKAGE;

/* Stores `table` as the instance's package of `kind`; -1 for another kind. */
int32_t LE_instance_set_package(LE_INSTANCE *instance, int32_t kind, const void *table);
/* Installs the default property package: a record of a name (at most 31
 * characters) and a value (at most 255); get gives back all that set kept. */
int32_t LE_instance_set_package_property_default(LE_INSTANCE *instance);
/* The property package over the client library's metadata records (the
 * property and value fields; longer texts are refused, not cut). Its
 * records need a connection of the process, as every metadata record
 * does, so a new instance keeps the default package until this is asked;
 * -1 when the client library cannot be opened. */
int32_t LE_instance_set_package_property_VLM(LE_INSTANCE *instance);
/* The default property package's table. */
extern const LE_PROPERTY_PACKAGE g_DEFAULTPropertyPackage;
/* The client library's property package; its operations answer
 * LE_PACKAGE_NOT_CONNECTED until the library is opened. */
extern const LE_PROPERTY_PACKAGE g_VLMPropertyPackage;

#ifdef __cplusplus
}
#endif

#endif
