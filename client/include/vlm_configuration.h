/* The instance's keyword defaults file, its home, log and temporary paths,
 * and checks of configured folders. */
#ifndef VLM_CONFIGURATION_H
#define VLM_CONFIGURATION_H

#include "vlm_error.h"
#include "vlm_instance_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Error-log mode bits: date and time, connection id, client name. */
#define VLS_ERRLOG_TIME   1
#define VLS_ERRLOG_ID     2
#define VLS_ERRLOG_CLIENT 4

/* Fills info with defaults, then with the keywords of the file at `path`,
 * reporting missing and bad values on standard error (missing ones only
 * when `silent` is 0; dbms_id picks the DBMS-specific reports). 0; -280
 * when the file cannot be opened; -1 when the array buffers exceed
 * MAXARRAYBYTES (not checked when silent). */
VL_ERROR_CODE read_configuration(VL_SERVERINFO *info, const char *path, int32_t dbms_id,
                                 int32_t silent);

/* home_path from VLMHOME: 0, or -1 (home_path empty) when unset. */
VL_ERROR_CODE get_home_path(VL_INSTANCE_CONFIG *config);
/* log_path "UNUSED". 0. */
VL_ERROR_CODE get_log_path(VL_INSTANCE_CONFIG *config);
/* tmp_path from VLMTMP, else "/tmp" with a warning. 0. */
VL_ERROR_CODE get_tmp_path(VL_INSTANCE_CONFIG *config);

/* Drops one trailing '/' from path in place, then checks that it is a
 * folder with read, write and search access (read and search for the
 * read-only form). 0; the errno of a failed stat; -2 otherwise. Problems
 * are printed unless `quiet`. */
int32_t validate_path(char *path, int32_t quiet);
int32_t validate_read_only_path(char *path, int32_t quiet);

/* Error-log mode letters ("TIC", "NONE") to bits; 7 after a report for a
 * bad letter. */
int32_t decode_errlogmask(const char *text);
/* Bits to letters; text needs 5 bytes. */
void encode_errlogmask(int32_t bits, char *text);
/* "on"/"yes"/"true" to 1, "off"/"no"/"false" to 0 (by prefix, any case).
 * 0, or -66 for another word (value untouched). */
VL_ERROR_CODE decode_boolean(const char *word, int32_t *value);
/* Prints the invalid-value and default lines for keyword on standard error. */
void report_invalid_value(const char *keyword, const char *value, const char *default_text);

#ifdef __cplusplus
}
#endif

#endif
