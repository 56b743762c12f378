/* XML index templates, XML columns and the tag conflicts of a document
 * (built in xml/). Index records
 * handed out own their tags (DB_xmlindex_free_tags); a column's index is a
 * record of its own (free its tags, then the record). */
#ifndef WORKER_SCHEMA_XML_COLUMNS_H
#define WORKER_SCHEMA_XML_COLUMNS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_xml_records.h"
#include "vlm_xmldoc.h"

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR_CODE xmlindex_create(Server_Connection *conn, VL_XMLINDEXINFO *index);
VL_ERROR_CODE xmlindex_alter(Server_Connection *conn, VL_XMLINDEXINFO *index);
VL_ERROR_CODE xmlindex_delete(Server_Connection *conn, const char *name);
VL_ERROR_CODE xmlindex_get_info(Server_Connection *conn, const char *name, VL_XMLINDEXINFO *index);
/* *indexes: *count records; freed with xmlindex_free_list. */
VL_ERROR_CODE xmlindex_get_list(Server_Connection *conn, int32_t *count, VL_XMLINDEXINFO **indexes);
void xmlindex_free_list(int32_t count, VL_XMLINDEXINFO *indexes);
VL_ERROR_CODE xmlindex_update_text_index(Server_Connection *conn, const char *table,
                                         const char *column);
/* Fills the index's tags with those of the document (wide names). */
VL_ERROR_CODE generate_xmlindex_from_doc(Server_Connection *conn, VL_XMLDOC *document,
                                         VL_XMLINDEXINFO *index);
/* *tags: *count tags (names in the client's text); freed with
 * xmldoc_free_tag_conflicts. */
VL_ERROR_CODE xmldoc_get_tag_conflicts(Server_Connection *conn, VL_XMLDOC *document,
                                       VL_XMLINDEXINFO *index, int32_t *count,
                                       VL_XMLTAGINFO **tags);
void xmldoc_free_tag_conflicts(VL_XMLTAGINFO *tags);
VL_ERROR_CODE xmlcolumn_create(Server_Connection *conn, VL_XMLCOLUMNINFO *column);
VL_ERROR_CODE xmlcolumn_alter(Server_Connection *conn, VL_XMLCOLUMNINFO *column);
VL_ERROR_CODE xmlcolumn_delete(Server_Connection *conn, const char *table, const char *column);
VL_ERROR_CODE xmlcolumn_get_info(Server_Connection *conn, const char *table, const char *column,
                                 VL_XMLCOLUMNINFO *xml_column);

#ifdef __cplusplus
}
#endif

#endif
