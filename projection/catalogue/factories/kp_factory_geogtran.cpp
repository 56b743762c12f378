// Predefined geographic transformations by catalogue code: two geographic
// systems joined by a method with its parameters (values by slot, or the
// grid's dataset name in slot 15), and the retired codes that give a current
// transformation.
#include "catalogue/catalogue_rows.h"
#include "catalogue/geogtran_build.h"
#include "kp_catalogue.h"

namespace
{

using namespace kp::catalogue;

constexpr int32_t kDatasetParameter = 100047;
constexpr int32_t kFirstValueParameter = 100040; // X_Axis_Translation, slot 0

// The parameter codes a row's method takes, by slot order.
int32_t parameter_codes(int32_t method, int32_t (&codes)[KP_PARAMETER_SLOTS])
{
  int32_t count = 0;
  switch (method) {
  case 9613:   // NADCON
  case 9615:   // NTv2
  case 109613: // HARN
    codes[count++] = kDatasetParameter;
    return count;
  case 9603: // Geocentric_Translation
    count = 3;
    break;
  case 9606: // Position_Vector
  case 9607: // Coordinate_Frame
    count = 7;
    break;
  case 9636: // Molodensky_Badekas: and the rotation origin, whose codes follow Dataset_
    for (int32_t slot = 0; slot < 7; ++slot)
      codes[slot] = kFirstValueParameter + slot;
    codes[7] = 100048;
    codes[8] = 100049;
    codes[9] = 100050;
    return 10;
  default: // Longitude_Rotation: the prime meridians give the rotation
    return 0;
  }
  for (int32_t slot = 0; slot < count; ++slot)
    codes[slot] = kFirstValueParameter + slot;
  return count;
}

} // namespace

namespace kp::catalogue
{

void kp_factory_geogtran_parts_del(KP_GEOGCS source, KP_GEOGCS target, KP_METHOD method,
                                   KP_PARAMETER *slots)
{
  kp_geogcs_del(source);
  kp_geogcs_del(target);
  kp_method_del(method);
  for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot) {
    kp_parameter_del(slots[slot]);
    slots[slot] = nullptr;
  }
}

} // namespace kp::catalogue

extern "C" KP_GEOGTRAN kp_factory_geogtran_normal(int32_t code)
{
  const GeogtranRow *row = find_row(geogtran_rows, code);
  if (row == nullptr || !row->sourced)
    return nullptr;
  int32_t codes[KP_PARAMETER_SLOTS];
  const int32_t count = parameter_codes(row->method, codes);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  KP_PARAMETER made[KP_PARAMETER_SLOTS] = {};
  bool complete = true;
  for (int32_t i = 0; i < count && complete; ++i) {
    made[i] = kp_factory_parameter(codes[i]);
    const int32_t slot = kp_parameter_index(made[i]);
    complete = slot >= 0 && slot < KP_PARAMETER_SLOTS && slots[slot] == nullptr;
    if (complete)
      slots[slot] = made[i];
    else
      kp_parameter_del(made[i]);
  }
  if (!complete) {
    kp_factory_geogtran_parts_del(nullptr, nullptr, nullptr, slots);
    return nullptr;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (row->dataset != nullptr) {
      if (!kp_parameter_name_set(made[i], row->dataset)) {
        kp_factory_geogtran_parts_del(nullptr, nullptr, nullptr, slots);
        return nullptr;
      }
    } else {
      kp_parameter_value_set(made[i], row->values[i]);
    }
  }
  KP_GEOGCS source = kp_factory_geogcs(row->source);
  KP_GEOGCS target = kp_factory_geogcs(row->target);
  KP_METHOD method = kp_factory_method(row->method);
  KP_GEOGTRAN gt = kp_geogtran_new(row->name, source, target, method, slots);
  if (gt == nullptr)
    kp_factory_geogtran_parts_del(source, target, method, slots);
  return gt;
}

extern "C" KP_GEOGTRAN kp_factory_geogtran_depracated(int32_t code)
{
  const RetiredCode *retired = find_row(geogtran_retired_codes, code);
  if (retired == nullptr)
    return nullptr;
  KP_GEOGTRAN gt = kp_factory_geogtran_normal(retired->current);
  kp_geogtran_status_set(gt, KP_STATUS_DEPRECATED);
  return gt;
}

extern "C" KP_GEOGTRAN kp_factory_geogtran(int32_t code)
{
  if (KP_GEOGTRAN user = kp_factory_geogtran_objedit(code)) {
    kp_geogtran_status_set(user, KP_STATUS_USER_FILE);
    return user;
  }
  if (KP_GEOGTRAN gt = kp_factory_geogtran_normal(code)) {
    kp_geogtran_status_set(gt, KP_STATUS_PREDEFINED);
    return gt;
  }
  return kp_factory_geogtran_depracated(code);
}
