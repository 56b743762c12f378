// Feature ids of layers drawn from their sequences in blocks.
#include <algorithm>
#include <new>

#include "core/names/object_names.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbsequence.h"
#include "vlm_dbtable_info.h"
#include "vlm_smserver.h"

namespace
{

constexpr int32_t kFidBlock = 10;
constexpr int32_t kSequenceMissing = -400;
constexpr int32_t kSequenceExists = -401;
constexpr int32_t kLayerNotFound = -20;
constexpr int32_t kNoSuchSequence = -37;
// Storage kinds whose feature ids are not the system's.
constexpr int32_t kExternalColumn = 0x08000000;
constexpr int32_t kFeatureTableKinds = 0x01000000 | 0x02000000 | 0x10000000;

SmFidBlock *cached_block(SM_SERVER *server, int32_t layer_id)
{
  auto found = std::find_if(server->fid_blocks.begin(), server->fid_blocks.end(),
                            [layer_id](const SmFidBlock &b) { return b.layer_id == layer_id; });
  return found == server->fid_blocks.end() ? nullptr : &*found;
}

// The largest feature id in the layer's feature table; 0 for a layer
// without one.
int32_t largest_fid(SM_SERVER *server, const VL_LAYERINFO &layer, uint32_t *largest)
{
  *largest = 0;
  if (!(layer.eflags & kFeatureTableKinds))
    return 0;
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(server->instance, layer.layer_id, table);
  return DBS_table_get_max_id(server->instance, table, "FID", largest);
}

// Count 1 draws the sequence's next value; count 0 reads the value it
// hands out next, without drawing it.
int32_t next_value(SM_SERVER *server, const char *sequence, int32_t count, uint32_t *id)
{
  return count == 1 ? DBS_sequence_get_nextval(server->instance, sequence, id)
                    : S_sequence_get_last_number(server->instance, sequence, id);
}

// Makes the owner's missing sequence above the ids in use and answers its
// first value: drawn for count 1, peeked for count 0.
int32_t create_and_draw(SM_SERVER *server, const VL_LAYERINFO &layer, const char *sequence,
                        int32_t count, uint32_t *id)
{
  if (!sm_user_owns(server, layer.owner)) {
    VLS_print_vlmerr(server->log, 0, "No sequence exists for layer %u.\n",
                     static_cast<unsigned>(layer.layer_id));
    return -51;
  }
  uint32_t largest = 0;
  if (int32_t status = largest_fid(server, layer, &largest); status != 0)
    return status;
  const uint32_t start = std::max(largest + 1, layer.minimum_id);
  const int32_t status =
      DBS_sequence_create(server->instance, sequence, start, kFidBlock, DBS_SEQUENCE_NO_MAXIMUM, 0,
                          DBS_SEQUENCE_DEFAULT_CACHE);
  if (status != 0 && status != kSequenceExists)
    return status;
  if (count == 0 && status == 0) {
    *id = start;
    return 0;
  }
  return next_value(server, sequence, count, id);
}

// The block size of a new node: 10 for a sequence this draw created, else
// the sequence's increment (10 when it cannot be read).
uint32_t new_block_size(SM_SERVER *server, const char *sequence, bool created)
{
  int32_t increment = kFidBlock;
  if (!created && DBS_sequence_get_increment(server->instance, sequence, &increment) != 0)
    increment = kFidBlock;
  return static_cast<uint32_t>(std::max(increment, 1));
}

// Keeps the rest of the block that begins at id: a kept node is refilled
// with its own size, a new one takes the sequence's.
void keep_block(SM_SERVER *server, int32_t layer_id, uint32_t id, const char *sequence,
                bool created)
{
  SmFidBlock *block = cached_block(server, layer_id);
  if (!block) {
    try {
      server->fid_blocks.push_back({layer_id, 0, 0, new_block_size(server, sequence, created)});
    } catch (const std::bad_alloc &) {
      return;
    }
    block = &server->fid_blocks.back();
  }
  block->next_id = id + 1;
  block->left = block->block_size - 1;
}

} // namespace

extern "C" {

int32_t SM_layer_get_fid_range(SM_SERVER *server, int32_t layer_id, int32_t count)
{
  if (count >= 2) {
    VLS_print_vlmerr(server->log, 0, "Attempting to obtain %d ids from layer %u.\n", count,
                     static_cast<unsigned>(layer_id));
    return -83;
  }
  if (count < 0) {
    VLS_print_vlmerr(server->log, 0, "Attempting to reset ids for layer %u.\n",
                     static_cast<unsigned>(layer_id));
    return -1;
  }
  if (SmFidBlock *block = cached_block(server, layer_id); block && block->left > 0) {
    const uint32_t id = block->next_id;
    if (count == 1) {
      ++block->next_id;
      --block->left;
    }
    return static_cast<int32_t>(id);
  }
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(server->instance, nullptr, layer_id, &layer);
      status != 0) {
    return status;
  }
  char sequence[DB_QUALIFIED_NAME_SIZE];
  DBS_layer_make_sequence_name(server->instance, layer, sequence);
  uint32_t id = 0;
  int32_t status = next_value(server, sequence, count, &id);
  bool created = false;
  if (status == kSequenceMissing) {
    status = create_and_draw(server, *layer, sequence, count, &id);
    created = status == 0;
  }
  if (status != 0)
    return status;
  if (count == 1 && id >= 1)
    keep_block(server, layer_id, id, sequence, created);
  return static_cast<int32_t>(id);
}

VL_ERROR_CODE SM_layer_set_fid_start(SM_SERVER *server, int32_t layer_id, SM_FID_START start,
                                     void *context)
{
  if (cached_block(server, layer_id))
    return 0;
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(server->instance, nullptr, layer_id, &layer);
      status != 0) {
    return status;
  }
  if (layer->eflags & kExternalColumn)
    return 0;
  char sequence[DB_QUALIFIED_NAME_SIZE];
  DBS_layer_make_sequence_name(server->instance, layer, sequence);
  const int32_t exists = DBS_sequence_exists(server->instance, sequence);
  if (exists != kSequenceMissing)
    return exists;
  if (!sm_user_owns(server, layer->owner))
    return 0;
  const int32_t largest = start(context, layer_id);
  if (largest < 0)
    return largest;
  const int32_t status =
      DBS_sequence_create(server->instance, sequence, static_cast<uint32_t>(largest) + 1, kFidBlock,
                          DBS_SEQUENCE_NO_MAXIMUM, 0, DBS_SEQUENCE_DEFAULT_CACHE);
  return status == kSequenceExists ? 0 : status;
}

VL_ERROR_CODE SM_layer_clear_fids(SM_SERVER *server, int32_t layer_id)
{
  std::erase_if(server->fid_blocks,
                [layer_id](const SmFidBlock &b) { return b.layer_id == layer_id; });
  if (VL_ERROR_CODE status = SM_layer_touch(server, layer_id); status != 0)
    return status;
  VL_LAYERINFO *layer = nullptr;
  const int32_t read = DB_layer_get_info(server->instance, nullptr, layer_id, &layer);
  if (read == kLayerNotFound)
    return 0;
  if (read != 0)
    return read;
  if (!sm_user_owns(server, layer->owner))
    return 0;
  char sequence[DB_QUALIFIED_NAME_SIZE];
  DBS_layer_make_sequence_name(server->instance, layer, sequence);
  const int32_t status = DBS_sequence_delete(server->instance, sequence);
  return status == kNoSuchSequence ? 0 : status;
}

} // extern "C"
