/* Query builder objects: the entries of the select, from and where parts
 * (vlm_query_records.h), query tables, the attribute, spatial and XML
 * constraints and shape sources.
 *
 * Each object starts with a four-byte tag: three letters and a NUL while it
 * is valid, the reversed letters in swapped case once it is freed. The
 * constraint records held in where entries and the parts embedded in a query
 * information record leave their tag words unused; select entries carry
 * "QuC" and the tables of join elements are whole tagged copies. */
#ifndef VLM_QUERY_BUILDER_H
#define VLM_QUERY_BUILDER_H

#include "gk_types.h"
#include "vlm_query_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct VL_SHAPE;
struct VL_RASCONSTRAINT;

#define VL_QUERYCOLUMN_TAG               "QuC"
#define VL_QUERYCOLUMN_FREED_TAG         "cUq"
#define VL_QUERYSELECT_TAG               "QuS"
#define VL_QUERYSELECT_FREED_TAG         "sUq"
#define VL_QUERYTABLE_TAG                "QuT"
#define VL_QUERYTABLE_FREED_TAG          "tUq"
#define VL_QUERYFROM_TAG                 "QuF"
#define VL_QUERYFROM_FREED_TAG           "fUq"
#define VL_ATTRIBUTECONSTRAINT_TAG       "AtC"
#define VL_ATTRIBUTECONSTRAINT_FREED_TAG "cTa"
#define VL_XMLCONSTRAINT_TAG             "XmC"
#define VL_XMLCONSTRAINT_FREED_TAG       "cMx"
#define VL_SHAPESOURCE_TAG               "ShS"
#define VL_SHAPESOURCE_FREED_TAG         "sHs"
#define VL_SPATIALCONSTRAINT_TAG         "SpC"
#define VL_SPATIALCONSTRAINT_FREED_TAG   "cPs"
#define VL_QUERYWHERE_TAG                "QuW"
#define VL_QUERYWHERE_FREED_TAG          "wUq"

/* Text field sizes, NUL included. */
#define VL_QUERYTABLE_NAME_SIZE      226
#define VL_QUERYTABLE_ALIAS_SIZE     32
#define VL_XMLCONSTRAINT_TABLE_SIZE  226
#define VL_XMLCONSTRAINT_COLUMN_SIZE 32
#define VL_SHAPESOURCE_TABLE_SIZE    160
#define VL_SHAPESOURCE_COLUMN_SIZE   32

/* One selected column; also the layout of a select part's entries. */
struct VL_QUERYCOLUMN {
  char tag[4];
  char *name; /* owned, or NULL */
};
typedef struct VL_QUERYCOLUMN VL_QUERYCOLUMN;

/* A table of a from part. Holds no pointers: copied as a whole. */
typedef struct VL_QUERYTABLE {
  char tag[4];
  char name[VL_QUERYTABLE_NAME_SIZE];
  char alias[VL_QUERYTABLE_ALIAS_SIZE];
} VL_QUERYTABLE;

/* One element of a from part: a table, or two tables and their join. */
struct VL_QUERYJOIN {
  VL_QUERYTABLE *left_table;  /* owned copy, or NULL */
  int32_t join_type;          /* 0: none */
  int32_t constraint_type;    /* 0: none */
  char *constraint_spec;      /* owned join condition, or NULL */
  VL_QUERYTABLE *right_table; /* owned copy, or NULL */
};
typedef struct VL_QUERYJOIN VL_QUERYJOIN;

/* A where text and its parameter markers. The values and indicators are
 * the caller's, referenced and never copied. */
typedef struct VL_ATTRIBUTECONSTRAINT {
  char tag[4];
  char *where_clause; /* owned, or NULL */
  int16_t num_parameters;
  VL_INPUT_DESC *param_descs;   /* num_parameters entries */
  VL_INPUT_VALUE *param_values; /* num_parameters entries */
} VL_ATTRIBUTECONSTRAINT;

/* An XPath expression on one XML column. */
typedef struct VL_XMLCONSTRAINT {
  char tag[4];
  char *xpath_expr; /* owned, or NULL */
  char table[VL_XMLCONSTRAINT_TABLE_SIZE];
  char column[VL_XMLCONSTRAINT_COLUMN_SIZE];
} VL_XMLCONSTRAINT;

/* Where the shapes of a spatial constraint come from. A new one has type
 * 0, empty texts, the empty envelope and no shape. */
typedef struct VL_SHAPESOURCE {
  char tag[4];
  int32_t source_type; /* 0 table column, 1 row id, 2 envelope, 3 shape */
  char table[VL_SHAPESOURCE_TABLE_SIZE];
  char column[VL_SHAPESOURCE_COLUMN_SIZE];
  VL_ENVELOPE envelope;
  int32_t shape_id;
  int32_t num_shapes;       /* 0 or 1 */
  struct VL_SHAPE **shapes; /* num_shapes owned shapes, or NULL */
} VL_SHAPESOURCE;

/* A spatial constraint: two shape sources related by a search method. */
typedef struct VL_SPATIALCONSTRAINT {
  char tag[4];
  int32_t entity_type;              /* entity-type mask */
  VL_SHAPESOURCE *primary_filter;   /* owned */
  int32_t predicate;                /* search method code */
  char *optional_filter;            /* owned predicate text, or NULL */
  VL_SHAPESOURCE *secondary_filter; /* owned */
} VL_SPATIALCONSTRAINT;

/* VL_QUERYWHERE_ENTRY.constraint_type */
#define VL_CONSTRAINT_ATTRIBUTE 0
#define VL_CONSTRAINT_SPATIAL   1
#define VL_CONSTRAINT_RASTER    2
#define VL_CONSTRAINT_XML       3

/* One constraint of a where part: its type, then room for the largest
 * constraint record. The entry owns what its record points to; the
 * record's tag word is unused. A raster entry keeps its raster
 * constraint's pointer at the record's start. */
struct VL_QUERYWHERE_ENTRY {
  int32_t constraint_type;
  union {
    VL_ATTRIBUTECONSTRAINT attribute;
    VL_SPATIALCONSTRAINT spatial;
    VL_XMLCONSTRAINT xml;
    struct VL_RASCONSTRAINT *raster;
  } constraint;
};
typedef struct VL_QUERYWHERE_ENTRY VL_QUERYWHERE_ENTRY;

#ifdef __cplusplus
}
#endif

#endif
