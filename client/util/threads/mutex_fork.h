// Keeping VLS_MUTEX records usable across fork. A module that owns
// process-wide records registers pthread_atfork handlers that call these,
// taking its records in one fixed order and releasing them in the same order.
#ifndef VLM_UTIL_MUTEX_FORK_H
#define VLM_UTIL_MUTEX_FORK_H

#include "vlm_mutex.h"

// Before fork: waits until the calling thread holds the record and no other
// thread is inside one of its operations.
void VLS_Mutex_ForkPrepare(VLS_MUTEX *mutex);
// After fork, in the parent: undoes VLS_Mutex_ForkPrepare.
void VLS_Mutex_ForkParent(VLS_MUTEX *mutex);
// After fork, in the child: renews the record's thread primitives (the
// threads that used them are gone) and undoes VLS_Mutex_ForkPrepare.
void VLS_Mutex_ForkChild(VLS_MUTEX *mutex);

#endif
