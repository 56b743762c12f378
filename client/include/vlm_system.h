/* Host, service, user and group look-ups and local time. Every look-up is
 * reentrant; entries returned by pointer stay valid in the calling thread
 * until its next look-up of the same kind. */
#ifndef VLM_SYSTEM_H
#define VLM_SYSTEM_H

#include "vlm_error.h"

#include <netdb.h>
#include <stdint.h>
#include <sys/types.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Longest user name that the look-ups accept, with its terminator. */
#define VLS_USER_NAME_SIZE 48

/* IPv4 host entry of a name, or NULL. */
struct hostent *VLS_GetHostByName(const char *name);
/* Host entry of an IPv4 address (4 bytes, network order), or NULL. */
struct hostent *VLS_GetHostByAddr(const void *address);
/* A service given as "port:N" (any case), as a name of the services
 * database, or as a decimal port number; fills `entry` unless the services
 * database has one. NULL when nothing fits. `reserved` is ignored. */
struct servent *VLS_GetServByName(const char *service, const char *protocol, struct servent *entry,
                                  int32_t reserved);
/* Services-database entry of a port given as decimal text, or NULL. */
struct servent *VLS_GetServByPort(const char *port, const char *protocol);
/* Name of the effective user into `name` (VLS_USER_NAME_SIZE bytes); 0 or -9. */
VL_ERROR_CODE VLS_GetUserName(char *name);
/* 0, or -9 when no such user exists. */
VL_ERROR_CODE VLS_GetUserUIDnGID(const char *user, uid_t *uid, gid_t *gid);
/* 1 when `path` exists and belongs to the real user of the process, else 0. */
int32_t VLS_AreWeVLMAdmin(const char *path);
struct tm *VLS_localtime(time_t time, struct tm *out);
/* The user's primary group, then every group that lists the user (in lower
 * case) as a member. 0, -9 (no such user), -13 or -365 (no primary group).
 * Free the list with VLS_FreeGroups. */
VL_ERROR_CODE VLS_GetUserGroups(const char *user, int32_t *count, char ***groups);
void VLS_FreeGroups(int32_t count, char **groups);
/* Writes "To be implemented." into both buffers; returns 0. */
VL_ERROR_CODE VLS_GetServOS_info(char *os_name, char *os_release);

#ifdef __cplusplus
}
#endif

#endif
