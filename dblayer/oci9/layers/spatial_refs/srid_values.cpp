#include "layers/spatial_refs/srid_values.h"

#include "core/names/object_names.h"

namespace
{

constexpr const char *kUnknown = "UNKNOWN";

} // namespace

SridValues::SridValues(const VL_COORDREF &coordref)
    : falsex(coordref.falseX), falsey(coordref.falseY), xyunits(coordref.xyUnits),
      falsez(coordref.falseZ), zunits(coordref.zUnits), falsem(coordref.falseM),
      munits(coordref.mUnits), object_flags(static_cast<int32_t>(coordref.precisionFlags)),
      srtext(coordref.text && coordref.text[0] != '\0' ? coordref.text : kUnknown)
{
}

int32_t db_srid_bind_values(DB_SDA *sda, SridValues *values, bool without_text)
{
  const struct {
    const char *name;
    double *value;
  } floats[] = {{":falsex", &values->falsex},   {":falsey", &values->falsey},
                {":xyunits", &values->xyunits}, {":falsez", &values->falsez},
                {":zunits", &values->zunits},   {":falsem", &values->falsem},
                {":munits", &values->munits}};
  for (const auto &bind : floats) {
    if (int32_t status = db_sda_bind_by_name(sda, bind.name, bind.value, sizeof(double), SQLT_FLT,
                                             nullptr, nullptr);
        status != 0) {
      return status;
    }
  }
  if (int32_t status = db_sda_bind_by_name(sda, ":object_flags", &values->object_flags,
                                           sizeof(int32_t), SQLT_INT, nullptr, nullptr);
      status != 0 || without_text) {
    return status;
  }
  return db_sda_bind_by_name(sda, ":srtext", values->srtext.data(),
                             static_cast<int32_t>(values->srtext.size()), SQLT_CHR, nullptr,
                             nullptr);
}

int32_t db_srid_next(DB_INSTANCE *instance, int32_t *srid)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_srid_table_name(table);
  const std::string sql = std::string("select max(srid) from ") + table;
  uint32_t highest = 0;
  int16_t indicator = 0;
  if (int32_t status = db_select_uint32(instance, sql.c_str(), &highest, &indicator, nullptr);
      status != 0) {
    return status;
  }
  *srid = indicator < 0 ? 1 : static_cast<int32_t>(highest) + 1;
  return 0;
}
