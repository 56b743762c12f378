// A band's transform list as a big-endian block.
#include "raster/blocks/block_allocation.h"
#include "raster/blocks/block_bytes.h"
#include "vlm_errlog.h"
#include "vlm_raster_transforms.h"

#include "kpproj.h"

#include <cstdio>

using namespace band_block;

namespace
{

constexpr int64_t kHead = 12;                // length, reserved, count
constexpr int64_t kRecordHead = 4 + 4 + 256; // tag, type, name
constexpr int32_t kTextField = 1024;
constexpr unsigned char kPresent = 1;

int32_t coefficient_count(int32_t polynomial_type)
{
  return polynomial_type == 0 ? 6 : polynomial_type == 1 ? 12 : polynomial_type == 2 ? 20 : 0;
}

int32_t custom_length(const VL_TRANSFORMINFO &record)
{
  const auto &custom = record.payload.custom;
  return custom.data != nullptr && custom.length > 0 ? custom.length : 0;
}

// The encoded size of a present record; -1 for one that cannot be written.
int64_t record_size(const VL_TRANSFORMINFO &record)
{
  switch (record.type) {
  case VL_TRANSFORM_PROJECTIVE:
    return kRecordHead + kTextField + 1 +
           (record.payload.projective.geogtran != nullptr ? kTextField : 0);
  case VL_TRANSFORM_POLYNOMIAL: {
    const int32_t count = coefficient_count(record.payload.polynomial.polynomial_type);
    return count == 0 ? -1 : kRecordHead + 4 + 8 * count;
  }
  case VL_TRANSFORM_CUSTOM:
    return kRecordHead + 8 + custom_length(record);
  default:
    return kRecordHead;
  }
}

// The coordinate system's and geographic transformation's texts in their
// fields; false when one is longer than its field.
bool write_projective(Writer &out, const VL_TRANSFORMINFO &record)
{
  char text[kTextField] = {};
  const KP_COORDSYS coordsys = record.payload.projective.coordsys;
  if (coordsys != nullptr && kp_coordsys_to_string(coordsys, text, kTextField) == 0)
    return false;
  out.bytes(text, kTextField);
  const KP_GEOGTRAN geogtran = record.payload.projective.geogtran;
  out.byte(geogtran != nullptr ? 1 : 0);
  if (geogtran == nullptr)
    return true;
  char transformation[kTextField] = {};
  if (kp_geogtran_to_string(geogtran, transformation, kTextField) == nullptr)
    return false;
  out.bytes(transformation, kTextField);
  return true;
}

bool write_record(Writer &out, const VL_TRANSFORMINFO &record)
{
  out.bytes(record.tag, sizeof record.tag);
  out.i32(record.type);
  out.bytes(record.name, sizeof record.name);
  switch (record.type) {
  case VL_TRANSFORM_PROJECTIVE:
    return write_projective(out, record);
  case VL_TRANSFORM_POLYNOMIAL: {
    const auto &polynomial = record.payload.polynomial;
    out.i32(polynomial.polynomial_type);
    for (int32_t i = 0; i < coefficient_count(polynomial.polynomial_type); ++i)
      out.f64(polynomial.coefficients[i]);
    return true;
  }
  case VL_TRANSFORM_CUSTOM:
    out.i32(record.payload.custom.custom_type);
    out.i32(custom_length(record));
    out.bytes(record.payload.custom.data, custom_length(record));
    return true;
  default:
    return true;
  }
}

VL_RASTRANSFORMLIST *refused(const char *why)
{
  VLS_print_debug(stderr, "VLS_transform_list_deserialize: %s.\n", why);
  return nullptr;
}

// A 1024-byte text field, ended inside it.
bool read_text(Reader &in, char (&text)[kTextField])
{
  if (!in.bytes(text, kTextField))
    return false;
  text[kTextField - 1] = '\0';
  return true;
}

bool read_projective(Reader &in, VL_TRANSFORMINFO &record)
{
  char text[kTextField];
  unsigned char flag = 0;
  if (!read_text(in, text) || !in.byte(&flag))
    return false;
  record.payload.projective.coordsys = text[0] != '\0' ? kp_coordsys_from_string(text) : nullptr;
  if (flag != 1)
    return true;
  if (!read_text(in, text))
    return false;
  record.payload.projective.geogtran = kp_geogtran_from_string(text);
  return true;
}

bool read_payload(Reader &in, VL_TRANSFORMINFO &record)
{
  switch (record.type) {
  case VL_TRANSFORM_PROJECTIVE:
    return read_projective(in, record);
  case VL_TRANSFORM_POLYNOMIAL: {
    auto &polynomial = record.payload.polynomial;
    if (!in.i32(&polynomial.polynomial_type))
      return false;
    const int32_t count = coefficient_count(polynomial.polynomial_type);
    if (count == 0)
      return false;
    for (int32_t i = 0; i < count; ++i)
      if (!in.f64(&polynomial.coefficients[i]))
        return false;
    return true;
  }
  case VL_TRANSFORM_CUSTOM: {
    auto &custom = record.payload.custom;
    if (!in.i32(&custom.custom_type) || !in.i32(&custom.length) || custom.length < 0 ||
        custom.length > in.left())
      return false;
    if (custom.length == 0)
      return true;
    custom.data = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(custom.length)));
    if (custom.data == nullptr) {
      const int32_t skipped = custom.length;
      custom.length = 0;
      return in.skip(skipped);
    }
    return in.bytes(custom.data, custom.length);
  }
  default:
    return true;
  }
}

bool read_record(Reader &in, VL_TRANSFORMINFO &record)
{
  if (!in.bytes(record.tag, sizeof record.tag) || !in.i32(&record.type) ||
      !in.bytes(record.name, sizeof record.name))
    return false;
  record.name[sizeof record.name - 1] = '\0';
  // A record whose payload does not read holds nothing of its type.
  if (read_payload(in, record))
    return true;
  VLS_transform_info_reset(&record);
  return false;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_transform_list_serialize(const VL_RASTRANSFORMLIST *list, void **block,
                                                      int32_t *length)
{
  if (list == nullptr || block == nullptr || length == nullptr || list->slots == nullptr ||
      list->count < 1)
    return -65;
  *block = nullptr;
  *length = 0;
  const int64_t slots = 2 * int64_t{list->count};
  int64_t size = kHead + slots;
  for (int64_t i = 0; i < slots; ++i) {
    if (list->slots[i] == nullptr)
      continue;
    const int64_t record = record_size(*list->slots[i]);
    if (record < 0)
      return -66;
    size += record;
  }
  if (VL_ERROR_CODE rc = allocate(size, block, length); rc != 0)
    return rc;
  Writer out(static_cast<unsigned char *>(*block));
  out.u32(static_cast<uint32_t>(size));
  out.u32(0);
  out.i32(list->count);
  for (int64_t i = 0; i < slots; ++i) {
    const VL_TRANSFORMINFO *record = list->slots[i];
    out.byte(record != nullptr ? kPresent : 0);
    if (record != nullptr && !write_record(out, *record)) {
      std::free(*block);
      *block = nullptr;
      return -66;
    }
  }
  *length = static_cast<int32_t>(size);
  return 0;
}

extern "C" VL_RASTRANSFORMLIST *VLS_transform_list_deserialize(const void *block, int32_t available)
{
  if (block == nullptr)
    return nullptr;
  uint32_t stated = 0;
  if (!Reader(block, available).u32(&stated) || stated > static_cast<uint32_t>(available) ||
      stated < kHead)
    return refused("Invalid length");
  Reader in(block, static_cast<int32_t>(stated));
  uint32_t reserved = 0;
  int32_t count = 0;
  in.u32(&stated);
  in.u32(&reserved);
  in.i32(&count);
  if (count < 1)
    return refused("Invalid count");
  const int64_t slots = 2 * int64_t{count};
  if (slots > in.left()) // every slot takes a presence byte at least
    return refused("Invalid length");
  auto *list = static_cast<VL_RASTRANSFORMLIST *>(std::calloc(1, sizeof(VL_RASTRANSFORMLIST)));
  if (list == nullptr)
    return nullptr;
  const size_t references = sizeof(VL_TRANSFORMINFO *) * static_cast<size_t>(slots);
  list->slots = static_cast<VL_TRANSFORMINFO **>(
      std::calloc(1, references + sizeof(VL_TRANSFORMINFO) * static_cast<size_t>(slots)));
  if (list->slots == nullptr) {
    std::free(list);
    return nullptr;
  }
  list->count = count;
  auto *records = reinterpret_cast<VL_TRANSFORMINFO *>(
      reinterpret_cast<unsigned char *>(list->slots) + references);
  for (int64_t i = 0; i < slots; ++i) {
    unsigned char presence = 0;
    if (!in.byte(&presence))
      break;
    if (presence == 0)
      continue;
    if (!read_record(in, records[i]))
      break;
    list->slots[i] = &records[i];
  }
  if (in.failed() || in.left() != 0) {
    VLS_transform_list_free(list);
    return refused("Invalid length");
  }
  return list;
}
