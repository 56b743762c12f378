/* Tag names of an XML index between the client's text and the UTF-16 form
 * the DBMS layer keeps in the same 512-byte field (at most 255 units and a
 * terminating zero). A null index is left alone (0). */
#ifndef WORKER_SCHEMA_XML_TAG_NAMES_H
#define WORKER_SCHEMA_XML_TAG_NAMES_H

#include "main/server_connection.h"
#include "vlm_xml_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Each name, client text, becomes UTF-16 in its field. 0; -66 when a name
 * does not fit the field widened (more than 255 units): the index is then
 * not to be used. */
VL_ERROR_CODE xmlindex_toWCHAR(Server_Connection *conn, VL_XMLINDEXINFO *index);
/* Each UTF-16 name becomes client text in its field. 0; -393 when a name
 * does not fit the field as client text: the index is then not to be
 * sent. */
VL_ERROR_CODE xmlindex_fromWCHAR(Server_Connection *conn, VL_XMLINDEXINFO *index);

#ifdef __cplusplus
}
#endif

#endif
