/* Engine instances: the process-wide start and end of the engine, the
 * instance each thread works through, its attributes keyed by GUID, its
 * stack of recorded errors with their message texts, and its diagnostic
 * log. An instance serves the thread that made it: errors recorded by any
 * engine or locator code go to the calling thread's instance. */
#ifndef LE_INSTANCE_H
#define LE_INSTANCE_H

#include "le_guid.h"
#include "le_list.h"
#include "le_status.h"
#include "vlm_connection.h"

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LE_INSTANCE LE_INSTANCE;

/* Entries of the error stack, and characters of an info text with its NUL. */
#define LE_ERROR_STACK_SIZE 32
#define LE_ERROR_INFO_SIZE  640
/* Texts that LE_instance_make_error_info joins at most. */
#define LE_ERROR_INFO_PARTS 32

/* Creates the thread-list and master mutexes, then the loader (CO_init):
 * the first failure. Once per process, before any instance. */
int32_t LE_init(void);
/* Destroys both mutexes and answers CO_done. */
int32_t LE_done(void);
/* The master lock, which the engine never takes itself: locator libraries
 * take it around process-wide work (the numeric locale, match keys). */
int32_t LE_get_master_lock(void);
int32_t LE_release_master_lock(void);

/* Thread ids: the calling thread's in `*out` (-1 when `out` is NULL). */
typedef uint64_t LE_THREAD_ID;
int32_t LE_get_thread_id(LE_THREAD_ID *out);
LE_THREAD_ID _LE_get_thread_id(void *ignored);
int32_t _LE_threads_equal(LE_THREAD_ID a, LE_THREAD_ID b);

/* A new instance registered for the calling thread, in `*out`. 0; -65 for
 * a NULL `out`; -12 when out of memory; the mutex status. */
int32_t LE_instance_init(LE_INSTANCE **out);
/* Unregisters and frees the instance with its attributes. 0; -65 for NULL. */
int32_t LE_instance_done(LE_INSTANCE *instance);
/* The calling thread's newest instance. 0; -1 (NULL) when it has none; -65
 * for a NULL `out`. */
int32_t LE_find_active_instance(LE_INSTANCE **out);

/* Attributes. The value of a key set with LE_set_instance_attr_list is a
 * List that the instance owns and deletes; other values belong to the
 * caller. */
/* The value of `key`: 0; -1 (NULL) when absent; -65 for a NULL `out`. */
int32_t LE_get_instance_attr(LE_INSTANCE *instance, const GUID *key, void **out);
/* Adds or replaces a plain value; -1 (recorded) when the key holds a list,
 * -12 when out of memory, -65 for a NULL instance or key. */
int32_t LE_set_instance_attr(LE_INSTANCE *instance, const GUID *key, void *value);
/* Adds or replaces an owned list, deleting the list it replaces; a plain
 * value is replaced by it. */
int32_t LE_set_instance_attr_list(LE_INSTANCE *instance, const GUID *key, List *list);

/* Errors. */
/* Pushes {code, info cut to 639 characters}; a full stack's newest entry is
 * overwritten. 0; -65 for a NULL instance. */
int32_t LE_instance_set_error(LE_INSTANCE *instance, int32_t code, const char *info);
/* The same on the active instance; -1 (nothing recorded) when the calling
 * thread has none. */
int32_t LE_set_error(int32_t code, const char *info);
int32_t LE_instance_clean_errors(LE_INSTANCE *instance);
int32_t LE_clean_errors(void);
/* Entry `index` of the stack (oldest 0; -1 asks for the last error, the
 * innermost record of the newest run of one code): its code and info
 * (LE_ERROR_INFO_SIZE bytes). An index outside the stack gives code -1, an
 * empty info and -1; -65 when an out argument is NULL. */
int32_t LE_instance_get_error(LE_INSTANCE *instance, int32_t index, int32_t *code, char *info);
/* The message of `code` with `info` in place of its "%s", cut to length-1
 * characters. A code of -500 or above takes the client library's text
 * through the instance's LE_ENV_CONNECTION (that call's status; the
 * attribute's absence leaves the buffer empty and answers -1); an engine
 * code its table's text (-1); any other code the info alone (-1; an
 * unknown code without info is logged). -65 for a NULL info or buffer. */
int32_t LE_instance_get_error_message(LE_INSTANCE *instance, int32_t code, const char *info,
                                      char *buffer, int32_t length);
/* The message of the first error, or "<last>, reason: <first>" when the
 * last error's code differs from the first's, cut to length-1 characters.
 * 0; -1 with an empty text when the stack is empty; -65 for a NULL
 * instance or buffer. */
int32_t LE_instance_get_last_error(LE_INSTANCE *instance, char *buffer, int32_t length);
/* Joins the texts up to the first NULL (at most LE_ERROR_INFO_PARTS) into
 * the instance's info buffer, at most 639 characters, and returns it. A
 * NULL instance means the active one; NULL when there is none. */
const char *LE_instance_make_error_info(LE_INSTANCE *instance, const char *text, ...);

/* Reports a failed client call: 0 gives 0. An engine status is logged with
 * its table text; others through print_stream_error when a stream is
 * given, else print_conn_error when a connection is, else print_error.
 * Returns `status`. */
int32_t LE_check_error(VL_CONNECTION *connection, VL_STREAM *stream, int32_t status,
                       const char *label);
/* Logs "Error: <client text> (<status>)." and the label. */
void print_error(int32_t status, const char *label);
/* print_error, and for a database error (-51) the stream's or the
 * connection's database messages. */
void print_stream_error(VL_STREAM *stream, int32_t status, const char *label);
void print_conn_error(VL_CONNECTION *connection, int32_t status, const char *label);

/* The log. It is written only while the instance is verbose: the
 * environment variable LOCATION_VERBOSE is "TRUE" (any case) or "1". */
/* Names of the log's environment variables and its file. */
#define LE_VERBOSE_VARIABLE "LOCATION_VERBOSE"
#define LE_ERRLOG_VARIABLE  "LOCATION_ERRLOG"
#define LE_ERRLOG_FILE      "location.errlog"

/* The verbose flag, read from the environment until the log file name is
 * known. 0 for a NULL instance. */
int32_t LE_instance_check_verbose(LE_INSTANCE *instance);
/* The log path, settled on first use: LOCATION_ERRLOG when set and not
 * empty, else $VLMHOME/etc/location.errlog when VLMHOME is set, else
 * location.errlog in the current folder. "" for a NULL instance. */
const char *LE_instance_get_error_file_name(LE_INSTANCE *instance);
/* Appends `text` to the log, the first time for the instance after a
 * header of the local time between two rows of "#". The file is opened
 * without following a symbolic link and created owner-only. 0, also when
 * nothing is written (NULL instance, not verbose, no file). */
int32_t LE_error_log(LE_INSTANCE *instance, const char *text);
/* Formats into a 4096-character buffer and logs on the active instance. */
void _Error(const char *format, ...) __attribute__((format(printf, 1, 2)));
void _VError(const char *format, va_list arguments) __attribute__((format(printf, 1, 0)));

#ifdef __cplusplus
}
#endif

#endif
