// Case mapping of names through the connection's code page.
#pragma once

#include <stdint.h>

#include "vlm_codepage.h"
#include "vlm_dbinstance.h"

// Upper-cases text of a buffer of `size` bytes in place, multibyte
// characters left whole; returns the text. Client text is mapped in the
// native code page when the connection converts.
char *UPPERCASE(DB_INSTANCE *instance, char *text, int32_t size);
// Lower-cases in place: with `codepage_flag` set on a converting connection
// through the native code page like UPPERCASE, else as the text stands.
char *LOWERCASE(DB_INSTANCE *instance, char *text, int32_t size, int32_t codepage_flag);

// The code page whose characters a name of the connection is read in once
// converted: the native one when the connection converts, else the
// client's (the native one when the client's is unknown); null without a
// code page.
const CODEPAGE_INFO *db_names_codepage(const DB_INSTANCE *instance);
