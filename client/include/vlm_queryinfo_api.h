/* The public operations on SQL constructs and query information records:
 * a query described in client memory (columns, tables, where clause, query
 * type, by clause, log file, entity filter, XPath constraints, XML
 * document properties, dynamic binds) before a stream sends it. None sends
 * a request or takes a lock. Each VL_x calls its implementation VL_x_API.
 *
 * Every operation that returns a status refuses with -5 while the process
 * holds no connection, then with -259 for a record that is not a live
 * query information record, then checks its arguments. Texts given are
 * copied; texts handed out are copied into the caller's buffers, which must
 * be large enough (an unset text comes out empty). */
#ifndef VLM_QUERYINFO_API_H
#define VLM_QUERYINFO_API_H

#include "vlm_error.h"
#include "vlm_query_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sizes of the slots and rows, NUL included. */
#define VL_SQL_CONSTRUCT_TABLE_SIZE 259 /* a table name, a blank and its alias */

/* A construct of `num_tables` empty table slots (none below 1). -65 for a
 * null cell; -13 (the record may stay in *constructor, without slots). */
VL_ERROR_CODE VL_sql_construct_alloc(int32_t num_tables, VL_SQL_CONSTRUCT **constructor);
VL_ERROR_CODE VL_sql_construct_alloc_API(int32_t num_tables, VL_SQL_CONSTRUCT **constructor);
/* Frees the slots and the record; the where text stays its owner's. */
void VL_sql_construct_free(VL_SQL_CONSTRUCT *constructor);
void VL_sql_construct_free_API(VL_SQL_CONSTRUCT *constructor);

/* A new empty record: query type VL_QUERYTYPE_JSFA. -65; -13. */
VL_ERROR_CODE VL_queryinfo_create(VL_QUERYINFO **query_info);
VL_ERROR_CODE VL_queryinfo_create_API(VL_QUERYINFO **query_info);
/* Frees the record with everything it owns; the handle is dead after. */
void VL_queryinfo_free(VL_QUERYINFO *query_info);
void VL_queryinfo_free_API(VL_QUERYINFO *query_info);

/* Column names of at most 259 characters. Empties the list first; 0
 * columns leave it empty. -65 for a null array or entry, -66 for an empty
 * or too long name (the list is then empty), -1 when memory runs out. */
VL_ERROR_CODE VL_queryinfo_set_columns(VL_QUERYINFO *query_info, int32_t num_columns,
                                       char **columns);
VL_ERROR_CODE VL_queryinfo_set_columns_API(VL_QUERYINFO *query_info, int32_t num_columns,
                                           char **columns);
/* A copy of the column names in one block of 260-byte rows (NULL when
 * there are none), freed with VL_queryinfo_free_columns. -65; -1. */
VL_ERROR_CODE VL_queryinfo_get_columns(VL_QUERYINFO *query_info, int32_t *num_columns,
                                       char ***columns);
VL_ERROR_CODE VL_queryinfo_get_columns_API(VL_QUERYINFO *query_info, int32_t *num_columns,
                                           char ***columns);
void VL_queryinfo_free_columns(char **columns);
void VL_queryinfo_free_columns_API(char **columns);

/* Replaces the construct by one of these tables, each followed by a blank
 * and its alias when one is given (at most 258 characters together); the
 * where clause is kept. -66 for a count below 1, an empty name or a name
 * and alias too long; -65 for a null array or name; -13. After a failed
 * name the record has neither tables nor where clause. */
VL_ERROR_CODE VL_queryinfo_set_tables(VL_QUERYINFO *query_info, int32_t num_tables, char **tables,
                                      char **aliases);
VL_ERROR_CODE VL_queryinfo_set_tables_API(VL_QUERYINFO *query_info, int32_t num_tables,
                                          char **tables, char **aliases);
/* As VL_queryinfo_get_columns for the table slots. */
VL_ERROR_CODE VL_queryinfo_get_tables(VL_QUERYINFO *query_info, int32_t *num_tables,
                                      char ***tables);
VL_ERROR_CODE VL_queryinfo_get_tables_API(VL_QUERYINFO *query_info, int32_t *num_tables,
                                          char ***tables);
void VL_queryinfo_free_tables(char **tables);
void VL_queryinfo_free_tables_API(char **tables);

/* A record without tables gets a construct of one empty slot. NULL unsets
 * the clause. -13. */
VL_ERROR_CODE VL_queryinfo_set_where_clause(VL_QUERYINFO *query_info, const char *where_clause);
VL_ERROR_CODE VL_queryinfo_set_where_clause_API(VL_QUERYINFO *query_info, const char *where_clause);
VL_ERROR_CODE VL_queryinfo_get_where_clause(VL_QUERYINFO *query_info, char *where_clause);
VL_ERROR_CODE VL_queryinfo_get_where_clause_API(VL_QUERYINFO *query_info, char *where_clause);

/* Kept with one blank in front, and read back so. NULL unsets it. */
VL_ERROR_CODE VL_queryinfo_set_by_clause(VL_QUERYINFO *query_info, const char *by_clause);
VL_ERROR_CODE VL_queryinfo_set_by_clause_API(VL_QUERYINFO *query_info, const char *by_clause);
VL_ERROR_CODE VL_queryinfo_get_by_clause(VL_QUERYINFO *query_info, char *by_clause);
VL_ERROR_CODE VL_queryinfo_get_by_clause_API(VL_QUERYINFO *query_info, char *by_clause);

/* The log file whose rows the query is restricted to. NULL unsets it. */
VL_ERROR_CODE VL_queryinfo_set_logfile(VL_QUERYINFO *query_info, const char *logfile);
VL_ERROR_CODE VL_queryinfo_set_logfile_API(VL_QUERYINFO *query_info, const char *logfile);
VL_ERROR_CODE VL_queryinfo_get_logfile(VL_QUERYINFO *query_info, char *logfile);
VL_ERROR_CODE VL_queryinfo_get_logfile_API(VL_QUERYINFO *query_info, char *logfile);

/* Group by, having and order by texts; NULL unsets them. */
VL_ERROR_CODE VL_queryinfo_set_groupby(VL_QUERYINFO *query_info, const char *groupby);
VL_ERROR_CODE VL_queryinfo_set_groupby_API(VL_QUERYINFO *query_info, const char *groupby);
VL_ERROR_CODE VL_queryinfo_set_having(VL_QUERYINFO *query_info, const char *having);
VL_ERROR_CODE VL_queryinfo_set_having_API(VL_QUERYINFO *query_info, const char *having);
VL_ERROR_CODE VL_queryinfo_set_orderby(VL_QUERYINFO *query_info, const char *orderby);
VL_ERROR_CODE VL_queryinfo_set_orderby_API(VL_QUERYINFO *query_info, const char *orderby);

/* VL_QUERYTYPE_*; -213 outside 1 to 5. */
VL_ERROR_CODE VL_queryinfo_set_query_type(VL_QUERYINFO *query_info, int32_t query_type);
VL_ERROR_CODE VL_queryinfo_set_query_type_API(VL_QUERYINFO *query_info, int32_t query_type);
VL_ERROR_CODE VL_queryinfo_get_query_type(VL_QUERYINFO *query_info, int32_t *query_type);
VL_ERROR_CODE VL_queryinfo_get_query_type_API(VL_QUERYINFO *query_info, int32_t *query_type);

/* The shape kinds wanted, as layer entity flags; 0 clears the filter. -29
 * for a mask without any of the kind bits 0x1f. */
VL_ERROR_CODE VL_queryinfo_set_entity_type(VL_QUERYINFO *query_info, int32_t entity_type);
VL_ERROR_CODE VL_queryinfo_set_entity_type_API(VL_QUERYINFO *query_info, int32_t entity_type);
VL_ERROR_CODE VL_queryinfo_get_entity_type(VL_QUERYINFO *query_info, int32_t *entity_type);
VL_ERROR_CODE VL_queryinfo_get_entity_type_API(VL_QUERYINFO *query_info, int32_t *entity_type);

/* One XPath expression per table (at most 226 characters) and XML column
 * (at most 259): a new pair is added, a known one replaced, an empty or
 * null expression removes it. -65; -66; -13. */
VL_ERROR_CODE VL_queryinfo_set_xpath_constraint(VL_QUERYINFO *query_info, const char *table,
                                                const char *column, const char *xpath_expr);
VL_ERROR_CODE VL_queryinfo_set_xpath_constraint_API(VL_QUERYINFO *query_info, const char *table,
                                                    const char *column, const char *xpath_expr);
/* A document property (1) asked for a table and XML column, or removed
 * (0). -65; -66 (also for another value); -13. */
VL_ERROR_CODE VL_queryinfo_set_xml_doc_property(VL_QUERYINFO *query_info, const char *table,
                                                const char *column, int32_t doc_property);
VL_ERROR_CODE VL_queryinfo_set_xml_doc_property_API(VL_QUERYINFO *query_info, const char *table,
                                                    const char *column, int32_t doc_property);

/* Parameter marker `position` (from 1) of the where clause: its type,
 * width and the caller's value and indicator, which must stay valid until
 * the query runs. Positions skipped when the list grows are zero. -66 for
 * a position below 1; -65 for a null indicator; -53 for large-object,
 * shape, raster and XML types; -13. */
VL_ERROR_CODE VL_queryinfo_set_dynamic_bind(VL_QUERYINFO *query_info, int16_t position,
                                            int32_t vlm_type, int32_t length, void *data,
                                            int16_t *indicator);
VL_ERROR_CODE VL_queryinfo_set_dynamic_bind_API(VL_QUERYINFO *query_info, int16_t position,
                                                int32_t vlm_type, int32_t length, void *data,
                                                int16_t *indicator);

/* Copies into an existing record the columns, the construct (-65 when the
 * source has none), query and entity types, by clause (which gains one
 * more leading blank), log file, XPath constraints and document
 * properties, stopping at the first failure. Not copied: the select, from
 * and where parts, group by, having, order by and the dynamic binds. */
VL_ERROR_CODE VL_queryinfo_duplicate(VL_QUERYINFO *src_queryinfo, VL_QUERYINFO *tgt_queryinfo);
VL_ERROR_CODE VL_queryinfo_duplicate_API(VL_QUERYINFO *src_queryinfo, VL_QUERYINFO *tgt_queryinfo);

/* 0 for a live query information record, else -259. */
VL_ERROR_CODE VLS_query_info_ok(const VL_QUERYINFO *query_info);
/* 1 when the record can be sent: at least one column and one table, none
 * of them empty (a where clause is not needed); else 0. */
int32_t VLS_query_info_is_prepared(const VL_QUERYINFO *query_info);
/* The construct's tables (no aliases) and its where clause into the
 * record. -65 for a null construct; the first failure of the setters. */
VL_ERROR_CODE VLS_queryinfo_set_construct(VL_QUERYINFO *query_info,
                                          const VL_SQL_CONSTRUCT *construct);

#ifdef __cplusplus
}
#endif

#endif
