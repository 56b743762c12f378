// Document ids of XML columns drawn from their sequences in blocks, and a
// column's sequence restarted above the documents loaded with their own
// ids.
#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "core/db_sda.h"
#include "core/names/object_names.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_dbnames.h"
#include "vlm_dbsequence.h"
#include "vlm_dbtable_info.h"
#include "vlm_errlog.h"
#include "vlm_smserver.h"
#include "vlm_smxml_ids.h"

namespace
{

constexpr int32_t kDocumentIdBlock = 10;
constexpr int32_t kSequenceMissing = -400;
constexpr int32_t kSequenceExists = -401;

SmXmlBlock *cached_block(SM_SERVER *server, int32_t xml_column_id)
{
  for (SmXmlBlock &block : server->xml_blocks) {
    if (block.xml_column_id == xml_column_id)
      return &block;
  }
  return nullptr;
}

void drop_blocks(SM_SERVER *server, int32_t xml_column_id)
{
  std::erase_if(server->xml_blocks,
                [xml_column_id](const SmXmlBlock &b) { return b.xml_column_id == xml_column_id; });
}

// The owner's missing sequence made above the largest document id, then
// drawn; 0 with *created set when this call made it.
int32_t create_and_draw(SM_SERVER *server, int32_t xml_column_id, const char *owner,
                        const char *sequence, uint32_t *id, bool *created)
{
  *created = false;
  if (!sm_user_owns(server, owner)) {
    VLS_print_vlmerr(server->log, 0, "No sequence exists for xml column %d.\n", xml_column_id);
    return -51;
  }
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_table_name(xml_column_id, owner, table);
  uint32_t largest = 0;
  if (int32_t status = DBS_table_get_max_id(server->instance, table, "VLM_XML_ID", &largest);
      status != 0) {
    return status;
  }
  const int32_t made =
      DBS_sequence_create(server->instance, sequence, largest + 1, kDocumentIdBlock,
                          DBS_SEQUENCE_NO_MAXIMUM, 0, DBS_SEQUENCE_NO_CACHE);
  if (made != 0 && made != kSequenceExists)
    return made;
  *created = made == 0;
  return DBS_sequence_get_nextval(server->instance, sequence, id);
}

// Keeps the rest of the block that begins at id.
void keep_block(SM_SERVER *server, int32_t xml_column_id, uint32_t id, const char *sequence,
                bool created)
{
  SmXmlBlock *block = cached_block(server, xml_column_id);
  if (!block) {
    int32_t increment = kDocumentIdBlock;
    if (!created && DBS_sequence_get_increment(server->instance, sequence, &increment) != 0)
      increment = kDocumentIdBlock;
    try {
      server->xml_blocks.push_back(
          {xml_column_id, 0, 0, static_cast<uint32_t>(std::max(increment, 1))});
    } catch (const std::bad_alloc &) {
      return;
    }
    block = &server->xml_blocks.back();
  }
  block->next_id = id + 1;
  block->left = block->block_size - 1;
}

} // namespace

extern "C" VL_ERROR_CODE SM_xml_get_id_range(SM_SERVER *server, int32_t xml_column_id,
                                             const char *owner, int32_t count, int32_t *first_id)
{
  if (!server || !owner || !first_id)
    return -66;
  *first_id = 0;
  if (SmXmlBlock *block = cached_block(server, xml_column_id); block && block->left > 0) {
    if (count < 0) {
      drop_blocks(server, xml_column_id);
      return 0;
    }
    *first_id = static_cast<int32_t>(block->next_id++);
    --block->left;
    return 0;
  }
  if (count < 0)
    return 0;
  char sequence[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_sequence_name(xml_column_id, owner, sequence);
  uint32_t id = 0;
  bool created = false;
  int32_t status = DBS_sequence_get_nextval(server->instance, sequence, &id);
  if (status == kSequenceMissing) {
    status = create_and_draw(server, xml_column_id, owner, sequence, &id, &created);
  } else if (status != 0) {
    VLS_print_vlmerr(server->log, 0, "Error getting xml id.\n");
    return -51;
  }
  if (status != 0)
    return status;
  if (id > INT32_MAX)
    return -51;
  if (count >= 1 && id >= 1)
    keep_block(server, xml_column_id, id, sequence, created);
  *first_id = static_cast<int32_t>(id);
  return 0;
}

extern "C" VL_ERROR_CODE SM_xml_set_id_start(SM_SERVER *server, const VL_REGINFO *registration,
                                             const char * /*xml_column*/, int32_t xml_column_id,
                                             uint32_t lowest_start)
{
  if (!server || !registration)
    return -66;
  // The owner is written into the statement.
  if (!db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE))
    return -66;
  drop_blocks(server, xml_column_id);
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
