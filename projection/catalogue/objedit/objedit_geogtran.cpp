// The user records of geographic transformations: code, name, the two
// geographic systems, the method, then the method's parameter pairs (a
// parameter code and a value) or, for the grid methods, the dataset
// parameter's code and the dataset name.
#include "catalogue/geogtran_build.h"
#include "catalogue/objedit/objedit_fields.h"
#include "catalogue/objedit/objedit_objects.h"
#include "catalogue/objedit/objedit_records.h"
#include "gridshift/gridshift_path.h"
#include "kp_catalogue.h"

#include <algorithm>

using namespace kp::catalogue::objedit;

namespace
{

constexpr size_t kGeogtranFields = 5; // code, name, source, target, method
constexpr int32_t kDatasetParameter = 100047;
constexpr int32_t kDatasetSlot = 15;

// What a method reads: at most `pairs` pairs, parameter codes first..last to
// the slots from 0 (and for Molodensky-Badekas the rotation origin to 7-9),
// and the slots below `needed` must be filled.
struct MethodLayout {
  int32_t pairs = 0;
  int32_t needed = 0;
  bool grid = false;
  bool valid = false;
};

MethodLayout layout_of(int32_t method)
{
  switch (method) {
  case 9601: // Longitude_Rotation
    return {0, 0, false, true};
  case 9603: // Geocentric_Translation
  case 9604: // Molodensky
  case 9605: // Molodensky_Abridged
    return {3, 3, false, true};
  case 9606:   // Position_Vector
  case 9607:   // Coordinate_Frame
  case 109607: // Bursa_Wolf
    return {7, 7, false, true};
  case 9636: // Molodensky_Badekas
    return {10, 10, false, true};
  case 9613:   // NADCON
  case 9615:   // NTv2
  case 109613: // HARN
    return {1, 0, true, true};
  default:
    return {};
  }
}

// The slot of a parameter code the method takes, or -1.
int32_t slot_of(int32_t code, const MethodLayout &layout)
{
  if (code >= 100040 && code < 100040 + std::min(layout.needed, 7))
    return code - 100040;
  if (layout.needed == 10 && code >= 100048 && code <= 100050)
    return code - 100048 + 7;
  return -1;
}

// True for an absolute path or one with a ".." component.
bool escapes(const std::string &path)
{
  if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
    return true;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of("/\\", start), path.size());
    if (path.compare(start, end - start, "..") == 0)
      return true;
    start = end + 1;
  }
  return false;
}

// A dataset name, as the parameter will keep it, that leaves the grid
// loader inside its folder: relative, without a ".." component and without
// control characters, with or without its "Dataset_" prefix.
bool safe_dataset(const std::string &field)
{
  const std::string name = field.substr(0, KP_NAME_SIZE - 1);
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return false;
  return !escapes(name) && !escapes(kp::dataset_base(name.c_str()));
}

// Reads the parameter fields into the slots; false when the record is not
// valid or a parameter cannot be made.
bool read_parameters(const std::vector<std::string> &f, const MethodLayout &layout,
                     KP_PARAMETER *slots)
{
  size_t at = kGeogtranFields;
  if (layout.grid) {
    if (f.size() < at + 2 || code_field(f[at]) != kDatasetParameter || !safe_dataset(f[at + 1]))
      return false;
    slots[kDatasetSlot] = kp_factory_parameter(kDatasetParameter);
    return slots[kDatasetSlot] != nullptr &&
           kp_parameter_name_set(slots[kDatasetSlot],
                                 f[at + 1].substr(0, KP_NAME_SIZE - 1).c_str()) != 0;
  }
  for (int32_t pair = 0; pair < layout.pairs && at + 1 < f.size(); ++pair, at += 2) {
    const int32_t code = code_field(f[at]);
    const int32_t slot = slot_of(code, layout);
    if (slot >= 0 && !set_parameter(code, f[at + 1], slots, slot))
      return false;
  }
  for (int32_t slot = 0; slot < layout.needed; ++slot)
    if (slots[slot] == nullptr)
      return false;
  return true;
}

} // namespace

extern "C" KP_GEOGTRAN kp_factory_geogtran_objedit(int32_t code)
{
  const auto record = find_record(UserFile::geogtran, code, kGeogtranFields);
  if (!record)
    return nullptr;
  const std::vector<std::string> &f = *record;
  const int32_t method_code = code_field(f[4]);
  const MethodLayout layout = layout_of(method_code);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  if (!layout.valid || !read_parameters(f, layout, slots)) {
    kp::catalogue::kp_factory_geogtran_parts_del(nullptr, nullptr, nullptr, slots);
    return nullptr;
  }
  KP_GEOGCS source = kp_factory_geogcs(code_field(f[2]));
  KP_GEOGCS target = kp_factory_geogcs(code_field(f[3]));
  KP_METHOD method = kp_factory_method(method_code);
  KP_GEOGTRAN gt = kp_geogtran_new(f[1].c_str(), source, target, method, slots);
  if (gt == nullptr)
    kp::catalogue::kp_factory_geogtran_parts_del(source, target, method, slots);
  return gt;
}
