/* XML columns taken apart or emptied: one column with its business column,
 * or the document storage of a column whose table is going (its business
 * column left to the table). Every step runs even after a failed one; the first
 * failure is the result, with its error record kept on the connection.
 * The caller has removed the column's index table and index definition;
 * the column leaves the connection's XML column cache. */
#ifndef VLM_DBXML_REMOVAL_H
#define VLM_DBXML_REMOVAL_H

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_reginfo.h"
#include "vlm_xml_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Drops the business column (and the adds table's of a multiversioned
 * table), the document id sequence, the document table and the catalogue
 * row. 0; -66 for names that are no plain identifiers (nothing runs); -51
 * (recorded). */
VL_ERROR_CODE DB_xmlcolumn_delete(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *column,
                                  const VL_REGINFO *registration);
/* The same, but the business column stays: its foreign key and index to
 * the documents go instead. */
VL_ERROR_CODE DB_xmlcolumn_delete_storage(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *column,
                                          const VL_REGINFO *registration);

/* Empties the column's index table (when it has one) and document table
 * of the registered table ("[owner.]table"). The table's own rows must no
 * longer name documents: the caller empties it first. 0; -343 no such
 * column; -66; -51 (recorded). */
VL_ERROR_CODE DB_xml_column_truncate(DB_INSTANCE *instance, const char *table,
                                     const char *column);

#ifdef __cplusplus
}
#endif

#endif
