// Case mapping of names through the connection's code page.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Upper-cases text of a buffer of `size` bytes in place, multibyte
// characters left whole; returns the text.
char *UPPERCASE(DB_INSTANCE *instance, char *text, int32_t size);
