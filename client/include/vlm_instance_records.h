/* Records of instance administration, the server configuration and the
 * small exchange records (date, message, request), with their XDR forms. */
#ifndef VLM_INSTANCE_RECORDS_H
#define VLM_INSTANCE_RECORDS_H

#include "vlm_release.h"

#include <rpc/xdr.h>
#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VL_INSTANCE_ACCEPTING 1
#define VL_INSTANCE_BLOCKING  2

#define VL_INSTANCE_PATH_SIZE 512

typedef struct VL_INSTANCE_CONFIG {
  int32_t max_connections;
  int32_t max_locks;
  int32_t reserved1;
  int32_t reserved2;
  int32_t reserved3;
  int32_t child_timeout;
  int32_t min_net_block_size;
  int32_t max_net_block_size;
  int32_t min_net_obj_count;
  int32_t max_mem_dissolve;
  int32_t max_blob_size;
  int32_t max_mem_blob;
  int32_t auto_commit_freq;
  int32_t max_init_feats;
  int32_t max_distinct;
  int32_t max_streams;
  int32_t reserved4;
  int32_t max_layers;
  int32_t max_registrations;
  int32_t reserved5;
  int32_t shape_point_buf_size;
  int32_t attribute_buf_size;
  int32_t blob_buf_size;
  int32_t reserved6;
  int32_t max_array_size;
  int32_t max_array_bytes;
  int32_t max_time_diff;
  char home_path[VL_INSTANCE_PATH_SIZE];
  char log_path[VL_INSTANCE_PATH_SIZE];
  char tmp_path[VL_INSTANCE_PATH_SIZE];
  int32_t dbms_id;
  int32_t reserved7;
  int32_t client_count;
  int32_t state_caching;
  int32_t tcp_keepalive;
  int32_t instance_read_only;
  int32_t default_precision; /* 32 or 64 */
  int32_t state_autolocking;
} VL_INSTANCE_CONFIG;

typedef struct VL_INSTANCE_STATUS {
  VL_RELEASE release; /* the listener's */
  int32_t connections;
  int32_t system_mode; /* VL_INSTANCE_ACCEPTING or VL_INSTANCE_BLOCKING */
} VL_INSTANCE_STATUS;

#define VL_INSTANCE_NAME_SIZE 33

typedef struct VL_INSTANCE_USER {
  int32_t svrpid;
  int32_t cstime;
  int32_t xdr_needed;
  char sysname[VL_INSTANCE_NAME_SIZE];
  char nodename[VL_INSTANCE_NAME_SIZE];
  char username[VL_INSTANCE_NAME_SIZE];
} VL_INSTANCE_USER;

typedef struct VL_INSTANCE_STATS {
  int32_t pid;
  int32_t rcount;
  int32_t wcount;
  int32_t opcount;
  int32_t numlocks;
  int32_t fb_partial;
  int32_t fb_count;  /* buffers loaded */
  int32_t fb_shapes; /* shapes buffered */
  int32_t fb_kbytes;
} VL_INSTANCE_STATS;

typedef struct VL_INSTANCE_LOCK {
  int32_t pid;
  int16_t layer_id;
  int32_t lock_type;
} VL_INSTANCE_LOCK;

typedef struct VL_INSTANCE_STATE_LOCK {
  int32_t pid;
  int32_t state_id;
  int16_t lock_type;
} VL_INSTANCE_STATE_LOCK;

typedef struct VL_INSTANCE_TABLE_LOCK {
  int32_t pid;
  int32_t registration_id;
  int16_t lock_type;
} VL_INSTANCE_TABLE_LOCK;

typedef struct VL_INSTANCE_VERSION_LOCK {
  int32_t pid;
  int32_t version_id;
  int16_t lock_type;
} VL_INSTANCE_VERSION_LOCK;

#define VL_SERVERINFO_PATH_SIZE 512

typedef struct VL_SERVERINFO {
  int32_t Max_connections;
  int32_t reserved1[7];
  int32_t Child_timeout;
  int32_t Min_net_block_size;
  int32_t Max_net_block_size;
  int32_t Min_net_obj_count;
  int32_t Max_blob_size;
  int32_t Max_mem_blob;
  int32_t Auto_commit_freq;
  int32_t Max_init_feats;
  int32_t Max_distinct;
  int32_t reserved2; /* travels to older peers only */
  int32_t Stream_pool_size;
  int32_t ShPts_buf_size;
  int32_t Attr_buf_size;
  int32_t reserved3;
  int32_t Raster_buf_size;
  int32_t Max_array_size;
  int32_t Max_array_bytes;
  int32_t Max_time_diff;
  int32_t Status;
  int32_t State_caching;
  int32_t TCP_keepalive;
  int32_t Instance_read_only;
  int32_t Default_precision; /* 32 or 64 */
  int32_t Tlm_interval;
  int32_t Logfile_pool_size;
  int32_t Min_standalone_logs;
  int32_t Max_standalone_logs;
  int32_t Allow_session_logfile;
  int32_t Hold_log_pool_tables;
  int32_t State_autolocking;
  char log_path[VL_SERVERINFO_PATH_SIZE];
  char tmp_path[VL_SERVERINFO_PATH_SIZE];
  char home_path[VL_SERVERINFO_PATH_SIZE];
  /* The older form ends here. */
  int32_t client_count;
  int32_t dbms_id;
  int32_t dbms_properties;
  char dbms_version[128];
  char OS_name[64];
  char OS_version[128];
  int32_t Layer_autolocking;
  int32_t Int64_types;
  int32_t LargeIdBlock;
  int32_t SmallIdBlock;
  int32_t Errlog_mode;
  int32_t Procstats;
  int32_t Precision10;
  int32_t Detect8XNullShape;
  int32_t DisableAutoReg;
  int32_t DisableDC;
} VL_SERVERINFO;

/* Size of the older form of the server configuration. */
#define VL_SERVERINFO_TECHPRV_SIZE 1688

#define VL_MESSAGE_TEXT_SIZE 513

typedef struct VL_MESSAGE {
  int32_t code;
  char text[VL_MESSAGE_TEXT_SIZE];
} VL_MESSAGE;

typedef struct VL_REQUEST {
  int32_t code;
  char name[64];
  char user[64]; /* at most 32 characters */
  char text1[32];
  char text2[32];
  char text3[32];
  char tag[12]; /* at most 10 characters */
  int32_t values[5];
} VL_REQUEST;

/* The nine numbers of the broken-down time; a reader clears the record
 * first, so the zone fields come back empty. */
bool_t xdr_VL_DATE(XDR *xdrs, struct tm *date);
bool_t xdr_MESSAGE(XDR *xdrs, VL_MESSAGE *message);
bool_t xdr_REQUEST(XDR *xdrs, VL_REQUEST *request);

/* The older forms leave fields they lack as an older peer would have them:
 * cleared, or default_precision 32. */
bool_t xdr_VL_INSTANCE_CONFIG(XDR *xdrs, VL_INSTANCE_CONFIG *config);
bool_t xdr_VL_INSTANCE_CONFIG_83(XDR *xdrs, VL_INSTANCE_CONFIG *config);
bool_t xdr_VL_INSTANCE_CONFIG_801(XDR *xdrs, VL_INSTANCE_CONFIG *config);
bool_t xdr_VL_INSTANCE_CONFIG_30(XDR *xdrs, VL_INSTANCE_CONFIG *config);

bool_t xdr_VL_INSTANCE_STATUS(XDR *xdrs, VL_INSTANCE_STATUS *status);
bool_t xdr_VL_INSTANCE_STATUS_83(XDR *xdrs, VL_INSTANCE_STATUS *status);
/* Names longer than 32 characters are refused. */
bool_t xdr_VL_INSTANCE_USER(XDR *xdrs, VL_INSTANCE_USER *user);
bool_t xdr_VL_INSTANCE_STATS(XDR *xdrs, VL_INSTANCE_STATS *stats);
bool_t xdr_VL_INSTANCE_LOCK(XDR *xdrs, VL_INSTANCE_LOCK *lock);
bool_t xdr_VL_INSTANCE_STATE_LOCK(XDR *xdrs, VL_INSTANCE_STATE_LOCK *lock);
bool_t xdr_VL_INSTANCE_TABLE_LOCK(XDR *xdrs, VL_INSTANCE_TABLE_LOCK *lock);
bool_t xdr_VL_INSTANCE_VERSION_LOCK(XDR *xdrs, VL_INSTANCE_VERSION_LOCK *lock);

/* Native images; readers take every field from its offset. */
#define VLS_INSTANCE_STATUS_IMAGE_SIZE 124
#define VLS_INSTANCE_USER_IMAGE_SIZE   112
#define VLS_INSTANCE_STATS_IMAGE_SIZE  36
#define VLS_INSTANCE_LOCK_IMAGE_SIZE   12
void VLS_put_instance_status_image(const VL_INSTANCE_STATUS *status, unsigned char *image);
void VLS_get_instance_status_image(const unsigned char *image, VL_INSTANCE_STATUS *status);
void VLS_put_instance_user_image(const VL_INSTANCE_USER *user, unsigned char *image);
void VLS_get_instance_user_image(const unsigned char *image, VL_INSTANCE_USER *user);
void VLS_put_instance_stats_image(const VL_INSTANCE_STATS *stats, unsigned char *image);
void VLS_get_instance_stats_image(const unsigned char *image, VL_INSTANCE_STATS *stats);
void VLS_put_instance_lock_image(const VL_INSTANCE_LOCK *lock, unsigned char *image);
void VLS_get_instance_lock_image(const unsigned char *image, VL_INSTANCE_LOCK *lock);
void VLS_put_instance_state_lock_image(const VL_INSTANCE_STATE_LOCK *lock, unsigned char *image);
void VLS_get_instance_state_lock_image(const unsigned char *image, VL_INSTANCE_STATE_LOCK *lock);
void VLS_put_instance_table_lock_image(const VL_INSTANCE_TABLE_LOCK *lock, unsigned char *image);
void VLS_get_instance_table_lock_image(const unsigned char *image, VL_INSTANCE_TABLE_LOCK *lock);
void VLS_put_instance_version_lock_image(const VL_INSTANCE_VERSION_LOCK *lock,
                                         unsigned char *image);
void VLS_get_instance_version_lock_image(const unsigned char *image,
                                         VL_INSTANCE_VERSION_LOCK *lock);

/* The server configuration's older image: its first
 * VL_SERVERINFO_TECHPRV_SIZE bytes, every word through State_autolocking
 * (reserved words included) and the three paths. */
void VLS_put_serverinfo_image(const VL_SERVERINFO *info, unsigned char *image);
void VLS_get_serverinfo_image(const unsigned char *image, VL_SERVERINFO *info);

/* The older form serves peers below release 89002; it leaves the fields
 * after home_path as they were. */
bool_t xdr_SERVERINFO(XDR *xdrs, VL_SERVERINFO *info);
bool_t xdr_SERVERINFO_TechPrv(XDR *xdrs, VL_SERVERINFO *info);

#ifdef __cplusplus
}
#endif

#endif
