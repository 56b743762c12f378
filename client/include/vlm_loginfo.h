/* Log-file information records: the name, target and behaviour of a
 * stored list of row ids. */
#ifndef VLM_LOGINFO_H
#define VLM_LOGINFO_H

#include "vlm_error.h"
#include "vlm_reginfo.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of VL_LOGINFO.flags. */
#define VL_LOG_PERSISTENT   0x1
#define VL_LOG_TABLE_TARGET 0x2
#define VL_LOG_LAYER_TARGET 0x4
#define VL_LOG_DELETE_MODE  0x8
#define VL_LOG_SESSION      0x10 /* the server's */
#define VL_LOG_STANDALONE   0x20 /* the server's */
#define VL_LOG_TEMPORARY    0x40 /* the server's */

/* Accessor codes. */
#define VL_LOG_PERSISTENCE_ON  1
#define VL_LOG_PERSISTENCE_OFF 2
#define VL_LOG_TARGET_TABLE    1
#define VL_LOG_TARGET_LAYER    2

#define VL_LOG_NAME_SIZE   226
#define VL_LOG_COLUMN_SIZE 32

/* The descriptor of a log file that a connection has open. */
typedef int32_t VL_LOG;

/* Tag "LoG" while valid, "gOl" after free. */
typedef struct VL_LOGINFO {
  char tag[4];
  char logfile_name[VL_LOG_NAME_SIZE];
  char table_name[VL_LOG_NAME_SIZE];
  char spatial_column[VL_LOG_COLUMN_SIZE];
  int32_t registration_id; /* the server's */
  int32_t logfile_id;
  int32_t logfile_data_id; /* the server's */
  int32_t flags;
  uint32_t session_tag; /* the server's */
  int32_t reserved;     /* the server's, carried unchanged */
  VL_REGINFO registration;
  int32_t pool_id; /* above 0: ids kept in a pooled table */
  char idtable_database[32];
  char idtable_owner[32];
  char idtable_name[226];
  char padding[2];
} VL_LOGINFO;

/* 1 for a record that is not NULL and carries the tag, else 0. */
int32_t VLS_loginfo_is_ok(const VL_LOGINFO *loginfo);
/* Every operation but create and free gives -249 for an invalid record. */
/* A zeroed record with tag and flags 8: 0, -65 NULL cell, -999 no memory. */
VL_ERROR_CODE VLS_loginfo_create(VL_LOGINFO **cell);
/* Writes the freed tag and frees the record; NULL is ignored. */
void VLS_loginfo_free(VL_LOGINFO *loginfo);
VL_ERROR_CODE VLS_loginfo_duplicate(const VL_LOGINFO *source, VL_LOGINFO *target);
VL_ERROR_CODE VLS_loginfo_get_id(const VL_LOGINFO *loginfo, int32_t *id);
/* name holds VL_LOG_NAME_SIZE characters. */
VL_ERROR_CODE VLS_loginfo_get_name(const VL_LOGINFO *loginfo, char *name);
/* Keeps at most 225 characters. */
VL_ERROR_CODE VLS_loginfo_set_name(VL_LOGINFO *loginfo, const char *name);
/* kind VL_LOG_TARGET_*; table holds VL_LOG_NAME_SIZE characters, column
 * VL_LOG_COLUMN_SIZE. -65 for a NULL output. */
VL_ERROR_CODE VLS_loginfo_get_target_object(const VL_LOGINFO *loginfo, int32_t *kind, char *table,
                                            char *column);
/* -65 for a kind outside 1..2 or a NULL table; -66 for a layer target
 * without a column. Keeps persistence and delete mode. */
VL_ERROR_CODE VLS_loginfo_set_target_object(VL_LOGINFO *loginfo, int32_t kind, const char *table,
                                            const char *column);
VL_ERROR_CODE VLS_loginfo_get_persistence(const VL_LOGINFO *loginfo, int32_t *persistence);
/* -66 outside VL_LOG_PERSISTENCE_ON/OFF; OFF also clears the server bits. */
VL_ERROR_CODE VLS_loginfo_set_persistence(VL_LOGINFO *loginfo, int32_t persistence);
VL_ERROR_CODE VLS_loginfo_get_delete_mode(const VL_LOGINFO *loginfo, int32_t *mode);
/* -66 outside 0..1. */
VL_ERROR_CODE VLS_loginfo_set_delete_mode(VL_LOGINFO *loginfo, int32_t mode);

#ifdef __cplusplus
}
#endif

#endif
