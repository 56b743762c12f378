/* Query records: SQL constructs, bound-parameter descriptions, index
 * definitions and the query information record. */
#ifndef VLM_QUERY_RECORDS_H
#define VLM_QUERY_RECORDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Tables and where clause of a query. */
typedef struct VL_SQL_CONSTRUCT {
  int32_t num_tables;
  char **tables;
  char *where;
} VL_SQL_CONSTRUCT;

/* Description of one parameter marker. */
typedef struct VL_INPUT_DESC {
  int32_t vlm_type; /* VL_COLUMN_TYPE */
  int32_t size;
} VL_INPUT_DESC;

/* The caller's value and null indicator of one parameter marker; the
 * record refers to them, it does not copy them. */
typedef struct VL_INPUT_VALUE {
  void *value;
  int16_t *indicator;
} VL_INPUT_VALUE;

/* Size of an index definition's column-name slot, NUL included. */
#define VL_INDEX_COLUMN_NAME_SIZE 33

/* Index definition. */
typedef struct VL_INDEX_DEF {
  int16_t num_columns;
  char **column_names; /* one block: pointers, then 33-byte slots */
  char index_name[32];
  int32_t unique;     /* 1 unique */
  int32_t *ascending; /* per column; 1 ascending */
} VL_INDEX_DEF;

/* Query types. */
#define VL_QUERYTYPE_ATTRIBUTE_FIRST 1
#define VL_QUERYTYPE_JFA             2
#define VL_QUERYTYPE_JSF             3
#define VL_QUERYTYPE_JSFA            4
#define VL_QUERYTYPE_V3              5

/* The query builder's select, from and where objects (tags "QuS", "QuF",
 * "QuW"), which the query information also embeds (tag words 0 there).
 * Their entries are completed in vlm_query_builder.h. */
struct VL_QUERYCOLUMN;
struct VL_QUERYJOIN;
struct VL_QUERYWHERE_ENTRY;

typedef struct VL_QUERYSELECT {
  char tag[4];
  int32_t num_columns;
  struct VL_QUERYCOLUMN *columns;
} VL_QUERYSELECT;

typedef struct VL_QUERYFROM {
  char tag[4];
  int32_t join_mode; /* 0 undecided, 1 joins, 2 plain table list */
  int32_t num_elements;
  struct VL_QUERYJOIN *elements;
} VL_QUERYFROM;

typedef struct VL_QUERYWHERE {
  char tag[4];
  int32_t num_constraints;
  struct VL_QUERYWHERE_ENTRY *constraints;
} VL_QUERYWHERE;

/* Row widths of the query information's texts, NUL included. */
#define VL_QUERYINFO_COLUMN_SIZE 260
#define VL_QUERYINFO_HINT_SIZE   1024

/* Query information. Tag "QuE". Every pointer is owned by the record
 * except the parameter values. */
typedef struct VL_QUERYINFO {
  char tag[4];
  VL_QUERYSELECT select_info;
  VL_QUERYFROM from_info;
  VL_QUERYWHERE where_info;
  char *groupby;
  char *having;
  char *orderby;
  char *logfile;
  int32_t num_columns;
  char **columns; /* one block: pointers, then rows */
  VL_SQL_CONSTRUCT *construct;
  int32_t query_type; /* VL_QUERYTYPE_* */
  char *by_clause;
  int32_t num_hints;
  char **hints;        /* one block: pointers, then rows */
  int32_t entity_type; /* shape-kind mask */
  int16_t num_params;
  VL_INPUT_DESC *param_descs;
  VL_INPUT_VALUE *param_values;
  int32_t num_xpath_exprs;
  char **xpath_exprs;
  char **xpath_tables;
  char **xpath_columns;
  int32_t num_doc_props;
  int32_t *doc_props;
  char **doc_prop_tables;
  char **doc_prop_columns;
} VL_QUERYINFO;

/* Empties every field from the log file on and sets the query type to
 * VL_QUERYTYPE_JSFA; the tag, the three parts and the group by, having and
 * order by texts stay. Frees nothing. Nothing for NULL. */
void VLS_initialize_queryinfo(VL_QUERYINFO *info);

#ifdef __cplusplus
}
#endif

#endif
