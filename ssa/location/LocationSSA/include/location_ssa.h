/* The server-side geocoding plug-in: what its sub-functions share besides
 * the seven SSA_* entry points the worker resolves by name. Requests carry
 * typed arguments, each described by {type, length} as an LE_INPUT_DESC
 * (type 1 a 16-bit integer, 2 a 32-bit integer, 5 a text whose length is
 * that of the text, 8 the worker's shape record). */
#ifndef LOCATION_SSA_H
#define LOCATION_SSA_H

#include "le_instance.h"
#include "le_interfaces.h"
#include "le_property.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sub-function codes of the first argument of a request. */
#define SSA_SUBFUNCTION_SINGLE_LOCATE   1
#define SSA_SUBFUNCTION_LOCATE_TABLE    2
#define SSA_SUBFUNCTION_LOCATOR_INPUTS  3
#define SSA_SUBFUNCTION_LOCATOR_SHAPE   4
#define SSA_SUBFUNCTION_LOCATOR_MANAGER 5
#define SSA_SUBFUNCTION_REVERSE_LOCATE  6
#define SSA_SUBFUNCTION_EXPRESSIONS     7

/* The longest text argument taken, in characters. */
#define SSA_TEXT_ARGUMENT_LIMIT (1 << 20)

/* One sub-function, its seven operations in table order. `init` always
 * hands back its record in `*data` once it has one, also when it fails;
 * `close` frees it. */
typedef struct SSA_SUBFUNCTION {
  int32_t (*init)(void **data, VL_CONNECTION *connection, LE_INSTANCE *instance, int32_t count,
                  const LE_INPUT_DESC *arguments, void **values, int32_t num_columns,
                  const VL_COLUMN_DEF *columns, int32_t flag);
  int32_t (*describe)(void *data, VL_CONNECTION *connection, int16_t *count,
                      VL_COLUMN_DEF **columns);
  int32_t (*exec)(void *data, VL_CONNECTION *connection, void **values, int16_t *indicators);
  int32_t (*fetch)(void *data, VL_CONNECTION *connection, void **values, int16_t *indicators);
  int32_t (*free_description)(void);
  int32_t (*close)(void *data);
  int32_t (*get_last_error)(char *buffer);
} SSA_SUBFUNCTION;

extern const SSA_SUBFUNCTION SingleLocateSSA_functions;
extern const SSA_SUBFUNCTION LocateTableSSA_functions;
extern const SSA_SUBFUNCTION LocatorInputsSSA_functions;
extern const SSA_SUBFUNCTION LocatorShapeSSA_functions;
extern const SSA_SUBFUNCTION LocMgrSSA_functions;
extern const SSA_SUBFUNCTION ReverseLocateSSA_functions;
extern const SSA_SUBFUNCTION ExprEvaluateSSA_functions;
extern const SSA_SUBFUNCTION SSAFilter_functions;

/* Argument readers. get_string: a new copy (free it with free) of the
 * text, at most `length` characters and never past its end; the empty
 * text for a length of 0. -1 unless the type is 5, the length is 0 to
 * SSA_TEXT_ARGUMENT_LIMIT and the value is given; -12 when out of
 * memory. get_long and get_short: -1 unless the type is 2 (1). */
int32_t get_string(char **out, const LE_INPUT_DESC *description, const void *value);
int32_t get_long(int32_t *out, const LE_INPUT_DESC *description, const void *value);
int32_t get_short(int16_t *out, const LE_INPUT_DESC *description, const void *value);

/* The properties of a request's locator property string, each path they
 * name confined to the geocoding folders (ssa_geocode_paths.h). */
int32_t SSA_parse_locator_properties(LE_INSTANCE *instance, const char *text, int32_t *count,
                                     LE_PROPERTY ***properties);

#ifdef __cplusplus
}
#endif

#endif
