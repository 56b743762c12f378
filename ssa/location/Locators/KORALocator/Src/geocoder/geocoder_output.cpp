// The geocoder's input and output descriptions, its results and candidates
// written into the caller's outputs, and batches over the engine's loop.
#include "Src/geocoder/geocoder.h"

#include "le_instance.h"
#include "le_locate.h"
#include "le_property.h"
#include "le_row.h"
#include "le_text.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace korageo
{
namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/KORAGeocoder";

constexpr int32_t kBoth = kMaskBestMatch | kMaskCandidates;

OutputDescriptor descriptor(const char *name, int32_t type, int32_t size, int16_t digits,
                            int32_t modes, int32_t condition)
{
  OutputDescriptor d{};
  std::strncpy(d.column.column_name, name, sizeof d.column.column_name - 1);
  d.column.vlm_type = type;
  d.column.size = size;
  d.column.decimal_digits = digits;
  d.column.nulls_allowed = 1;
  d.column.row_id_type = 3;
  d.modes = modes;
  d.condition = condition;
  return d;
}

const OutputDescriptor kStandardOutputsTable[kStandardOutputs] = {
    descriptor("Shape", 8, 0, 0, kBoth, 0),
    descriptor("Status", 5, 1, 0, kMaskBestMatch, 0),
    descriptor("Score", 1, 4, 0, kBoth, 0),
    descriptor("Side", 5, 1, 0, kBoth, kMaskInterpolate),
    descriptor("X", 4, 15, 4, kMaskBestMatch, kMaskXY),
    descriptor("Y", 4, 15, 4, kMaskBestMatch, kMaskXY),
    descriptor("Stan_addr", 5, 79, 0, kMaskBestMatch, kMaskStanAddress),
    descriptor("Ref_ID", 2, 9, 0, kBoth, kMaskReferenceId),
    descriptor("Pct_along", 4, 15, 4, kBoth, kMaskPercentAlong),
};

// The value of standard output `index` of a candidate.
const void *candidate_value(const Candidate *c, int32_t index)
{
  switch (index) {
  case 0:
    return c->Shape;
  case 1:
    return c->Status;
  case 2:
    return &c->Score;
  case 3:
    return c->Side;
  case 4:
    return &c->Pt[0];
  case 5:
    return &c->Pt[1];
  case 6:
    return c->StanAddr;
  case 7:
    return &c->RefID;
  default:
    return &c->Position;
  }
}

bool has_address_type_column(const Geocoder *g)
{
  return g->input_address_type == 0 && g->SupportIntersections;
}

struct InputColumn {
  std::string name;
  std::string alias;
  int32_t required;
  int32_t size;
};

// One column per key field of each active matcher, "A" or "I" before the
// name, then "Addr_type" when both kinds are taken.
std::vector<InputColumn> standardized_columns(const Geocoder *g)
{
  std::vector<InputColumn> columns;
  for (int32_t k = 0; k < 2; ++k) {
    const Matcher &m = g->Matchers[k];
    if (!m.Active || m.Key == nullptr)
      continue;
    int32_t fields = 0;
    MKey_get_num_vars(m.Key, &fields);
    for (int32_t i = 0; i < fields; ++i) {
      char name[KORA_MAX_NAME + 1];
      int32_t length = 0;
      if (MKey_get_var_info(m.Key, i, name, &length) != 0)
        continue;
      std::string alias;
      const std::string property = std::string("MKeyAlias.") + name;
      for (int32_t p = 0; p < g->NumMKeyAliasProperties; ++p) {
        char property_name[LE_PROPERTY_VALUE_BUFFER];
        char value[LE_PROPERTY_VALUE_BUFFER];
        if (LE_property_get_property(g->MKeyAliasProperties[p], property_name) == 0 &&
            STRICMP(property_name, property.c_str()) == 0 &&
            LE_property_get_value(g->MKeyAliasProperties[p], value) == 0) {
          alias = value;
          break;
        }
      }
      columns.push_back({std::string(k == 0 ? "A" : "I") + name, alias, 1, length});
    }
  }
  if (has_address_type_column(g))
    columns.push_back({"Addr_type", "", 1, 2});
  return columns;
}

char *duplicate(const std::string &text)
{
  char *copy = static_cast<char *>(std::malloc(text.size() + 1));
  if (copy == nullptr)
    throw std::bad_alloc();
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

VL_COLUMN_DEF string_column(const std::string &name, int32_t size)
{
  VL_COLUMN_DEF column{};
  std::strncpy(column.column_name, name.c_str(), sizeof column.column_name - 1);
  column.vlm_type = 5;
  column.size = size;
  column.nulls_allowed = 1;
  column.row_id_type = 3;
  return column;
}

int32_t describe_inputs(Geocoder *g, int32_t *count, char ***names, char ***aliases,
                        int32_t **required, int32_t **sizes)
{
  std::vector<InputColumn> columns;
  if (g->StandardizedInput) {
    columns = standardized_columns(g);
  } else {
    for (int32_t i = 0; i < g->NumDefaultInputFields; ++i)
      columns.push_back({g->DefaultInputFields[i],
                         g->DefaultInputAliases != nullptr && g->DefaultInputAliases[i] != nullptr
                             ? g->DefaultInputAliases[i]
                             : "",
                         g->DefaultInputFieldsRequired[i], g->DefaultInputFieldSizes[i]});
  }
  const size_t n = columns.size();
  auto **name_array = static_cast<char **>(std::calloc(n + 1, sizeof(char *)));
  auto **alias_array = static_cast<char **>(std::calloc(n + 1, sizeof(char *)));
  auto *required_array = static_cast<int32_t *>(std::calloc(n + 1, sizeof(int32_t)));
  auto *size_array = static_cast<int32_t *>(std::calloc(n + 1, sizeof(int32_t)));
  const auto release_all = [&](size_t made) {
    free_texts(name_array, static_cast<int32_t>(made));
    free_texts(alias_array, static_cast<int32_t>(made));
    std::free(required_array);
    std::free(size_array);
  };
  if (name_array == nullptr || alias_array == nullptr || required_array == nullptr ||
      size_array == nullptr) {
    release_all(0);
    return trace_failed_check(LABEL, __LINE__, "describe_input", -12);
  }
  for (size_t i = 0; i < n; ++i) {
    try {
      name_array[i] = duplicate(columns[i].name);
      alias_array[i] = duplicate(columns[i].alias);
    } catch (const std::bad_alloc &) {
      release_all(i + 1);
      return trace_failed_check(LABEL, __LINE__, "describe_input", -12);
    }
    required_array[i] = columns[i].required;
    size_array[i] = columns[i].size;
  }
  *count = static_cast<int32_t>(n);
  *names = name_array;
  *aliases = alias_array;
  *required = required_array;
  *sizes = size_array;
  return 0;
}

int32_t describe_outputs(Geocoder *g, int32_t *count, VL_COLUMN_DEF **columns)
{
  std::vector<VL_COLUMN_DEF> out;
  if (g->StandardizeOnly) {
    for (const InputColumn &c : standardized_columns(g))
      out.push_back(string_column(c.name, c.size));
  } else {
    for (const OutputDescriptor &d : g->StdOutputDescriptors)
      if (geocoder_output_selected(g, d))
        out.push_back(d.column);
    if (g->candidate_mode) {
      for (Matcher &m : g->Matchers) {
        if (!m.Active)
          continue;
        int32_t fields = 0;
        Matcher_get_num_cand_fields(&m, &fields);
        for (int32_t i = 0; i < fields; ++i) {
          VL_COLUMN_DEF column{};
          if (Matcher_describe_cand_field(&m, i, &column) == 0)
            out.push_back(column);
        }
      }
      if (has_address_type_column(g))
        out.push_back(string_column("Addr_type", 2));
    }
  }
  auto *array = static_cast<VL_COLUMN_DEF *>(std::calloc(out.size() + 1, sizeof(VL_COLUMN_DEF)));
  if (array == nullptr)
    return trace_failed_check(LABEL, __LINE__, "describe_output", -12);
  if (!out.empty())
    std::memcpy(array, out.data(), out.size() * sizeof(VL_COLUMN_DEF));
  *count = static_cast<int32_t>(out.size());
  *columns = array;
  return 0;
}

void write_address_type(const Geocoder *g, void **outputs, int16_t *indicators, int32_t *next)
{
  if (!has_address_type_column(g))
    return;
  if (outputs[*next] != nullptr)
    std::strcpy(static_cast<char *>(outputs[*next]), g->CurrMatcher == 1 ? "I" : "A");
  indicators[*next] = 2;
  ++*next;
}

void write_empty(void **outputs, int16_t *indicators, int32_t first, int32_t count)
{
  for (int32_t i = first; i < first + count; ++i) {
    if (outputs[i] != nullptr)
      static_cast<char *>(outputs[i])[0] = '\0';
    indicators[i] = 2;
  }
}

int32_t standardized_result(Geocoder *g, void **outputs, int16_t *indicators)
{
  if (g->current_result > 0)
    return -4;
  int32_t next = 0;
  for (int32_t k = 0; k < 2; ++k) {
    Matcher &m = g->Matchers[k];
    if (!m.Active)
      continue;
    int32_t fields = 0;
    MKey_get_num_vars(m.Key, &fields);
    if (k == g->CurrMatcher) {
      const int32_t status = MKey_output_mkey_fields(m.Key, outputs + next, indicators + next);
      if (status != 0)
        return trace_failed_call(LABEL, __LINE__, "MKey_output_mkey_fields", status);
    } else {
      write_empty(outputs, indicators, next, fields);
    }
    next += fields;
  }
  write_address_type(g, outputs, indicators, &next);
  ++g->current_result;
  return 0;
}

int32_t candidate_fields(Geocoder *g, void **outputs, int16_t *indicators, int32_t next)
{
  for (int32_t k = 0; k < 2; ++k) {
    Matcher &m = g->Matchers[k];
    if (!m.Active)
      continue;
    int32_t fields = 0;
    Matcher_get_num_cand_fields(&m, &fields);
    if (k != g->CurrMatcher) {
      write_empty(outputs, indicators, next, fields);
      next += fields;
      continue;
    }
    for (int32_t i = 0; i < fields; ++i, ++next) {
      if (outputs[next] != nullptr) {
        const int32_t status =
            Matcher_get_field_value(&m, g->current_result, i, static_cast<char *>(outputs[next]));
        if (status != 0)
          return trace_failed_call(LABEL, __LINE__, "Matcher_get_field_value", status);
      }
      indicators[next] = 2;
    }
  }
  write_address_type(g, outputs, indicators, &next);
  return 0;
}

} // namespace

void geocoder_copy_output_descriptors(Geocoder *g)
{
  std::memcpy(g->StdOutputDescriptors, kStandardOutputsTable, sizeof kStandardOutputsTable);
  for (int32_t k : {4, 5}) {
    g->StdOutputDescriptors[k].column.size = g->XYColumnSize;
    g->StdOutputDescriptors[k].column.decimal_digits = static_cast<int16_t>(g->XYDecimalDigits);
  }
}

bool geocoder_output_selected(const Geocoder *g, const OutputDescriptor &d)
{
  return (d.modes & g->OutputMask) != 0 && (d.condition == 0 || (g->OutputMask & d.condition));
}

int32_t geocoder_describe_input(ILocate *self, int32_t *count, char ***names, char ***aliases,
                                int32_t **required, int32_t **sizes)
{
  if (count == nullptr || names == nullptr || aliases == nullptr || required == nullptr ||
      sizes == nullptr)
    return -65;
  Geocoder *g = geocoder_of_locate(self);
  return guarded([&] { return describe_inputs(g, count, names, aliases, required, sizes); });
}

int32_t geocoder_free_input_descriptions(ILocate *, int32_t count, char **names, char **aliases,
                                         int32_t *required, int32_t *sizes)
{
  free_texts(names, count);
  free_texts(aliases, count);
  std::free(required);
  std::free(sizes);
  return 0;
}

int32_t geocoder_describe_output(ILocate *self, int32_t *count, VL_COLUMN_DEF **columns)
{
  if (count == nullptr || columns == nullptr)
    return -65;
  Geocoder *g = geocoder_of_locate(self);
  return guarded([&] { return describe_outputs(g, count, columns); });
}

int32_t geocoder_free_output_descriptions(ILocate *, VL_COLUMN_DEF *columns)
{
  std::free(columns);
  return 0;
}

int32_t geocoder_get_next_result(ILocate *self, void **output_values, int16_t *indicators)
{
  if (output_values == nullptr || indicators == nullptr)
    return -65;
  Geocoder *g = geocoder_of_locate(self);
  if (g->ACG == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->ACG", -1);
  if (g->StandardizeOnly)
    return standardized_result(g, output_values, indicators);
  const Candidate *candidate = nullptr;
  if (g->candidate_mode) {
    List *list = g->Matchers[g->CurrMatcher].Candidates;
    if (list == nullptr || g->current_result >= ListGetCount(list))
      return -4;
    candidate = static_cast<const Candidate *>(ListGet(list, g->current_result));
  } else {
    if (g->current_result > 0)
      return -4;
    candidate = g->result;
  }
  int32_t next = 0;
  int32_t status = 0;
  for (int32_t k = 0; k < kStandardOutputs && status == 0; ++k) {
    const OutputDescriptor &d = g->StdOutputDescriptors[k];
    if (!geocoder_output_selected(g, d))
      continue;
    status = _LE_copy_value(candidate_value(candidate, k), output_values[next], &indicators[next],
                            d.column.vlm_type, d.column.size);
    ++next;
  }
  if (status != 0) {
    ++g->current_result;
    return trace_failed_call(LABEL, __LINE__, "_LE_copy_value", status);
  }
  if (g->candidate_mode)
    status = candidate_fields(g, output_values, indicators, next);
  ++g->current_result;
  return status;
}

int32_t geocoder_batch_locate(ILocate *self, LE_INSTANCE *instance, void *batch_handle,
                              int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                              void **input_values, LE_BATCH_INPUT_FUNC input_callback,
                              int32_t num_outputs, const LE_INPUT_DESC *output_desc,
                              void **output_values, int16_t *indicators,
                              LE_BATCH_OUTPUT_FUNC output_callback)
{
  Geocoder *g = geocoder_of_locate(self);
  if (g->ACG == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->ACG", -1);
  int32_t status = g->ACG->vtbl->batch_start(g->ACG);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "IACG::batch_start", status);
  status = LE_default_batch_locate_loop(self, instance, batch_handle, num_inputs, input_desc,
                                        input_values, input_callback, num_outputs, output_desc,
                                        output_values, indicators, output_callback);
  g->ACG->vtbl->batch_finish(g->ACG);
  return status;
}

} // namespace korageo
