// Feeds a worker's answers to the log, object lock, state and version
// requests that read records and lists: the log files of an owner (152),
// the ids of a log file (158, in exchanges), a state with its lineage
// (116), the object locks matching an example (198), a log info record
// (151), the state list (117), the version list (105) and a version's locks
// (201); the records received are then read through their accessors and
// freed. Byte 0: bit 0 XDR, bit 1 raw, bits 2-4 the request in that
// order. Raw, the rest is what the worker sends; otherwise the rest gives
// the answers' counts and fields, written here with the channel's writers
// (a list's own count may differ from the count announced before it).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_connection_api.h"
#include "vlm_log_api.h"
#include "vlm_objectlock_api.h"
#include "vlm_state_api.h"
#include "vlm_version_api.h"
#include "worker_link.h"

namespace
{

constexpr int32_t kRelease = 90001;

// The count announced and the list's own count.
struct Counts {
  int32_t announced;
  int32_t own;
};

Counts counts(fuzzlink::Fields &fields)
{
  const int32_t announced = fields.byte() % 8;
  const uint8_t own = fields.byte();
  return {announced, (own & 0x80) != 0 ? static_cast<int32_t>(own % 10) : announced};
}

// A lineage block of up to 7 ids from the input.
std::vector<unsigned char> lineage(fuzzlink::Fields &fields, int32_t *length)
{
  std::vector<int32_t> ids(fields.byte() % 8);
  for (int32_t &id : ids)
    id = fields.integer();
  *length = static_cast<int32_t>(ids.size()) + fields.byte() % 3 - 1;
  const int32_t bytes = VLS_size_varLONG_array(ids.data(), static_cast<int32_t>(ids.size()));
  std::vector<unsigned char> block(static_cast<size_t>(bytes) + VLS_VARLONG_MAX_SIZE);
  unsigned char *at = VLS_encode_varLONG(bytes, block.data());
  for (int32_t id : ids)
    at = VLS_encode_varLONG(id, at);
  block.resize(static_cast<size_t>(at - block.data()));
  return block;
}

VL_STATEINFO state_of(fuzzlink::Fields &fields, std::vector<unsigned char> &block)
{
  VL_STATEINFO state{};
  state.id = fields.integer();
  std::string owner = fields.text(40);
  std::memcpy(state.owner, owner.data(), std::min(owner.size(), sizeof state.owner - 1));
  state.closing_time = static_cast<uint32_t>(fields.integer());
  block = lineage(fields, &state.lineage_length);
  state.lineage = block.data();
  return state;
}

void write_answer(CHANLSYS *worker, int request, fuzzlink::Fields &fields)
{
  CH_write_long(worker, 0);
  if (request == 1) {
    for (int exchange = 0; exchange < 3; ++exchange) {
      if (exchange > 0)
        CH_write_long(worker, (fields.byte() & 1) != 0 ? -4 : 0);
      const int32_t count = fields.byte() % 24;
      CH_write_long(worker, count);
      std::vector<int32_t> ids(static_cast<size_t>(count));
      for (int32_t &id : ids)
        id = fields.integer();
      if (count > 0)
        CH_write_fid_array(worker, ids.data(), count);
    }
    return;
  }
  if (request == 2) {
    std::vector<unsigned char> block;
    const VL_STATEINFO state = state_of(fields, block);
    CH_write_state(worker, &state);
    return;
  }
  if (request == 4) {
    VL_LOGINFO log{};
    const std::string name = fields.text(300);
    std::memcpy(log.logfile_name, name.data(), std::min(name.size(), sizeof log.logfile_name - 1));
    CH_write_logfile(worker, &log);
    return;
  }
  const Counts n = counts(fields);
  CH_write_long(worker, n.announced);
  if (n.announced <= 0)
    return;
  switch (request) {
  case 0: {
    std::vector<VL_LOGINFO> logs(static_cast<size_t>(n.own));
    for (VL_LOGINFO &log : logs)
      log.flags = fields.integer();
    CH_write_logfile_list(worker, logs.data(), n.own);
    break;
  }
  case 3: {
    std::vector<VL_OBJECTLOCKINFO> locks(static_cast<size_t>(n.own));
    for (VL_OBJECTLOCKINFO &lock : locks) {
      lock.object_id = fields.integer();
      std::memset(lock.owner, 'o', fields.byte() % (sizeof lock.owner + 1));
    }
    CH_write_object_lock_list(worker, locks.data(), n.own);
    break;
  }
  case 5: {
    std::vector<std::vector<unsigned char>> blocks(static_cast<size_t>(n.own));
    std::vector<VL_STATEINFO> states;
    for (std::vector<unsigned char> &block : blocks)
      states.push_back(state_of(fields, block));
    CH_write_state_list(worker, states.data(), n.own);
    break;
  }
  case 6: {
    std::vector<VL_VERSIONINFO> versions(static_cast<size_t>(n.own));
    for (VL_VERSIONINFO &version : versions) {
      std::memset(version.name, 'n', fields.byte() % sizeof version.name);
      version.access = static_cast<uint32_t>(fields.integer());
    }
    CH_write_version_list(worker, versions.data(), n.own);
    break;
  }
  default: {
    std::vector<VL_VERSION_LOCK> locks(static_cast<size_t>(n.own));
    for (VL_VERSION_LOCK &lock : locks)
      lock.lock_type = fields.integer();
    CH_write_vl_version_lock_list(worker, locks.data(), n.own);
    break;
  }
  }
}

void read_state(const VL_STATEINFO *state)
{
  int32_t parent = 0;
  int32_t *ids = nullptr;
  int32_t count = 0;
  char owner[32];
  VL_stateinfo_get_parent(state, &parent);
  if (VL_stateinfo_get_lineage(state, &ids, &count) == 0)
    VL_stateinfo_free_lineage(count, ids);
  VL_stateinfo_get_owner(state, owner);
}

void run_request(VL_CONNECTION *connection, int request)
{
  switch (request) {
  case 0: {
    VL_LOGINFO **list = nullptr;
    int32_t count = 0;
    if (VL_log_get_by_owner(connection, "o", &list, &count) == 0 && count > 0) {
      char name[VL_LOG_NAME_SIZE];
      VL_loginfo_get_name(list[count - 1], name);
      VL_loginfo_free_list(list, count);
    }
    break;
  }
  case 1: {
    std::vector<int32_t> ids(40);
    int32_t got = 0;
    VL_log_get_id_list(connection, 3, 40, &got, ids.data());
    break;
  }
  case 2: {
    VL_STATEINFO *state = nullptr;
    if (VL_stateinfo_create(&state) == 0) {
      VL_state_get_info(connection, 5, state);
      read_state(state);
      VL_stateinfo_free(state);
    }
    break;
  }
  case 3: {
    VL_OBJECTLOCKINFO **list = nullptr;
    int32_t count = 0;
    if (VL_objectlock_get_list(connection, nullptr, &list, &count) == 0 && count > 0) {
      char owner[32];
      int32_t pid = 0;
      VL_objectlockinfo_get_owner(list[count - 1], owner, &pid);
      VL_objectlock_free_list(count, list);
    }
    break;
  }
  case 4: {
    VL_LOGINFO *log = nullptr;
    if (VL_loginfo_create(&log) == 0) {
      char name[VL_LOG_NAME_SIZE];
      VL_log_get_by_name(connection, "l", log);
      VL_loginfo_get_name(log, name);
      VL_loginfo_free(log);
    }
    break;
  }
  case 5: {
    VL_STATEINFO **list = nullptr;
    int32_t count = 0;
    if (VL_state_get_info_list(connection, nullptr, &list, &count) == 0 && count > 0) {
      for (int32_t i = 0; i < count; ++i)
        read_state(list[i]);
      VL_state_free_info_list(count, list);
    }
    break;
  }
  case 6: {
    VL_VERSIONINFO **list = nullptr;
    int32_t count = 0;
    if (VL_version_get_info_list(connection, nullptr, &list, &count) == 0 && count > 0) {
      char name[VL_VERSION_QUALIFIED_NAME_SIZE];
      VL_versioninfo_get_name(list[count - 1], name);
      VL_version_free_info_list(count, list);
    }
    break;
  }
  default: {
    VL_VERSION_LOCK *locks = nullptr;
    int32_t count = 0;
    if (VL_version_get_locks(connection, "v", &count, &locks) == 0)
      VL_version_free_locks(locks, count);
    break;
  }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  return fuzzlink::answer_numbered_request(data, size, kRelease, 8, write_answer, run_request);
}
