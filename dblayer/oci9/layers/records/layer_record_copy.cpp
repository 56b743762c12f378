#include "layers/records/layer_record_copy.h"

#include <cstdlib>
#include <cstring>

#include "gk_coordref.h"
#include "gk_system_units.h"
#include "vlm_dblayers.h"
#include "vlm_error.h"

namespace
{

void derive(double units, double *round, double *half)
{
  GksCalcCRound(units, round);
  GksCalcHalfSU(*round, half);
}

} // namespace

void db_coordref_derive_steps(VL_COORDREF *coordref)
{
  derive(coordref->xyUnits, &coordref->xyRound, &coordref->xyHalf);
  derive(coordref->zUnits, &coordref->zRound, &coordref->zHalf);
  derive(coordref->mUnits, &coordref->mRound, &coordref->mHalf);
}

int32_t db_layer_record_ensure_coordref(VL_LAYERINFO *record)
{
  if (!record->coordref) {
    if (GK_ERROR_CODE status = GkCoordRefCreate(&record->coordref); status != GK_SUCCESS) {
      record->coordref = nullptr;
      return VLS_map_shape_error_to_vlm(status);
    }
  }
  if (!record->coordref->text) {
    record->coordref->text = static_cast<char *>(std::calloc(1, DB_LAYER_COORDSYS_TEXT_SIZE));
    if (!record->coordref->text)
      return -12;
  }
  return 0;
}

void db_layer_record_copy(VL_LAYERINFO *to, const VL_LAYERINFO *from)
{
  const int32_t privileges = to->privileges;
  VL_COORDREF *coordref = to->coordref;
  char tag[sizeof to->tag];
  std::memcpy(tag, to->tag, sizeof tag);
  *to = *from;
  std::memcpy(to->tag, tag, sizeof tag);
  to->privileges = privileges;
  to->coordref = coordref;

  const VL_COORDREF *source = from->coordref;
  coordref->falseX = source->falseX;
  coordref->falseY = source->falseY;
  coordref->xyUnits = source->xyUnits;
  coordref->falseZ = source->falseZ;
  coordref->zUnits = source->zUnits;
  coordref->falseM = source->falseM;
  coordref->mUnits = source->mUnits;
  coordref->srid = source->srid;
  coordref->precisionFlags = source->precisionFlags;
  const char *text = source->text ? source->text : "";
  const size_t length = strnlen(text, DB_LAYER_COORDSYS_TEXT_SIZE - 1);
  std::memcpy(coordref->text, text, length);
  coordref->text[length] = '\0';
  db_coordref_derive_steps(coordref);
}
