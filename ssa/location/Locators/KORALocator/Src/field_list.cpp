// The list of candidate fields, and the roles and weights of match rules.
#include "Src/c_numbers.h"

#include "korageo_mkey.h"
#include "le_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr double kHundredOverLn2 = 144.2695040888954;

struct KindRoles {
  const char *kind;
  int32_t references;
  bool parity;
  // Per reference field: range end, side.
  uint8_t roles[4][2];
};

const KindRoles kRoles[] = {
    {"LR_UNCERT", 2, false, {{0, MFIELD_SIDE_LEFT}, {0, MFIELD_SIDE_RIGHT}}},
    {"LR_CHAR", 2, false, {{0, MFIELD_SIDE_LEFT}, {0, MFIELD_SIDE_RIGHT}}},
    {"INTERVAL_NOPAR", 2, false, {{MFIELD_RANGE_LOW, 0}, {MFIELD_RANGE_HIGH, 0}}},
    {"INTERVAL_PARITY", 2, true, {{MFIELD_RANGE_LOW, 0}, {MFIELD_RANGE_HIGH, 0}}},
    {"D_INT",
     4,
     true,
     {{MFIELD_RANGE_LOW, MFIELD_SIDE_LEFT},
      {MFIELD_RANGE_HIGH, MFIELD_SIDE_LEFT},
      {MFIELD_RANGE_LOW, MFIELD_SIDE_RIGHT},
      {MFIELD_RANGE_HIGH, MFIELD_SIDE_RIGHT}}},
};

MField *find_field(List *list, const char *name)
{
  return static_cast<MField *>(ListFind(list, name, 1, nullptr));
}

void set_key_field(MField *field, const char *key_field)
{
  std::strncpy(field->MKeyField, key_field, 3);
  field->MKeyField[3] = '\0';
}

} // namespace

extern "C" {

void MFieldListFreeElemFunc(void *item, int32_t index)
{
  (void)index;
  std::free(item);
}

// Items and keys are compared by the name at their start: an MField begins
// with its Name, so a key may be a field or a plain name.
int MFieldListCompElemFunc(const void *item_slot, const void *key_slot)
{
  const char *item = *static_cast<const char *const *>(item_slot);
  const char *key = *static_cast<const char *const *>(key_slot);
  return STRICMP(item, key);
}

List *NewMFieldList(void)
{
  return ListBasicNew(MFieldListFreeElemFunc, MFieldListCompElemFunc);
}

int32_t MFieldList_add_mfield(List *list, const MField *model, int32_t *buffer_size)
{
  if (list == nullptr || model == nullptr || buffer_size == nullptr)
    return -65;
  auto *field = static_cast<MField *>(ListAddNew(list, sizeof(MField), 0));
  if (field == nullptr)
    return -12;
  *field = *model;
  field->Offset = *buffer_size;
  *buffer_size += model->Length;
  return 0;
}

int32_t MFieldList_calc_candidate_buffer(List *list, int32_t *size)
{
  if (list == nullptr || size == nullptr)
    return -65;
  int32_t largest = 0;
  for (int32_t i = 0; i < ListGetCount(list); ++i) {
    const auto *field = static_cast<const MField *>(ListGet(list, i));
    if (field->Offset + field->Length > largest)
      largest = field->Offset + field->Length;
  }
  *size = largest;
  return 0;
}

int32_t MFieldList_set_interpolate_fields(List *list, int32_t count, char **tokens,
                                          int32_t *next_group)
{
  if (list == nullptr || tokens == nullptr || next_group == nullptr)
    return -65;
  if (count < 2)
    return 0;
  const char *key_field = count > 2 ? tokens[2] : "";
  const KindRoles *kind = nullptr;
  for (const KindRoles &candidate : kRoles)
    if (STRICMP(tokens[1], candidate.kind) == 0)
      kind = &candidate;
  if (kind == nullptr) {
    MField *field = count > 3 ? find_field(list, tokens[3]) : nullptr;
    if (field != nullptr)
      set_key_field(field, key_field);
    return 0;
  }
  bool grouped = false;
  for (int32_t i = 0; i < kind->references && 3 + i < count; ++i) {
    MField *field = find_field(list, tokens[3 + i]);
    if (field == nullptr)
      continue;
    const uint8_t end = kind->roles[i][0];
    const uint8_t side = kind->roles[i][1];
    field->Flags =
        static_cast<uint8_t>((field->Flags & MFIELD_STRING) | (kind->parity ? MFIELD_PARITY : 0) |
                             (side << MFIELD_SIDE_SHIFT) | (end << MFIELD_RANGE_END_SHIFT));
    set_key_field(field, key_field);
    if (end != 0) {
      field->InterpolateGroup = static_cast<int16_t>(*next_group);
      grouped = true;
    }
  }
  if (grouped && *next_group < INT16_MAX)
    ++*next_group;
  return 0;
}

int32_t UpdateMaxScore(int32_t *max_score, int32_t count, char **tokens)
{
  if (max_score == nullptr || tokens == nullptr)
    return -65;
  int32_t first = 3;
  while (first < count && !(tokens[first][0] >= '0' && tokens[first][0] <= '9'))
    ++first;
  if (count - first < 2)
    return -1;
  double m = 0.0;
  double u = 0.0;
  if (!korageo::read_c_double(tokens[first], &m) || !korageo::read_c_double(tokens[first + 1], &u))
    return -1;
  const double weight = std::trunc(std::log(m / u) * kHundredOverLn2 + 0.5);
  // A ratio that is not a positive finite number gives no weight.
  if (!std::isfinite(weight))
    return -1;
  const double total = static_cast<double>(*max_score) + weight;
  *max_score = total > INT32_MAX   ? INT32_MAX
               : total < INT32_MIN ? INT32_MIN
                                   : static_cast<int32_t>(total);
  return 0;
}

} // extern "C"
