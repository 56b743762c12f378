/* The connection record: one per link between a client program and its
 * worker, owned by the program through its handle; the process-wide list
 * of connections and the lock that each request takes. */
#ifndef VLM_CONNECTION_H
#define VLM_CONNECTION_H

#include "vlm_channel.h"
#include "vlm_error.h"
#include "vlm_layerinfo.h"
#include "vlm_mutex.h"
#include "vlm_release.h"

#include <pthread.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VL_STREAM VL_STREAM;
typedef struct Pool_Buffer Pool_Buffer;

/* What protects a connection when several threads use it. */
typedef int32_t VL_CONCURRENCY_POLICY;
#define VL_UNPROTECTED_POLICY 0 /* nothing: the caller is responsible */
#define VL_ONE_THREAD_POLICY  1 /* owned by the thread that set the policy */
#define VL_TRYLOCK_POLICY     2 /* a busy connection refuses the call at once */
#define VL_LOCK_POLICY        3 /* a call waits until the connection is free */

#define VL_CONNECTION_NAME_SIZE     32
#define VL_CONNECTION_DATABASE_SIZE 33
#define VL_KEYWORD_SIZE             32

/* Tag "Yow" while valid, "!!!" once destroyed. */
typedef struct VL_CONNECTION {
  char tag[4];
  int32_t socket;     /* descriptor of the worker link; 0 for direct and plug-in connections */
  int32_t server_pid; /* the worker's process id */
  int32_t use_xdr;    /* CH_KIND of the worker link: 0 native, 1 XDR */
  CHANLSYS *channel;  /* owned */
  VL_STREAM *streams; /* first of the stream list; owned */
  char server[VL_CONNECTION_NAME_SIZE];
  char instance[VL_CONNECTION_NAME_SIZE];
  char user[VL_CONNECTION_NAME_SIZE];
  char password[VL_CONNECTION_NAME_SIZE]; /* during creation only; wiped when it ends */
  VL_RELEASE release;                     /* the worker's release, read at start-up */
  char **login;                /* during creation only: {user, password} of the creating call */
  int32_t concurrency;         /* VL_CONCURRENCY_POLICY */
  VLS_THREADLOCK *thread_lock; /* policy 1 */
  VLS_MUTEX *mutex;            /* policies 2 and 3 */
  int32_t max_blob_size;
  int32_t shape_attr_mode;
  char **shape_attr_names; /* owned, each entry too; NULL after the last (a name not sent is "") */
  int32_t layer_list_state;
  int32_t num_layers;
  VL_LAYERINFO **layers; /* cached list: record pointers, then the records, one block; owned */
  VL_ERROR error;        /* the last error */
  int32_t pool_size;     /* stream pool size word */
  int32_t num_sql_functions;
  char **sql_functions; /* owned, each entry too */
  int32_t qualify_flags;
  char qualify_chars[4]; /* at most 3 characters and a NUL */
  int32_t num_options;
  char **options;       /* "name=value" entries of the instance string; owned */
  void *worker_library; /* handle of a direct connection's worker library */
  char **keywords;      /* the DBMS's reserved words, VL_KEYWORD_SIZE bytes each; owned, each too */
  int32_t num_keywords;
  pthread_t server_thread; /* worker thread of a direct connection */
  int32_t server_thread_joinable;
  Pool_Buffer *stream_pool; /* head of the buffer pool; owned */
  char admin_database[VL_CONNECTION_DATABASE_SIZE];
  char database[VL_CONNECTION_DATABASE_SIZE]; /* empty while not known */
  char default_database[VL_CONNECTION_DATABASE_SIZE];
  int32_t last_request_time; /* seconds since 1970 */
  int32_t link_lost;         /* 1 once a request failed with -10 */
  int32_t dbms_lost;         /* 1 once a request failed with -409 */
} VL_CONNECTION;

/* Serialises policy changes of all connections; made by the one-time
 * set-up. */
extern VLS_MUTEX *VLS_Set_concurrency_mutex;

/* Prepares a zero-filled record: tag "Yow", no options, no worker library,
 * the three database names empty. */
void VLS_connection_init(VL_CONNECTION *connection);

/* The process-wide set-up every creating call runs before it lists its
 * connection: the list mutex, the set-concurrency mutex and the trace-data
 * mutex, and fork handlers that hold all three across fork. 0, or the
 * status of the mutex that could not be made (with a message on standard
 * error); a later call tries again. */
VL_ERROR_CODE VLS_connection_once_init(void);

/* 0; -13 without memory; the status of the list mutex. */
VL_ERROR_CODE VLS_connection_list_add(VL_CONNECTION *connection);
/* Takes the connection off the list if it is there. 0, or the status of
 * the list mutex. */
VL_ERROR_CODE VLS_connection_list_remove(VL_CONNECTION *connection);
/* 0 while at least one connection is listed; -5 when none is. */
VL_ERROR_CODE VLS_any_connections(void);
/* The listed connection whose channel this is, or NULL. */
VL_CONNECTION *VLS_get_connection_by_chanl(const CHANLSYS *channel);
/* *channel gets the connection's channel. 0; -1 for a null connection;
 * -65 for a null cell. */
VL_ERROR_CODE VLS_connection_get_chanlsys(VL_CONNECTION *connection, CHANLSYS **channel);

/* The check every request makes before it writes: -92 for a null handle
 * or a record not tagged "Yow", -5 while no connection is listed, else the
 * result of VLS_concurrency_lock. Nothing is recorded on failure. */
VL_ERROR_CODE VLS_connection_ok(VL_CONNECTION *connection);
/* Takes the connection's lock by its policy: 0; -110 when another living
 * thread owns a policy-1 connection (one whose owner has ended falls back
 * to policy 0); -111 when a policy-2 connection is busy; a policy-3 call
 * waits. The thread that holds the lock takes it again at once. */
VL_ERROR_CODE VLS_concurrency_lock(VL_CONNECTION *connection);
/* Releases one hold of the lock of policies 2 and 3. */
void VLS_concurrency_unlock(VL_CONNECTION *connection);

/* Releases what the record owns and the record: its channel, socket,
 * lock, cached lists and options. NULL and records not tagged "Yow" are
 * left alone. */
void VLS_connection_destroy(VL_CONNECTION *connection);
/* Destroys every listed connection without telling their workers. */
void VLS_connections_free_all(void);

/* The check word that VLS_connection_make expects for a seed and the
 * address of the caller's handle cell; shared with its trusted callers. */
static inline int32_t VLS_connection_check_word(int32_t seed, VL_CONNECTION **cell)
{
  const uint64_t address = (uint64_t)(uintptr_t)cell;
  const uint32_t folded = (uint32_t)(address ^ (address >> 32));
  return (int32_t)(((uint32_t)seed * 2654435761u) ^ folded ^ 0x5EED1E55u);
}
/* Makes an empty listed record for a trusted caller that completes it
 * (channel, release, names). 0; -1 for a wrong check word (nothing made);
 * -65 for a null cell; -13 without memory; the set-up or listing status.
 * *cell is NULL on failure. */
VL_ERROR_CODE VLS_connection_make(int32_t check, int32_t seed, VL_CONNECTION **cell);

#ifdef __cplusplus
}
#endif

#endif
