/* Versions: named pointers into the state tree. The version info record
 * (VL_versioninfo_*) and the requests that create, alter, rename, delete,
 * move, describe, list and lock versions (VL_version_*). Each VL_x calls
 * VL_x_API. Record operations give -5 while the process has no connection
 * (the free operations excepted), then -180 for a record that is not
 * live, then -65 for a null output. Requests check their handle first and
 * answer their argument checks without a request; a failed transfer is
 * -10. A version name in a request is "owner.name" or a bare name of at
 * most 96 characters. */
#ifndef VLM_VERSION_API_H
#define VLM_VERSION_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_table_records.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Longest version name in a request, and the buffer of a qualified name
 * copied out ("owner.name"). */
#define VL_VERSION_NAME_MAX            96
#define VL_VERSION_QUALIFIED_NAME_SIZE 97
/* Access modes. */
#define VL_VERSION_PUBLIC    0
#define VL_VERSION_PROTECTED 1
#define VL_VERSION_PRIVATE   2
/* Lock modes. */
#define VL_VERSION_SHARED_LOCK        0
#define VL_VERSION_EXCLUSIVE_LOCK     1
#define VL_VERSION_EXCLUSIVE_AUTOLOCK 2

/* 0 for a live record ("VeR"), else -180. */
VL_ERROR_CODE VLS_version_info_ok(const VL_VERSIONINFO *version);
/* Writes the tag, the state id -1 and the public access bit. */
VL_ERROR_CODE VLS_initialize_versioninfo(VL_VERSIONINFO *version);

/* A new public record with state id -1; -12 when it cannot be allocated. */
VL_ERROR_CODE VL_versioninfo_create(VL_VERSIONINFO **version);
VL_ERROR_CODE VL_versioninfo_create_API(VL_VERSIONINFO **version);
/* Frees a live record; anything else is left. */
void VL_versioninfo_free(VL_VERSIONINFO *version);
void VL_versioninfo_free_API(VL_VERSIONINFO *version);
VL_ERROR_CODE VL_versioninfo_duplicate(const VL_VERSIONINFO *src_version,
                                       VL_VERSIONINFO *tgt_version);
VL_ERROR_CODE VL_versioninfo_duplicate_API(const VL_VERSIONINFO *src_version,
                                           VL_VERSIONINFO *tgt_version);
/* "owner.name" (".name" while the owner is empty) into
 * VL_VERSION_QUALIFIED_NAME_SIZE bytes. */
VL_ERROR_CODE VL_versioninfo_get_name(const VL_VERSIONINFO *version, char *name);
VL_ERROR_CODE VL_versioninfo_get_name_API(const VL_VERSIONINFO *version, char *name);
/* A bare name of 1 to 62 characters, else -66. */
VL_ERROR_CODE VL_versioninfo_set_name(VL_VERSIONINFO *version, const char *name);
VL_ERROR_CODE VL_versioninfo_set_name_API(VL_VERSIONINFO *version, const char *name);
/* "owner.name", or empty while the parent owner is empty, into
 * VL_VERSION_QUALIFIED_NAME_SIZE bytes. */
VL_ERROR_CODE VL_versioninfo_get_parent_name(const VL_VERSIONINFO *version, char *parent_name);
VL_ERROR_CODE VL_versioninfo_get_parent_name_API(const VL_VERSIONINFO *version, char *parent_name);
/* "owner.name" (owner 1 to 31 characters, name at most 63) or a bare name
 * of at most 63 characters, which empties the parent owner; else -66. */
VL_ERROR_CODE VL_versioninfo_set_parent_name(VL_VERSIONINFO *version, const char *parent_name);
VL_ERROR_CODE VL_versioninfo_set_parent_name_API(VL_VERSIONINFO *version, const char *parent_name);
/* description holds 64 bytes. */
VL_ERROR_CODE VL_versioninfo_get_description(const VL_VERSIONINFO *version, char *description);
VL_ERROR_CODE VL_versioninfo_get_description_API(const VL_VERSIONINFO *version, char *description);
/* At most 63 characters, else -66; NULL empties it. */
VL_ERROR_CODE VL_versioninfo_set_description(VL_VERSIONINFO *version, const char *description);
VL_ERROR_CODE VL_versioninfo_set_description_API(VL_VERSIONINFO *version, const char *description);
VL_ERROR_CODE VL_versioninfo_get_id(const VL_VERSIONINFO *version, int32_t *id);
VL_ERROR_CODE VL_versioninfo_get_id_API(const VL_VERSIONINFO *version, int32_t *id);
VL_ERROR_CODE VL_versioninfo_get_parent_id(const VL_VERSIONINFO *version, int32_t *parent_id);
VL_ERROR_CODE VL_versioninfo_get_parent_id_API(const VL_VERSIONINFO *version, int32_t *parent_id);
VL_ERROR_CODE VL_versioninfo_get_state_id(const VL_VERSIONINFO *version, int32_t *state_id);
VL_ERROR_CODE VL_versioninfo_get_state_id_API(const VL_VERSIONINFO *version, int32_t *state_id);
/* -181 for a negative id. */
VL_ERROR_CODE VL_versioninfo_set_state_id(VL_VERSIONINFO *version, int32_t state_id);
VL_ERROR_CODE VL_versioninfo_set_state_id_API(VL_VERSIONINFO *version, int32_t state_id);
/* VL_VERSION_PUBLIC, _PROTECTED or _PRIVATE; the setter refuses others
 * (-66) and keeps the record's other bits. */
VL_ERROR_CODE VL_versioninfo_get_access(const VL_VERSIONINFO *version, int32_t *access);
VL_ERROR_CODE VL_versioninfo_get_access_API(const VL_VERSIONINFO *version, int32_t *access);
VL_ERROR_CODE VL_versioninfo_set_access(VL_VERSIONINFO *version, int32_t access);
VL_ERROR_CODE VL_versioninfo_set_access_API(VL_VERSIONINFO *version, int32_t access);
VL_ERROR_CODE VL_versioninfo_get_creation_time(const VL_VERSIONINFO *version,
                                               struct tm *created_time);
VL_ERROR_CODE VL_versioninfo_get_creation_time_API(const VL_VERSIONINFO *version,
                                                   struct tm *created_time);

/* Request 101: the version the record describes (-171 without a name,
 * -181 with a negative state id), stored into result_version;
 * unique_name is the worker's naming rule of the new version. */
VL_ERROR_CODE VL_version_create(VL_CONNECTION *handle, const VL_VERSIONINFO *version,
                                int16_t unique_name, VL_VERSIONINFO *result_version);
VL_ERROR_CODE VL_version_create_API(VL_CONNECTION *handle, const VL_VERSIONINFO *version,
                                    int16_t unique_name, VL_VERSIONINFO *result_version);
/* Request 99: the record's access and description. */
VL_ERROR_CODE VL_version_alter(VL_CONNECTION *handle, const VL_VERSIONINFO *version);
VL_ERROR_CODE VL_version_alter_API(VL_CONNECTION *handle, const VL_VERSIONINFO *version);
/* Request 100. */
VL_ERROR_CODE VL_version_change_state(VL_CONNECTION *handle, const VL_VERSIONINFO *version,
                                      int32_t new_state_id);
VL_ERROR_CODE VL_version_change_state_API(VL_CONNECTION *handle, const VL_VERSIONINFO *version,
                                          int32_t new_state_id);
/* Request 103: -171 for a name longer than 96 characters. */
VL_ERROR_CODE VL_version_rename(VL_CONNECTION *handle, const char *old_name, const char *new_name);
VL_ERROR_CODE VL_version_rename_API(VL_CONNECTION *handle, const char *old_name,
                                    const char *new_name);
/* Request 102: -66 for a name longer than 96 characters. */
VL_ERROR_CODE VL_version_delete(VL_CONNECTION *handle, const char *version);
VL_ERROR_CODE VL_version_delete_API(VL_CONNECTION *handle, const char *version);
/* Requests 104 and 202 (-298 for an id of 0 or less): the version into a
 * live record. */
VL_ERROR_CODE VL_version_get_info(VL_CONNECTION *handle, const char *name, VL_VERSIONINFO *version);
VL_ERROR_CODE VL_version_get_info_API(VL_CONNECTION *handle, const char *name,
                                      VL_VERSIONINFO *version);
VL_ERROR_CODE VL_version_get_info_by_id(VL_CONNECTION *handle, int32_t id, VL_VERSIONINFO *version);
VL_ERROR_CODE VL_version_get_info_by_id_API(VL_CONNECTION *handle, int32_t id,
                                            VL_VERSIONINFO *version);
/* Request 105: the versions the where clause (SQL on the worker's table of
 * versions; NULL or empty for all) selects. A list block freed with
 * VL_version_free_info_list and its count; a count of 0 leaves
 * *version_list as it was; on a failed read both end NULL and 0. */
VL_ERROR_CODE VL_version_get_info_list(VL_CONNECTION *handle, const char *where_clause,
                                       VL_VERSIONINFO ***version_list, int32_t *count);
VL_ERROR_CODE VL_version_get_info_list_API(VL_CONNECTION *handle, const char *where_clause,
                                           VL_VERSIONINFO ***version_list, int32_t *count);
void VL_version_free_info_list(int32_t count, VL_VERSIONINFO **version_list);
void VL_version_free_info_list_API(int32_t count, VL_VERSIONINFO **version_list);
/* Requests 199 (a shared or exclusive lock, else -66) and 200. */
VL_ERROR_CODE VL_version_lock(VL_CONNECTION *handle, const char *version, int32_t lock_mode);
VL_ERROR_CODE VL_version_lock_API(VL_CONNECTION *handle, const char *version, int32_t lock_mode);
VL_ERROR_CODE VL_version_free_lock(VL_CONNECTION *handle, const char *version);
VL_ERROR_CODE VL_version_free_lock_API(VL_CONNECTION *handle, const char *version);
/* Request 201: the locks held on a version in one heap block freed with
 * VL_version_free_locks (user names end inside their field), and their
 * count; NULL and 0 for none and on every failure (-13 when the list
 * cannot be held, its records read and dropped). */
VL_ERROR_CODE VL_version_get_locks(VL_CONNECTION *handle, const char *version, int32_t *num_locks,
                                   VL_VERSION_LOCK **locks);
VL_ERROR_CODE VL_version_get_locks_API(VL_CONNECTION *handle, const char *version,
                                       int32_t *num_locks, VL_VERSION_LOCK **locks);
void VL_version_free_locks(VL_VERSION_LOCK *lock_list, int32_t lock_count);
void VL_version_free_locks_API(VL_VERSION_LOCK *lock_list, int32_t lock_count);

#ifdef __cplusplus
}
#endif

#endif
