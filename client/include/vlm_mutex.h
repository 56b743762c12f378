/* Mutex records shared by the client library, the worker and the DBMS layer,
 * and thread locks that bind an object to the thread that created it. */
#ifndef VLM_MUTEX_H
#define VLM_MUTEX_H

#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VLS_MUTEX VLS_MUTEX;
typedef struct VLS_THREADLOCK VLS_THREADLOCK;

/* Creation flags of a VLS_MUTEX. */
#define VLS_MUTEX_TRYLOCK   0x1u   /* VLS_Mutex_TryLock is allowed */
#define VLS_MUTEX_RECURSIVE 0x2u   /* the holder may lock again; as many unlocks free it */
#define VLS_MUTEX_DISABLED  0x400u /* lock, try-lock and unlock do nothing */

/* Result of VLS_Mutex_TryLock when another thread holds the record. */
#define VLS_MUTEX_BUSY 101

/* 0, -13 (no memory) or -109 (no more thread primitives); *cell gets the
 * record, or NULL on failure. `reserved` is ignored. */
VL_ERROR_CODE VLS_Mutex_Create(uint32_t flags, int32_t reserved, VLS_MUTEX **cell);
/* 0, or -65 for NULL. */
VL_ERROR_CODE VLS_Mutex_Destroy(VLS_MUTEX *mutex);
/* Waits until the calling thread holds the record. 0; -65 for NULL; -113
 * when the calling thread already holds a record that is not recursive. */
VL_ERROR_CODE VLS_Mutex_Lock(VLS_MUTEX *mutex);
/* 0 when taken, VLS_MUTEX_BUSY when another thread holds it, -65 for NULL,
 * -66 when the record was created without VLS_MUTEX_TRYLOCK. */
VL_ERROR_CODE VLS_Mutex_TryLock(VLS_MUTEX *mutex);
/* Releases one acquisition. 0; -65 for NULL; -113 when the calling thread
 * does not hold the record. */
VL_ERROR_CODE VLS_Mutex_UnLock(VLS_MUTEX *mutex);

/* A lock owned by the calling thread. 0, or -13 (*cell is then NULL). */
VL_ERROR_CODE VLS_ThreadLock_Create(VLS_THREADLOCK **cell);
/* 0, or -65 for NULL. */
VL_ERROR_CODE VLS_ThreadLock_Destroy(VLS_THREADLOCK *lock);
/* 0 when the calling thread owns the lock, 1 when another thread that is
 * still running owns it, -1 when the owner has ended, -2 for NULL. */
int32_t VLS_ThreadLock_Test(VLS_THREADLOCK *lock);

#ifdef __cplusplus
}
#endif

#endif
