// The zlib tiles of one tile row deflated side by side on a few threads
// before they go into the tile buffer in their order.
#pragma once

#include <cstdint>
#include <vector>

#include "vlm_tile_buffer.h"
#include "vlm_tile_codecs.h"

class Tile_Row_Deflater
{
public:
  // At most `threads` deflates at once (the caller's thread among them).
  explicit Tile_Row_Deflater(int32_t threads);
  ~Tile_Row_Deflater();
  Tile_Row_Deflater(const Tile_Row_Deflater &) = delete;
  Tile_Row_Deflater &operator=(const Tile_Row_Deflater &) = delete;

  // Deflates every tile of the row that the buffer would deflate (zlib,
  // with data); false when the row is left to the buffer (a single thread,
  // another compression, or a failure to make the states).
  bool deflate(const VL_RASTILEINFO *tiles, int32_t count);
  // The stored form of tile k of the last deflate(), or null for a tile
  // the buffer handles itself; its length, or the status of its failed
  // deflate (negative).
  const unsigned char *bytes(int32_t k) const;
  int32_t length(int32_t k) const;

private:
  struct Output {
    std::vector<unsigned char> bytes;
    int32_t length = 0;
    bool made = false;
  };
  void run(int32_t worker, const VL_RASTILEINFO *tiles, int32_t count);

  int32_t threads_;
  std::vector<VLS_ZSTREAM *> states_;
  std::vector<Output> outputs_;
};

// The deflates one load runs at once: the processors, at most four.
int32_t VLS_tile_deflate_threads();
