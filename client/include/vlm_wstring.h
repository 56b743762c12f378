/* 16-bit wide strings (UTF-16 code units, ended by a 0 unit) and the
 * converter entry points of the export file's text conversion. */
#ifndef VLM_WSTRING_H
#define VLM_WSTRING_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Units before the terminator. */
int32_t VLS_wstrlen(const uint16_t *text);
/* Copies up to and including the terminator; returns target. */
uint16_t *VLS_wstrcpy(uint16_t *target, const uint16_t *source);
/* Characters in `units` units (-1: up to the terminator), a surrogate pair
 * counting as one when both halves lie inside; 0 for NULL, 0 or below -1. */
int32_t VLS_wstrcount(const uint16_t *text, int32_t units);
/* Swap the bytes of the first `units` units between host order and the
 * big-endian storage order in which rows carry wide text. */
void VLS_wstr_to_storage(uint16_t *text, int32_t units);
void VLS_wstr_from_storage(uint16_t *text, int32_t units);
/* Removes trailing blanks but never the first unit; returns text. */
uint16_t *VLS_wstr_remove_trailing_blank(uint16_t *text);

/* Converter entry points that convert nothing: the status becomes 0, no
 * converter is opened and no units are produced. */
void *U_conv_open(const char *converter_name, int32_t *status);
void U_conv_reset(void *converter);
int32_t U_conv_fromWChars(void *converter, char *target, int32_t capacity, const uint16_t *source,
                          int32_t length, int32_t *status);
int32_t U_conv_toWChars(void *converter, uint16_t *target, int32_t capacity, const char *source,
                        int32_t length, int32_t *status);
char *U_aw_strcpy(char *target, const uint16_t *source);

#ifdef __cplusplus
}
#endif

#endif
