// Seeds of fuzz_vlmclient_channel_readers: each reader's selector byte and
// what the matching writer sends.
#include "client/peer.h"
#include "client/sample_records.h"
#include "common/seed_corpus.h"

#include "vlm_column_def_values.h"
#include "vlm_compressed_feature_values.h"
#include "vlm_construct_values.h"
#include "vlm_filter_values.h"
#include "vlm_native_records.h"
#include "vlm_native_values.h"
#include "vlm_query_values.h"
#include "vlm_xdr_raster_values.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_table_values.h"
#include "vlm_xdr_values.h"
#include "vlm_xdrbuf.h"

#include <cstdint>
#include <string>

namespace
{

using vlm_fuzz::Bytes;
using vlm_fuzz::native_bytes;
using vlm_fuzz::xdr_bytes;

// Selectors: native values 0..6, native records 48 + which, XDR values
// 96 + case, XDR records 144 + which, the buffered stream 192.
constexpr uint8_t kNativeRecords = 48, kXdrValues = 96, kXdrRecords = 144, kVolume = 192;

// Record readers by `which`: reader + 10 * form.
enum : uint8_t {
  kQueryInfo = 0,
  kIndexDef = 1,
  kFilterArray = 2,
  kRasterColumns = 4,
  kConstraint = 5,
  kStates = 6,
  kLocators = 7,
  kXmlTags = 8,
  kServerInfo = 9
};

int volume_write(void *context, char *buffer, int length)
{
  auto *bytes = static_cast<Bytes *>(context);
  if (buffer != nullptr)
    bytes->insert(bytes->end(), buffer, buffer + length);
  return buffer != nullptr ? length : 0;
}

Bytes volume()
{
  Bytes bytes;
  XDRBUF *h = nullptr;
  XDRBUF_create(&h, -64, XDRBUF_ENCODE, &bytes, nullptr, volume_write, 0);
  for (const char *text : {"first", "", "a longer text that spans the small buffer"}) {
    char *p = const_cast<char *>(text);
    uint32_t count = 5;
    char opaque[5] = {1, 2, 3, 4, 5};
    XDRBUF_string(h, &p, 100);
    XDRBUF_u_int(h, &count);
    XDRBUF_opaque(h, opaque, count);
  }
  XDRBUF_destroy(h);
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_channel_readers)
{
  vlm_fuzz::SampleRecords r;
  const int16_t shorts[3] = {1, -2, 300};
  const int32_t ids[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const double doubles[4] = {0.5, -1e300, 3, 4};

  seeds.add("native-string", {0}, native_bytes([](SO_IO *io) { SO_write_string(io, "ROADS"); }));
  seeds.add("native-dynamic-string", {1},
            native_bytes([](SO_IO *io) { SO_write_dynamic_string(io, "ID > 3 AND NAME = 'x'"); }));
  seeds.add("native-dynamic-string-null", {1},
            native_bytes([](SO_IO *io) { SO_write_dynamic_string(io, nullptr); }));
  seeds.add("native-construct", {2},
            native_bytes([&](SO_IO *io) { SO_write_construct(io, &r.construct); }));
  seeds.add("native-column-def", {3},
            native_bytes([&](SO_IO *io) { SO_write_column_def(io, 2, r.column_defs); }));
  seeds.add("native-compressed-feature", {4},
            native_bytes([&](SO_IO *io) { SO_write_compressed_feature(io, &r.shape); }));
  seeds.add("native-short-array", {5},
            native_bytes([&](SO_IO *io) { SO_write_short_array(io, 3, shorts); }));
  seeds.add("native-blob-seg", {6},
            native_bytes([](SO_IO *io) { SO_write_blob_seg(io, "0123456789", 10, 1); }));

  seeds.add("xdr-dynamic-string", {kXdrValues + 0},
            xdr_bytes([](XDR *x) { XDR_write_dynamic_string(x, "ID > 3"); }));
  seeds.add("xdr-construct", {kXdrValues + 1},
            xdr_bytes([&](XDR *x) { XDR_write_construct(x, &r.construct); }));
  seeds.add("xdr-column-def-30", {kXdrValues + 2},
            xdr_bytes([&](XDR *x) { XDR_write_column_def_30(x, 2, r.column_defs); }));
  seeds.add("xdr-compressed-feature", {kXdrValues + 3},
            xdr_bytes([&](XDR *x) { XDR_write_compressed_feature(x, &r.shape); }));
  seeds.add("xdr-fids-doubles", {kXdrValues + 4}, xdr_bytes([&](XDR *x) {
              XDR_write_fid_array_90(x, ids, 8);
              XDR_write_lfloat_array(x, doubles, 4);
            }));

  // Records in both encodings; the tens of `which` pick the form.
  const int32_t query_releases[3] = {88999, 89000, 90000};
  for (uint8_t form = 0; form < 3; ++form) {
    const std::string f = std::to_string(form);
    const int32_t release = query_releases[form];
    seeds.add("native-query-info-" + f,
              {static_cast<uint8_t>(kNativeRecords + kQueryInfo + 10 * form)},
              native_bytes([&](SO_IO *io) { SO_write_query_info(io, release, &r.query); }));
    seeds.add("xdr-query-info-" + f, {static_cast<uint8_t>(kXdrRecords + kQueryInfo + 10 * form)},
              xdr_bytes([&](XDR *x) { XDR_write_query_info(x, release, &r.query); }));
  }
  using NativeFilters = int (*)(SO_IO *, int16_t, const VL_FILTER *);
  using XdrFilters = int (*)(XDR *, int16_t, const VL_FILTER *);
  const NativeFilters native_filters[3] = {SO_write_filter_array, SO_write_filter_array_83,
                                           SO_write_filter_array_30};
  const XdrFilters xdr_filters[3] = {XDR_write_filter_array, XDR_write_filter_array_83,
                                     XDR_write_filter_array_30};
  for (uint8_t form = 0; form < 3; ++form) {
    const std::string f = std::to_string(form);
    seeds.add("native-filters-" + f,
              {static_cast<uint8_t>(kNativeRecords + kFilterArray + 10 * form)},
              native_bytes([&](SO_IO *io) { native_filters[form](io, 2, r.filters); }));
    seeds.add("xdr-filters-" + f, {static_cast<uint8_t>(kXdrRecords + kFilterArray + 10 * form)},
              xdr_bytes([&](XDR *x) { xdr_filters[form](x, 2, r.filters); }));
  }
  seeds.add("native-states", {kNativeRecords + kStates},
            native_bytes([&](SO_IO *io) { SO_write_state_list(io, 2, r.states); }));
  seeds.add("native-states-811", {kNativeRecords + kStates + 10},
            native_bytes([&](SO_IO *io) { SO_write_state_list_811(io, 2, r.states); }));
  seeds.add("xdr-states", {kXdrRecords + kStates},
            xdr_bytes([&](XDR *x) { XDR_write_state_list(x, 2, r.states); }));
  seeds.add("xdr-states-811", {kXdrRecords + kStates + 10},
            xdr_bytes([&](XDR *x) { XDR_write_state_list_811(x, 2, r.states); }));

  seeds.add("native-index-def", {kNativeRecords + kIndexDef},
            native_bytes([&](SO_IO *io) { SO_write_index_def(io, 1, r.index_defs); }));
  seeds.add("xdr-index-def", {kXdrRecords + kIndexDef},
            xdr_bytes([&](XDR *x) { XDR_write_index_def(x, 1, r.index_defs); }));
  seeds.add("native-raster-columns", {kNativeRecords + kRasterColumns},
            native_bytes([&](SO_IO *io) { SO_write_rastercolumn_list(io, 2, r.rastercolumns); }));
  seeds.add("xdr-raster-columns", {kXdrRecords + kRasterColumns},
            xdr_bytes([&](XDR *x) { XDR_write_rastercolumn_list(x, 2, r.rastercolumns); }));
  seeds.add("native-constraint", {kNativeRecords + kConstraint},
            native_bytes([&](SO_IO *io) { SO_write_rasconstraint(io, &r.constraint); }));
  seeds.add("xdr-constraint", {kXdrRecords + kConstraint},
            xdr_bytes([&](XDR *x) { XDR_write_rasconstraint(x, &r.constraint); }));
  seeds.add("native-locators", {kNativeRecords + kLocators},
            native_bytes([&](SO_IO *io) { SO_write_locator_list(io, 2, r.locators); }));
  seeds.add("xdr-locators", {kXdrRecords + kLocators},
            xdr_bytes([&](XDR *x) { XDR_write_locator_list(x, 2, r.locators); }));
  seeds.add("native-xml-tags", {kNativeRecords + kXmlTags},
            native_bytes([&](SO_IO *io) { SO_write_xml_tag_array(io, r.tags, 2); }));
  seeds.add("xdr-xml-tags", {kXdrRecords + kXmlTags},
            xdr_bytes([&](XDR *x) { XDR_write_xml_tag_array(x, r.tags, 2); }));
  seeds.add("native-server-info", {kNativeRecords + kServerInfo},
            native_bytes([&](SO_IO *io) { SO_write_serverInfo(io, &r.server); }));
  seeds.add("xdr-server-info", {kXdrRecords + kServerInfo},
            xdr_bytes([&](XDR *x) { XDR_write_serverInfo(x, &r.server); }));

  seeds.add("volume", {kVolume}, volume());
}
