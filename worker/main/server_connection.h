/* The worker's record of one client connection: every request handler,
 * worker operation and DBMS-layer callback receives it. Zero-filled when
 * made; the start-up fills it from the arguments, the start parameters and
 * the server configuration. */
#ifndef WORKER_MAIN_SERVER_CONNECTION_H
#define WORKER_MAIN_SERVER_CONNECTION_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "vlm_bitmap.h"
#include "vlm_channel.h"
#include "vlm_codepage.h"
#include "vlm_dbinstance.h"
#include "vlm_dbmessages.h"
#include "vlm_dbprocess.h"
#include "vlm_errlog.h"
#include "vlm_error.h"
#include "vlm_instance_records.h"
#include "vlm_listener.h"
#include "vlm_release.h"
#include "vlm_smserver.h"
#include "vlm_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SV_NAME_SIZE 64
#define SV_PATH_SIZE 4096

/* The worker's own release. */
#define SV_RELEASE_TEXT   "9.1"
#define SV_RELEASE_NUMBER 91003

/* One cached id bitmap of the connection: the registrations flagged as
 * modified in the state. */
typedef struct SV_BITMAP_NODE {
  int32_t state_id;
  VLS_Bitmap *bitmap;
  struct SV_BITMAP_NODE *next;
} SV_BITMAP_NODE;

typedef struct Registration_Cache Registration_Cache;

typedef struct Server_Connection {
  int32_t vlm_id;
  int32_t client_pid;
  int32_t socket;
  char client_host[SV_NAME_SIZE];
  char user_name[SV_NAME_SIZE];
  char instance_name[SV_NAME_SIZE];
  int32_t connection_kind;
  int32_t wire_encoding;
  int32_t layer_capacity;
  int32_t connect_timeout;
  int32_t max_blob_size;
  int32_t blob_memory;
  int32_t autocommit_interval;
  int32_t max_distinct;
  char home_path[SV_PATH_SIZE];
  char logs_parameter[SV_PATH_SIZE];
  char temp_path[SV_PATH_SIZE];
  VL_RELEASE server_release; /* reserved: the lowest server release */
  VL_STREAM_SPEC stream_spec;
  VL_STREAM_SPEC stream_spec_limits;
  Server_Stream *streams; /* the client's streams, in creation order */
  int32_t stream_count;
  int32_t next_stream_id;
  SV_POOL_RECORD *buffer_pool; /* pooled transfer buffers, newest first */
  SV_STATE_SELECTION state_slot; /* the state cache's own slot */
  int32_t max_array_bytes;
  CODEPAGE code_page;
  char converted_user_name[SV_NAME_SIZE];
  SM_SERVER *sm_server;
  pinfo_record_t *pinfo;
  Registration_Cache *registry;
  int32_t state_caching;
  int32_t direct_connection;
  int32_t own_process;
  VL_MESSAGE_CATALOGUE *messages; /* null: no localized messages */
  int32_t in_user_transaction;
  VL_ERROR error;
  int32_t instance_open;
  int32_t command;
  int32_t request_cut_short; /* a read of the request failed: the channel is out of step */
  CHANLSYS *channel;
  DB_INSTANCE *dbms;
  struct Server_Connection *next;
  int32_t read_only;
  int32_t read_only_status;
  int32_t peer_release;
  int32_t default_precision;
  int32_t tlm_interval;
  VLS_ERROR_LOG error_log;
  int32_t state_auto_locking;
  SV_BITMAP_NODE *bitmaps; /* cached id bitmaps, counted by bitmap_count */
  int32_t bitmap_count;
  void *bitmap_scratch; /* scratch buffer of the bitmap users, bitmap_scratch_size bytes */
  int32_t bitmap_scratch_size;
  int32_t large_id_block;
  int32_t small_id_block;
  int32_t layer_auto_locking;
  VL_SERVERINFO *server_info;
  int32_t *application_ids; /* declared by the client, application_id_count of them */
  int32_t application_id_count;
  /* Kind 3: the local address the client reached the listener on, which
   * the worker listens on, and the key the client must send first (wiped
   * once the client is taken). */
  char listen_address[SV_NAME_SIZE];
  char client_key[VLS_WORKER_KEY_SIZE + 1];
} Server_Connection;

/* Head of every record made in this library instance, newest first. */
extern Server_Connection *Server_Connection_List_Head;

/* A zero-filled record linked at the head of the list (under the list's
 * lock: direct connections may start at once); null when out of memory. */
Server_Connection *SV_connection_create(void);
/* Unlinks the record (nothing when it is not on the list) and frees it. */
void SV_connection_free(Server_Connection *conn);

#ifdef __cplusplus
}
#endif

#endif
