/* The reference-data configuration of the table candidate generator and
 * the index table builder: named variables for tables, columns, index
 * tables, index columns and plug-in functions, filled from a locator's
 * "RD." properties, given their database names, expanded and checked
 * against the database; and the requests whose queries read the tables. */
#ifndef KORAGEO_CONFIG_H
#define KORAGEO_CONFIG_H

#include "korageo_interfaces.h"
#include "korageo_mkey.h"
#include "le_list.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CFG_VARTYPE_TABLE     1
#define CFG_VARTYPE_IDXTABLE  2
#define CFG_VARTYPE_COLUMN    3
#define CFG_VARTYPE_IDXCOLUMN 4
#define CFG_VARTYPE_FUNCTION  5

/* A plug-in function: count 0 writes its output column definition into
 * the buffer; otherwise its result from `count` parameter texts. */
typedef int32_t (*CfgFunctionProc)(int32_t count, char **parameters, void *buffer, int32_t size,
                                   void *property);

typedef struct CfgFunction {
  void *ModuleHandle; /* NULL for a built-in function */
  CfgFunctionProc Func;
  VL_COLUMN_DEF ColumnDef;
  unsigned char *Buffer;
  int32_t BufferSize; /* column size + 1 for a string column, else 16 */
} CfgFunction;

typedef struct CfgVar {
  char Name[32];
  char Value[128];
  char ExData1[128];
  char ExData2[128];
  int32_t type;
  int32_t Required;
  CfgFunction *ClientPtr;
} CfgVar;

typedef struct TableACGCfg TableACGCfg;

typedef struct Request Request;

#define INTNODE_MAX_SEGMENTS 16

/* An end node of candidate lines in an intersection search: for each side
 * (0 the left request, 1 the right), the positions of its lines'
 * candidates and whether the node is the line's first ('0') or last ('1')
 * vertex. */
typedef struct IntNodeInfo {
  double Pt[2];
  int32_t NumSegs[2];
  int32_t Segs[2][INTNODE_MAX_SEGMENTS];
  char EndFlags[2][INTNODE_MAX_SEGMENTS];
} IntNodeInfo;

/* A bound parameter of a query's prepared clause and the buffer its value
 * is read from at each run. */
typedef struct QueryDynParam {
  DynParamDesc Desc;
  void *Value;
} QueryDynParam;

/* A query of a request: its name, its joined "Where" text, the engine whose
 * current row filters read, and the bound parameters of its clause. */
/* A field of candidate texts a query maps and the column it reads. */
typedef struct QueryField {
  MField Field;
  CfgVar *Column;
} QueryField;

typedef struct Query {
  char Name[32];
  char *WhereText; /* the joined "Where" values */
  Request *Owner;
  IQueryEngine *Engine;
  IDynamicQE *DynQE; /* the engine's prepared clauses, or NULL */
  List *DynParams;   /* of QueryDynParam, in clause order */
  List *WhereExprs;  /* of WhereExpr: Where, FallbackWhere, InvariantWhere, ConditionalWhere */
  List *MFields;     /* of QueryField, in "MF" order */
  List *Filter;      /* the row filter's entries, empty without one */
  List *FilterSrcColumnRefs; /* of SrcColumnRef */
  int32_t ShapeColumnInd;    /* the shape column of reverse searches, -1 until found */
  LE_SHAPE *RowShape;        /* stands for the row's shape while a candidate is built */
  int16_t NumColumns;
  VL_COLUMN_DEF *ColumnDefs; /* described on the first run */
} Query;

struct Request {
  MKey *MatchKey; /* the key of the address being located */
  List *Candidates; /* candidate texts of the current search */
  LE_SHAPE **Shapes; /* the shapes of the current search's candidates */
  int32_t NumShapes;
  int32_t ShapesCapacity;
  double ReverseMinDistance; /* the nearest distance over all queries of a reverse search */
  List *IntNodes;            /* of IntNodeInfo: end nodes of the current intersection search */
  List *MFields; /* the match rule file's fields, then "Shape" and "ID" */
  List *Queries; /* of Query, in reading order */
  char *CandBuffer;
  int32_t CandBufferSize;
  int32_t ShapeValueOffset;
  int32_t IDValueOffset;
  TableACGCfg *Cfg;
};

struct TableACGCfg {
  LE_INSTANCE *LeInstance;
  int32_t NumProperties;
  LE_PROPERTY **Properties; /* the "RD." properties, sorted */
  List *Vars;
  IDBEnv *DBEnv;
  Request NormalRequest;
  Request IntsecRequest[2];
  int32_t SupportIntersections;
  int32_t IsIntersection;
  List *IntersectionCandidates;
  List *IntNodes; /* of IntNodeInfo: the nodes both intersection requests share */
  LE_COORDREF *Coordref;
  int32_t shape_type;
  int32_t is_3D;
  int32_t is_measured;
  int32_t SpellingThreshold;
  int32_t PropertiesRead;
  List *IdxBuilders; /* of IdxTableBuilder (korageo_index_tables.h); made by the factory only */
};

/* A variable with its texts cut to their widths and trimmed; -65 for a
 * NULL `out`, -12 when out of memory. */
int32_t CfgVar_create(CfgVar **out, const char *name, const char *value, const char *ex_data1,
                      const char *ex_data2, int32_t type);

/* A new configuration on `*out`. */
int32_t TableACGCfg_init(TableACGCfg **out, LE_INSTANCE *instance);
int32_t TableACGCfg_read_properties(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t count,
                                    LE_PROPERTY **properties);
typedef int32_t (*TableACGCfg_field_callback)(void *target, int32_t count,
                                              LE_PROPERTY **properties, int32_t num_fields,
                                              char **fields);
int32_t TableACGCfg_read_property(void *target, int32_t count, LE_PROPERTY **properties,
                                  const char *name, TableACGCfg_field_callback callback);
/* Splits an RD list value in place into at most four fields; returns
 * their number (`fields` gets 4 entries, missing ones empty). */
int32_t TableACGCfg_split_fields(char *value, char **fields);
int32_t TableACGCfg_add_variable(TableACGCfg *cfg, const char *name, const char *value,
                                 const char *ex_data1, const char *ex_data2, int32_t type);
int32_t TableACGCfg_set_variable_values(TableACGCfg *cfg, int32_t count, LE_PROPERTY **properties);
int32_t TableACGCfg_validate(TableACGCfg *cfg);
CfgVar *TableACGCfg_find_variable(TableACGCfg *cfg, const char *name, int32_t type);
int32_t TableACGCfg_get_coordref(TableACGCfg *cfg, int32_t *shape_type, LE_COORDREF *coordref,
                                 int32_t *is_3D, int32_t *is_measured);
int32_t TableACGCfg_reusable(TableACGCfg *cfg, int32_t count, LE_PROPERTY **properties);
/* Joins the end nodes of both intersection requests and builds a candidate
 * for each pair of a left and a right street meeting there. */
int32_t TableACGCfg_find_intersections(TableACGCfg *cfg, LE_INSTANCE *instance);
/* Empties the intersection candidates (freeing their node shapes through
 * the left request) and the joined nodes. */
void TableACGCfg_free_intersections(TableACGCfg *cfg);
void TableACGCfg_delete(TableACGCfg *cfg);

int32_t Request_init(Request *request, TableACGCfg *cfg);
void Request_delete(Request *request);
/* `key` is "FileMAT" or "IntFileMAT". */
int32_t Request_get_match_rules(Request *request, int32_t count, LE_PROPERTY **properties,
                                const char *key);
int32_t Request_add_query(void *request, int32_t count, LE_PROPERTY **properties,
                          int32_t num_fields, char **fields);
/* Appends a bound parameter read from `value` at each run of the query's
 * clause; -65 for a NULL argument, -12 when out of memory. */
int32_t Query_add_dynamic_parameter(Query *query, const DynParamDesc *desc, void *value);

#ifdef __cplusplus
}
#endif

#endif
