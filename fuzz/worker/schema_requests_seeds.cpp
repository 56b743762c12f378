// Seeds of fuzz_vlmworker_schema_requests: runs of schema requests as the
// client's channel writes them, native and XDR.
#include "client/peer.h"
#include "common/seed_corpus.h"

#include <cstring>

#include "gk_coordref.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"

namespace
{

void requests(CHANLSYS *channel)
{
  const int32_t ids[] = {4, 5, 6};
  VL_REGINFO registration{};
  std::memcpy(registration.tag, "ReG", 4);
  std::strcpy(registration.table_name, "PARCELS");
  std::strcpy(registration.rowid_column, "OBJECTID");
  VL_STATEINFO state{};
  std::memcpy(state.tag, "StA", 4);
  VL_METADATAINFO record{};
  std::memcpy(record.tag, "MeT", 4);
  VL_RASBANDINFO band{};
  std::memcpy(band.tag, "BnD", 4);
  band.band_flags = 0x8000 | 0x2000;
  VL_COORDREF *coordref = nullptr;
  GkCoordRefCreate(&coordref);
  VL_LAYERINFO layer{};
  std::memcpy(layer.tag, "LaY", 4);
  std::strcpy(layer.table, "PARCELS");
  std::strcpy(layer.spatial_column, "SHAPE");
  layer.coordref = coordref;
  char table[] = "PARCELS";
  char *tables[] = {table};
  char where[] = "ID > 3";
  const VL_SQL_CONSTRUCT construct{1, tables, where};
  const uint8_t colormap[8] = {1, 2, 3, 4, 5, 6, 7, 8};

  CH_write_command(channel, 77);
  CH_write_registration(channel, &registration);
  CH_write_command(channel, 82);
  CH_write_command(channel, 83);
  CH_write_long(channel, 7);
  CH_write_command(channel, 205);
  CH_write_string(channel, "PARCELS");
  CH_write_long(channel, 10);
  CH_write_command(channel, 116);
  CH_write_long(channel, -1);
  CH_write_command(channel, 108);
  CH_write_long(channel, 0);
  CH_write_state(channel, &state);
  CH_write_command(channel, 3);
  CH_write_layer(channel, &layer);
  CH_write_long(channel, 100);
  CH_write_long(channel, 5);
  CH_write_command(channel, 75);
  CH_write_command(channel, 14);
  CH_write_dynamic_string(channel, "NAME");
  CH_write_long(channel, 0x3f);
  CH_write_construct(channel, &construct);
  CH_write_long(channel, 100);
  CH_write_command(channel, 160);
  CH_write_string(channel, "PARCELS");
  CH_write_long(channel, 3);
  CH_write_fid_array(channel, ids, 3);
  CH_write_long(channel, 0);
  CH_write_command(channel, 137);
  CH_write_rasterband(channel, &band);
  CH_write_long(channel, 0x3);
  CH_write_long(channel, 8);
  CH_write_block(channel, colormap, 8);
  CH_write_long(channel, 5);
  CH_write_long(channel, 3);
  CH_write_lfloat(channel, 1.0);
  CH_write_lfloat(channel, 2.0);
  CH_write_command(channel, 174);
  CH_write_string(channel, "PARCELS");
  CH_write_long(channel, 2);
  CH_write_metadata(channel, &record);
  CH_write_metadata(channel, &record);
  CH_write_command(channel, 98);
  CH_write_string(channel, "PARCELS");
  GkCoordRefFree(coordref);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmworker_schema_requests)
{
  for (uint8_t selector : {0, 1, 2, 3}) {
    const CH_KIND kind = (selector & 1) ? CH_KIND_XDR : CH_KIND_SOCKET;
    seeds.add(std::string("requests-") + std::to_string(selector), {selector},
              vlm_fuzz::channel_bytes(kind, 91003, 0, requests));
  }
}
