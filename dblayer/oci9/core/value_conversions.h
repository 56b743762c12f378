// Conversions between the host's values and Oracle's forms: 64-bit integers
// and VARNUM bytes, calendar times and 7-byte DATE values, and numeric IN
// lists of a where clause turned into bound integers.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <time.h>

// A VARNUM: a length byte, then the exponent and digit bytes; at most 22.
constexpr int32_t DB_VARNUM_SIZE = 22;
constexpr int32_t DB_DATE_SIZE = 7;

// Writes the VARNUM of value into out (DB_VARNUM_SIZE bytes); returns 1.
int32_t db_int64_to_varnumber(int64_t value, uint8_t *out);
// The integral part of a VARNUM: 1 with *value set; 0 (*value 0) for a
// number outside the signed 64-bit range or bytes that are no VARNUM.
int32_t db_varnumber_to_int64(const uint8_t *bytes, int64_t *value);

// A DATE as calendar time (day of week and of year computed; daylight
// flag -1), and calendar time as a DATE.
void db_dbms_to_vlm_date(const uint8_t *date, struct tm *time);
void db_vlm_date_to_dbms(struct tm time, uint8_t *date);

// Size of one placeholder name of an integer bind list, ":s<n>".
constexpr int32_t DB_BIND_LIST_NAME_SIZE = 10;

// Parses a comma-separated list of integers into values and the names
// ":s1".. (one DB_BIND_LIST_NAME_SIZE block each). -1 for a null text, -66
// when an element is no integer of 32 bits or the list is too long for its
// names, -12; a failure leaves what was made for db_free_integer_bind_array.
int32_t db_gen_integer_bind_array(const char *list, int32_t *count, int32_t **values,
                                  char ***names);
// Finds "<column> IN (" followed by a list of integers outside quoted text in
// a where clause and writes the clause with the list replaced by bind names
// into *where_out (to free). Nothing found: 0 with count 0 and *where_out
// null. -12.
int32_t db_gen_bind_string(const char *where, const char *column, int32_t *count, int32_t **values,
                           char ***names, char **where_out);
void db_free_integer_bind_array(int32_t *values, char **names, int32_t count);

// Copies a fetched text into a field of `size` bytes: empty for a NULL
// (indicator -1), else its NUL-terminated part cut to the field.
void db_copy_fetched_text(char *to, size_t size, const char *from, int16_t null);
