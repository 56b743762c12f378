/* Start-up files in the "etc" folder of the home folder: environment
 * settings applied before an in-process server starts, and the default
 * service name. */
#ifndef VLM_ETC_FILES_H
#define VLM_ETC_FILES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Longest line of a start-up file, without the zero. */
#define VLS_ETC_LINE_MAX 1023

/* Applies <home>/etc/dbinit_<service>.vlm, or <home>/etc/dbinit.vlm when
 * that cannot be opened or the service name holds a slash: "set NAME=VALUE"
 * puts NAME into the environment, "unset NAME" removes it; the command word
 * in any case, other lines and comments ('#', slash-star, empty) are
 * skipped, as is the rest of a line longer than VLS_ETC_LINE_MAX. With
 * `echo` or VLMDBECHO set the lines applied are echoed on standard error.
 * The file and the etc folder must belong to the caller or to root and
 * must not be writable by everyone, as the listener program that inherits
 * the settings; otherwise nothing is applied.
 * The number of "set" lines applied, or -1 when neither file opens or the
 * one found is refused. */
int32_t Etc_dbinit_set(const char *home, const char *service, int32_t echo);

/* The first word of the first entry of <home>/etc/services.vlm (a NULL
 * home reads /etc/services.vlm) into `service` (VLS_ETC_LINE_MAX + 1
 * bytes). 0, or -1 when the file is missing or has no entry. */
int32_t Etc_service_get(const char *home, char *service);

#ifdef __cplusplus
}
#endif

#endif
