// Bands created, altered (with their attachments and computed
// statistics) and deleted.
#include <cstdlib>
#include <cstring>

#include "schema/rasters.h"
#include "schema/rasters/band_statistics.h"
#include "schema/rasters/raster_ids.h"
#include "schema/rasters/raster_steps.h"
#include "vlm_dbrasters.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"
#include "vlm_raster_blocks.h"

namespace
{

using namespace rasters;

constexpr int32_t kBandTransforms = 0x1000;
constexpr VL_ERROR_CODE kNotAllowed = -296;
constexpr VL_ERROR_CODE kUserTransaction = -68;

// Stores a block the band's flags announce; each write commits by itself.
VL_ERROR_CODE store_block(Server_Connection *conn, const VL_RASBANDINFO &band, int32_t flag,
                          int32_t kind, SV_BAND_BLOCK block)
{
  if (!(band.band_flags & flag) || block.length <= 0 || !block.bytes)
    return 0;
  return DB_rasterband_set_serialized_object(conn->dbms, band.rastercolumn_id, band.band_id, kind,
                                             block.bytes, block.length, 1);
}

bool same_layout(const VL_RASBANDINFO &a, const VL_RASBANDINFO &b)
{
  return a.band_width == b.band_width && a.band_height == b.band_height &&
         a.tile_width == b.tile_width && a.tile_height == b.tile_height &&
         a.block_origin_x == b.block_origin_x && a.block_origin_y == b.block_origin_y;
}

// The statistics record a request asks for: bin function, bin count and
// the breaks of bin function 5. Null when out of memory.
VL_RASSTATS *requested_statistics(const SV_BAND_STATISTICS &request)
{
  auto *stats = static_cast<VL_RASSTATS *>(std::calloc(1, sizeof(VL_RASSTATS)));
  if (!stats)
    return nullptr;
  stats->bin_function = request.kind;
  stats->num_bins = request.count;
  if (request.kind == VLS_BIN_FUNCTION_EXPLICIT && request.count > 1 && request.values) {
    const size_t breaks = static_cast<size_t>(request.count) - 1;
    stats->bin_table = static_cast<double *>(std::malloc(breaks * sizeof(double)));
    if (!stats->bin_table) {
      std::free(stats);
      return nullptr;
    }
    std::memcpy(stats->bin_table, request.values, breaks * sizeof(double));
  }
  return stats;
}

// Computes the band's statistics from its tiles and stores them.
VL_ERROR_CODE store_computed_statistics(Server_Connection *conn, VL_RASBANDINFO *band,
                                        const VL_RASBANDINFO &stored,
                                        const SV_BAND_STATISTICS &request)
{
  if (!same_layout(*band, stored)) {
    VLS_print_vlmerr(&conn->error_log, 0, "rasterband_alter: can't update statistics.\n");
    return kNotAllowed;
  }
  VL_RASSTATS *stats = requested_statistics(request);
  if (!stats)
    return -12;
  VL_RASSTATS *before = band->statistics;
  band->statistics = stats;
  VL_ERROR_CODE status = rasterband_compute_stats(conn, band);
  if (status == 0)
    status = DB_rasterband_set_stats(conn->dbms, band, 1);
  band->statistics = before;
  VLS_rasterband_stats_free(stats);
  return status;
}

VL_ERROR_CODE store_attachments(Server_Connection *conn, VL_RASBANDINFO *band,
                                const VL_RASBANDINFO &stored, SV_BAND_BLOCK colormap,
                                SV_BAND_BLOCK statistics_block, SV_BAND_BLOCK transforms,
                                SV_BAND_BLOCK metadata, const SV_BAND_STATISTICS *statistics)
{
  VL_ERROR_CODE status = 0;
  if (statistics && (band->band_flags & VL_RASBAND_STATISTICS))
    status = store_computed_statistics(conn, band, stored, *statistics);
  else
    status = store_block(conn, *band, VL_RASBAND_STATISTICS, VLS_BAND_OBJECT_STATISTICS,
                         statistics_block);
  if (status == 0)
    status = store_block(conn, *band, VL_RASBAND_COLORMAP, VLS_BAND_OBJECT_COLORMAP, colormap);
  if (status == 0)
    status = store_block(conn, *band, kBandTransforms, VLS_BAND_OBJECT_TRANSFORMS, transforms);
  if (status == 0)
    status = store_block(conn, *band, VL_RASBAND_METADATA, VLS_BAND_OBJECT_METADATA, metadata);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE rasterband_create(Server_Connection *conn, VL_RASBANDINFO *band, int32_t,
                                SV_BAND_BLOCK colormap)
{
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  VL_RASCOLINFO column{};
  if (VL_ERROR_CODE status = read_column(conn, band->rastercolumn_id, &column); status != 0)
    return status;
  if (VL_ERROR_CODE status = check_change_allowed(conn, column, kDataRestriction); status != 0)
    return status;
  int32_t id = 0;
  if (VL_ERROR_CODE status = obtain_band_id(conn, column, &id); status != 0)
    return status;
  band->band_id = id;
  band->raster_id = -id;
  VL_ERROR_CODE status = store_block(conn, *band, VL_RASBAND_COLORMAP, VLS_BAND_OBJECT_COLORMAP,
                                     colormap);
  if (status == 0)
    status = DB_rasterband_def_insert(conn->dbms, band);
  if (status == 0)
    status = commit(conn);
  else
    failed(conn, status);
  if (status != 0) {
    roll_back(conn);
    release_band_id(conn, column, id);
  }
  return status;
}

VL_ERROR_CODE rasterband_alter(Server_Connection *conn, VL_RASBANDINFO *band,
                               SV_BAND_BLOCK colormap, SV_BAND_BLOCK statistics_block,
                               SV_BAND_BLOCK transforms, SV_BAND_BLOCK metadata,
                               const SV_BAND_STATISTICS *statistics)
{
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  VL_RASBANDINFO stored{};
  VL_RASCOLINFO column{};
  VL_ERROR_CODE status = DB_rasterband_get_info_by_id(conn->dbms, nullptr, band->rastercolumn_id,
                                                      band->band_id, &stored);
  if (status != 0) {
    failed(conn, status);
    roll_back(conn);
    return status;
  }
  if ((status = read_column(conn, band->rastercolumn_id, &column)) != 0 ||
      (status = check_change_allowed(conn, column, kDataRestriction)) != 0 ||
      (status = store_attachments(conn, band, stored, colormap, statistics_block, transforms,
                                  metadata, statistics)) != 0) {
    roll_back(conn);
    return status;
  }
  if ((status = DB_rasterband_def_update(conn->dbms, band)) != 0) {
    failed(conn, status);
    roll_back(conn);
    return status;
  }
  return commit(conn);
}

VL_ERROR_CODE rasterband_delete(Server_Connection *conn, int32_t column_id, int32_t band_id)
{
  if (conn->in_user_transaction)
    return kUserTransaction;
  DB_trans_release_requests(conn->dbms);
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  VL_RASCOLINFO column{};
  VL_RASBANDINFO band{};
  if (VL_ERROR_CODE status = read_column(conn, column_id, &column); status != 0)
    return status;
  if (VL_ERROR_CODE status =
          DB_rasterband_get_info_by_id(conn->dbms, nullptr, column_id, band_id, &band);
      status != 0)
    return failed(conn, status);
  if (VL_ERROR_CODE status = check_restricted(conn, column, kDataRestriction); status != 0)
    return status;
  if (VL_ERROR_CODE status = DB_rasterband_def_delete(conn->dbms, &band); status != 0) {
    failed(conn, status);
    roll_back(conn);
    return status;
  }
  return 0;
}

} // extern "C"
