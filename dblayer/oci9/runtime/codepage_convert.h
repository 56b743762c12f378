// In-place converters between code pages. Each takes the text, the size of
// its buffer in bytes (the terminating zero included) and a table, which only
// the table converter reads. Output is cut at a character boundary to fit
// the buffer with its terminating zero; a character that has no counterpart
// in the target code page becomes "?".
#ifndef VLM_DBORA_RUNTIME_CODEPAGE_CONVERT_H
#define VLM_DBORA_RUNTIME_CODEPAGE_CONVERT_H

#include "vlm_codepage.h"

// Replaces every byte from 128 on by the low byte of table[byte - 128].
VL_ERROR_CODE db_cpg_convert_table(char *text, int32_t size, const int32_t *table);

// Shift_JIS and EUC-JP by the arithmetic mapping of JIS X 0208.
VL_ERROR_CODE db_cpg_sjis_to_eucjp(char *text, int32_t size, const int32_t *table);
VL_ERROR_CODE db_cpg_eucjp_to_sjis(char *text, int32_t size, const int32_t *table);

// Big5-HKSCS and EUC-TW through iconv; -392 when iconv lacks either.
VL_ERROR_CODE db_cpg_big5hkscs_to_euctw(char *text, int32_t size, const int32_t *table);
VL_ERROR_CODE db_cpg_euctw_to_big5hkscs(char *text, int32_t size, const int32_t *table);

// True when iconv can convert between Big5-HKSCS and EUC-TW.
bool db_cpg_iconv_available();

#endif
