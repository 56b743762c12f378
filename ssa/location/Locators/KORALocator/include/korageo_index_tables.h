/* Index tables of a table-based locator: one table derived from a
 * reference table per "RD.IdxTable" variable, with a row per source row
 * and columns computed by expressions, and the indexes that column
 * variables ask for. Made when a locator is defined, remade when it is
 * refreshed. */
#ifndef KORAGEO_INDEX_TABLES_H
#define KORAGEO_INDEX_TABLES_H

#include "korageo_config.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An index column and its parsed expression. */
typedef struct DstColumn {
  CfgVar *Column;
  List *Expr;
} DstColumn;

typedef struct IdxTableBuilder {
  CfgVar *SrcTable;    /* the TABLE variable the rows come from */
  CfgVar *DstTable;    /* the IDXTABLE variable */
  List *SrcColumnRefs; /* of SrcColumnRef, in the order first met */
  List *DstColumns;    /* of DstColumn, in the order of the variables */
  IQueryEngine *SrcQE; /* reads the source table */
  IQueryEngine *DstQE; /* writes the index table */
  TableACGCfg *Cfg;
} IdxTableBuilder;

/* One builder per IDXTABLE variable, in the order of the variables. */
int32_t TableACGCfg_get_idx_builders(TableACGCfg *cfg);
int32_t TableACGCfg_prepare_builders(TableACGCfg *cfg);
/* Builds the index tables (all, or those whose simple name is `table`'s),
 * then the indexes of the selected tables. Without `force` a table that
 * exists already is skipped. */
int32_t TableACGCfg_build_tables(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t count,
                                 LE_PROPERTY **properties, int32_t force, const char *table);
int32_t TableACGCfg_delete_tables(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t force,
                                  const char *table);
/* Recomputes the index tables whose source is `modified_table` from its
 * rows that `where` selects, appending them with `insert`; -66 without a
 * modified table. Without `insert` (rows updated in place) the answer is
 * LE_NOT_IMPLEMENTED: no engine updates rows through bound values. */
int32_t TableACGCfg_update_index_tables(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t count,
                                        LE_PROPERTY **properties, const char *where,
                                        const char *modified_table, int32_t insert);
/* The flagged indexes of one table. */
int32_t TableACGCfg_create_indexes(TableACGCfg *cfg, LE_INSTANCE *instance, const char *table);
int32_t TableACGCfg_delete_indexes(TableACGCfg *cfg, LE_INSTANCE *instance, const char *table);
/* "<table>_<position as 3 hex digits>", longer names cut to 10 characters
 * and a checksum of the rest; -1 when `column` is not among `columns`.
 * `name` holds at least 320 bytes. */
int32_t _TableACGCfg_generate_index_name(const char *table, const char *column, int16_t count,
                                         const VL_COLUMN_DEF *columns, char *name);

int32_t IdxTableBuilder_init(IdxTableBuilder **out, TableACGCfg *cfg, CfgVar *table);
void IdxTableBuilder_delete(IdxTableBuilder *builder);
int32_t IdxTableBuilder_collect_columns(IdxTableBuilder *builder);
int32_t IdxTableBuilder_prepare_src(IdxTableBuilder *builder);
int32_t IdxTableBuilder_prepare_input_stream(IdxTableBuilder *builder, LE_INSTANCE *instance,
                                             int32_t count, LE_PROPERTY **properties,
                                             const char *where);
int32_t IdxTableBuilder_create_output_table(IdxTableBuilder *builder, LE_INSTANCE *instance);
int32_t IdxTableBuilder_prepare_output_stream(IdxTableBuilder *builder, LE_INSTANCE *instance,
                                              int32_t count, LE_PROPERTY **properties,
                                              int32_t insert);
int32_t IdxTableBuilder_build(IdxTableBuilder *builder, LE_INSTANCE *instance, int32_t insert);
int32_t IdxTableBuilder_delete_table(IdxTableBuilder *builder);

#ifdef __cplusplus
}
#endif

#endif
