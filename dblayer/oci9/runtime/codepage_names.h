// The built-in code page names and what follows from a code page number.
#ifndef VLM_DBORA_RUNTIME_CODEPAGE_NAMES_H
#define VLM_DBORA_RUNTIME_CODEPAGE_NAMES_H

#include "vlm_codepage.h"

// The name of a code page number (1 to 48), or null.
const char *db_codepage_name(int32_t number);

// The number of a name of the built-in list (1 to 46, exact comparison), or 0.
int32_t db_codepage_number(const char *name);

// The longest character in bytes: 0 for 0, 4 for "tw_euc", 2 for the other
// Asian code pages, 1 for the rest.
int32_t db_codepage_width(int32_t number);

// Fills number, width and name.
void db_codepage_describe(CODEPAGE_INFO *info, int32_t number);

#endif
