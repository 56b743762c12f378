// Feeds arbitrary bytes as a peer's stream to the native and XDR readers of
// values and records, and as a volume to the buffered XDR stream. The first
// byte picks the reader; the rest is what the peer sent.
//
// Byte 0: 0..47 a native value reader (byte % 7), 48..95 a native record
// reader and 96..143 an XDR value reader ((byte - 96) % 5) and 144..191 an
// XDR record reader ((byte - 48 or - 144) % 10, the form from the tens:
// see read_records), 192..255 the buffered XDR stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"
#include "vlm_xdrbuf.h"

#include "gk_coordref.h"

#include "client/peer.h"

namespace
{

void free_locators(VL_LOCATORINFO *locators, int32_t count)
{
  for (int32_t i = 0; i < count; ++i) {
    std::free(locators[i].property_names);
    std::free(locators[i].property_values);
  }
}

void free_lineages(VL_STATEINFO *states, int32_t count)
{
  for (int32_t i = 0; i < count; ++i)
    std::free(states[i].lineage);
}

/* Readers of records, shared by both encodings through R: `which` % 10
 * picks the reader, `which` / 10 the peer's release or form where the
 * reader has several. */
template <typename R> void read_records(int which, typename R::Io *io)
{
  const int form = which / 10;
  switch (which % 10) {
  case 0: {
    VL_QUERYINFO info{};
    R::query_info(io, form % 3 == 0 ? 88999 : form % 3 == 1 ? 89000 : 90000, &info);
    VLS_free_queryinfo_wire_fields(&info);
    break;
  }
  case 1: {
    int16_t count = 0;
    VL_INDEX_DEF *defs = nullptr;
    R::index_def(io, &count, &defs);
    VLS_free_index_defs(count, defs);
    break;
  }
  case 2:
  case 3: {
    int16_t count = 0;
    VL_FILTER *filters = nullptr;
    R::filter_array(io, form % 3, &count, &filters);
    VLS_free_filter_array(count, filters);
    break;
  }
  case 4: {
    VL_RASCOLINFO columns[3]{};
    int32_t count = 3;
    R::rastercolumn_list(io, &count, columns);
    for (VL_RASCOLINFO &c : columns)
      GkCoordRefFree(c.coordref);
    break;
  }
  case 5: {
    VL_RASCONSTRAINT *constraint = nullptr;
    R::rasconstraint(io, &constraint);
    if (constraint)
      std::free(constraint->band_list);
    std::free(constraint);
    break;
  }
  case 6: {
    VL_STATEINFO states[4]{};
    int32_t count = 4;
    if (R::state_list(io, form % 2, &count, states) == 0) {
      R::send_states(count, states); // the writer walks each received lineage
      free_lineages(states, count);
    }
    break;
  }
  case 7: {
    VL_LOCATORINFO locators[3]{};
    int32_t count = 3;
    if (R::locator_list(io, &count, locators) == 0)
      free_locators(locators, count);
    break;
  }
  case 8: {
    VL_XMLTAGINFO tags[2]{};
    R::xml_tags(io, tags, 2);
    break;
  }
  default: {
    VL_SERVERINFO info{};
    R::server_info(io, &info);
    break;
  }
  }
}

struct NativeRecords {
  using Io = SO_IO;
  static void send_states(int32_t n, const VL_STATEINFO *s)
  {
    vlm_fuzz::native_bytes([&](SO_IO *out) { SO_write_state_list(out, n, s); });
  }
  static int query_info(Io *io, int32_t release, VL_QUERYINFO *info)
  {
    return SO_read_query_info(io, release, info);
  }
  static int index_def(Io *io, int16_t *n, VL_INDEX_DEF **d)
  {
    return SO_read_index_def(io, n, d);
  }
  static int filter_array(Io *io, int form, int16_t *n, VL_FILTER **f)
  {
    return form == 0   ? SO_read_filter_array(io, n, f)
           : form == 1 ? SO_read_filter_array_83(io, n, f)
                       : SO_read_filter_array_30(io, n, f);
  }
  static int rastercolumn_list(Io *io, int32_t *n, VL_RASCOLINFO *c)
  {
    return SO_read_rastercolumn_list(io, n, c);
  }
  static int rasconstraint(Io *io, VL_RASCONSTRAINT **c)
  {
    return SO_read_rasconstraint(io, c);
  }
  static int state_list(Io *io, int old, int32_t *n, VL_STATEINFO *s)
  {
    return old ? SO_read_state_list_811(io, n, s) : SO_read_state_list(io, n, s);
  }
  static int locator_list(Io *io, int32_t *n, VL_LOCATORINFO *l)
  {
    return SO_read_locator_list(io, n, l);
  }
  static int xml_tags(Io *io, VL_XMLTAGINFO *t, int32_t n)
  {
    return SO_read_xml_tag_array(io, t, n);
  }
  static int server_info(Io *io, VL_SERVERINFO *i)
  {
    return SO_read_serverInfo(io, i);
  }
};

struct XdrRecords {
  using Io = XDR;
  static void send_states(int32_t n, const VL_STATEINFO *s)
  {
    vlm_fuzz::xdr_bytes([&](XDR *out) { XDR_write_state_list(out, n, s); });
  }
  static int query_info(Io *io, int32_t release, VL_QUERYINFO *info)
  {
    return XDR_read_query_info(io, release, info);
  }
  static int index_def(Io *io, int16_t *n, VL_INDEX_DEF **d)
  {
    return XDR_read_index_def(io, n, d);
  }
  static int filter_array(Io *io, int form, int16_t *n, VL_FILTER **f)
  {
    return form == 0   ? XDR_read_filter_array(io, n, f)
           : form == 1 ? XDR_read_filter_array_83(io, n, f)
                       : XDR_read_filter_array_30(io, n, f);
  }
  static int rastercolumn_list(Io *io, int32_t *n, VL_RASCOLINFO *c)
  {
    return XDR_read_rastercolumn_list(io, n, c);
  }
  static int rasconstraint(Io *io, VL_RASCONSTRAINT **c)
  {
    return XDR_read_rasconstraint(io, c);
  }
  static int state_list(Io *io, int old, int32_t *n, VL_STATEINFO *s)
  {
    return old ? XDR_read_state_list_811(io, n, s) : XDR_read_state_list(io, n, s);
  }
  static int locator_list(Io *io, int32_t *n, VL_LOCATORINFO *l)
  {
    return XDR_read_locator_list(io, n, l);
  }
  static int xml_tags(Io *io, VL_XMLTAGINFO *t, int32_t n)
  {
    return XDR_read_xml_tag_array(io, t, n);
  }
  static int server_info(Io *io, VL_SERVERINFO *i)
  {
    return XDR_read_serverInfo(io, i);
  }
};

void read_native(int reader, SO_IO *io)
{
  if (reader >= 48) {
    read_records<NativeRecords>(reader - 48, io);
    return;
  }
  switch (reader % 7) {
  case 0: {
    char buffer[VLS_NATIVE_MAX_STRING + 1];
    SO_read_string(io, buffer);
    break;
  }
  case 1: {
    char *text = nullptr;
    SO_read_dynamic_string(io, &text);
    std::free(text);
    break;
  }
  case 2: {
    VL_SQL_CONSTRUCT construct{};
    SO_read_construct(io, &construct);
    std::free(construct.tables);
    std::free(construct.where);
    break;
  }
  case 3: {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    SO_read_column_def(io, &count, &columns);
    std::free(columns);
    break;
  }
  case 4: {
    VL_SHAPE shape{};
    SO_read_compressed_feature(io, &shape);
    std::free(shape.compressed);
    break;
  }
  case 5: {
    int16_t values[16];
    int16_t count = 16;
    SO_read_short_array(io, &count, values);
    break;
  }
  default: {
    char buffer[64];
    int32_t length = 0, last = 0;
    SO_read_blob_seg(io, buffer, sizeof buffer, &length, &last);
    break;
  }
  }
}

void read_xdr(int reader, XDR *xdrs)
{
  if (reader >= 144) {
    read_records<XdrRecords>(reader - 144, xdrs);
    return;
  }
  switch ((reader - 96) % 5) {
  case 0: {
    char *text = nullptr;
    XDR_read_dynamic_string(xdrs, &text);
    std::free(text);
    break;
  }
  case 1: {
    VL_SQL_CONSTRUCT construct{};
    XDR_read_construct(xdrs, &construct);
    std::free(construct.tables);
    std::free(construct.where);
    break;
  }
  case 2: {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    XDR_read_column_def_30(xdrs, &count, &columns);
    std::free(columns);
    break;
  }
  case 3: {
    VL_SHAPE shape{};
    XDR_read_compressed_feature(xdrs, &shape);
    std::free(shape.compressed);
    break;
  }
  default: {
    int32_t ids[8];
    XDR_read_fid_array_90(xdrs, ids, 8);
    double values[4];
    XDR_read_lfloat_array(xdrs, values, 4);
    break;
  }
  }
}

struct Volume {
  const uint8_t *data;
  size_t size;
  size_t at;
};

int volume_read(void *context, char *buffer, int length)
{
  auto *v = static_cast<Volume *>(context);
  if (!buffer)
    return 0;
  size_t n = v->size - v->at < static_cast<size_t>(length) ? v->size - v->at : length;
  std::memcpy(buffer, v->data + v->at, n);
  v->at += n;
  return static_cast<int>(n);
}

void read_volume(const uint8_t *data, size_t size)
{
  Volume volume{data, size, 0};
  XDRBUF *h = nullptr;
  if (XDRBUF_create(&h, -64, XDRBUF_DECODE, &volume, volume_read, nullptr, 0) != 0)
    return;
  char text[101];
  char bytes[40];
  for (int i = 0; i < 8; ++i) {
    char *p = text;
    uint32_t count = 0;
    if (!XDRBUF_string(h, &p, 100) || !XDRBUF_u_int(h, &count) ||
        !XDRBUF_opaque(h, bytes, count % sizeof bytes))
      break;
  }
  XDRBUF_destroy(h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  int reader = data[0];
  if (reader >= 192) {
    read_volume(data + 1, size - 1);
    return 0;
  }
  vlm_fuzz::PeerBytes peer(data + 1, size - 1);
  if (!peer.ready())
    return 0;
  int descriptor = peer.reader();
  if (reader < 96) {
    SO_IO *io = SO_create(&descriptor, 0, SO_RECEIVE_SIZE, nullptr);
    if (io) {
      read_native(reader, io);
      SO_destroy(io);
    }
  } else {
    XDR *xdrs = XDR_create(&descriptor, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    if (xdrs) {
      read_xdr(reader, xdrs);
      XDR_destroy(xdrs, 0);
    }
  }
  return 0;
}
