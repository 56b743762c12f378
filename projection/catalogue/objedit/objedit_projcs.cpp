// The user records of projected systems: code, name, geographic system,
// projection, then in any order parameter pairs (a parameter code and a
// value) and the unit's code.
#include "catalogue/catalogue_kinds.h"
#include "catalogue/objedit/objedit_fields.h"
#include "catalogue/objedit/objedit_objects.h"
#include "catalogue/objedit/objedit_records.h"
#include "catalogue/projcs_build.h"
#include "kp_catalogue.h"

using namespace kp::catalogue::objedit;

namespace
{

constexpr size_t kProjcsFields = 4; // code, name, geographic system, projection

struct ParameterSlot {
  int32_t code;
  int32_t slot;
};

constexpr ParameterSlot kParameterSlots[] = {
    {100001, 0},  {100002, 1},  {100010, 2},  {100011, 2},  {100023, 3},  {100025, 3},
    {100027, 3},  {100024, 4},  {100026, 4},  {100003, 5},  {100020, 6},  {100021, 6},
    {100004, 7},  {100013, 8},  {100014, 9},  {100012, 10}, {100022, 11}, {100037, 12},
    {100038, 13}, {100039, 14}, {100005, 15}, {100036, 15},
};

int32_t slot_of(int32_t code)
{
  for (const ParameterSlot &row : kParameterSlots)
    if (row.code == code)
      return row.slot;
  return -1;
}

bool is_unit_code(int32_t code)
{
  using kp::catalogue::Kind;
  using kp::catalogue::kind_entry;
  return kp::catalogue::in_ranges(kind_entry(Kind::linear_unit), code) ||
         kp::catalogue::in_ranges(kind_entry(Kind::angular_unit), code);
}

// Reads the items after the projection into the slots and the unit code;
// false when a parameter cannot be made.
bool read_items(const std::vector<std::string> &f, KP_PARAMETER *slots, int32_t &unit)
{
  size_t at = kProjcsFields;
  const size_t items = (f.size() - kProjcsFields) / 2 + 1;
  for (size_t item = 0; item < items && at < f.size(); ++item) {
    const int32_t code = code_field(f[at]);
    if (is_unit_code(code)) {
      unit = code;
      ++at;
      continue;
    }
    const int32_t slot = slot_of(code);
    if (slot >= 0 && at + 1 < f.size() && !set_parameter(code, f[at + 1], slots, slot))
      return false;
    at += 2;
  }
  return true;
}

} // namespace

extern "C" KP_PROJCS kp_factory_projcs_objedit(int32_t code)
{
  const auto record = find_record(UserFile::projcs, code, kProjcsFields);
  if (!record)
    return nullptr;
  const std::vector<std::string> &f = *record;
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  int32_t unit_code = 0;
  if (!read_items(f, slots, unit_code)) {
    kp::catalogue::kp_factory_projcs_discard(nullptr, nullptr, nullptr, nullptr, slots);
    return nullptr;
  }
  KP_GEOGCS gcs = kp_factory_geogcs(code_field(f[2]));
  KP_PROJECTION projection = kp_factory_projection(code_field(f[3]));
  KP_UNIT unit = unit_code != 0 ? kp_factory_unit(unit_code) : nullptr;
  KP_PROJCS pcs = nullptr;
  if (gcs != nullptr && projection != nullptr && unit != nullptr)
    pcs = kp_projcs_new(f[1].c_str(), gcs, projection, slots, unit);
  if (pcs == nullptr)
    kp::catalogue::kp_factory_projcs_discard(projection, gcs, unit, nullptr, slots);
  return pcs;
}
