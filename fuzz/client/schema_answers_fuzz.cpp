// Feeds a worker's answers to the table requests that read results: a
// table's column definitions (26), the table list (27), the registered
// columns (230), a column's statistics (14) and the naming rules (180,
// through a qualified name made and parsed); what is received is then
// read and freed. Byte 0: bit 0 XDR, bit 1 raw, bits 2-4 the request in
// that order. Raw, the rest is what the worker sends; otherwise the rest
// gives the answers' counts and fields, written here with the channel's
// writers (a list's own count may differ from the count announced).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_columninfo_api.h"
#include "vlm_table_api.h"
#include "worker_link.h"

namespace
{

constexpr int32_t kRelease = 91003;
constexpr int32_t kDistinctTypes[] = {2, 4, 5, 7, 14, 3};

void write_distinct(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  const int32_t count = fields.byte() % 6;
  const int32_t type = kDistinctTypes[fields.byte() % 6];
  CH_write_long(worker, count);
  CH_write_long(worker, type);
  if (count <= 0)
    return;
  if (type == VL_STRING_TYPE || type == VL_NSTRING_TYPE)
    CH_write_long(worker, fields.byte() % 24);
  for (int32_t i = 0; i < count; ++i) {
    CH_write_long(worker, fields.integer());
    const std::string text = fields.text(40);
    if (type == VL_INT32_TYPE) {
      CH_write_long(worker, fields.integer());
    } else if (type == VL_FLOAT64_TYPE) {
      CH_write_lfloat(worker, fields.integer() / 7.0);
    } else if (type == VL_STRING_TYPE) {
      CH_write_string(worker, text.c_str());
    } else if (type == VL_DATE_TYPE) {
      struct tm date{};
      date.tm_year = 100 + fields.byte() % 50;
      date.tm_mday = 1 + fields.byte() % 28;
      CH_write_date(worker, &date);
    } else if (type == VL_NSTRING_TYPE) {
      std::vector<uint16_t> wide(text.begin(), text.end());
      wide.push_back(0);
      CH_write_nstring(worker, wide.data());
    }
  }
}

void write_answer(CHANLSYS *worker, int request, int32_t mask, fuzzlink::Fields &fields)
{
  if (request == 4) {
    CH_write_long(worker, (fields.byte() & 1) != 0 ? -51 : 0);
    CH_write_long(worker, fields.integer());
    CH_write_string(worker, fields.text(24).c_str());
    return;
  }
  CH_write_long(worker, request == 3 && (fields.byte() & 1) != 0 ? -1003 : 0);
  const int32_t announced = fields.byte() % 6;
  const uint8_t own = fields.byte();
  const int32_t count = (own & 0x80) != 0 ? own % 8 : announced;
  switch (request) {
  case 0: {
    std::vector<VL_COLUMN_DEF> columns(static_cast<size_t>(count));
    for (VL_COLUMN_DEF &column : columns) {
      std::memset(column.column_name, 'c', fields.byte() % (sizeof column.column_name + 1));
      column.vlm_type = fields.integer();
    }
    CH_write_column_def(worker, static_cast<int16_t>(count), columns.data());
    break;
  }
  case 1:
    CH_write_long(worker, announced);
    for (int32_t i = 0; i < count; ++i)
      CH_write_dynamic_string(worker, fields.text(300).c_str());
    break;
  case 2: {
    CH_write_short(worker, static_cast<int16_t>(announced));
    std::vector<VL_COLUMNINFO> columns(static_cast<size_t>(count));
    for (VL_COLUMNINFO &column : columns) {
      std::memset(column.owner, 'o', fields.byte() % (sizeof column.owner + 1));
      std::memset(column.table_name, 't', fields.byte() % (sizeof column.table_name + 1));
      column.column_flags = fields.integer();
    }
    CH_write_registered_column_list(worker, columns.data(), static_cast<int16_t>(count));
    break;
  }
  default:
    for (int32_t bit = VL_STATS_MIN; bit <= VL_STATS_STD_DEV; bit <<= 1)
      if ((mask & bit) != 0)
        CH_write_lfloat(worker, fields.integer() / 3.0);
    if ((mask & VL_STATS_COUNT) != 0)
      CH_write_long(worker, fields.integer());
    if ((mask & VL_STATS_DISTINCT) != 0)
      write_distinct(worker, fields);
    break;
  }
}

void run_request(VL_CONNECTION *connection, int request, int32_t mask)
{
  switch (request) {
  case 0: {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    if (VL_table_describe(connection, "T", &count, &columns) == 0)
      VL_table_free_descriptions(columns);
    break;
  }
  case 1: {
    int32_t count = 0;
    char **tables = nullptr;
    if (VL_table_list(connection, VL_TABLE_SELECT_PRIVILEGE, &count, &tables) == 0)
      VL_table_free_list(count, tables);
    break;
  }
  case 2: {
    VL_COLUMNINFO **list = nullptr;
    int16_t count = 0;
    if (VL_table_get_column_list(connection, "T", &list, &count) == 0 && count > 0) {
      char table[VL_COLUMNINFO_QUALIFIED_TABLE_SIZE];
      VL_columninfo_get_table_name(list[count - 1], table);
      VL_table_free_column_list(count, list);
    }
    break;
  }
  case 3: {
    char table[] = "T";
    char *tables[] = {table};
    VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    VL_STATS *stats = nullptr;
    VL_table_calculate_stats(connection, "V", mask, &construct, 5, &stats);
    VL_table_free_stats(stats);
    break;
  }
  default: {
    char name[VL_QUALIFIED_NAME_SIZE];
    char database[VL_QUALIFIED_PART_SIZE], owner[VL_QUALIFIED_PART_SIZE];
    char table[VL_QUALIFIED_TABLE_SIZE], column[VL_QUALIFIED_PART_SIZE];
    if (VL_table_make_qualified_name(connection, "d", "o", "t", "c", name) == 0)
      VL_table_parse_qualified_name(connection, name, database, owner, table, column, 1);
    break;
  }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 2 || size > 8192)
    return 0;
  const CH_KIND kind = (data[0] & 1) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
  const bool raw = (data[0] & 2) != 0;
  const int request = (data[0] >> 2) & 7;
  // The statistics mask: one to all of the six parts.
  const int32_t mask = 1 + data[1] % 0x3f;
  const fuzzlink::AnsweredClient client(
      {kind, 0, kRelease, kRelease}, data + 2, size - 2, raw,
      [request, mask](CHANLSYS *worker, fuzzlink::Fields &fields) {
        write_answer(worker, request, mask, fields);
        CH_flush(worker);
      });
  if (VL_CONNECTION *connection = client.connection(); connection != nullptr)
    run_request(connection, request > 4 ? 4 : request, mask);
  return 0;
}
