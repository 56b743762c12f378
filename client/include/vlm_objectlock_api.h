/* Object locks: locks that applications take on objects of their own,
 * named by an object id, an object type and an application id. The object
 * lock info record (VL_objectlockinfo_*) and the requests that take,
 * release and list locks (VL_objectlock_*). Each VL_x calls VL_x_API,
 * except the two application-id accessors, which are public under their
 * own names. Record operations give -5 while the process has no
 * connection, then -293 for a record that is not live, then -65 for a
 * null output. */
#ifndef VLM_OBJECTLOCK_API_H
#define VLM_OBJECTLOCK_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_lock_types.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The lock type of a fresh record. */
#define VL_OBJECTLOCK_NO_LOCK_SET 99
/* Application ids. */
#define VL_OBJECTLOCK_APPLICATION_USER     1
#define VL_OBJECTLOCK_APPLICATION_INTERNAL 999

/* 0 for a live record ("ObL"), else -293. */
VL_ERROR_CODE VLS_objectlock_info_ok(const VL_OBJECTLOCKINFO *objectlock);
/* Makes zeroed memory a fresh record: tag, application 1, lock type 99. */
VL_ERROR_CODE VLS_initialize_objectlockinfo(VL_OBJECTLOCKINFO *objectlock);

/* A fresh record; -12 when it cannot be allocated. */
VL_ERROR_CODE VL_objectlockinfo_create(VL_OBJECTLOCKINFO **objectlock);
VL_ERROR_CODE VL_objectlockinfo_create_API(VL_OBJECTLOCKINFO **objectlock);
/* Frees a live record; anything else (NULL, a freed record) is left. */
void VL_objectlockinfo_free(VL_OBJECTLOCKINFO *objectlock);
void VL_objectlockinfo_free_API(VL_OBJECTLOCKINFO *objectlock);
VL_ERROR_CODE VL_objectlockinfo_duplicate(const VL_OBJECTLOCKINFO *src_objectlock,
                                          VL_OBJECTLOCKINFO *tgt_objectlock);
VL_ERROR_CODE VL_objectlockinfo_duplicate_API(const VL_OBJECTLOCKINFO *src_objectlock,
                                              VL_OBJECTLOCKINFO *tgt_objectlock);
VL_ERROR_CODE VL_objectlockinfo_get_object_id(const VL_OBJECTLOCKINFO *objectlock,
                                              int32_t *object_id);
VL_ERROR_CODE VL_objectlockinfo_get_object_id_API(const VL_OBJECTLOCKINFO *objectlock,
                                                  int32_t *object_id);
VL_ERROR_CODE VL_objectlockinfo_get_object_type(const VL_OBJECTLOCKINFO *objectlock,
                                                int32_t *object_type);
VL_ERROR_CODE VL_objectlockinfo_get_object_type_API(const VL_OBJECTLOCKINFO *objectlock,
                                                    int32_t *object_type);
VL_ERROR_CODE VL_objectlockinfo_get_application_id(const VL_OBJECTLOCKINFO *objectlock,
                                                   int32_t *application_id);
/* The lock type (VL_OBJECTLOCK_*). */
VL_ERROR_CODE VL_objectlockinfo_get_lock_mode(const VL_OBJECTLOCKINFO *objectlock,
                                              int32_t *lock_mode);
VL_ERROR_CODE VL_objectlockinfo_get_lock_mode_API(const VL_OBJECTLOCKINFO *objectlock,
                                                  int32_t *lock_mode);
/* The holder's user name (owner holds 32 bytes; the name ends inside
 * them) and worker process id. */
VL_ERROR_CODE VL_objectlockinfo_get_owner(const VL_OBJECTLOCKINFO *objectlock, char *owner,
                                          int32_t *svrpid);
VL_ERROR_CODE VL_objectlockinfo_get_owner_API(const VL_OBJECTLOCKINFO *objectlock, char *owner,
                                              int32_t *svrpid);
VL_ERROR_CODE VL_objectlockinfo_set_object_id(VL_OBJECTLOCKINFO *objectlock, int32_t object_id);
VL_ERROR_CODE VL_objectlockinfo_set_object_id_API(VL_OBJECTLOCKINFO *objectlock, int32_t object_id);
VL_ERROR_CODE VL_objectlockinfo_set_object_type(VL_OBJECTLOCKINFO *objectlock, int32_t object_type);
VL_ERROR_CODE VL_objectlockinfo_set_object_type_API(VL_OBJECTLOCKINFO *objectlock,
                                                    int32_t object_type);
VL_ERROR_CODE VL_objectlockinfo_set_application_id(VL_OBJECTLOCKINFO *objectlock,
                                                   int32_t application_id);

/* Request 196: a shared (0) or exclusive (1) lock, else -66. */
VL_ERROR_CODE VL_objectlock_lock(VL_CONNECTION *handle, const VL_OBJECTLOCKINFO *objectlock,
                                 int32_t lock_mode);
VL_ERROR_CODE VL_objectlock_lock_API(VL_CONNECTION *handle, const VL_OBJECTLOCKINFO *objectlock,
                                     int32_t lock_mode);
/* Request 197. */
VL_ERROR_CODE VL_objectlock_free_lock(VL_CONNECTION *handle, const VL_OBJECTLOCKINFO *objectlock);
VL_ERROR_CODE VL_objectlock_free_lock_API(VL_CONNECTION *handle,
                                          const VL_OBJECTLOCKINFO *objectlock);
/* Request 198: the locks matching the example's non-zero fields (a NULL
 * example is a fresh record: application 1, any object). A list block
 * freed with VL_objectlock_free_list and the count it came with; a count
 * of 0 leaves *lock_list as it was. On a failed read both end NULL and 0
 * (-13 when the list cannot be held, its records read and dropped). */
VL_ERROR_CODE VL_objectlock_get_list(VL_CONNECTION *handle, const VL_OBJECTLOCKINFO *example,
                                     VL_OBJECTLOCKINFO ***lock_list, int32_t *count);
VL_ERROR_CODE VL_objectlock_get_list_API(VL_CONNECTION *handle, const VL_OBJECTLOCKINFO *example,
                                         VL_OBJECTLOCKINFO ***lock_list, int32_t *count);
void VL_objectlock_free_list(int32_t count, VL_OBJECTLOCKINFO **objectlock_list);
void VL_objectlock_free_list_API(int32_t count, VL_OBJECTLOCKINFO **objectlock_list);

#ifdef __cplusplus
}
#endif

#endif
