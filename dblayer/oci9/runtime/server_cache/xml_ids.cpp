// The document id sequence of an XML column restarted above the documents
// loaded with their own ids.
#include <algorithm>
#include <string>

#include "core/db_sda.h"
#include "core/names/object_names.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_dbnames.h"
#include "vlm_dbsequence.h"
#include "vlm_smserver.h"

namespace
{

constexpr int32_t kDocumentIdBlock = 10;

} // namespace

// The column's name would select its cached blocks of document ids; this
// connection caches none yet.
extern "C" VL_ERROR_CODE SM_xml_set_id_start(SM_SERVER *server, const VL_REGINFO *registration,
                                             const char * /*xml_column*/, int32_t xml_column_id,
                                             uint32_t lowest_start)
{
  if (!server || !registration)
    return -66;
  // The owner is written into the statement.
  if (!db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE))
    return -66;
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_table_name(xml_column_id, registration->owner, table);
  uint32_t largest = 0;
  int16_t null = 0;
  if (db_select_uint32(server->instance,
                       (std::string("SELECT MAX(VLM_XML_ID) FROM ") + table).c_str(), &largest,
                       &null, nullptr) != 0) {
    return -51;
  }
  if (null == -1)
    largest = 0;
  const uint32_t start = std::max(lowest_start, largest + 1);
  char sequence[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_sequence_name(xml_column_id, registration->owner, sequence);
  if (VL_ERROR_CODE status = DBS_sequence_delete(server->instance, sequence); status != 0)
    return status;
  return DBS_sequence_create(server->instance, sequence, start, kDocumentIdBlock,
                             DBS_SEQUENCE_NO_MAXIMUM, 0, DBS_SEQUENCE_DEFAULT_CACHE);
}
