// The tiles of a row are dealt to the threads in turn; each thread has a
// deflate state of its own, so the bytes are those one state would make.
#include "raster/tile_row_deflate.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>

#include "tiles/tile_deflate_ahead.h"

namespace
{

constexpr int32_t kMostThreads = 4;

bool deflated_by_buffer(const VL_RASTILEINFO &tile)
{
  return VL_PIXEL_COMPRESSION(tile.band_types) == VL_COMPRESSION_ZLIB && tile.data_length > 0;
}

} // namespace

int32_t VLS_tile_deflate_threads()
{
  const auto processors = static_cast<int32_t>(std::thread::hardware_concurrency());
  return std::clamp(processors, 1, kMostThreads);
}

Tile_Row_Deflater::Tile_Row_Deflater(int32_t threads) : threads_(std::max(threads, 1)) {}

Tile_Row_Deflater::~Tile_Row_Deflater()
{
  for (VLS_ZSTREAM *state : states_)
    VLS_deflate_end(state);
}

void Tile_Row_Deflater::run(int32_t worker, const VL_RASTILEINFO *tiles, int32_t count)
{
  for (int32_t k = worker; k < count; k += threads_) {
    Output &out = outputs_[static_cast<size_t>(k)];
    out.made = deflated_by_buffer(tiles[k]);
    if (!out.made)
      continue;
    out.length = RB_deflated_tile_room(&tiles[k]);
    try {
      if (out.bytes.size() < static_cast<size_t>(out.length))
        out.bytes.resize(static_cast<size_t>(out.length));
    } catch (const std::bad_alloc &) {
      out.length = VLS_NO_MEMORY_INTERNAL;
      continue;
    }
    const VL_ERROR_CODE status = RB_deflate_tile(states_[static_cast<size_t>(worker)], &tiles[k],
                                                 out.bytes.data(), &out.length);
    if (status != 0)
      out.length = status;
  }
}

bool Tile_Row_Deflater::deflate(const VL_RASTILEINFO *tiles, int32_t count)
{
  if (threads_ < 2 || count < 2)
    return false;
  for (int32_t k = 0; k < count; ++k)
    if (!deflated_by_buffer(tiles[k]) && tiles[k].data_length > 0)
      return false;
  try {
    while (states_.size() < static_cast<size_t>(threads_)) {
      VLS_ZSTREAM *state = nullptr;
      if (VLS_deflate_init(&state) != 0)
        return false;
      states_.push_back(state);
    }
    if (outputs_.size() < static_cast<size_t>(count))
      outputs_.resize(static_cast<size_t>(count));
    std::vector<std::thread> helpers;
    const int32_t workers = std::min(threads_, count);
    for (int32_t w = 1; w < workers; ++w) {
      try {
        helpers.emplace_back([this, w, tiles, count] { run(w, tiles, count); });
      } catch (const std::system_error &) {
        break; // the caller's thread takes the tiles of the workers not started
      }
    }
    const auto started = static_cast<int32_t>(helpers.size()) + 1;
    for (int32_t w = 0; w < workers; ++w)
      if (w == 0 || w >= started)
        run(w, tiles, count);
    for (std::thread &helper : helpers)
      helper.join();
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

const unsigned char *Tile_Row_Deflater::bytes(int32_t k) const
{
  const Output &out = outputs_[static_cast<size_t>(k)];
  return out.made ? out.bytes.data() : nullptr;
}

int32_t Tile_Row_Deflater::length(int32_t k) const
{
  return outputs_[static_cast<size_t>(k)].length;
}
