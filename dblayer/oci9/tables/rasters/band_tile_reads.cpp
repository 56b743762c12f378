// The stored tiles of a band read back in row then column order.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "tables/rasters/raster_names.h"
#include "tables/rasters/raster_statement.h"
#include "vlm_dbband_tiles.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kNoData = 1403;
constexpr int32_t kTruncated = 1406;
constexpr int32_t kLengthHead = 4;

int32_t clamped(int64_t value)
{
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The length the block table's head states, lowest byte first.
int32_t stated_length(const unsigned char *head)
{
  const uint32_t length = static_cast<uint32_t>(head[0]) | static_cast<uint32_t>(head[1]) << 8 |
                          static_cast<uint32_t>(head[2]) << 16 |
                          static_cast<uint32_t>(head[3]) << 24;
  return length > INT32_MAX ? -1 : static_cast<int32_t>(length);
}

} // namespace

extern "C" VL_ERROR_CODE DB_rasterband_read_tiles(DB_INSTANCE *instance, const VL_RASBANDINFO *band,
                                                  int32_t level, const int64_t *range,
                                                  int32_t max_length, DB_TILE_VISITOR visit,
                                                  void *context)
{
  if (!instance || !band || !range || !visit)
    return -65;
  if (max_length < 1 || max_length > INT32_MAX - kLengthHead)
    return -66;
  db_clear_vlm_error(instance);
  try {
    DB_RASTER_TABLE_NAMES names;
    if (int32_t status = db_raster_names_by_id(instance, band->rastercolumn_id, &names);
        status != 0) {
      return status;
    }
    std::vector<unsigned char> buffer(static_cast<size_t>(max_length) + kLengthHead);
    int32_t band_id = band->band_id, rrd = level, first_row = clamped(range[1]),
            last_row = clamped(range[3]), first_column = clamped(range[0]),
            last_column = clamped(range[2]), row = 0, column = 0;
    uint16_t cut = 0;
    RasterStatement select(instance);
    int32_t status = select.prepare(
        "SELECT row_nbr, col_nbr, block_data FROM " + names.block +
            " WHERE rasterband_id = :band AND rrd_factor = :rrd AND row_nbr BETWEEN :row0 AND "
            ":row1 AND col_nbr BETWEEN :col0 AND :col1 ORDER BY row_nbr, col_nbr",
        6, 3);
    for (auto [name, value] : {std::pair{":band", &band_id}, {":rrd", &rrd}, {":row0", &first_row},
                               {":row1", &last_row}, {":col0", &first_column},
                               {":col1", &last_column}}) {
      if (status == 0)
        status = select.bind(name, value);
    }
    if (status == 0)
      status = select.define(1, &row);
    if (status == 0)
      status = select.define(2, &column);
    if (status == 0)
      status = select.define_bytes(3, buffer.data(), static_cast<int32_t>(buffer.size()), &cut);
    if (status != 0)
      return select.fail();
    for (status = select.execute_and_fetch(); status == 0; status = select.fetch()) {
      const int32_t length = stated_length(buffer.data());
      if (cut == kTruncated || length < 0 || length > max_length)
        return -1;
      if (int32_t answer = visit(context, row, column, buffer.data() + kLengthHead, length);
          answer != 0) {
        return answer;
      }
    }
    if (status != kNoData)
      return select.fail("DB_rasterband_read_tiles() OCI error (%d).\n");
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
