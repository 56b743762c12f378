/* The expression language of where clauses, query filters and index-table
 * columns: literal text, "$" configuration variables, "%" match-key fields
 * and "@" plug-in function calls, parsed into a list of entries that each
 * answer the same operations. */
#ifndef KORAGEO_EXPR_H
#define KORAGEO_EXPR_H

#include "korageo_config.h"
#include "korageo_matchpref.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ExprEntry ExprEntry;

/* A source column an expression reads and its place in the select list of
 * the query that reads the rows (0 until set). */
typedef struct SrcColumnRef {
  CfgVar *Var;
  int32_t ColumnInd;
} SrcColumnRef;

/* The operations every entry starts with, in this order; an absent one is
 * NULL. `source` is the query whose current row a column value is read
 * from. */
struct ExprEntry {
  /* The entry's text for a where clause; NULL on failure. */
  const char *(*GetFunc)(ExprEntry *self, Request *request);
  void (*FreeFunc)(ExprEntry *self);
  int32_t (*GetDependencyColumns)(ExprEntry *self, List *references, TableACGCfg *cfg);
  int32_t (*GetColumnDef)(ExprEntry *self, IQueryEngine *source, VL_COLUMN_DEF *column);
  int32_t (*GetValue)(ExprEntry *self, IQueryEngine *source, void **value);
  int32_t (*GetStringValue)(ExprEntry *self, IQueryEngine *source, char **text);
  int32_t (*GetFilterValue)(ExprEntry *self, Query *query, void **value);
  void (*NewAddress)(ExprEntry *self);
  /* The entry's text for a prepared clause ("?" for a bound value). */
  int32_t (*GetDynamicFunc)(ExprEntry *self, Query *query, const char **text);
};

/* An empty list of entries that frees them through FreeFunc. */
List *NewExprList(void);
/* An empty list of source column references that owns them. */
List *NewSrcColumnList(void);

/* Parses `text` and appends its entries to `list`; `variables` is the
 * configuration's variable list. 0, -12 out of memory, -1 when a literal
 * entry cannot be made, LE_VLMACG_INVALID_EXPR with the expression and the
 * fault's position for a syntax or reference error (the entries before the
 * fault stay). */
int32_t Expr_init_from_string(List *list, List *variables, TableACGCfg *cfg, const char *text);
int32_t Expr_get_src_columns(List *list, List *references, TableACGCfg *cfg);
/* -1 unless the list holds exactly one entry that describes a column. */
int32_t Expr_get_column_def(List *list, IQueryEngine *source, VL_COLUMN_DEF *column);
int32_t Expr_get_value(List *list, IQueryEngine *source, void **value);
int32_t Expr_get_filter_value(List *list, Query *query, void **values);
void Expr_new_address(List *list);
/* The where-clause text of the whole list; NULL when an entry fails or is
 * out of memory (free() it). */
char *Expr_get_text(List *list, Request *request);
/* The prepared-clause text of the whole list, its bound parameters
 * registered on `query` in clause order (free() it). */
int32_t Expr_get_dynamic_text(List *list, Query *query, char **text);
int32_t ExprEntry_IsFieldEntry(ExprEntry *entry);

ExprEntry *StringEntry_Make(const char *text);
ExprEntry *VarEntry_Make(List *variables, const char *name);
ExprEntry *FunctionEntry_Make(List *variables, const char *name, const char *parameters,
                              TableACGCfg *cfg);
ExprEntry *MatchKeyEntry_Make(const char *name);

#define WHERE_EXPR_TYPE_NORMAL    1
#define WHERE_EXPR_TYPE_COND      2
#define WHERE_EXPR_TYPE_FALLBACK  4
#define WHERE_EXPR_TYPE_INVARIANT 8

/* A where expression of a query: its entries, the match-key field that
 * decides whether a conditional or fallback one is used, the value that
 * excludes it, and its kind. */
typedef struct WhereExpr {
  List *List;
  char *FieldName;
  int32_t type;
  char *ExcludedValue; /* NULL without one */
} WhereExpr;

/* Reads the query's where kinds, "MF" and "Filter" keys from the sorted
 * "RD." properties. */
int32_t Query_read_properties(Query *query, int32_t count, LE_PROPERTY **properties);
/* Makes the query's engine through the configuration's environment: the
 * select list of its present mapped columns, the tables they and its where
 * expressions name, "KORAIndex", "Hints" from its "DBHint" expressions,
 * and the filter's columns found in the select list. */
int32_t Query_prepare(Query *query, LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties);
int32_t Request_prepare(Request *request, LE_INSTANCE *instance, int32_t count,
                        LE_PROPERTY **properties);
/* The where clause of the expressions the type mask chooses for the
 * request's current key (free() it); NULL with `*status` on failure, -1
 * when a chosen expression holds a match-key field or a function call
 * (their values reach SQL only through Query_select_prepared). */
char *Query_build_string(Query *query, int32_t type_mask, int32_t *status);
/* The invariant where clause of a reverse search: leading blanks and a
 * leading "AND " left out (free() it). */
char *Query_build_reverse_string(Query *query, int32_t *status);
/* Selects the chosen expressions' rows through a prepared clause whose
 * match-key values and function results are bound parameters. */
int32_t Query_select_prepared(Query *query, int32_t type_mask);
/* Runs the query and appends a candidate text per row to the request. */
int32_t Query_run(Query *query, int32_t intersection, int32_t type_mask);
/* Writes the current row into the request's candidate buffer and appends
 * it. */
int32_t Query_build_candidate(Query *query, int32_t intersection);
/* Runs the queries for `key` (mask 11); with `use_fallback`, when none
 * found a candidate, again with mask 12. */
int32_t Request_run(Request *request, MKey *key, int32_t intersection, int32_t use_fallback);
/* The reference id, at-end flag and shape of a candidate text; the shape
 * is copied into `shape` when the candidate names one of the request's. */
int32_t Request_get_candidate_parameters(Request *request, const char *candidate, LE_SHAPE *shape,
                                         int32_t *reference_id, int32_t *at_end);
void Request_free_candidates(Request *request);
/* Each query's engine in turn. */
int32_t Request_update_properties(Request *request, LE_INSTANCE *instance, int32_t count,
                                  LE_PROPERTY **properties);
int32_t Request_batch_start(Request *request);
int32_t Request_batch_finish(Request *request);
/* The reverse search of one query around `point` (a point shape): rows
 * within `tolerance` whose shape is nearest to the point over every query
 * of the request's search. */
int32_t Query_run_reverse(Query *query, LE_INSTANCE *instance, const LE_SHAPE *point,
                          double tolerance, int32_t intersection, MatchPref *preferences);
/* The reverse search of every query: the candidates are the nearest rows
 * over all of them. */
int32_t Request_run_reverse(Request *request, LE_INSTANCE *instance, const LE_SHAPE *point,
                            double tolerance, int32_t intersection, MatchPref *preferences);

int32_t SrcColumnRefList_add_column_ref(List *references, TableACGCfg *cfg, const char *name,
                                        SrcColumnRef **out);

#ifdef __cplusplus
}
#endif

#endif
