/* Checks and trims of object names and keywords. */
#ifndef VLM_NAMES_H
#define VLM_NAMES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when `name` is valid, else -1. Mode 1: 1 to 32 characters, bytes 128
 * and above allowed; any other mode: 1 to 14 characters. Other characters
 * must be letters, digits, '_' or '-'. */
int32_t VLS_name_check(const char *name, int32_t mode);
/* Convert the letters in place by the current locale; return `text`. */
char *VLS_UpperCase(char *text);
char *VLS_LowerCase(char *text);
/* Removes trailing, then leading blanks, tabs and newlines in place;
 * NULL is ignored. */
void VLS_RemoveSpaces(char *text);

#ifdef __cplusplus
}
#endif

#endif
