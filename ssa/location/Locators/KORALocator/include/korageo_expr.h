/* The expression language of where clauses, query filters and index-table
 * columns: literal text, "$" configuration variables, "%" match-key fields
 * and "@" plug-in function calls, parsed into a list of entries that each
 * answer the same operations. */
#ifndef KORAGEO_EXPR_H
#define KORAGEO_EXPR_H

#include "korageo_config.h"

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

int32_t SrcColumnRefList_add_column_ref(List *references, TableACGCfg *cfg, const char *name,
                                        SrcColumnRef **out);

#ifdef __cplusplus
}
#endif

#endif
