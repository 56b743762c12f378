// Spatial reference requests: create, alter, delete, read one and list
// them. A record travels with its coordinate system's text, which is
// dropped again on every way out; a record read back has its coordinate
// system rebuilt from that text.
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_spatialref_api.h"
#include "vlm_xdr_record_lists.h"

#include <cstdlib>
#include <cstring>

using namespace request_frame;

namespace
{

constexpr VL_ERROR_CODE not_initialized = -257;
constexpr VL_ERROR_CODE already_exists = -254;
constexpr char live_tag[4] = {'S', 'r', 'F', '\0'};

void drop_text(VL_COORDREF *coordref)
{
  if (coordref == nullptr)
    return;
  std::free(coordref->text);
  coordref->text = nullptr;
}

VL_ERROR_CODE live(const VL_SPATIALREF *record)
{
  return VLS_spatialrefinfo_is_ok(record) ? 0 : not_initialized;
}

// The record a worker sent into `record`, its coordinate system rebuilt
// and its tag live again.
VL_ERROR_CODE read_record(CHANLSYS *channel, VL_SPATIALREF *record)
{
  if (CH_read_spatialref(channel, record) != 0)
    return network_error;
  if (const VL_ERROR_CODE status = VLS_rebuild_transmitted_coordsys(record->coordref); status != 0)
    return status;
  std::memcpy(record->tag, live_tag, sizeof live_tag);
  return 0;
}

// Reads one record of a list that cannot be kept.
VL_ERROR_CODE drop_record(CHANLSYS *channel, VL_SPATIALREF *record)
{
  if (GkCoordRefCreate(&record->coordref) != GK_SUCCESS)
    return network_error;
  const VL_ERROR_CODE status = CH_read_spatialref(channel, record);
  GkCoordRefFree(record->coordref);
  return status;
}

void free_records(VL_SPATIALREF *records, int32_t count)
{
  for (int32_t i = 0; records != nullptr && i < count; ++i)
    GkCoordRefFree(records[i].coordref);
  std::free(records);
}

// The list after a status of 0: its count, then the records. Records and
// pointers are two blocks; a list that cannot be held is read and dropped
// (-13), one that does not arrive whole is -10; every failure frees both.
VL_ERROR_CODE read_list(CHANLSYS *channel, VL_SPATIALREF ***list, int32_t *count)
{
  int32_t announced = 0;
  if (CH_read_long(channel, &announced) != 0)
    return network_error;
  if (announced < 1)
    return 0;
  // No transport carries a longer list.
  if (channel->kind == CH_KIND_XDR && announced > XDR_MAX_RECORD_LIST)
    return network_error;
  const size_t each = sizeof(VL_SPATIALREF) + sizeof(VL_SPATIALREF *) + sizeof(VL_COORDREF);
  VL_SPATIALREF *records = nullptr;
  VL_SPATIALREF **pointers = nullptr;
  if (record_list::within_announced_bound(announced, each)) {
    records = static_cast<VL_SPATIALREF *>(std::calloc(announced, sizeof(VL_SPATIALREF)));
    pointers = static_cast<VL_SPATIALREF **>(std::calloc(announced, sizeof(VL_SPATIALREF *)));
  }
  int32_t made = 0;
  VL_ERROR_CODE status = records != nullptr && pointers != nullptr ? 0 : client_memory;
  for (; status == 0 && made < announced; ++made)
    status = VLS_spatialrefinfo_initialize(&records[made]);
  if (status != 0) {
    free_records(records, made);
    std::free(pointers);
    const VL_ERROR_CODE drained = list_drain::plain(channel, announced, drop_record);
    return drained != 0 ? drained : status;
  }
  int32_t received = announced;
  if (const VL_ERROR_CODE read = CH_read_spatialref_list(channel, records, &received);
      read != 0 || received != announced)
    status = read != 0 ? list_read_failure(read) : network_error;
  for (int32_t i = 0; status == 0 && i < announced; ++i) {
    status = VLS_rebuild_transmitted_coordsys(records[i].coordref);
    pointers[i] = &records[i];
  }
  if (status != 0) {
    free_records(records, announced);
    std::free(pointers);
    return status;
  }
  *list = pointers;
  *count = announced;
  return 0;
}

// Requests 168 and 169: the live record with its coordinate system's text.
// A create reads the stored entry back after 0 and after -254.
VL_ERROR_CODE send_record(VL_CONNECTION *handle, CH_COMMAND_CODE code,
                          VL_SPATIALREF *spatialrefinfo)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  CHANLSYS *channel = handle->channel;
  VL_COORDREF *travelling = nullptr;
  VL_ERROR_CODE status = live(spatialrefinfo);
  if (status == 0) {
    travelling = spatialrefinfo->coordref;
    status = VLS_prepare_coordsys_for_transmission(travelling);
  }
  if (status == 0)
    status = VLS_srvr_command(channel, code);
  if (status == 0)
    status = sent(CH_write_spatialref(channel, spatialrefinfo));
  drop_text(travelling);
  if (status == 0 && CH_read_long(channel, &status) != 0)
    status = network_error;
  if (code == SpatialRefCreate && (status == 0 || status == already_exists)) {
    if (const VL_ERROR_CODE read = read_record(channel, spatialrefinfo); read != 0)
      status = read;
    drop_text(travelling);
  }
  return VLS_connection_return(handle, status, 1);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_spatialref_create_API(VL_CONNECTION *handle, VL_SPATIALREF *spatialrefinfo)
{
  return send_record(handle, SpatialRefCreate, spatialrefinfo);
}

VL_ERROR_CODE VL_spatialref_alter_API(VL_CONNECTION *handle, VL_SPATIALREF *spatialrefinfo)
{
  return send_record(handle, SpatialRefAlter, spatialrefinfo);
}

VL_ERROR_CODE VL_spatialref_delete_API(VL_CONNECTION *handle, int32_t srid)
{
  return run(
      handle, SpatialRefDelete, no_checks,
      [&](CHANLSYS *channel) { return sent(CH_write_long(channel, srid)); }, nothing);
}

VL_ERROR_CODE VL_spatialref_get_info_API(VL_CONNECTION *handle, int32_t srid,
                                         VL_SPATIALREF *spatialrefinfo)
{
  const VL_ERROR_CODE status = run(
      handle, SpatialRefGetInfo, [&] { return live(spatialrefinfo); },
      [&](CHANLSYS *channel) { return sent(CH_write_long(channel, srid)); },
      [&](CHANLSYS *channel) { return read_record(channel, spatialrefinfo); });
  if (VLS_spatialrefinfo_is_ok(spatialrefinfo))
    drop_text(spatialrefinfo->coordref);
  return status;
}

VL_ERROR_CODE VL_spatialref_get_info_list_API(VL_CONNECTION *handle,
                                              VL_SPATIALREF ***spatialrefinfo_list_addr,
                                              int32_t *count_addr)
{
  if (spatialrefinfo_list_addr != nullptr)
    *spatialrefinfo_list_addr = nullptr;
  if (count_addr != nullptr)
    *count_addr = 0;
  return run(
      handle, SpatialRefGetInfoList,
      [&] {
        return spatialrefinfo_list_addr == nullptr || count_addr == nullptr ? invalid_pointer
                                                                            : VL_ERROR_CODE{0};
      },
      [](CHANLSYS *) { return VL_ERROR_CODE{0}; },
      [&](CHANLSYS *channel) { return read_list(channel, spatialrefinfo_list_addr, count_addr); });
}

void VL_spatialref_free_info_list_API(int32_t count, VL_SPATIALREF **spatialrefinfo)
{
  if (spatialrefinfo == nullptr || count < 1 || !VLS_spatialrefinfo_is_ok(spatialrefinfo[0]))
    return;
  VL_SPATIALREF *records = spatialrefinfo[0];
  for (int32_t i = 0; i < count; ++i) {
    std::memcpy(records[i].tag, "fRs", 4);
    GkCoordRefFree(records[i].coordref);
    records[i].coordref = nullptr;
  }
  std::free(records);
  std::memset(spatialrefinfo, 0, sizeof(VL_SPATIALREF *) * static_cast<size_t>(count));
  std::free(spatialrefinfo);
}

} // extern "C"
