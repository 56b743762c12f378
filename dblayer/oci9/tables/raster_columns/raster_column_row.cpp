#include "core/copy_text.h"
#include "tables/raster_columns/raster_column_row.h"

#include <cstdio>
#include <cstring>

namespace
{

struct TextColumn {
  char *buffer;
  int32_t size;
  int16_t *indicator;
};

void copy_text(char *field, size_t size, const char *text, int16_t indicator)
{
  db_copy_text(field, size, indicator == -1 ? "" : text);
}

} // namespace

int32_t db_raster_column_row_define(DB_SDA *statement, RasterColumnRow *row)
{
  int32_t position = 1;
  auto integer = [&](int32_t *value, int16_t *indicator) {
    return db_sda_define_by_pos(statement, position++, value, sizeof(int32_t), SQLT_INT, indicator,
                                nullptr, nullptr);
  };
  auto text = [&](const TextColumn &column) {
    return db_sda_define_by_pos(statement, position++, column.buffer, column.size, SQLT_STR,
                                column.indicator, nullptr, nullptr);
  };
  int32_t status = integer(&row->id, nullptr);
  const TextColumn texts[] = {
      {row->description, sizeof row->description, &row->description_null},
      {row->database, sizeof row->database, &row->database_null},
      {row->owner, sizeof row->owner, nullptr},
      {row->table, sizeof row->table, nullptr},
      {row->column, sizeof row->column, nullptr},
  };
  for (const TextColumn &column : texts) {
    if (status == 0)
      status = text(column);
  }
  if (status == 0)
    status = integer(&row->cdate, nullptr);
  if (status == 0)
    status = text({row->keyword, sizeof row->keyword, &row->keyword_null});
  if (status == 0)
    status = integer(&row->minimum_id, &row->minimum_id_null);
  if (status == 0)
    status = integer(&row->base_id, nullptr);
  if (status == 0)
    status = integer(&row->mask, nullptr);
  for (double &value : row->reference) {
    if (status == 0)
      status = db_sda_define_by_pos(statement, position++, &value, sizeof value, SQLT_FLT,
                                    &row->srtext_null, nullptr, nullptr);
  }
  if (status == 0)
    status = text({row->srtext, sizeof row->srtext, &row->srtext_null});
  if (status == 0)
    status = integer(&row->srid, &row->srid_null);
  return status;
}

void db_raster_column_row_copy(const RasterColumnRow &row, VL_RASCOLINFO *record)
{
  record->rastercolumn_id = row.id;
  copy_text(record->description, sizeof record->description, row.description, row.description_null);
  copy_text(record->database_name, sizeof record->database_name, row.database, row.database_null);
  copy_text(record->owner, sizeof record->owner, row.owner, 0);
  copy_text(record->table_name, sizeof record->table_name, row.table, 0);
  copy_text(record->raster_column, sizeof record->raster_column, row.column, 0);
  record->cdate = row.cdate;
  copy_text(record->config_keyword, sizeof record->config_keyword, row.keyword, row.keyword_null);
  record->minimum_id = row.minimum_id_null == -1 ? 1u : static_cast<uint32_t>(row.minimum_id);
  record->base_rastercolumn_id = row.base_id;
  record->rastercolumn_mask = static_cast<uint32_t>(row.mask);

  VL_COORDREF *coordref = record->coordref;
  if (row.srtext_null == -1 || row.srid_null == -1 || !coordref || !coordref->text) {
    record->coordref = nullptr;
    return;
  }
  VL_COORDREF fetched{};
  fetched.falseX = row.reference[0];
  fetched.falseY = row.reference[1];
  fetched.xyUnits = row.reference[2];
  fetched.falseZ = row.reference[3];
  fetched.zUnits = row.reference[4];
  fetched.falseM = row.reference[5];
  fetched.mUnits = row.reference[6];
  fetched.text = const_cast<char *>(row.srtext);
  fetched.srid = row.srid;
  db_raster_column_reference_copy(fetched, coordref);
}

void db_raster_column_record_copy(const VL_RASCOLINFO &from, VL_RASCOLINFO *to)
{
  VL_COORDREF *coordref = to->coordref;
  char tag[sizeof to->tag];
  std::memcpy(tag, to->tag, sizeof tag);
  *to = from;
  std::memcpy(to->tag, tag, sizeof tag);
  if (!coordref || !coordref->text || !from.coordref) {
    to->coordref = nullptr;
    return;
  }
  db_raster_column_reference_copy(*from.coordref, coordref);
  to->coordref = coordref;
}

void db_raster_column_reference_copy(const VL_COORDREF &from, VL_COORDREF *to)
{
  to->falseX = from.falseX;
  to->falseY = from.falseY;
  to->xyUnits = from.xyUnits;
  to->falseZ = from.falseZ;
  to->zUnits = from.zUnits;
  to->falseM = from.falseM;
  to->mUnits = from.mUnits;
  to->srid = from.srid;
  std::snprintf(to->text, DB_SRTEXT_SIZE, "%s", from.text ? from.text : "");
}
