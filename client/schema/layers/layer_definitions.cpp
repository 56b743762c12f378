// Creating, altering, deleting and truncating a layer. A record is sent
// only after VLS_verify_layer, with its coordinate system's text, which is
// dropped again on every way out.
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"

#include <cstdlib>

using namespace request_frame;

namespace
{

void drop_text(VL_COORDREF *coordref)
{
  if (coordref == nullptr)
    return;
  std::free(coordref->text);
  coordref->text = nullptr;
}

// Requests 3 and 5: the checked record, then what `counts` writes. The
// record is only read: the text of its coordinate system goes with it and
// is dropped whatever the outcome.
template <typename Counts>
VL_ERROR_CODE send_layer(VL_CONNECTION *handle, CH_COMMAND_CODE code, const VL_LAYERINFO *layer,
                         Counts counts)
{
  VL_COORDREF *travelling = nullptr;
  const VL_ERROR_CODE status = run(
      handle, code,
      [&] {
        if (const VL_ERROR_CODE checked = VLS_layer_info_ok(layer); checked != 0)
          return checked;
        if (const VL_ERROR_CODE checked = VLS_verify_layer(handle, layer); checked != 0)
          return checked;
        travelling = layer->coordref;
        return VLS_prepare_coordsys_for_transmission(travelling);
      },
      [&](CHANLSYS *channel) {
        const VL_ERROR_CODE written = sent(CH_write_layer(channel, layer));
        drop_text(travelling);
        return written != 0 ? written : counts(channel);
      },
      nothing);
  drop_text(travelling);
  return status;
}

VL_ERROR_CODE names_ok(const char *table_name, const char *column_name)
{
  if (table_name == nullptr || column_name == nullptr)
    return invalid_pointer;
  return table_name[0] == '\0' || column_name[0] == '\0' ? invalid_value : 0;
}

// Request 4: `drop` 1 removes the layer, 0 only its shapes.
VL_ERROR_CODE remove(VL_CONNECTION *handle, const char *table_name, const char *column_name,
                     int32_t drop)
{
  return run(
      handle, LayerDelete, [&] { return names_ok(table_name, column_name); },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table_name) == 0 &&
                        CH_write_string(channel, column_name) == 0 &&
                        CH_write_long(channel, drop) == 0);
      },
      nothing);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_layer_create_API(VL_CONNECTION *handle, const VL_LAYERINFO *layer_ptr,
                                  int32_t initialf, int32_t avg_points)
{
  return send_layer(handle, LayerCreate, layer_ptr, [&](CHANLSYS *channel) {
    return all_sent(CH_write_long(channel, initialf) == 0 &&
                    CH_write_long(channel, avg_points) == 0);
  });
}

VL_ERROR_CODE VL_layer_alter_API(VL_CONNECTION *handle, VL_LAYERINFO *layer)
{
  return send_layer(handle, LayerAlter, layer, [](CHANLSYS *) { return 0; });
}

VL_ERROR_CODE VL_layer_delete_API(VL_CONNECTION *handle, const char *table_name,
                                  const char *column_name)
{
  return remove(handle, table_name, column_name, 1);
}

VL_ERROR_CODE VL_layer_truncate_API(VL_CONNECTION *handle, const char *table_name,
                                    const char *column_name)
{
  return remove(handle, table_name, column_name, 0);
}

} // extern "C"
