/* Records of registered columns, metadata, states, versions, locks,
 * locators, column definitions and column statistics. */
#ifndef VLM_TABLE_RECORDS_H
#define VLM_TABLE_RECORDS_H

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Registered column. Tag "CoL". */
typedef struct VL_COLUMNINFO {
  char tag[4];
  char database[32];
  char owner[32];
  char table_name[160];
  char column_name[32];
  int32_t vlm_type;
  int32_t size;
  int32_t decimal_digits;
  int32_t column_flags; /* bits 0-1 row-id kind, 0x4 nulls allowed */
  int32_t object_id;
  char description[64];
} VL_COLUMNINFO;

/* Metadata row. Tag "MtD". */
typedef struct VL_METADATAINFO {
  char tag[4];
  int32_t record_id;
  char object_name[160];
  char object_database[32];
  char object_owner[32];
  int32_t object_type; /* 1 table */
  char class_name[32];
  char property[32];
  char value[255];
  char description[64];
  char padding;
  uint32_t date_modified;
} VL_METADATAINFO;

/* State. Tag "StA". */
typedef struct VL_STATEINFO {
  char tag[4];
  int32_t id;
  char owner[32];
  uint32_t creation_time;
  uint32_t closing_time; /* 0 while open */
  int32_t lineage_name;
  int32_t lineage_length; /* state ids in the lineage */
  unsigned char *lineage; /* owned: varLONG byte count, then varLONG ids */
} VL_STATEINFO;

/* Version. Tag "VeR". */
typedef struct VL_VERSIONINFO {
  char tag[4];
  char name[64];
  char owner[32];
  int32_t version_id;
  uint32_t access;
  int32_t state_id;
  char description[64];
  char parent_name[64];
  char parent_owner[32];
  int32_t parent_version_id;
  uint32_t creation_time;
} VL_VERSIONINFO;

/* Table lock and version lock (the lock mode). */
typedef struct VL_TABLE_LOCK {
  char username[36];
  int32_t lock_type;
} VL_TABLE_LOCK;
typedef VL_TABLE_LOCK VL_VERSION_LOCK;

/* Object lock. Tag "ObL". */
typedef struct VL_OBJECTLOCKINFO {
  char tag[4];
  int32_t pid;
  char owner[32];
  int32_t object_id;
  int32_t object_type;
  int32_t application; /* 1 user, 999 internal, 1001 versioned application */
  int16_t lock_type;
} VL_OBJECTLOCKINFO;

#define VL_LOCATOR_PROPERTY_NAME_SIZE  33
#define VL_LOCATOR_PROPERTY_VALUE_SIZE 256

/* Locator. Tag "LoC". */
typedef struct VL_LOCATORINFO {
  char tag[4];
  int32_t locator_id;
  char name[32];
  char owner[32];
  char category[32];
  int32_t type; /* 0, 1, 2 */
  char description[64];
  int32_t num_properties;
  char **property_names;  /* owned block, or NULL */
  char **property_values; /* owned block, or NULL */
} VL_LOCATORINFO;

/* Row-id kinds of a column: the table's row-id column with ids the system
 * keeps or ids the user gives, or not the row-id column. */
#define VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM  1
#define VL_REGISTRATION_ROW_ID_COLUMN_TYPE_USER 2
#define VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE 3

/* Column definition. */
typedef struct VL_COLUMN_DEF {
  char column_name[32];
  int32_t vlm_type; /* VL_INT16_TYPE, ... (vlm_row.h) */
  int32_t size;
  int16_t decimal_digits;
  int32_t nulls_allowed;
  int16_t row_id_type; /* VL_REGISTRATION_ROW_ID_COLUMN_TYPE_* */
} VL_COLUMN_DEF;

/* One distinct value and the number of rows that hold it; the value by
 * the list's column type (2 integer, 4 float, 5 text, 7 date, 14 16-bit
 * text; nothing for any other type). Texts lie in blocks the list owns. */
typedef struct VL_DISTINCT_VALUE {
  int32_t rows;
  union {
    int32_t integer;
    double number;
    char *text;
    uint16_t *ntext;
    struct tm date;
  } value;
} VL_DISTINCT_VALUE;

/* The distinct values of a column. */
typedef struct VL_DISTINCT_STATS {
  int32_t count;
  int32_t type;              /* a VL_COLUMN_TYPE code */
  VL_DISTINCT_VALUE *values; /* owned; NULL when count is 0 */
} VL_DISTINCT_STATS;

/* Statistics of a column's values; a part that was not asked for stays 0. */
typedef struct VL_STATS {
  int32_t count;
  double min;
  double average;
  double max;
  double std_dev;
  VL_DISTINCT_STATS *distinct; /* owned; NULL unless distinct values were asked for */
} VL_STATS;

#ifdef __cplusplus
}
#endif

#endif
