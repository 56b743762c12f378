// Layer records from the worker: one by id or by table and column, and
// every layer through the connection's cached list, which is read again
// only when the worker's change stamp has moved.
#include "connection/list_drain.h"
#include "connection/record_list_block.h"
#include "connection/request_frame.h"
#include "gk_coordref.h"
#include "schema/layers/list_coordsys_texts.h"
#include "vlm_channel_records.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_shape_api.h"
#include "vlm_xdr_layer.h"

using namespace request_frame;

namespace
{

constexpr VL_ERROR_CODE layer_not_found = -20;
constexpr VL_ERROR_CODE invalid_coordref = -141;

// A live record with a live coordinate reference of its own (made when it
// has none).
VL_ERROR_CODE receiving_record(VL_LAYERINFO *layer)
{
  if (const VL_ERROR_CODE status = VLS_layer_info_ok(layer); status != 0)
    return status;
  if (layer->coordref == nullptr) {
    if (const GK_ERROR_CODE status = GkCoordRefCreate(&layer->coordref); status != GK_SUCCESS)
      return VLS_map_shape_error_to_client(status);
    return 0;
  }
  return VLS_coordref_is_live(layer->coordref) ? 0 : invalid_coordref;
}

// The record the worker answers, its coordinate system rebuilt.
VL_ERROR_CODE read_record(CHANLSYS *channel, VL_LAYERINFO *layer)
{
  if (CH_read_layer(channel, layer) != 0)
    return network_error;
  return VLS_rebuild_transmitted_coordsys(layer->coordref);
}

// Reads one record of a list that cannot be kept.
VL_ERROR_CODE drop_record(CHANLSYS *channel, VL_LAYERINFO *layer)
{
  if (GkCoordRefCreate(&layer->coordref) != GK_SUCCESS)
    return network_error;
  const VL_ERROR_CODE status = CH_read_layer(channel, layer);
  GkCoordRefFree(layer->coordref);
  return status;
}

// The list that follows request 8's status: its count, then the records
// with their coordinate systems, each distinct text parsed once. A block
// that cannot be had is -13 with the list read and dropped; a list that
// does not arrive whole is -10.
VL_ERROR_CODE read_list(CHANLSYS *channel, VL_LAYERINFO ***list, int32_t *count)
{
  int32_t announced = 0;
  if (CH_read_long(channel, &announced) != 0)
    return network_error;
  if (announced <= 0)
    return 0;
  // No transport carries a longer list: a count above it is a broken link,
  // not a reason to set aside room for it.
  if (announced > XDR_MAX_LAYER_LIST)
    return network_error;
  VL_LAYERINFO **block = record_list::allocate<VL_LAYERINFO>(
      announced, [](VL_LAYERINFO *layer) { VLS_initialize_layerinfo(layer); });
  if (block == nullptr) {
    const VL_ERROR_CODE drained = list_drain::plain<VL_LAYERINFO>(channel, announced, drop_record);
    return drained != 0 ? drained : client_memory;
  }
  *list = block;
  *count = announced;
  for (int32_t i = 0; i < announced; ++i)
    if (block[i]->coordref == nullptr)
      return client_memory;
  int32_t received = announced;
  if (CH_read_layer_list(channel, record_list::records(block, announced), &received) != 0 ||
      received != announced)
    return network_error;
  return VLS_rebuild_list_coordsys(block, announced);
}

// The cached list handed out as a copy; an empty cache leaves the cell.
VL_ERROR_CODE copy_of_cache(const VL_CONNECTION &connection, VL_LAYERINFO ***ft_list,
                            int32_t *count)
{
  *count = 0;
  if (connection.num_layers <= 0)
    return 0;
  if (const VL_ERROR_CODE status =
          VLS_layer_info_list_duplicate(connection.num_layers, connection.layers, ft_list);
      status != 0)
    return status;
  *count = connection.num_layers;
  return 0;
}

// The new list becomes the cache, and its stamp the connection's.
VL_ERROR_CODE keep_in_cache(VL_CONNECTION &connection, VL_LAYERINFO **list, int32_t count,
                            int32_t stamp)
{
  VL_layer_free_info_list(connection.num_layers, connection.layers);
  connection.layers = nullptr;
  connection.num_layers = 0;
  if (const VL_ERROR_CODE status = VLS_layer_info_list_duplicate(count, list, &connection.layers);
      status != 0)
    return status;
  connection.num_layers = count;
  connection.layer_list_state = stamp;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_layer_get_info_by_id_API(VL_CONNECTION *handle, int32_t layer_id,
                                          VL_LAYERINFO *layer_ptr)
{
  return run(
      handle, GetFeatureType,
      [&] { return layer_id <= 0 ? layer_not_found : receiving_record(layer_ptr); },
      [&](CHANLSYS *channel) { return sent(CH_write_long(channel, layer_id)); },
      [&](CHANLSYS *channel) { return read_record(channel, layer_ptr); });
}

VL_ERROR_CODE VL_layer_get_info_API(VL_CONNECTION *handle, const char *table_name,
                                    const char *column_name, VL_LAYERINFO *layer_ptr)
{
  return run(
      handle, GetFeatureTypeByName,
      [&] {
        if (const VL_ERROR_CODE status = VLS_layer_info_ok(layer_ptr); status != 0)
          return status;
        if (table_name == nullptr || column_name == nullptr)
          return invalid_pointer;
        return table_name[0] == '\0' ? layer_not_found : receiving_record(layer_ptr);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table_name) == 0 &&
                        CH_write_string(channel, column_name) == 0);
      },
      [&](CHANLSYS *channel) { return read_record(channel, layer_ptr); });
}

VL_ERROR_CODE VL_layer_get_info_list_API(VL_CONNECTION *handle, VL_LAYERINFO ***ft_list,
                                         int32_t *count)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (ft_list == nullptr || count == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  CHANLSYS *channel = handle->channel;
  // Request 75 answers the stamp alone, in the place of a status.
  int32_t stamp = 0;
  VL_ERROR_CODE status = VLS_srvr_command(channel, LayersTableLastModified);
  if (status == 0 && CH_read_long(channel, &stamp) != 0)
    status = network_error;
  if (status != 0)
    return VLS_connection_return(handle, status, 1);
  if (stamp == handle->layer_list_state)
    return VLS_connection_return(handle, copy_of_cache(*handle, ft_list, count), 1);

  status = VLS_srvr_command(channel, GetAllFeatureTypes);
  if (status == 0 && CH_read_long(channel, &status) != 0)
    status = network_error;
  if (status != 0)
    return VLS_connection_return(handle, status, 1);
  VL_LAYERINFO **list = nullptr;
  int32_t received = 0;
  status = read_list(channel, &list, &received);
  *ft_list = list;
  *count = received;
  if (status == 0 && received > 0)
    status = keep_in_cache(*handle, list, received, stamp);
  return VLS_connection_return(handle, status, 1);
}

} // extern "C"
