#include "query/rasters/tile_query_text.h"

#include <cmath>
#include <cstdlib>

#include "core/sql_string.h"

namespace
{

// The text of a built string; an empty text for a string never grown.
std::string taken(SQLstring *sql)
{
  std::string text = sql->text ? sql->text : "";
  std::free(sql->text);
  return text;
}

int32_t band_terms(SQLstring *sql, const VL_RASCONSTRAINT *constraint)
{
  const int32_t bands = constraint ? constraint->num_bands : 0;
  if (bands == 1) {
    return db_SQLstring_addline(sql, "AND sequence_nbr = ",
                                db_tile_sequence_bind(1, constraint->band_list[0]).c_str(), " ",
                                nullptr);
  }
  if (bands < 1)
    return 0;
  std::string list = "AND (sequence_nbr IN (";
  for (int32_t i = 0; i < bands; ++i) {
    if (i > 0)
      list += ", ";
    list += db_tile_sequence_bind(bands, constraint->band_list[i]);
  }
  list += ")) ";
  return db_SQLstring_addline(sql, list.c_str(), nullptr);
}

} // namespace

std::string db_tile_sequence_bind(int32_t band_count, int32_t band)
{
  return band_count == 1 ? std::string(":sequence_nbr")
                         : ":sequence_nbr" + std::to_string(band);
}

int32_t db_make_tile_query(const DB_TILE_TABLES &tables, const VL_RASCONSTRAINT *constraint,
                           std::string *text)
{
  SQLstring sql = db_SQLstring_growable();
  const bool several = constraint && constraint->num_bands > 1;
  const std::string hint = "/*+ INDEX (" + tables.block + " " + tables.block_index + ") " +
                           (several ? "ORDERED USE_NL (blk) */" : "*/");
  int32_t status = db_SQLstring_addline(
      &sql, "SELECT ", hint.c_str(), " ",
      "blk.rasterband_id, rrd_factor, row_nbr, col_nbr, band_types, block_width*block_height, "
      "block_data",
      " ", nullptr);
  if (status == 0)
    status = db_SQLstring_addline(&sql, "FROM ", tables.band.c_str(), " bnd, ",
                                  tables.block.c_str(), " blk ", nullptr);
  if (status == 0)
    status = db_SQLstring_addline(
        &sql, "WHERE blk.rasterband_id = bnd.rasterband_id AND raster_id = :raster_id ", nullptr);
  if (status == 0)
    status = band_terms(&sql, constraint);
  if (status == 0)
    status = db_SQLstring_addline(&sql, "AND rrd_factor = :rrd_factor", nullptr);
  if (status == 0 && constraint && constraint->has_envelope)
    status = db_SQLstring_addline(&sql, " AND", " (row_nbr >= :miny AND row_nbr <= :maxy",
                                  " AND col_nbr >= :minx AND col_nbr <= :maxx", ")", nullptr);
  if (status == 0)
    status = db_SQLstring_addline(&sql,
                                  constraint && constraint->interleave == 0
                                      ? " ORDER BY row_nbr, col_nbr, sequence_nbr"
                                      : " ORDER BY sequence_nbr, row_nbr, col_nbr",
                                  nullptr);
  std::string built = taken(&sql);
  if (status != 0)
    return status;
  *text = std::move(built);
  return 0;
}

std::string db_make_pixel_query(const std::string &block_table)
{
  return "SELECT block_data FROM   " + block_table +
         " WHERE  rasterband_id = :rasterband_id        AND rrd_factor = :rrd_factor        AND "
         "row_nbr = :row_nbr        AND col_nbr = :col_nbr";
}

int32_t db_pixel_element_size(int32_t expected)
{
  const double size = std::trunc(1.001 * static_cast<double>(expected) + 12.5) + 20;
  if (expected < 0 || size > 0x7fffffff)
    return -1;
  return static_cast<int32_t>(size);
}
