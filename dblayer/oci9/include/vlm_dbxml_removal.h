/* XML columns taken apart: one column with its business column, or the
 * document storage of a column whose table is going (its business column
 * left to the table). Every step runs even after a failed one; the first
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

#ifdef __cplusplus
}
#endif

#endif
