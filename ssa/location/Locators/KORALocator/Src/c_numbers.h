// Numbers of rule files read with "." as the decimal mark through a locale
// object of their own: the process-wide locale is never switched.
#ifndef KORAGEO_C_NUMBERS_H
#define KORAGEO_C_NUMBERS_H

#include <cstdint>

namespace korageo
{

// The leading decimal number of `text` (as strtod reads it in the "C"
// locale); false when the text does not begin with one.
bool read_c_double(const char *text, double *value) __attribute__((visibility("hidden")));
// The leading whole number of `text` (as strtol reads it), cut to the
// int32_t range; 0 when the text does not begin with one.
int32_t read_c_int(const char *text) __attribute__((visibility("hidden")));

} // namespace korageo

#endif
