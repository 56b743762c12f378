// The geocoder's locate: place-name aliases, intersections found by their
// connectors, standardising, and the best match or every candidate.
#include "Src/geocoder/geocoder.h"

#include "le_row.h"
#include "le_status.h"
#include "le_text.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace korageo
{
namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/KORAGeocoder";

constexpr int32_t kTextSize = 256;

bool blank(char c)
{
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

int32_t key_field_count(const Matcher &m)
{
  int32_t fields = 0;
  if (m.Key != nullptr)
    MKey_get_num_vars(m.Key, &fields);
  return fields;
}

// The inputs a locate works on: the caller's, or copies made for an alias
// or a marked intersection.
struct Inputs {
  int32_t count;
  const LE_INPUT_DESC *desc;
  void **values;
  std::vector<LE_INPUT_DESC> own_desc;
  std::vector<void *> own_values;
  std::vector<std::vector<char>> texts;

  void adopt()
  {
    desc = own_desc.data();
    values = own_values.data();
  }
};

void apply_alias(Geocoder *g, Inputs &in)
{
  if (g->StandardizedInput || g->PlacenameAlias == nullptr || g->MKeyXXInd < 0 ||
      g->MKeyXXInd >= in.count)
    return;
  char name[kTextSize] = "";
  if (_LE_convert_to_string(in.desc[g->MKeyXXInd].column_type, in.values[g->MKeyXXInd], 0,
                            kTextSize, name) != 0)
    return;
  char **values = nullptr;
  int32_t found = 0;
  if (PAT_get_alias(g->PlacenameAlias, name, &values, &found) != 0 || found != in.count)
    return;
  in.own_desc.assign(static_cast<size_t>(in.count), LE_INPUT_DESC{5, 0});
  in.own_values.assign(static_cast<size_t>(in.count), nullptr);
  for (int32_t i = 0; i < in.count; ++i) {
    in.own_desc[i].size = static_cast<int32_t>(std::strlen(values[i]));
    in.own_values[i] = values[i];
  }
  in.adopt();
}

int32_t choose_matcher(Geocoder *g, Inputs &in)
{
  if (!g->SupportIntersections)
    return 0;
  if (g->StandardizedInput) {
    if (g->input_address_type == 1 || g->input_address_type == 2) {
      g->CurrMatcher = g->input_address_type - 1;
      return 0;
    }
    char type[kTextSize] = "";
    if (in.count > 0)
      _LE_convert_to_string(in.desc[in.count - 1].column_type, in.values[in.count - 1], 0,
                            kTextSize, type);
    Trim(type);
    if (std::strcmp(type, "A") == 0)
      g->CurrMatcher = 0;
    else if (std::strcmp(type, "I") == 0)
      g->CurrMatcher = 1;
    else
      return trace_failed_check(LABEL, __LINE__, "input address type",
                                LE_INVALID_OVRA_INPUT_ADDR_TYPE, type);
    return 0;
  }
  if (g->MKeyXXInd < 0 || g->MKeyXXInd >= in.count)
    return 0;
  std::vector<char> text(kTextSize, '\0');
  if (_LE_convert_to_string_uppercase(in.desc[g->MKeyXXInd].column_type,
                                      in.values[g->MKeyXXInd], 0, 1, kTextSize,
                                      text.data()) != 0)
    return 0;
  if (!Address_is_intersection(text.data(), g->NumIntsecConnectors, g->IntsecConnectors))
    return 0;
  if (in.count > kMaxLocatorInputs)
    return trace_failed_check(LABEL, __LINE__, "MAX_LOCATOR_INPUTS", -1);
  g->CurrMatcher = 1;
  if (in.own_desc.empty()) {
    in.own_desc.assign(in.desc, in.desc + in.count);
    in.own_values.assign(in.values, in.values + in.count);
  }
  in.texts.push_back(std::move(text));
  in.own_desc[g->MKeyXXInd] = LE_INPUT_DESC{5, kTextSize - 1};
  in.own_values[g->MKeyXXInd] = in.texts.back().data();
  in.adopt();
  return 0;
}

int32_t run_locate(Geocoder *g, int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                   void **input_values)
{
  g->current_result = 0;
  for (int32_t k = 0; k < (g->SupportIntersections ? 2 : 1); ++k)
    if (g->Matchers[k].Candidates != nullptr)
      ListRemoveAll(g->Matchers[k].Candidates);
  g->CurrMatcher = 0;
  Inputs in{num_inputs, input_desc, input_values, {}, {}, {}};
  apply_alias(g, in);
  int32_t status = choose_matcher(g, in);
  if (status != 0)
    return status;

  Matcher &m = g->Matchers[g->CurrMatcher];
  if (m.Key == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->Matchers", -1);
  if (m.StanAddrBuf != nullptr)
    m.StanAddrBuf[0] = '\0';
  // Standardised inputs give each active matcher's fields in turn.
  int32_t first_value = 0;
  char **key_names = g->CurrMKeyFields;
  int32_t key_count = g->NumCurrMKeyFields;
  if (g->StandardizedInput) {
    if (g->CurrMatcher == 1 && g->Matchers[0].Active)
      first_value = key_field_count(g->Matchers[0]);
    key_count = key_field_count(m);
    if (first_value + key_count > g->NumStandMKeyFields)
      key_count = g->NumStandMKeyFields > first_value ? g->NumStandMKeyFields - first_value : 0;
    key_names = g->StandMKeyFields + first_value;
  }
  const int32_t values_left = in.count > first_value ? in.count - first_value : 0;
  status = Matcher_standardize(&m, values_left, in.desc + (values_left > 0 ? first_value : 0),
                               in.values + (values_left > 0 ? first_value : 0), key_count,
                               key_names, &g->Pref);
  if (status != 0) {
    if (!g->candidate_mode) {
      g->result->Status[0] = 'U';
      g->result->Status[1] = '\0';
    }
    Candidate_reset(g->result);
    return LE_NO_MATCH;
  }
  if (g->StandardizeOnly)
    return 0;
  if (g->candidate_mode)
    return Matcher_get_candidates(&m, &g->Pref);
  return Matcher_get_best_result(&m, g->result, &g->Pref);
}

} // namespace

int32_t Address_is_intersection(char *text, int32_t count, char **connectors)
{
  if (text == nullptr || connectors == nullptr)
    return 0;
  Trim(text);
  const size_t length = std::strlen(text);
  int32_t found = 0;
  for (int32_t k = 0; k < count; ++k) {
    const char *connector = connectors[k];
    const size_t width = connector != nullptr ? std::strlen(connector) : 0;
    if (width == 0)
      continue;
    for (char *at = std::strstr(text, connector); at != nullptr;
         at = std::strstr(at + 1, connector)) {
      const size_t start = static_cast<size_t>(at - text);
      if (start == 0 || start + width >= length)
        continue;
      if (width >= 2 && (!blank(at[-1]) || !blank(at[width])))
        continue;
      at[0] = '&';
      std::memset(at + 1, ' ', width - 1);
      found = 1;
    }
  }
  return found;
}

int32_t geocoder_locate(ILocate *self, int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                        void **input_values)
{
  Geocoder *g = geocoder_of_locate(self);
  if (g->ACG == nullptr || g->result == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->ACG", -1);
  if (num_inputs < 0 || (num_inputs > 0 && (input_desc == nullptr || input_values == nullptr)))
    return -65;
  return guarded([&] { return run_locate(g, num_inputs, input_desc, input_values); });
}

} // namespace korageo
