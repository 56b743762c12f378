/* Rule files read from the database's geocoding rule table into memory and
 * served like read-only files, and the matching library's file callbacks
 * over them (installed when a locator's "UseRuleTables" is "TRUE"). */
#ifndef KORAGEO_RULE_FILES_H
#define KORAGEO_RULE_FILES_H

#include "kora.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TBL_FILE_TAG      6040869u
#define TBL_FILE_CAPACITY 1024

typedef struct TBL_FILE {
  uint32_t tag;
  int32_t position; /* the next byte read or written */
  int32_t length;   /* bytes of content */
  int32_t capacity; /* bytes allocated */
  unsigned char *data;
} TBL_FILE;

/* The rule `name` from the rule table of the calling thread's instance's
 * connection, or NULL with the status recorded (LE_GCDRULE_NOT_FOUND with
 * the name for a rule the table lacks). `mode` is not used. */
TBL_FILE *tbl_fopen(const char *name, const char *mode);
/* An empty file of TBL_FILE_CAPACITY bytes; NULL (-12 recorded) when out
 * of memory. */
TBL_FILE *tbl_fcreate(void);
int32_t tbl_fclose(TBL_FILE *file);
int32_t tbl_fflush(TBL_FILE *file);
int32_t tbl_feof(TBL_FILE *file);
/* whence 0 from the start, 1 from the position, 2 back from the length;
 * the new position must lie in 0 .. length - 1, else -1 and no change. */
int32_t tbl_fseek(TBL_FILE *file, long offset, int32_t whence);
void tbl_rewind(TBL_FILE *file);
/* The next byte (0 to 255), or -1 at the end. */
int32_t tbl_fgetc(TBL_FILE *file);
/* One line cut to size - 1 bytes (CR LF read as LF); NULL at the end. */
char *tbl_fgets(char *buffer, int32_t size, TBL_FILE *file);
size_t tbl_fread(void *buffer, size_t size, size_t count, TBL_FILE *file);
/* Writes at the position, growing the content; count, or 0 when memory
 * runs out (the file unchanged). */
size_t tbl_fwrite(const void *bytes, size_t size, size_t count, TBL_FILE *file);
int32_t tbl_fprintf(TBL_FILE *file, const char *format, ...);

/* Installs the callbacks 3 to 12 over these files on a matching library
 * context. */
int32_t tbl_install_callbacks(KORA_LIB *lib);

#ifdef __cplusplus
}
#endif

#endif
