/* Row objects: records of typed values, one buffer and one indicator per
 * column (1 null, 2 set), and the engine's conversions of typed values. */
#ifndef LE_ROW_H
#define LE_ROW_H

#include "le_interfaces.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A row without columns and with no reference, as its IUnknown. */
IUnknown *Row_Make(void);
/* A row made through the loader from the engine library; NULL on failure. */
IRow *NewRow(void);

/* Types 1, 2, 3 and 11 converted, 4 copied, 5 read as a decimal real;
 * LE_ROW_INVALID_COLUMN_TYPE for the others. */
int32_t _LE_convert_to_double(int32_t type, const void *value, double *out);
/* The text of a value cut to length-1 characters: integers in decimal,
 * reals with `precision` decimals, text as it is (upper-cased when
 * `upper`); empty for a null value. -1 for a length below 1. */
int32_t _LE_convert_to_string_uppercase(int32_t type, const void *value, int32_t precision,
                                        int32_t upper, int32_t length, char *buffer);
int32_t _LE_convert_to_string(int32_t type, const void *value, int32_t precision, int32_t length,
                              char *buffer);
/* Copies a value of `type` into `target` and sets `*indicator` (when
 * given): 2 for a value or a shape, 1 for a null one. The largest 32-bit
 * and 64-bit reals mean null. -53 for a type that cannot be copied. */
int32_t _LE_copy_value(const void *source, void *target, int16_t *indicator, int32_t type,
                       int32_t length);

#ifdef __cplusplus
}
#endif

#endif
