// The compression property of a raster read from a row: the quality of a
// JPEG or JPEG 2000 raster or the bit rate of a JPEG 2000 one, asked of the
// worker as an object of the raster's first band.
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "raster/attribute/attribute_access.h"
#include "vlm_command.h"
#include "vlm_connection.h"
#include "vlm_raster_tile.h"

#include <cstring>

using namespace raster_attribute;

namespace
{

// Workers from this release on keep the property.
constexpr int32_t kPropertyRelease = 90000;
constexpr int32_t kCompressionPropertyObject = 6;
constexpr int32_t kPropertyObjectLength = 8;

// The property as the worker stores it: bytes 4-7 of its object, most
// significant first.
VL_ERROR_CODE read_property(CHANLSYS *channel, int32_t *property)
{
  int32_t length = 0;
  if (CH_read_long(channel, &length) != 0 || length < 0 ||
      length > record_list::max_announced_block)
    return request_frame::network_error;
  if (length != kPropertyObjectLength) {
    // The object is read and dropped so that the link stays in step.
    const VL_ERROR_CODE drained = list_drain::bytes(channel, length);
    return drained != 0 ? drained : kFailed;
  }
  unsigned char object[kPropertyObjectLength] = {};
  if (CH_read_block(channel, object, kPropertyObjectLength) != 0)
    return request_frame::network_error;
  const uint32_t word = (uint32_t{object[4]} << 24) | (uint32_t{object[5]} << 16) |
                        (uint32_t{object[6]} << 8) | uint32_t{object[7]};
  *property = static_cast<int32_t>(word);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_rasterattr_get_compression_property_API(VL_RASTERATTR *attr,
                                                                    const char *name, void *value)
{
  if (const VL_ERROR_CODE status = read_record(attr); status != 0)
    return status;
  if (name == nullptr || value == nullptr)
    return kInvalidPointer;
  int32_t code = 0;
  if (const VL_ERROR_CODE status = VL_rasterattr_get_compression_type(attr, &code); status != 0)
    return status;
  auto *connection = static_cast<VL_CONNECTION *>(attr->connection);
  const bool bitrate = std::strcmp(name, "bitrate") == 0;
  if (connection->release.release < kPropertyRelease ||
      (code != VL_COMPRESSION_JPEG && code != VL_COMPRESSION_JP2) ||
      (bitrate && code != VL_COMPRESSION_JP2))
    return kFailed;
  if (const VL_ERROR_CODE status = with_bands(attr); status != 0)
    return status;
  const VL_RASBANDINFO *band = attr->band_list[0];
  int32_t property = 0;
  return request_frame::run(
      connection, RasterBandGetObject, request_frame::no_checks,
      [&](CHANLSYS *channel) {
        return request_frame::all_sent(CH_write_long(channel, band->rastercolumn_id) == 0 &&
                                       CH_write_long(channel, band->band_id) == 0 &&
                                       CH_write_long(channel, kCompressionPropertyObject) == 0);
      },
      [&](CHANLSYS *channel) {
        if (const VL_ERROR_CODE status = read_property(channel, &property); status != 0)
          return status;
        if (std::strcmp(name, "quality") == 0) {
          if (property < 0)
            return kFailed;
          std::memcpy(value, &property, sizeof property);
          return VL_ERROR_CODE{0};
        }
        if (bitrate) {
          if (property >= 0)
            return kFailed;
          const double rate = -static_cast<double>(property) / 1000;
          std::memcpy(value, &rate, sizeof rate);
          return VL_ERROR_CODE{0};
        }
        return kInvalidValue;
      });
}
