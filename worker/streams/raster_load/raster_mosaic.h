// A mosaic into the raster of an updated row: the new image placed in the
// stored bands' cell grid, the bands grown to the union of both extents,
// each incoming tile merged over the stored one where the two overlap (or,
// in clip mode, the stored pixels kept only where it is valid, the stored
// tile parked until commit), the block mask grown, and the level-1 range
// whose pyramid tiles the load rebuilds.
#pragma once

#include <stdint.h>

#include <vector>

#include "main/server_connection.h"
#include "streams/raster_load/raster_update.h"
#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_bitmap.h"
#include "vlm_raster_records.h"
#include "vlm_raster_tile.h"

class Raster_Mosaic
{
public:
  Raster_Mosaic() = default;
  Raster_Mosaic(const Raster_Mosaic &) = delete;
  Raster_Mosaic &operator=(const Raster_Mosaic &) = delete;
  ~Raster_Mosaic();

  // Checks the new image against the stored bands (`update->old_bands`,
  // listed by the caller), grows the bands and hides the pyramid tiles
  // the load rebuilds (their plan recorded in `update`). 0; -303 when the
  // band count, pixel type, colour map or cell size differ, or the raster
  // column has no coordinate reference; -304 for a block mask that cannot
  // be had; -65; -12; the band writes' failures.
  VL_ERROR_CODE prepare(Server_Connection *conn, const VL_RASTERATTR &attribute, bool has_coordref,
                        SV_RASTER_UPDATE *update);
  // Stores one incoming tile (its stored bytes at `data`) as the mosaic
  // mode asks. 0; -1 a tile that cannot be merged; the codec's or the
  // DBMS stream's failure.
  VL_ERROR_CODE store(DB_STREAM *stream, int32_t band_id, int32_t row, int32_t column,
                      const unsigned char *data, int32_t length, unsigned char *room);
  // The grown block mask written to every band after the last tile; the
  // update records that it was written.
  VL_ERROR_CODE finish(Server_Connection *conn, const VL_RASBANDINFO *bands, int32_t count,
                       SV_RASTER_UPDATE *update);

private:
  bool stored_tile_exists(int64_t column, int64_t row) const;
  void forget_tile(int64_t column, int64_t row);
  VL_ERROR_CODE put(DB_STREAM *stream, int32_t band_id, int32_t row, int32_t column,
                    unsigned char *room, int32_t length);

  int32_t mode_ = 0;
  int32_t pixel_word_ = 0;
  int32_t quality_ = 0;
  int32_t tile_width_ = 0, tile_height_ = 0;
  int32_t pixel_bytes_ = 0, mask_bytes_ = 0;
  bool overlap_ = true;
  int64_t stored_range_[4] = {0, 0, 0, 0};
  int64_t new_range_[4] = {0, 0, 0, 0};
  int64_t union_range_[4] = {0, 0, 0, 0};
  Raster_Bitmap *mask_ = nullptr; // over the stored range; null: every tile there
  VLS_CODEC_STATE *codec_ = nullptr;
  std::vector<unsigned char> stored_, incoming_, work_;
};
