// The metadata scan an instance holds open between DB_metadata_first and
// the last DB_metadata_next.
#pragma once

#include "core/db_sda.h"
#include "core/value_conversions.h"
#include "vlm_table_records.h"

#include <stdint.h>

struct DB_INSTANCE;

// Where one fetched row lands.
struct MetadataRow {
  VL_METADATAINFO record;
  int16_t class_indicator;
  int16_t property_indicator;
  int16_t value_indicator;
  int16_t description_indicator;
  uint8_t creation_date[DB_DATE_SIZE];
};

struct MetadataScan {
  DB_SDA statement;
  MetadataRow row;
};

// Ends the instance's scan, if one is open.
void db_metadata_scan_free(DB_INSTANCE *instance);
