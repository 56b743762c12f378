/* UTF-16 strings (zero-terminated arrays of 16-bit units): comparison,
 * search, copy, case mapping and conversion. The mixed routines (wa_, aw_) take a
 * narrow operand in the process's default code page. */
#ifndef VLM_USTRING_H
#define VLM_USTRING_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The next character: past a surrogate pair, else one unit on. */
uint16_t *VLS_wnextchar(const uint16_t *text);

/* Case mapping with the root locale into dest. *capacity is the size of
 * dest in units; the result must fit with its terminating zero. 0; -393
 * when it does not fit, *capacity then receiving the size needed; -394 for
 * any other failure. */
VL_ERROR_CODE VLS_wtoupper(uint16_t *dest, int32_t *capacity, const uint16_t *source);
VL_ERROR_CODE VLS_wtolower(uint16_t *dest, int32_t *capacity, const uint16_t *source);

/* Search; null when not found. VLS_wa_strstr is also null when its work
 * buffer cannot be allocated. */
uint16_t *VLS_wa_strchr(const uint16_t *text, char c);
uint16_t *VLS_wa_strstr(const uint16_t *text, const char *sub);
uint16_t *VLS_wstrstr(const uint16_t *text, const uint16_t *sub);

/* Copy; n counts units (wide source) or characters (narrow source). */
char *VLS_aw_strcpy(char *dest, const uint16_t *source);
uint16_t *VLS_wa_strcpy(uint16_t *dest, const char *source);
uint16_t *VLS_wa_strncpy(uint16_t *dest, const char *source, int32_t n);
uint16_t *VLS_wstrncpy(uint16_t *dest, const uint16_t *source, int32_t n);

/* Append; the mixed ones answer null, leaving dest alone, when their work
 * buffer cannot be allocated, and VLS_wa_strncat also when it has nothing
 * to append. */
uint16_t *VLS_wa_strcat(uint16_t *dest, const char *source);
uint16_t *VLS_wa_strncat(uint16_t *dest, const char *source, int32_t n);
uint16_t *VLS_wstrcat(uint16_t *dest, const uint16_t *source);
uint16_t *VLS_wstrncat(uint16_t *dest, const uint16_t *source, int32_t n);

/* Comparison in code unit order, and without case by default case folding;
 * the mixed ones answer -1 when their work buffer cannot be allocated. */
int32_t VLS_wa_strcmp(const uint16_t *a, const char *b);
int32_t VLS_wa_strncmp(const uint16_t *a, const char *b, int32_t n);
int32_t VLS_wstrcmp(const uint16_t *a, const uint16_t *b);
int32_t VLS_wstrncmp(const uint16_t *a, const uint16_t *b, int32_t n);
int32_t VLS_wa_strcasecmp(const uint16_t *a, const char *b);
int32_t VLS_wa_strncasecmp(const uint16_t *a, const char *b, int32_t n);
int32_t VLS_wstrcasecmp(const uint16_t *a, const uint16_t *b);
int32_t VLS_wstrncasecmp(const uint16_t *a, const uint16_t *b, int32_t n);

/* Fill n units with one unit, or with a narrow invariant character. */
uint16_t *VLS_wmemset(uint16_t *dest, uint16_t unit, int32_t n);
uint16_t *VLS_wa_memset(uint16_t *dest, char c, int32_t n);

/* UTF-16 to UTF-8 and back; source_length -1 for a zero-terminated source.
 * *capacity is the size of dest; the result must fit with its terminating
 * zero. 0; -393 when it does not fit, *capacity then receiving the size
 * needed; -394 for any other failure (invalid input included). */
VL_ERROR_CODE VLS_wstrtoUTF8(char *dest, int32_t *capacity, const uint16_t *source,
                             int32_t source_length);
VL_ERROR_CODE VLS_wstrfromUTF8(uint16_t *dest, int32_t *capacity, const char *source,
                               int32_t source_length);

#ifdef __cplusplus
}
#endif

#endif
