// Feeds a worker's answers to the locator requests that read results: one
// locator by name (186), the locators matching a condition (188), a
// table's locators (98, then 187 for each id), and a delete that looks the
// locator up first (186, then 185); what is received is then freed. Byte
// 0: bit 0 XDR, bit 1 raw, bits 2-3 the request. Raw, the rest is what the
// worker sends; otherwise the rest gives the answers' counts and fields,
// written with the channel's writers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_locator_api.h"
#include "worker_link.h"

namespace
{

constexpr int32_t kRelease = 91003;

// A locator with its pairs, each text as long as the input says (up to
// one past its slot, which the writer refuses).
struct Locator {
  VL_LOCATORINFO record{};
  std::vector<std::string> texts;
  std::vector<char *> names, values;
  explicit Locator(fuzzlink::Fields &fields)
  {
    record.locator_id = fields.integer();
    std::memset(record.name, 'n', fields.byte() % (sizeof record.name + 1));
    std::memset(record.category, 'c', fields.byte() % (sizeof record.category + 1));
    record.type = fields.byte() % 4;
    const int32_t pairs = fields.byte() % 5;
    texts.reserve(2 * pairs);
    for (int32_t i = 0; i < pairs; ++i) {
      names.push_back(
          texts.emplace_back(fields.byte() % (VL_LOCATOR_PROPERTY_NAME_SIZE + 1), 'p').data());
      values.push_back(texts.emplace_back(fields.text(VL_LOCATOR_PROPERTY_VALUE_SIZE)).data());
    }
    record.num_properties = pairs;
    record.property_names = names.data();
    record.property_values = values.data();
  }
};

// A status: 0 unless the field's top bit asks for a refusal.
int32_t write_status(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  const int32_t status = (fields.byte() & 0x80) != 0 ? -275 : 0;
  CH_write_long(worker, status);
  return status;
}

void write_locator(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  if (write_status(worker, fields) != 0)
    return;
  const Locator locator(fields);
  CH_write_locator(worker, &locator.record);
}

void write_answer(CHANLSYS *worker, int request, fuzzlink::Fields &fields)
{
  switch (request) {
  case 0:
    write_locator(worker, fields);
    break;
  case 1: {
    if (write_status(worker, fields) != 0)
      return;
    const int32_t announced = fields.byte() % 5;
    const uint8_t own = fields.byte();
    const int32_t count = (own & 0x80) != 0 ? own % 8 : announced;
    CH_write_long(worker, announced);
    std::vector<Locator *> locators;
    std::vector<VL_LOCATORINFO> records;
    for (int32_t i = 0; i < count; ++i) {
      locators.push_back(new Locator(fields));
      records.push_back(locators.back()->record);
    }
    if (announced > 0)
      CH_write_locator_list(worker, records.data(), count);
    for (Locator *locator : locators)
      delete locator;
    break;
  }
  case 2: {
    if (write_status(worker, fields) != 0)
      return;
    const int32_t count = fields.byte() % 5;
    CH_write_long(worker, count);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i)
      ids.push_back(fields.integer());
    if (count > 0)
      CH_write_fid_array(worker, ids.data(), count);
    for (int32_t i = 0; i < count; ++i)
      write_locator(worker, fields);
    break;
  }
  default:
    write_locator(worker, fields);
    write_status(worker, fields);
    break;
  }
}

void run_request(VL_CONNECTION *connection, int request)
{
  switch (request) {
  case 0: {
    VL_LOCATORINFO *locator = nullptr;
    if (VL_locatorinfo_create(&locator) != 0)
      break;
    if (VL_locator_get_info(connection, "STREETS", locator) == 0) {
      int32_t count = 0;
      char **names = nullptr, **values = nullptr;
      if (VL_locatorinfo_get_property_values(locator, &count, &names, &values) == 0)
        VL_locatorinfo_free_property_values(count, names, values);
    }
    VL_locatorinfo_free(locator);
    break;
  }
  case 1:
  case 2: {
    VL_LOCATORINFO **list = nullptr;
    int32_t count = 0;
    if (request == 1)
      VL_locator_get_info_list(connection, nullptr, &list, &count);
    else
      VL_table_get_locator_list(connection, "ROADS", &list, &count);
    if (count > 0) {
      char value[256];
      VL_locatorinfo_get_single_property_value(list[count - 1], "pp", value);
    }
    VL_locator_free_info_list(count, list);
    break;
  }
  default:
    VL_locator_delete(connection, "STREETS");
    break;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  return fuzzlink::answer_numbered_request(data, size, kRelease, 4, write_answer, run_request);
}
