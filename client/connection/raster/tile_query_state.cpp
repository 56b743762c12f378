// The state of a stream's open tile query.
#include "connection/raster/tile_query_state.h"

#include <cstdlib>

namespace tilequery
{

namespace
{

constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE unsupported = -88;

} // namespace

VL_ERROR_CODE state_of(VL_STREAM &stream, Tile_Query_State **query)
{
  if (stream.tile_buffer == nullptr)
    return unsupported;
  Pool_Buffer &entry = *stream.tile_buffer;
  if (entry.tile_query == nullptr) {
    entry.tile_query = static_cast<Tile_Query_State *>(std::calloc(1, sizeof(Tile_Query_State)));
    if (entry.tile_query == nullptr)
      return no_memory;
  }
  *query = entry.tile_query;
  return 0;
}

VL_ERROR_CODE reserve_bands(Tile_Query_State &query, int32_t count)
{
  if (count <= query.capacity)
    return 0;
  std::free(query.band_ids);
  std::free(query.band_numbers);
  query.band_ids = nullptr;
  query.band_numbers = nullptr;
  query.capacity = 0;
  const auto room = static_cast<size_t>(count) + 5;
  auto *ids = static_cast<int32_t *>(std::calloc(room, sizeof(int32_t)));
  auto *numbers = static_cast<int32_t *>(std::calloc(room, sizeof(int32_t)));
  if (ids == nullptr || numbers == nullptr) {
    std::free(ids);
    std::free(numbers);
    return no_memory;
  }
  query.band_ids = ids;
  query.band_numbers = numbers;
  query.capacity = static_cast<int32_t>(room);
  return 0;
}

} // namespace tilequery
