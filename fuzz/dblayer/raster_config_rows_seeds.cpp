// Seeds of fuzz_vlmdbora_raster_config_rows: a raster keyword and DEFAULTS
// with the parameters the reader copies.
#include <string>

#include "config_row_seeds.h"

VLM_FUZZ_SEEDS(fuzz_vlmdbora_raster_config_rows)
{
  vlm_fuzz::Bytes both;
  vlm_fuzz::add_text(both, "rasters");
  vlm_fuzz::add_config_row(both, "RASTERS", "RAS_STORAGE", "PCTFREE 5 INITRANS 4");
  vlm_fuzz::add_config_row(both, "RASTERS", "raster_binary_type", "BLOB");
  for (const char *parameter : {"RAS_INDEX_ID", "BND_STORAGE", "BND_INDEX_ID", "BND_INDEX_COMPOSITE",
                                "AUX_STORAGE", "AUX_INDEX_COMPOSITE", "BLK_STORAGE",
                                "BLK_INDEX_COMPOSITE"}) {
    vlm_fuzz::add_config_row(both, "DEFAULTS", parameter, "PCTFREE 0 INITRANS 4 NOLOGGING");
  }
  seeds.add("keyword-and-defaults", both);

  vlm_fuzz::Bytes defaults_only;
  vlm_fuzz::add_text(defaults_only, "DEF");
  vlm_fuzz::add_config_row(defaults_only, "DEFAULTS", "RAS_STORAGE", std::string(2100, 'P'));
  seeds.add("defaults-alone-long", defaults_only);
}
