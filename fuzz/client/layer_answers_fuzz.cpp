// Feeds a worker's answers to the layer requests that read results: the
// layer list after its change stamp (75, 8), one layer (7), the shape
// attribute names (74, then 165), the locks on a layer (73), the change
// counters of versioned tables (251) and an extent (35); what is received
// is then read and freed. Byte 0: bit 0 XDR, bit 1 raw, bits 2-4 the
// request in that order. Raw, the rest is what the worker sends; otherwise
// the rest gives the answers' counts and fields, written here with the
// channel's writers (a list's own count may differ from the count
// announced).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "worker_link.h"

namespace
{

constexpr int32_t kRelease = 91003;

struct CoordrefFree {
  void operator()(VL_COORDREF *coordref) const
  {
    GkCoordRefFree(coordref);
  }
};

// `count` layer records with fields from the input, each with its own
// coordinate reference and a coordinate system text.
void write_layers(CHANLSYS *worker, int32_t count, fuzzlink::Fields &fields)
{
  std::vector<std::unique_ptr<VL_COORDREF, CoordrefFree>> coordrefs;
  std::vector<std::string> texts;
  std::vector<VL_LAYERINFO> layers(static_cast<size_t>(count));
  for (VL_LAYERINFO &layer : layers) {
    VL_COORDREF *coordref = nullptr;
    GkCoordRefCreate(&coordref);
    coordrefs.emplace_back(coordref);
    std::memcpy(layer.tag, "LaY", 4);
    layer.layer_id = fields.integer();
    layer.eflags = fields.integer();
    std::memset(layer.table, 't', fields.byte() % (sizeof layer.table + 1));
    texts.push_back(fields.text(200));
    if (coordref != nullptr) {
      std::free(coordref->text);
      coordref->text = strdup(texts.back().c_str());
    }
    layer.coordref = coordref;
  }
  if (count == 1)
    CH_write_layer(worker, layers.data());
  else
    CH_write_layer_list(worker, layers.data(), count);
}

void write_answer(CHANLSYS *worker, int request, fuzzlink::Fields &fields)
{
  if (request == 0)
    CH_write_long(worker, 1 + fields.byte() % 4); // the stamp, unlike the cache's 0
  CH_write_long(worker, (fields.byte() & 0x40) != 0 ? -20 : 0);
  const int32_t announced = fields.byte() % 5;
  const uint8_t own = fields.byte();
  const int32_t count = (own & 0x80) != 0 ? own % 6 : announced;
  switch (request) {
  case 0:
    CH_write_long(worker, announced);
    if (count > 0)
      write_layers(worker, count == 1 ? 2 : count, fields);
    break;
  case 1:
    write_layers(worker, 1, fields);
    break;
  case 2:
    CH_write_long(worker, fields.byte() % 3);
    CH_write_long(worker, announced);
    for (int32_t i = 0; i < count; ++i)
      CH_write_dynamic_string(worker, fields.text(200).c_str());
    CH_write_long(worker, 0);
    CH_write_dynamic_string(worker, fields.text(200).c_str());
    break;
  case 3: {
    CH_write_long(worker, announced);
    std::vector<VL_LAYER_LOCKS> locks(static_cast<size_t>(count));
    for (VL_LAYER_LOCKS &lock : locks) {
      std::memset(lock.username, 'u', fields.byte() % (sizeof lock.username + 1));
      lock.lock_type = fields.integer();
    }
    CH_write_vl_layer_locks_list(worker, locks.data(), count);
    break;
  }
  case 4:
    CH_write_long(worker, announced);
    for (int32_t i = 0; i < count; ++i) {
      CH_write_string(worker, std::string(fields.byte() % 200, 'n').c_str());
      CH_write_ulong(worker, static_cast<uint32_t>(fields.integer()));
    }
    break;
  default:
    for (int i = 0; i < 6; ++i)
      CH_write_lfloat(worker, fields.integer() / 3.0);
    break;
  }
}

void run_request(VL_CONNECTION *connection, int request, uint8_t code)
{
  switch (request) {
  case 0: {
    VL_LAYERINFO **list = nullptr;
    int32_t count = 0;
    VL_layer_get_info_list(connection, &list, &count);
    VL_layer_free_info_list(count, list);
    break;
  }
  case 1: {
    VL_LAYERINFO *layer = nullptr;
    if (VL_layerinfo_create(nullptr, &layer) == 0)
      VL_layer_get_info(connection, "T", "S", layer);
    VL_layerinfo_free(layer);
    break;
  }
  case 2: {
    char name[VL_ATTRIBUTE_NAME_SIZE];
    VL_layer_shape_attribute_name(connection, "T", "S", code % 14, name);
    break;
  }
  case 3: {
    int32_t count = 0;
    VL_LAYER_LOCKS *locks = nullptr;
    VL_layer_get_locks(connection, "T", "S", &count, &locks);
    VL_layer_free_locks(locks);
    break;
  }
  case 4: {
    VL_TDBTABLE_TIMESTAMP *list = nullptr;
    int32_t count = 0;
    VL_tdbtable_get_timestamp_list(connection, &list, &count);
    VL_tdbtable_free_timestamp_list(list);
    break;
  }
  default: {
    VL_ENVELOPE e{};
    double minz = 0, maxz = 0;
    VL_layer_calculate_extent(connection, "T", "S", 0, &e, &minz, &maxz, nullptr);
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
  const uint8_t code = data[1];
  const fuzzlink::AnsweredClient client({kind, 0, kRelease, kRelease}, data + 2, size - 2, raw,
                                        [request](CHANLSYS *worker, fuzzlink::Fields &fields) {
                                          write_answer(worker, request, fields);
                                          CH_flush(worker);
                                        });
  if (VL_CONNECTION *connection = client.connection(); connection != nullptr)
    run_request(connection, request > 5 ? 5 : request, code);
  return 0;
}
