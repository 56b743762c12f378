#include "tables/rasters/band_rows.h"

#include <cstring>

BandBinds::BandBinds(VL_RASBANDINFO *band) : band_(band)
{
  std::memcpy(name_, band->band_name, sizeof band->band_name);
  name_[sizeof band->band_name] = '\0';
}

int32_t BandBinds::bind(RasterStatement &statement, bool with_id_and_cdate)
{
  VL_RASBANDINFO &b = *band_;
  const struct {
    const char *name;
    int32_t *value;
  } integers[] = {{":sequence_nbr", &b.sequence_nbr}, {":raster_id", &b.raster_id},
                  {":band_flags", &b.band_flags},     {":mdate", &b.mdate},
                  {":band_width", &b.band_width},     {":band_height", &b.band_height},
                  {":band_types", &b.band_types},     {":block_width", &b.tile_width},
                  {":block_height", &b.tile_height}};
  const struct {
    const char *name;
    double *value;
  } doubles[] = {{":eminx", &b.extent.minx},
                 {":eminy", &b.extent.miny},
                 {":emaxx", &b.extent.maxx},
                 {":emaxy", &b.extent.maxy},
                 {":block_origin_x", &b.block_origin_x},
                 {":block_origin_y", &b.block_origin_y}};
  int32_t status = 0;
  if (with_id_and_cdate) {
    status = statement.bind(":rasterband_id", &b.band_id);
    if (status == 0)
      status = statement.bind(":cdate", &b.cdate);
  }
  for (const auto &integer : integers) {
    if (status == 0)
      status = statement.bind(integer.name, integer.value);
  }
  for (const auto &real : doubles) {
    if (status == 0)
      status = statement.bind(real.name, real.value);
  }
  if (status == 0)
    status = statement.bind_text(":name", name_);
  return status;
}

int32_t db_band_define(RasterStatement &statement, VL_RASBANDINFO *band, int16_t *name_indicator)
{
  VL_RASBANDINFO &b = *band;
  int32_t *integers[] = {&b.band_id,    &b.sequence_nbr, &b.raster_id,  &b.band_flags};
  double *extent[] = {&b.extent.minx, &b.extent.miny, &b.extent.maxx, &b.extent.maxy};
  int32_t *sizes[] = {&b.cdate,      &b.mdate,      &b.band_width,
                      &b.band_height, &b.tile_width, &b.tile_height};
  int32_t position = 1, status = 0;
  for (int32_t *value : integers)
    status = status != 0 ? status : statement.define(position++, value);
  for (double *value : extent)
    status = status != 0 ? status : statement.define(position++, value);
  for (int32_t *value : sizes)
    status = status != 0 ? status : statement.define(position++, value);
  if (status == 0)
    status = statement.define(position++, &b.block_origin_x);
  if (status == 0)
    status = statement.define(position++, &b.block_origin_y);
  if (status == 0)
    status = statement.define(position++, &b.band_types);
  if (status == 0)
    status = statement.define_text(position, b.band_name, sizeof b.band_name, name_indicator);
  return status;
}

void db_band_fetched(VL_RASBANDINFO *band, int16_t name_indicator)
{
  if (name_indicator == -1)
    band->band_name[0] = '\0';
  band->statistics = nullptr;
  band->colormap = nullptr;
  band->transforms = nullptr;
  band->metadata = nullptr;
}
