// Conversion tables between single-byte code pages, built from the code
// pages' files in the code-page folder.
#ifndef VLM_DBORA_RUNTIME_CODEPAGE_TABLES_H
#define VLM_DBORA_RUNTIME_CODEPAGE_TABLES_H

#include "vlm_codepage.h"

#include <string>

// Fills table so that entry i holds the byte of code page `to` for the
// character that byte 128 + i stands for in code page `from`, or "?" when
// `to` lacks it. Each code page's file "<folder>/<name>.txt" holds up to 128
// lines "<byte as two hex digits> <Unicode code point as four hex digits>".
// False when a file cannot be read or is malformed, or the index of `to`
// cannot be made.
bool db_codepage_build_table(const std::string &folder, const char *from, const char *to,
                             int32_t *table);

#endif
