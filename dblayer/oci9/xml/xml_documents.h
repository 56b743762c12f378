// XML columns of a stream's rows: the documents of inserted rows and their
// tag index rows, the document ids of a row, documents no row refers to.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

struct DB_STREAM;

// Prepares the stream's XML document insert and update handle for the XML
// columns among the stream's columns.
int32_t db_init_insert_update_xml_handle(DB_STREAM *stream, const char *owner, const char *table);
// Prepares the document and index-row inserts of the stream's XML columns.
int32_t db_xml_insert_init(DB_STREAM *stream, int32_t buffered);
// Inserts the row's XML documents (the id taken from each value's document
// id word).
int32_t db_execute_insert_xml(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                              int32_t buffered);
// The first document id of a range of count reserved for an XML column, or
// a negative status.
int32_t db_table_get_xml_id_range(DB_INSTANCE *instance, int32_t xml_column_id,
                                  const VL_COLUMN_DEF *column, int32_t count);
// Updates of existing documents: prepared for rows documents, then the
// documents of doc_ids given the value of update column xml_column (NULL
// by its indicator).
int32_t db_init_update_xml(DB_STREAM *stream, int32_t rows, const int16_t *indicators);
int32_t db_execute_update_xml(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                              int32_t xml_column, int32_t rows, const int32_t *doc_ids);

// Rebuilds the stream's XML column handle for the registration's XML
// columns and reads the document ids the row whose row query column holds
// row_id keeps, one per column (-1 for NULL or a missing row) into
// *doc_ids (malloc'd; the caller frees it; null for a table without XML
// columns). 0; -12; -66 for a name that is no plain identifier; -51.
int32_t db_xml_fetch_ids(DB_STREAM *stream, const VL_REGINFO *registration,
                         const char *row_query_column, int32_t row_id, int32_t **doc_ids);
// Deletes the documents of the registration's XML columns that no row of
// the table (and, with with_adds, of its adds table) refers to any more;
// commits unless the connection is inside a user transaction.
int32_t db_xml_delete_orphan_docs(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                  int32_t with_adds);
