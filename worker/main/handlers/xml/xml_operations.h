/* The operations the XML requests call, as one table of entry points:
 * handlers call through it, tests replace entries to script an operation.
 * Each entry starts at the operation's own function. */
#ifndef WORKER_MAIN_HANDLERS_XML_XML_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_XML_XML_OPERATIONS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "schema/xml_columns.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_XML_OPERATIONS {
  VL_ERROR_CODE (*index_create)(Server_Connection *, VL_XMLINDEXINFO *);
  VL_ERROR_CODE (*index_alter)(Server_Connection *, VL_XMLINDEXINFO *);
  VL_ERROR_CODE (*index_delete)(Server_Connection *, const char *);
  VL_ERROR_CODE (*index_get_info)(Server_Connection *, const char *, VL_XMLINDEXINFO *);
  VL_ERROR_CODE (*index_get_list)(Server_Connection *, int32_t *, VL_XMLINDEXINFO **);
  void (*index_free_list)(int32_t, VL_XMLINDEXINFO *);
  VL_ERROR_CODE (*index_update_text_index)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE (*index_from_doc)(Server_Connection *, VL_XMLDOC *, VL_XMLINDEXINFO *);
  VL_ERROR_CODE(*tag_conflicts)
  (Server_Connection *, VL_XMLDOC *, VL_XMLINDEXINFO *, int32_t *, VL_XMLTAGINFO **);
  void (*free_tag_conflicts)(VL_XMLTAGINFO *);
  VL_ERROR_CODE (*column_create)(Server_Connection *, VL_XMLCOLUMNINFO *);
  VL_ERROR_CODE (*column_alter)(Server_Connection *, VL_XMLCOLUMNINFO *);
  VL_ERROR_CODE (*column_delete)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE(*column_get_info)
  (Server_Connection *, const char *, const char *, VL_XMLCOLUMNINFO *);
} SV_XML_OPERATIONS;

extern SV_XML_OPERATIONS SV_xml_operations;
extern const SV_XML_OPERATIONS SV_xml_operations_default;

#ifdef __cplusplus
}
#endif

#endif
