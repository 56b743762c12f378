/* Properties of the location engine: value handles over a property
 * package, searching and typed reading of property lists, the property
 * string both ways, lists built from name and value pairs, and the input
 * description of a locator taken from its properties. Names compare
 * without regard to case; values are stored and compared exactly. */
#ifndef LE_PROPERTY_H
#define LE_PROPERTY_H

#include "le_package.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Characters of a name with its NUL, and of a value without it. */
#define LE_MAX_PROP_NAME  32
#define LE_MAX_PROP_VALUE 255
/* Characters a value buffer of get_value holds with its NUL: packages may
 * keep values longer than a property string carries. */
#define LE_PROPERTY_VALUE_BUFFER 1024
/* Properties LE_build_property_list makes at most. */
#define LE_BUILD_PROPERTY_LIST_MAX 256

#define LE_PROP_VALUE_TRUE  "TRUE"
#define LE_PROP_VALUE_FALSE "FALSE"

typedef struct LE_PROPERTY {
  void *handle;                   /* the package's native record */
  const LE_PROPERTY_PACKAGE *pkg; /* the package serving it */
  int32_t attached;               /* 1: the native record is borrowed */
} LE_PROPERTY;

/* Handles. Buffers of get_property hold LE_MAX_PROP_NAME characters, of
 * get_value LE_PROPERTY_VALUE_BUFFER. */
int32_t LE_property_create(LE_INSTANCE *instance, LE_PROPERTY **out);
int32_t LE_property_create_by_example(const LE_PROPERTY *property, LE_PROPERTY **out);
int32_t LE_property_attach_handle(LE_PROPERTY *property, void *native);
void LE_property_free(LE_PROPERTY *property);
int32_t LE_property_get_property(const LE_PROPERTY *property, char *buffer);
int32_t LE_property_set_property(LE_PROPERTY *property, const char *name);
int32_t LE_property_get_value(const LE_PROPERTY *property, char *buffer);
int32_t LE_property_set_value(LE_PROPERTY *property, const char *value);
int32_t LE_property_duplicate(const LE_PROPERTY *source, LE_PROPERTY *target);
/* Frees each non-null handle and the array; a null array is ignored. */
void LE_free_property(int32_t count, LE_PROPERTY **array);

/* New copies of every property whose name equals `name` (exact = 1) or
 * begins with it (exact = 0), in list order; LE_PROPERTY_NOT_FOUND when
 * none. Free them with LE_free_property. */
int32_t _LE_get_property(int32_t count, LE_PROPERTY **properties, const char *name, int32_t exact,
                         int32_t *out_count, LE_PROPERTY ***out_array);
/* The value of the one property named `name` into `value_buffer`
 * (LE_PROPERTY_VALUE_BUFFER); -1 when there is none or more than one. */
int32_t _LE_get_single_property(int32_t count, LE_PROPERTY **properties, const char *name,
                                char *value_buffer);
int32_t _LE_property_get_property_values(int32_t count, LE_PROPERTY **properties, const char *name,
                                         int32_t *out_count, char ***out_values);
void _LE_property_free_property_values(int32_t count, char **values);
/* The values of every property named `name` joined without separator. */
int32_t _LE_property_get_concatenated(int32_t count, LE_PROPERTY **properties, const char *name,
                                      char **out_text);
void _LE_property_free_concatenated(char *text);
/* One integer per property named `name`: its value minus 1. */
int32_t _LE_property_get_long_array(int32_t count, LE_PROPERTY **properties, const char *name,
                                    int32_t *out_count, int32_t **out_array);
void _LE_property_free_long_array(int32_t *array);

/* Typed reading of one property; LE_CANNOT_CONVERT_PROPERTY with the info
 * "name = value" when the text does not convert. */
int32_t _LE_property_get_long(const LE_PROPERTY *property, int32_t *out);
int32_t _LE_property_get_double(const LE_PROPERTY *property, double *out);
int32_t _LE_property_get_bool(const LE_PROPERTY *property, int32_t *out);
/* The single property named `name`, trimmed and unquoted, as TRUE or
 * FALSE in any case; LE_INVALID_PROPERTY_VALUE otherwise. */
int32_t _LE_get_single_bool_property(int32_t count, LE_PROPERTY **properties, const char *name,
                                     int32_t *out);

/* One property per name and value pair, ending at the first null name; a
 * pair with a null value is skipped. */
int32_t LE_build_property_list(LE_INSTANCE *instance, int32_t *out_count, LE_PROPERTY ***out_array,
                               ...);
/* The property string of a list: for each property its name, "=", the
 * value length as two upper-case hexadecimal digits, the value in double
 * quotes, and ";". */
int32_t _LE_property_build_init_string(int32_t count, LE_PROPERTY **properties, char **out_text);
void _LE_property_free_init_string(char *text);
/* Parses a property string and appends UseRuleTables = TRUE;
 * LE_INVALID_LOCATORINFO_STRING on any syntax failure. */
int32_t _LE_property_create_from_init_string(LE_INSTANCE *instance, const char *text,
                                             int32_t *out_count, LE_PROPERTY ***out_array);

/* Entries of a property enumeration: a name, the key handed to the
 * callback, and an optional target read by type (0 boolean into an i32,
 * 1 integer into an i32, 2 integer into an i16, 3 real into an f64, 4 real
 * into an f32, 5 text into a buffer of LE_MAX_PROP_VALUE + 1). */
#define LE_ENUMERATE_PROPERTIES_MAX_PROP 128
#define LE_PROPERTY_TYPE_BOOL            0
#define LE_PROPERTY_TYPE_LONG            1
#define LE_PROPERTY_TYPE_SHORT           2
#define LE_PROPERTY_TYPE_DOUBLE          3
#define LE_PROPERTY_TYPE_FLOAT           4
#define LE_PROPERTY_TYPE_STRING          5
typedef struct LE_ENUMERATE_ENTRY {
  const char *prop_name;
  int32_t short_key;
  void *value;
  int32_t type;
} LE_ENUMERATE_ENTRY;
/* The four arguments of one entry of _LE_enumerate_properties. */
#define PROPERTY_BOOL(name, key, target)   (name), (int32_t)(key), (void *)(target), 0
#define PROPERTY_LONG(name, key, target)   (name), (int32_t)(key), (void *)(target), 1
#define PROPERTY_SHORT(name, key, target)  (name), (int32_t)(key), (void *)(target), 2
#define PROPERTY_DOUBLE(name, key, target) (name), (int32_t)(key), (void *)(target), 3
#define PROPERTY_FLOAT(name, key, target)  (name), (int32_t)(key), (void *)(target), 4
#define PROPERTY_STRING(name, key, target) (name), (int32_t)(key), (void *)(target), 5
/* Called for a run of properties of one name whose entry has no target. */
typedef int32_t (*LE_PROPERTY_PROCESS_FUNC)(int32_t run_count, LE_PROPERTY **run_properties,
                                            const char *prop_name, int32_t short_key,
                                            void *client_data);
/* Walks the list in runs of one name: an entry with a target takes the
 * run's first value, one without goes to `process_func`; a run without an
 * entry is skipped when `accept_unknown_properties`, else
 * LE_UNEXPECTED_PROPERTY. The entries follow `client_data`, four values
 * each, ended by a null name; more than 128 give -1. */
int32_t _LE_enumerate_properties(int32_t count, LE_PROPERTY **properties,
                                 LE_PROPERTY_PROCESS_FUNC process_func,
                                 int32_t accept_unknown_properties, void *client_data, ...);
int32_t _LE_enumerate_properties_on_tbl(int32_t count, LE_PROPERTY **properties,
                                        LE_PROPERTY_PROCESS_FUNC process_func,
                                        int32_t accept_unknown_properties, void *client_data,
                                        int32_t table_size, const LE_ENUMERATE_ENTRY *table);

/* The input fields of a locator from "Fields", "FieldsRequired",
 * "FieldSizes" and "FieldAliases" (copies of the names when absent). */
int32_t _LE_get_input_desc_from_properties(int32_t count, LE_PROPERTY **properties,
                                           int32_t *out_num_inputs, char ***out_names,
                                           char ***out_aliases, int32_t **out_required,
                                           int32_t **out_sizes);
void _LE_free_input_desc_from_properties(int32_t count, char **names, char **aliases,
                                         int32_t *required, int32_t *sizes);

#ifdef __cplusplus
}
#endif

#endif
