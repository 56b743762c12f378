/* Document ids of XML columns handed out by the connection's server cache
 * from blocks of the column's document id sequence. */
#ifndef VLM_SMXML_IDS_H
#define VLM_SMXML_IDS_H

#include <stdint.h>

#include "vlm_error.h"
#include "vlm_smserver.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The next document id of the XML column (owner: the owner of its table)
 * into *first_id. A count of 0 or more takes the id; 1 or more also keeps
 * the rest of a block newly drawn; a negative count drops the column's
 * block and answers 0 with *first_id 0. A missing sequence is made by the
 * table's owner above the largest document id (increment 10, no cache);
 * another user gets -51, as does any other draw failure. */
VL_ERROR_CODE SM_xml_get_id_range(SM_SERVER *server, int32_t xml_column_id, const char *owner,
                                  int32_t count, int32_t *first_id);

#ifdef __cplusplus
}
#endif

#endif
