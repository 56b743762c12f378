// Seeds of fuzz_vlmdbora_layer_config_rows: a layer keyword and DEFAULTS
// with parameters of every value rule.
#include <string>

#include "config_row_seeds.h"

VLM_FUZZ_SEEDS(fuzz_vlmdbora_layer_config_rows)
{
  vlm_fuzz::Bytes both;
  vlm_fuzz::add_text(both, "PARCELS");
  vlm_fuzz::add_config_row(both, "PARCELS", "F_STORAGE", "STORAGE (INITIAL 64K NEXT 64K)");
  vlm_fuzz::add_config_row(both, "PARCELS", "GEOMETRY_STORAGE", "sdo_geometry");
  vlm_fuzz::add_config_row(both, "PARCELS", "SDO_DIMNAME_1", "X");
  vlm_fuzz::add_config_row(both, "PARCELS", "SDO_LB_1", "-180");
  vlm_fuzz::add_config_row(both, "PARCELS", "SDO_UB_1", "180");
  vlm_fuzz::add_config_row(both, "PARCELS", "SDO_TOLERANCE_2", "0.005");
  vlm_fuzz::add_config_row(both, "PARCELS", "SDO_LEVEL", "-3");
  vlm_fuzz::add_config_row(both, "PARCELS", "SDO_VERIFY", "  false");
  vlm_fuzz::add_config_row(both, "PARCELS", "SDO_LAYER_GTYPE", " point");
  vlm_fuzz::add_config_row(both, "DEFAULTS", "S_STORAGE", "PCTFREE 0");
  vlm_fuzz::add_config_row(both, "DEFAULTS", "SDO_INDEX", "rtree");
  vlm_fuzz::add_config_row(both, "DEFAULTS", "SDO_SRID", "8307");
  vlm_fuzz::add_config_row(both, "DEFAULTS", "DIM_TOLERANCE", "-0.5");
  vlm_fuzz::add_config_row(both, "DEFAULTS", "ATTRIBUTE_BINARY", "LONGRAW");
  vlm_fuzz::add_config_row(both, "DEFAULTS", "XML_DOC_UNCOMPRESSED_TYPE", "CLOB");
  seeds.add("keyword-and-defaults", both);

  vlm_fuzz::Bytes dictionary;
  vlm_fuzz::add_text(dictionary, "DATA_DICTIONARY");
  vlm_fuzz::add_config_row(dictionary, "DATA_DICTIONARY", "STATES_TABLE", std::string(2100, 'P'));
  vlm_fuzz::add_config_row(dictionary, "DATA_DICTIONARY", "SDO_DIMNAME_4", std::string(100, 'D'));
  seeds.add("data-dictionary-long", dictionary);
}
