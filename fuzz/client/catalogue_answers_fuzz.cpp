// Feeds a worker's answers to the metadata and spatial reference requests
// that read results: the rows of a table (177), the rows matching a
// condition (179), one row by id (178), a spatial reference create that
// reads the stored entry back (169), one spatial reference (171) and the
// list of them (172); what is received is then freed. Byte 0: bit 0 XDR,
// bit 1 raw, bits 2-4 the request, bit 5 a worker of release 81100 (the
// older metadata form). Raw, the rest is what the worker sends; otherwise
// the rest gives the answers' counts and fields, written with the
// channel's writers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_metadata_api.h"
#include "vlm_spatialref_api.h"
#include "worker_link.h"

namespace
{

constexpr int32_t kRelease = 91003;
constexpr int32_t kOlderRelease = 81100;

VL_METADATAINFO metadata(fuzzlink::Fields &fields)
{
  VL_METADATAINFO record{};
  record.record_id = fields.integer();
  std::memset(record.object_name, 'n', fields.byte() % (sizeof record.object_name + 1));
  std::memset(record.object_database, 'd', fields.byte() % (sizeof record.object_database + 1));
  std::memset(record.object_owner, 'o', fields.byte() % (sizeof record.object_owner + 1));
  std::memset(record.value, 'v', fields.byte() % (sizeof record.value + 1));
  return record;
}

// A spatial reference whose coordinate system text is none, the text of a
// coordinate system by code, or text from the input.
struct Reference {
  VL_SPATIALREF record{};
  explicit Reference(fuzzlink::Fields &fields)
  {
    GkCoordRefCreate(&record.coordref);
    record.srid = fields.integer();
    std::memset(record.description, 'e', fields.byte() % (sizeof record.description + 1));
    const uint8_t text = fields.byte() % 3;
    if (record.coordref == nullptr || text == 0)
      return;
    if (text == 1) {
      char description[GK_DESCRIPTION_SIZE] = "";
      if (GkCoordRefSetById(record.coordref, fields.integer()) == 0 &&
          GkCoordRefGetDescription(record.coordref, description) == 0)
        record.coordref->text = strdup(description);
    } else {
      record.coordref->text = strdup(fields.text(300).c_str());
    }
  }
  ~Reference()
  {
    GkCoordRefFree(record.coordref);
  }
  Reference(const Reference &) = delete;
  Reference &operator=(const Reference &) = delete;
};

void write_answer(CHANLSYS *worker, int request, fuzzlink::Fields &fields)
{
  const uint8_t head = fields.byte();
  const int32_t status = (head & 0x80) != 0 ? -266 : (head & 0x40) != 0 ? -254 : 0;
  CH_write_long(worker, status);
  if (status != 0 && !(request == 3 && status == -254))
    return;
  const int32_t announced = fields.byte() % 6;
  const uint8_t own = fields.byte();
  const int32_t count = (own & 0x80) != 0 ? own % 8 : announced;
  switch (request) {
  case 0:
  case 1: {
    CH_write_long(worker, announced);
    std::vector<VL_METADATAINFO> records;
    for (int32_t i = 0; i < count; ++i)
      records.push_back(metadata(fields));
    if (announced > 0)
      CH_write_metadata_list(worker, records.data(), count);
    break;
  }
  case 2: {
    const VL_METADATAINFO record = metadata(fields);
    CH_write_metadata(worker, &record);
    break;
  }
  case 3:
  case 4: {
    const Reference reference(fields);
    CH_write_spatialref(worker, &reference.record);
    break;
  }
  default: {
    CH_write_long(worker, announced);
    std::vector<Reference *> references;
    std::vector<VL_SPATIALREF> records;
    for (int32_t i = 0; i < count; ++i) {
      references.push_back(new Reference(fields));
      records.push_back(references.back()->record);
    }
    if (announced > 0)
      CH_write_spatialref_list(worker, records.data(), count);
    for (Reference *reference : references)
      delete reference;
    break;
  }
  }
}

void run_request(VL_CONNECTION *connection, int request)
{
  switch (request) {
  case 0:
  case 1: {
    VL_METADATAINFO **list = nullptr;
    int32_t count = 0;
    if (request == 0)
      VL_table_metadata_get_info_list(connection, "T", &list, &count);
    else
      VL_metadata_get_info_list(connection, nullptr, &list, &count);
    if (count > 0) {
      char name[227];
      VL_metadatainfo_get_object_name(list[count - 1], name);
    }
    VL_metadata_free_info_list(count, list);
    break;
  }
  case 2: {
    VL_METADATAINFO *record = nullptr;
    if (VL_metadatainfo_create(&record) != 0)
      break;
    if (VL_metadata_get_info_by_id(connection, 3, record) == 0) {
      char name[227];
      VL_metadatainfo_get_object_name(record, name);
    }
    VL_metadatainfo_free(record);
    break;
  }
  case 3:
  case 4: {
    VL_SPATIALREF *record = nullptr;
    if (VL_spatialrefinfo_create(&record) != 0)
      break;
    if (request == 3)
      VL_spatialref_create(connection, record);
    else
      VL_spatialref_get_info(connection, 3, record);
    VL_spatialrefinfo_free(record);
    break;
  }
  default: {
    VL_SPATIALREF **list = nullptr;
    int32_t count = 0;
    VL_spatialref_get_info_list(connection, &list, &count);
    VL_spatialref_free_info_list(count, list);
    break;
  }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  const int32_t release = (data[0] & 0x20) != 0 ? kOlderRelease : kRelease;
  return fuzzlink::answer_numbered_request(data, size, release, 6, write_answer, run_request);
}
