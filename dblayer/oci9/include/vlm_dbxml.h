/* XML index definitions as the DBMS layer hands them out. */
#ifndef VLM_DBXML_H
#define VLM_DBXML_H

#include "vlm_xml_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Frees the index's tag array and sets its tag count to 0; nothing for a
 * null index. */
void DB_xmlindex_free_tags(VL_XMLINDEXINFO *index);

#ifdef __cplusplus
}
#endif

#endif
