// The functions a function variable finds under the library name
// "Builtin": a fixed table of the locator's own functions, never a symbol
// looked up in the process.
#ifndef KORAGEO_BUILTIN_FUNCTIONS_H
#define KORAGEO_BUILTIN_FUNCTIONS_H

#include "korageo_config.h"

#include <string>

namespace korageo
{

// The built-in function `name` (exact case); NULL with `*status`
// LE_VLMACG_INVALID_LIBRARY_FUNC for a name that is none.
CfgFunctionProc builtin_function(const char *name, int32_t *status);

// The Soundex code of length `n` of `folded` (already in capitals) into
// `out` (n + 1 bytes).
void soundex_code(const char *folded, int32_t n, char *out);

// The Metaphone code of `text`: at most 4 characters, 5 when its last
// step writes "KS".
std::string metaphone_code(const char *text);

// Folds a byte to a plain capital (Windows-1252 letters to their base).
unsigned char to_roman_capital(unsigned char byte);

} // namespace korageo

#endif
