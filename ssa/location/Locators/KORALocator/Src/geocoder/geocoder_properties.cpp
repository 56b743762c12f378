// The geocoder's set_property: modes, flags, offsets in reference units,
// intersection connectors, key fields, the input description, the
// place-name alias table, reverse templates and buffers.
#include "Src/geocoder/geocoder.h"
#include "Src/property_lookup.h"

#include "korageo_routines.h"
#include "le_instance.h"
#include "le_property.h"
#include "le_status.h"
#include "le_text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace korageo
{
namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/KORAGeocoder";

// The first property named `name` read by `reader` into `out`; absent
// leaves `out` as it is. The reader's status when the text does not convert.
template <class T, class Reader>
int32_t read_first(int32_t count, LE_PROPERTY **properties, const char *name, T *out,
                   Reader reader)
{
  int32_t found = 0;
  LE_PROPERTY **copies = nullptr;
  if (count_named(count, properties, name) == 0 ||
      _LE_get_property(count, properties, name, 1, &found, &copies) != 0 || found == 0) {
    LE_free_property(found, copies);
    return 0;
  }
  const int32_t status = reader(copies[0], out);
  LE_free_property(found, copies);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, name, status);
  return 0;
}

int32_t read_flag(int32_t count, LE_PROPERTY **properties, const char *name, int32_t *out)
{
  return read_first(count, properties, name, out, _LE_property_get_bool);
}
int32_t read_number(int32_t count, LE_PROPERTY **properties, const char *name, double *out)
{
  return read_first(count, properties, name, out, _LE_property_get_double);
}

// `value` in reference units when `units_property` names a known unit.
double in_reference_units(const Geocoder *g, int32_t count, LE_PROPERTY **properties,
                          const char *units_property, double value)
{
  char unit[LE_PROPERTY_VALUE_BUFFER];
  int32_t code = 0;
  if (_LE_get_single_property(count, properties, units_property, unit) != 0 ||
      GetUnitsFromString(Trim(unit), &code) != 0 || code == 0)
    return value;
  double metres = 0;
  double radians = 0;
  if (ToStdUnits(value, code, &metres, &radians) != 0)
    return value;
  return (g->Pref.UseGeoOffset ? radians : metres) / g->Pref.UnitFactor;
}

char *copy_text(const std::string &text)
{
  char *copy = static_cast<char *>(std::malloc(text.size() + 1));
  if (copy == nullptr)
    throw std::bad_alloc();
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

char **copy_texts(const std::vector<std::string> &texts)
{
  auto **array = static_cast<char **>(std::calloc(texts.size() + 1, sizeof(char *)));
  if (array == nullptr)
    throw std::bad_alloc();
  for (size_t i = 0; i < texts.size(); ++i) {
    try {
      array[i] = copy_text(texts[i]);
    } catch (const std::bad_alloc &) {
      free_texts(array, static_cast<int32_t>(i));
      throw;
    }
  }
  return array;
}

int32_t read_connectors(Geocoder *g, int32_t count, LE_PROPERTY **properties)
{
  free_texts(g->IntsecConnectors, g->NumIntsecConnectors);
  g->IntsecConnectors = nullptr;
  g->NumIntsecConnectors = 0;
  if (!g->SupportIntersections)
    return 0;
  char value[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, "IntersectionConnectors", value) != 0)
    return trace_failed_check(LABEL, __LINE__, "IntersectionConnectors", LE_PROPERTY_NOT_FOUND,
                              "IntersectionConnectors");
  std::vector<std::string> words;
  std::string word;
  for (const char *c = value;; ++c) {
    if (*c == '\0' || std::isspace(static_cast<unsigned char>(*c))) {
      if (!word.empty())
        words.push_back(word);
      word.clear();
      if (*c == '\0')
        break;
    } else {
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
  }
  g->IntsecConnectors = copy_texts(words);
  g->NumIntsecConnectors = static_cast<int32_t>(words.size());
  return 0;
}

int32_t read_key_fields(Geocoder *g, int32_t count, LE_PROPERTY **properties)
{
  free_texts(g->MKeyFields, g->NumMKeyFields);
  g->MKeyFields = nullptr;
  g->NumMKeyFields = 0;
  g->MKeyXXInd = -1;
  int32_t found = 0;
  char **values = nullptr;
  if (count_named(count, properties, "MKeyField") > 0 &&
      _LE_property_get_property_values(count, properties, "MKeyField", &found, &values) == 0) {
    std::vector<std::string> fields;
    for (int32_t i = 0; i < found; ++i)
      fields.emplace_back(Trim(values[i]));
    _LE_property_free_property_values(found, values);
    g->MKeyFields = copy_texts(fields);
    g->NumMKeyFields = found;
  }
  for (int32_t i = 0; i < g->NumMKeyFields && g->MKeyXXInd < 0; ++i)
    if (STRICMP(g->MKeyFields[i], "XX") == 0)
      g->MKeyXXInd = i;
  return 0;
}

int32_t read_standardized_fields(Geocoder *g)
{
  free_texts(g->StandMKeyFields, g->NumStandMKeyFields);
  g->StandMKeyFields = nullptr;
  g->NumStandMKeyFields = 0;
  std::vector<std::string> names;
  for (Matcher &m : g->Matchers) {
    if (!m.Active || m.Key == nullptr)
      continue;
    int32_t fields = 0;
    MKey_get_num_vars(m.Key, &fields);
    for (int32_t i = 0; i < fields; ++i) {
      char name[KORA_MAX_NAME + 1];
      int32_t length = 0;
      if (MKey_get_var_info(m.Key, i, name, &length) == 0)
        names.emplace_back(name);
    }
  }
  g->StandMKeyFields = copy_texts(names);
  g->NumStandMKeyFields = static_cast<int32_t>(names.size());
  return 0;
}

int32_t read_alias_table(Geocoder *g, LE_INSTANCE *instance, int32_t count,
                         LE_PROPERTY **properties)
{
  if (g->PlacenameAlias != nullptr &&
      PAT_reusable(g->PlacenameAlias, instance, count, properties) == 0)
    return 0;
  PAT_free(g->PlacenameAlias);
  g->PlacenameAlias = nullptr;
  int32_t status = PAT_create(instance, count, properties, &g->PlacenameAlias);
  if (status == 1)
    return 0; // no alias table
  if (status != 0)
    return status;
  status = PAT_read(g->PlacenameAlias);
  if (status != 0) {
    PAT_free(g->PlacenameAlias);
    g->PlacenameAlias = nullptr;
  }
  return status;
}

int32_t read_templates(Geocoder *g, int32_t count, LE_PROPERTY **properties)
{
  const char *const names[3] = {"RD.ReverseFMT", "RD.ReverseFMT.Left", "RD.ReverseFMT.Right"};
  for (int32_t k = 0; k < 3; ++k) {
    std::free(g->ReverseFMT[k]);
    g->ReverseFMT[k] = nullptr;
    char value[LE_PROPERTY_VALUE_BUFFER];
    if (_LE_get_single_property(count, properties, names[k], value) == 0)
      g->ReverseFMT[k] = copy_text(value);
  }
  return 0;
}

int32_t make_reverse_buffers(Geocoder *g)
{
  ListRemoveAll(g->ReverseBuffers);
  for (int32_t i = 0; i < g->NumDefaultInputFields; ++i) {
    const int32_t size = g->DefaultInputFieldSizes[i] > 0 ? g->DefaultInputFieldSizes[i] : 0;
    if (ListAddNew(g->ReverseBuffers, size + 1, 0) == nullptr)
      return trace_failed_check(LABEL, __LINE__, "ReverseBuffers", -12);
  }
  if (ListAdd(g->ReverseBuffers, nullptr) != 0)
    return trace_failed_check(LABEL, __LINE__, "ReverseBuffers", -12);
  return 0;
}

void mark_unkeyed_fields(Geocoder *g)
{
  List *fields = g->Matchers[0].MFields;
  for (int32_t i = 0; fields != nullptr && i < ListGetCount(fields); ++i) {
    auto *field = static_cast<MField *>(ListGet(fields, i));
    bool keyed = false;
    for (int32_t k = 0; k < g->NumMKeyFields && !keyed; ++k)
      keyed = STRICMP(field->MKeyField, g->MKeyFields[k]) == 0;
    if (!keyed)
      std::strcpy(field->MKeyField, "XX");
  }
}

int32_t set_properties(Geocoder *g, LE_INSTANCE *instance, int32_t count,
                       LE_PROPERTY **properties)
{
  MatchPref &p = g->Pref;
  g->candidate_mode = 0;
  g->input_address_type = 0;
  g->ReverseDistance = 0;
  p.Offset = p.Squeeze = p.MinMatchScore = p.MinCandScore = p.SpellSens = 0;
  p.Interpolate = p.OutputXY = p.OutputStanAddress = p.OutputPercentAlong = p.OutputFID =
      p.MatchIfScoreTie = 0;
  int32_t status = 0;
  const struct {
    const char *name;
    int32_t *target;
  } flags[] = {{"CandidateMode", &g->candidate_mode},
               {"WriteXYCoordFields", &p.OutputXY},
               {"WriteStandardizedAddressField", &p.OutputStanAddress},
               {"WritePercentAlongField", &p.OutputPercentAlong},
               {"WriteReferenceIDField", &p.OutputFID},
               {"MatchIfScoresTie", &p.MatchIfScoreTie},
               {"Interpolate", &p.Interpolate}};
  for (const auto &flag : flags)
    if ((status = read_flag(count, properties, flag.name, flag.target)) != 0)
      return status;
  const struct {
    const char *name;
    double *target;
  } numbers[] = {{"MinimumMatchScore", &p.MinMatchScore},
                 {"MinimumCandidateScore", &p.MinCandScore},
                 {"SideOffset", &p.Offset},
                 {"EndOffset", &p.Squeeze},
                 {"SpellingSensitivity", &p.SpellSens},
                 {"ReverseDistance", &g->ReverseDistance}};
  for (const auto &number : numbers)
    if ((status = read_number(count, properties, number.name, number.target)) != 0)
      return status;
  if ((status = read_first(count, properties, "InputAddressType", &g->input_address_type,
                           _LE_property_get_long)) != 0)
    return status;
  int32_t mode = 0;
  if ((status = read_first(count, properties, "Mode", &mode, _LE_property_get_long)) != 0)
    return status;
  if (mode < 0 || mode > 2)
    return trace_failed_check(LABEL, __LINE__, "Mode", LE_INVALID_PROPERTY_VALUE, "Mode");

  p.OffsetRef = in_reference_units(g, count, properties, "SideOffsetUnits", p.Offset);
  g->RefDataReverseDistance =
      in_reference_units(g, count, properties, "ReverseDistanceUnits", g->ReverseDistance);

  g->OutputMask = g->candidate_mode ? kMaskCandidates : kMaskBestMatch;
  if (p.OutputXY)
    g->OutputMask |= kMaskXY;
  if (p.OutputStanAddress)
    g->OutputMask |= kMaskStanAddress;
  if (p.Interpolate)
    g->OutputMask |= kMaskInterpolate;
  if (p.OutputFID)
    g->OutputMask |= kMaskReferenceId;
  if (p.OutputPercentAlong)
    g->OutputMask |= kMaskPercentAlong;

  if (!g->SupportIntersections || g->input_address_type == 1) {
    g->Matchers[0].Active = 1;
    g->Matchers[1].Active = 0;
  } else if (g->input_address_type == 0) {
    g->Matchers[0].Active = g->Matchers[1].Active = 1;
  } else if (g->input_address_type == 2) {
    g->Matchers[0].Active = 0;
    g->Matchers[1].Active = 1;
  }
  g->StandardizeOnly = mode == 1;
  g->StandardizedInput = mode == 2;

  if ((status = read_connectors(g, count, properties)) != 0)
    return status;
  read_key_fields(g, count, properties);

  _LE_free_input_desc_from_properties(g->NumDefaultInputFields, g->DefaultInputFields,
                                      g->DefaultInputAliases, g->DefaultInputFieldsRequired,
                                      g->DefaultInputFieldSizes);
  g->NumDefaultInputFields = 0;
  g->DefaultInputFields = g->DefaultInputAliases = nullptr;
  g->DefaultInputFieldsRequired = g->DefaultInputFieldSizes = nullptr;
  status = _LE_get_input_desc_from_properties(
      count, properties, &g->NumDefaultInputFields, &g->DefaultInputFields,
      &g->DefaultInputAliases, &g->DefaultInputFieldsRequired, &g->DefaultInputFieldSizes);
  if (status != 0) {
    g->NumDefaultInputFields = 0;
    return trace_failed_call(LABEL, __LINE__, "_LE_get_input_desc_from_properties", status);
  }

  read_standardized_fields(g);
  LE_free_property(g->NumMKeyAliasProperties, g->MKeyAliasProperties);
  g->MKeyAliasProperties = nullptr;
  g->NumMKeyAliasProperties = 0;
  if (count_named(count, properties, "MKeyAlias.", false) == 0 ||
      _LE_get_property(count, properties, "MKeyAlias.", 0, &g->NumMKeyAliasProperties,
                       &g->MKeyAliasProperties) != 0) {
    g->MKeyAliasProperties = nullptr;
    g->NumMKeyAliasProperties = 0;
  }
  if (g->StandardizedInput) {
    g->CurrMKeyFields = g->StandMKeyFields;
    g->NumCurrMKeyFields = g->NumStandMKeyFields;
  } else {
    g->CurrMKeyFields = g->MKeyFields;
    g->NumCurrMKeyFields = g->NumMKeyFields;
  }

  char value[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, "Fallback", value) == 0)
    p.UseFallback = STRICMP(Trim(value), "TRUE") == 0;

  if ((status = read_alias_table(g, instance, count, properties)) != 0)
    return status;
  status = g->ACG->vtbl->update_properties(g->ACG, instance, count, properties);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "IACG::update_properties", status);
  read_templates(g, count, properties);
  mark_unkeyed_fields(g);
  return make_reverse_buffers(g);
}

} // namespace

int32_t geocoder_set_property(ILocate *self, LE_INSTANCE *instance, int32_t count,
                              LE_PROPERTY **properties)
{
  Geocoder *g = geocoder_of_locate(self);
  if (g->ACG == nullptr || g->ReverseBuffers == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->Initialized", -1);
  return guarded([&] { return set_properties(g, instance, count, properties); });
}

} // namespace korageo
