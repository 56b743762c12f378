// Feeds a worker's answers to the requests of registrations, row locks,
// table locks and indexes that read results: a lock change's failed row
// (160), the two lock listings (162, 163), the registration list (82), a
// registration (80), the dependent tables (211), the table locks (95) and
// the described indexes (91); what is received is then freed. Byte 0: bit
// 0 XDR, bit 1 raw, bits 2-4 the request in that order. Raw, the rest is
// what the worker sends; otherwise the rest gives the answers' counts and
// fields, written with the channel's writers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_registration_api.h"
#include "vlm_row_lock_api.h"
#include "vlm_table_access_api.h"
#include "vlm_table_index_api.h"
#include "worker_link.h"

namespace
{

constexpr int32_t kRelease = 91003;

VL_REGINFO registration(fuzzlink::Fields &fields)
{
  VL_REGINFO record{};
  VLS_initialize_reginfo(&record);
  record.reg_id = fields.integer();
  record.flags = fields.integer();
  std::memset(record.table_name, 't', fields.byte() % (sizeof record.table_name + 1));
  std::memset(record.owner, 'o', fields.byte() % (sizeof record.owner + 1));
  return record;
}

void write_answer(CHANLSYS *worker, int request, fuzzlink::Fields &fields)
{
  const int32_t status = (fields.byte() & 0x80) != 0 ? -49 : 0;
  CH_write_long(worker, status);
  const int32_t announced = fields.byte() % 6;
  const uint8_t own = fields.byte();
  const int32_t count = (own & 0x80) != 0 ? own % 8 : announced;
  if (request == 0) {
    if (status != 0)
      CH_write_long(worker, fields.integer());
    return;
  }
  if (status != 0)
    return;
  switch (request) {
  case 1:
  case 2: {
    CH_write_long(worker, announced);
    std::vector<int32_t> ids(static_cast<size_t>(count));
    for (int32_t &id : ids)
      id = fields.integer();
    if (announced > 0)
      CH_write_fid_array(worker, ids.data(), count);
    for (int32_t i = 0; request == 1 && i < count; ++i)
      CH_write_dynamic_string(worker, fields.text(40).c_str());
    break;
  }
  case 3: {
    CH_write_long(worker, announced);
    std::vector<VL_REGINFO> records;
    for (int32_t i = 0; i < count; ++i)
      records.push_back(registration(fields));
    if (announced > 0)
      CH_write_registration_list(worker, records.data(), count);
    break;
  }
  case 4: {
    const VL_REGINFO record = registration(fields);
    CH_write_registration(worker, &record);
    break;
  }
  case 5:
    CH_write_long(worker, announced);
    for (int32_t i = 0; i < count; ++i)
      CH_write_dynamic_string(worker,
                              (fields.byte() & 1) != 0 ? nullptr : fields.text(200).c_str());
    break;
  case 6: {
    CH_write_long(worker, announced);
    std::vector<VL_TABLE_LOCK> locks(static_cast<size_t>(count));
    for (VL_TABLE_LOCK &lock : locks) {
      std::memset(lock.username, 'u', fields.byte() % (sizeof lock.username + 1));
      lock.lock_type = fields.integer();
    }
    if (announced > 0)
      CH_write_vl_table_lock_list(worker, locks.data(), count);
    break;
  }
  default: {
    std::vector<std::vector<char>> slots;
    std::vector<std::vector<char *>> names;
    std::vector<std::vector<int32_t>> ascending;
    std::vector<VL_INDEX_DEF> defs(static_cast<size_t>(count));
    for (VL_INDEX_DEF &def : defs) {
      const int16_t columns = static_cast<int16_t>(fields.byte() % 4);
      slots.emplace_back(static_cast<size_t>(columns) * VL_INDEX_COLUMN_NAME_SIZE, 'c');
      names.emplace_back();
      ascending.emplace_back(static_cast<size_t>(columns), 1);
      for (int16_t c = 0; c < columns; ++c) {
        slots.back()[(c + 1) * VL_INDEX_COLUMN_NAME_SIZE - 1] = '\0';
        names.back().push_back(slots.back().data() + c * VL_INDEX_COLUMN_NAME_SIZE);
      }
      def.num_columns = columns;
      def.column_names = names.back().data();
      def.ascending = ascending.back().data();
      std::memset(def.index_name, 'i', fields.byte() % sizeof def.index_name);
      def.unique = fields.byte() & 1;
    }
    CH_write_index_def(worker, static_cast<int16_t>(count), defs.data());
    break;
  }
  }
}

void run_request(VL_CONNECTION *connection, int request)
{
  switch (request) {
  case 0: {
    const int32_t ids[] = {7, 3};
    int32_t failed = 0;
    VL_table_add_rowlocks(connection, "T", 2, ids, 1, &failed);
    break;
  }
  case 1:
  case 2: {
    int32_t count = 0;
    int32_t *ids = nullptr;
    char **users = nullptr;
    if (request == 1)
      VL_table_get_rowlocks(connection, "T", &count, &ids, &users);
    else
      VL_table_get_rowlocks_by_user(connection, "T", "U", &count, &ids);
    VL_table_free_rowlocks_list(count, ids, users);
    break;
  }
  case 3: {
    VL_REGINFO **list = nullptr;
    int32_t count = 0;
    VL_registration_get_info_list(connection, &list, &count);
    if (count > 0) {
      char name[227];
      VL_reginfo_get_table_name(list[count - 1], name);
    }
    VL_registration_free_info_list(count, list);
    break;
  }
  case 4: {
    VL_REGINFO *record = nullptr;
    if (VL_reginfo_create(&record) != 0)
      break;
    if (VL_registration_get_info(connection, "T", record) == 0) {
      char name[227];
      VL_reginfo_get_table_name(record, name);
    }
    VL_reginfo_free(record);
    break;
  }
  case 5: {
    char **tables = nullptr;
    int32_t count = 0;
    VL_registration_get_dependent_tables(connection, "T", &tables, &count);
    VL_registration_free_dependent_tables(tables, &count);
    break;
  }
  case 6: {
    VL_TABLE_LOCK *locks = nullptr;
    int32_t count = 0;
    VL_table_get_locks(connection, "T", &count, &locks);
    VL_table_free_locks(locks, count);
    break;
  }
  default: {
    int16_t count = 0;
    VL_INDEX_DEF *defs = nullptr;
    VL_table_describe_indexes(connection, "T", &count, &defs);
    VL_table_free_index_descriptions(count, defs);
    break;
  }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  return fuzzlink::answer_numbered_request(data, size, kRelease, 8, write_answer, run_request);
}
