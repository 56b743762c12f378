/* The connection record: one per link between a client program and its
 * worker, owned by the program through its handle. */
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
  char password[VL_CONNECTION_NAME_SIZE];
  VL_RELEASE release;          /* the worker's release, read at start-up */
  char **login;                /* during creation only: {user, password} of the creating call */
  int32_t concurrency;         /* VL_CONCURRENCY_POLICY */
  VLS_THREADLOCK *thread_lock; /* policy 1 */
  VLS_MUTEX *mutex;            /* policies 2 and 3 */
  int32_t max_blob_size;
  int32_t shape_attr_mode;
  char **shape_attr_names; /* owned */
  int32_t layer_list_state;
  int32_t num_layers;
  VL_LAYERINFO **layers; /* cached list: record pointers, then the records, one block; owned */
  VL_ERROR error;        /* the last error */
  int32_t pool_size;     /* stream pool size word */
  int32_t num_sql_functions;
  char **sql_functions; /* owned, each entry too */
  int32_t qualify_flags;
  char qualify_chars[4];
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

/* Prepares a zero-filled record: tag "Yow", no options, no worker library,
 * the three database names empty. */
void VLS_connection_init(VL_CONNECTION *connection);

#ifdef __cplusplus
}
#endif

#endif
