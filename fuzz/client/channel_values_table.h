// The value readers of the channel, the XDR readers that no channel
// operation reaches alone and the readers of XDR memory streams, each
// with the writer that makes its seeds: shared by
// fuzz_vlmclient_channel_values and its seed writer.
#ifndef VLM_FUZZ_CLIENT_CHANNEL_VALUES_TABLE_H
#define VLM_FUZZ_CLIENT_CHANNEL_VALUES_TABLE_H

#include "client/sample_records.h"

#include "vlm_channel_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_filter_values.h"
#include "vlm_instance_records.h"
#include "vlm_wire.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdrmem.h"

#include "gk_shape.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace vlm_fuzz
{

// Where a case's reader takes its bytes from.
enum class ValueSource {
  kChannel,   // a channel of any kind (the peer settings byte)
  kXdrStream, // an XDR record stream over a socket
  kXdrMemory, // an XDR stream over the bytes in memory
};

struct ValueCase {
  const char *name;
  ValueSource source;
  void (*read_channel)(CHANLSYS *channel);
  void (*write_channel)(CHANLSYS *channel, const SampleRecords &records);
  void (*read_xdr)(XDR *xdrs);
  void (*write_xdr)(XDR *xdrs, const SampleRecords &records);
};

inline std::tm sample_date()
{
  std::tm date{};
  date.tm_year = 124;
  date.tm_mon = 1;
  date.tm_mday = 29;
  date.tm_hour = 23;
  date.tm_min = 59;
  date.tm_sec = 58;
  return date;
}

inline constexpr char kSampleUuid[] = "{8F0E4A0C-1B2D-4E5F-9A8B-7C6D5E4F3A2B}";
inline constexpr uint16_t kSampleWide[] = {'N', 0x00e9, 0x4e2d, 0};

// A shape of the library's own to read into, freed after.
template <typename Read> void with_shape(Read read)
{
  GkShape *shape = nullptr;
  if (GkShapeCreate(nullptr, &shape) != GK_SUCCESS)
    return;
  read(shape);
  GkShapeFree(shape);
}

// The shape of a shape filter as its XDR readers take it: the record,
// the points one by one, then the z values.
inline void write_xdr_shape(XDR *xdrs, const GkShape &source, bool old)
{
  GkShape shape = source;
  VLS_SHAPE_ARRAYS arrays{};
  if (XDR_prepare_write(xdrs) != 0 ||
      !(old ? xdr_FEATURE_STRUCT_83 : xdr_FEATURE_STRUCT)(xdrs, &shape, &arrays))
    return;
  for (int32_t i = 0; i < shape.numPoints; ++i)
    (old ? xdr_FEATURE_XYPTS_83 : xdr_FEATURE_XYPTS)(xdrs, &shape.points[i], 1);
  if (arrays.z != 0)
    for (int32_t i = 0; i < shape.numPoints; ++i)
      (old ? xdr_FEATURE_ZPTS_83 : xdr_FEATURE_ZPTS)(xdrs, &shape.zValues[i], 1);
}

inline std::vector<ValueCase> value_cases()
{
  using V = ValueSource;
  return {
      {"long", V::kChannel,
       [](CHANLSYS *c) {
         int32_t v;
         CH_read_long(c, &v);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_long(c, -123456); }, nullptr, nullptr},
      {"ulong", V::kChannel,
       [](CHANLSYS *c) {
         uint32_t v;
         CH_read_ulong(c, &v);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_ulong(c, 4000000000u); }, nullptr, nullptr},
      {"int64", V::kChannel,
       [](CHANLSYS *c) {
         int64_t v;
         CH_read_int64(c, &v);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_int64(c, -5000000000LL); }, nullptr,
       nullptr},
      {"float", V::kChannel,
       [](CHANLSYS *c) {
         float v;
         CH_read_float(c, &v);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_float(c, 1.5f); }, nullptr, nullptr},
      {"lfloat", V::kChannel,
       [](CHANLSYS *c) {
         double v;
         CH_read_lfloat(c, &v);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_lfloat(c, -2.25e10); }, nullptr, nullptr},
      {"short", V::kChannel,
       [](CHANLSYS *c) {
         int16_t v;
         CH_read_short(c, &v);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_short(c, -7); }, nullptr, nullptr},
      {"string", V::kChannel,
       [](CHANLSYS *c) {
         std::vector<char> buffer(CH_STRING_BUFFER_SIZE);
         CH_read_string(c, buffer.data());
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_string(c, "ROADS.SHAPE"); }, nullptr,
       nullptr},
      {"password", V::kChannel,
       [](CHANLSYS *c) {
         std::vector<char> buffer(CH_STRING_BUFFER_SIZE);
         CH_read_password(c, buffer.data());
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_password(c, "not-a-secret"); }, nullptr,
       nullptr},
      {"dynamic-string", V::kChannel,
       [](CHANLSYS *c) {
         char *text = nullptr;
         CH_read_dynamic_string(c, &text);
         std::free(text);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_dynamic_string(c, "NAME LIKE 'M%'"); },
       nullptr, nullptr},
      {"nstring", V::kChannel,
       [](CHANLSYS *c) {
         std::vector<uint16_t> buffer(64);
         CH_read_nstring(c, buffer.data(), 64);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_nstring(c, kSampleWide); }, nullptr,
       nullptr},
      {"date", V::kChannel,
       [](CHANLSYS *c) {
         std::tm date;
         CH_read_date(c, &date);
       },
       [](CHANLSYS *c, const SampleRecords &) {
         const std::tm date = sample_date();
         CH_write_date(c, &date);
       },
       nullptr, nullptr},
      {"uuid", V::kChannel,
       [](CHANLSYS *c) {
         char buffer[CH_UUID_BUFFER_SIZE];
         CH_read_uuid(c, buffer);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_uuid(c, kSampleUuid); }, nullptr, nullptr},
      {"envelope", V::kChannel,
       [](CHANLSYS *c) {
         VL_ENVELOPE envelope;
         CH_read_envp(c, &envelope);
       },
       [](CHANLSYS *c, const SampleRecords &) {
         const VL_ENVELOPE envelope = {-1, 2.5, 300, 4e6};
         CH_write_envp(c, &envelope);
       },
       nullptr, nullptr},
      {"compressed-feature", V::kChannel,
       [](CHANLSYS *c) {
         VL_SHAPE shape{};
         CH_read_compressed_feature(c, &shape);
         std::free(shape.compressed);
       },
       [](CHANLSYS *c, const SampleRecords &r) { CH_write_compressed_feature(c, &r.shape); },
       nullptr, nullptr},
      {"block", V::kChannel,
       [](CHANLSYS *c) {
         char block[24];
         CH_read_block(c, block, sizeof block);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_block(c, "twenty-four bytes block", 24); },
       nullptr, nullptr},
      {"lfloat-array", V::kChannel,
       [](CHANLSYS *c) {
         double values[4];
         CH_read_lfloat_array(c, values, 4);
       },
       [](CHANLSYS *c, const SampleRecords &) {
         const double values[4] = {0.5, -1e300, 3, 4};
         CH_write_lfloat_array(c, values, 4);
       },
       nullptr, nullptr},
      {"short-array", V::kChannel,
       [](CHANLSYS *c) {
         int16_t values[16];
         int16_t count = 16;
         CH_read_short_array(c, &count, values);
       },
       [](CHANLSYS *c, const SampleRecords &) {
         const int16_t values[3] = {1, -2, 300};
         CH_write_short_array(c, 3, values);
       },
       nullptr, nullptr},
      {"fid-array", V::kChannel,
       [](CHANLSYS *c) {
         int32_t ids[10];
         CH_read_fid_array(c, ids, 10);
       },
       [](CHANLSYS *c, const SampleRecords &) {
         const int32_t ids[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
         CH_write_fid_array(c, ids, 10);
       },
       nullptr, nullptr},
      {"blob", V::kChannel,
       [](CHANLSYS *c) {
         char segment[64];
         int32_t length = 0, last = 0, total = 0;
         for (int i = 0; i < 8 && last == 0; ++i) {
           if (CH_read_blob_seg(c, segment, sizeof segment, &length, &last) != 0)
             return;
           total += length;
         }
         CH_read_blob_end(c, total, 0);
       },
       [](CHANLSYS *c, const SampleRecords &) {
         CH_write_blob_seg(c, "first piece of ", 15, 0);
         CH_write_blob_seg(c, "the object", 10, 1);
         CH_write_blob_end(c, 25, 1);
       },
       nullptr, nullptr},
      {"command", V::kChannel,
       [](CHANLSYS *c) {
         CH_COMMAND_CODE code;
         CH_read_command(c, &code);
       },
       [](CHANLSYS *c, const SampleRecords &) { CH_write_command(c, 17); }, nullptr, nullptr},
      {"xdr-shape", V::kXdrStream, nullptr, nullptr,
       [](XDR *x) { with_shape([&](GkShape *s) { XDR_read_shape(x, s); }); },
       [](XDR *x, const SampleRecords &r) { write_xdr_shape(x, r.shape.geometry, false); }},
      {"xdr-shape-83", V::kXdrStream, nullptr, nullptr,
       [](XDR *x) { with_shape([&](GkShape *s) { XDR_read_shape_83(x, s); }); },
       [](XDR *x, const SampleRecords &r) { write_xdr_shape(x, r.shape.geometry, true); }},
      {"xdr-instance-config-30", V::kXdrStream, nullptr, nullptr,
       [](XDR *x) {
         VL_INSTANCE_CONFIG config{};
         XDR_read_vl_instance_config_30(x, &config);
       },
       [](XDR *x, const SampleRecords &) {
         VL_INSTANCE_CONFIG config{};
         config.max_connections = 48;
         config.max_blob_size = 1 << 20;
         if (XDR_prepare_write(x) == 0)
           xdr_VL_INSTANCE_CONFIG_30(x, &config);
       }},
      {"memory-values", V::kXdrMemory, nullptr, nullptr,
       [](XDR *x) {
         int32_t l;
         uint32_t u;
         int64_t i;
         float f;
         double d;
         int16_t s;
         std::vector<char> text(XDRMEM_MAX_STRING + 1);
         uint16_t units[4];
         std::tm date;
         char uuid[XDRMEM_UUID_LENGTH + 1];
         char block[10];
         (void)(XDRMEM_read_long(x, &l) == 0 && XDRMEM_read_ulong(x, &u) == 0 &&
                XDRMEM_read_int64(x, &i) == 0 && XDRMEM_read_float(x, &f) == 0 &&
                XDRMEM_read_lfloat(x, &d) == 0 && XDRMEM_read_short(x, &s) == 0 &&
                XDRMEM_read_string(x, text.data()) == 0 &&
                XDRMEM_read_nstring(x, 4, units) == 0 && XDRMEM_read_date(x, &date) == 0 &&
                XDRMEM_read_uuid(x, uuid) == 0 && XDRMEM_read_block(x, block, 10) == 0);
       },
       [](XDR *x, const SampleRecords &) {
         const std::tm date = sample_date();
         (void)(XDRMEM_write_long(x, -3) == 0 && XDRMEM_write_ulong(x, 7) == 0 &&
                XDRMEM_write_int64(x, 1LL << 40) == 0 && XDRMEM_write_float(x, 0.25f) == 0 &&
                XDRMEM_write_lfloat(x, 1e-300) == 0 && XDRMEM_write_short(x, 9) == 0 &&
                XDRMEM_write_string(x, "PARCELS") == 0 &&
                XDRMEM_write_nstring(x, 4, kSampleWide) == 0 && XDRMEM_write_date(x, &date) == 0 &&
                XDRMEM_write_uuid(x, kSampleUuid) == 0 &&
                XDRMEM_write_block(x, "ten bytes!", 10) == 0);
       }},
      {"memory-feature", V::kXdrMemory, nullptr, nullptr,
       [](XDR *x) {
         GkSysPoint points[8];
         int64_t z[8];
         GkShape shape{};
         shape.points = points;
         shape.zValues = z;
         shape.capacity = 8;
         XDRMEM_feature(&shape, x);
       },
       [](XDR *x, const SampleRecords &r) {
         GkShape shape = r.shape.geometry;
         XDRMEM_feature(&shape, x);
       }},
  };
}

} // namespace vlm_fuzz

#endif
