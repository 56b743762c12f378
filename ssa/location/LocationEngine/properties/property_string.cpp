// The property string of a list both ways, and lists built from name and
// value pairs.
#include "le_property.h"

#include "le_trace.h"
#include "properties/property_text.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/LocationEngine";
constexpr const char *HEX_DIGITS = "0123456789ABCDEF";
constexpr const char *RULE_TABLES_NAME = "UseRuleTables";

// Frees the handles made so far.
void free_handles(std::vector<LE_PROPERTY *> &made)
{
  for (LE_PROPERTY *property : made)
    LE_property_free(property);
  made.clear();
}

// A new property of `name` and `value` appended to `made`.
int32_t add_property(LE_INSTANCE *instance, const std::string &name, const std::string &value,
                     std::vector<LE_PROPERTY *> &made)
{
  LE_PROPERTY *property = nullptr;
  int32_t status = LE_property_create(instance, &property);
  if (status != 0)
    return status;
  status = LE_property_set_property(property, name.c_str());
  if (status == 0)
    status = LE_property_set_value(property, value.c_str());
  if (status != 0) {
    LE_property_free(property);
    return status;
  }
  made.push_back(property);
  return 0;
}

// Hands `made` over as a new array of exactly its handles.
int32_t hand_over(std::vector<LE_PROPERTY *> &made, int32_t *out_count, LE_PROPERTY ***out_array)
{
  auto **array = static_cast<LE_PROPERTY **>(malloc((made.size() + 1) * sizeof(LE_PROPERTY *)));
  if (array == nullptr) {
    free_handles(made);
    return le::trace_failed_check(LABEL, __LINE__, "array", -12);
  }
  if (!made.empty())
    memcpy(array, made.data(), made.size() * sizeof(LE_PROPERTY *));
  *out_count = static_cast<int32_t>(made.size());
  *out_array = array;
  return 0;
}

int32_t hex_value(char c)
{
  const char *digit = c != '\0' ? strchr(HEX_DIGITS, c) : nullptr;
  return digit != nullptr ? static_cast<int32_t>(digit - HEX_DIGITS) : -1;
}

// Reads the property at `text`[at ...] into `name` and `value` and moves
// `at` past its ";"; the failed test otherwise.
const char *read_one(const std::string &text, size_t &at, std::string &name, std::string &value)
{
  const size_t equals = text.find('=', at);
  if (equals == std::string::npos || equals == at || equals - at >= LE_MAX_PROP_NAME)
    return "e && e - b < LE_MAX_PROP_NAME";
  name.assign(text, at, equals - at);
  size_t e = equals + 1;
  if (text.size() - e < 3)
    return "*(++e) == '\"'";
  const int32_t high = hex_value(text[e]);
  const int32_t low = hex_value(text[e + 1]);
  if (high < 0 || low < 0 || text[e + 2] != '"')
    return "*(++e) == '\"'";
  e += 3;
  const size_t length = static_cast<size_t>(high * 16 + low);
  if (text.size() - e < length + 2)
    return "*e == '\"'";
  value.assign(text, e, length);
  e += length;
  if (text[e] != '"')
    return "*e == '\"'";
  if (text[e + 1] != ';')
    return "*(++e) == ';'";
  at = e + 2;
  return nullptr;
}

} // namespace

extern "C" int32_t LE_build_property_list(LE_INSTANCE *instance, int32_t *out_count,
                                          LE_PROPERTY ***out_array, ...)
{
  if (out_count == nullptr || out_array == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out_count && out_array", -65);
  *out_count = 0;
  *out_array = nullptr;
  std::vector<LE_PROPERTY *> made;
  va_list pairs;
  va_start(pairs, out_array);
  int32_t status = 0;
  for (const char *name = va_arg(pairs, const char *); name != nullptr;
       name = va_arg(pairs, const char *)) {
    const char *value = va_arg(pairs, const char *);
    if (value == nullptr)
      continue;
    if (made.size() >= LE_BUILD_PROPERTY_LIST_MAX) {
      status = le::trace_failed_check(LABEL, __LINE__, "count < LE_BUILD_PROPERTY_LIST_MAX", -1);
      break;
    }
    status =
        add_property(instance, std::string(name, strnlen(name, LE_MAX_PROP_NAME - 1)), value, made);
    if (status != 0)
      break;
  }
  va_end(pairs);
  if (status != 0) {
    free_handles(made);
    return status;
  }
  return hand_over(made, out_count, out_array);
}

extern "C" int32_t _LE_property_build_init_string(int32_t count, LE_PROPERTY **properties,
                                                  char **out_text)
{
  if (out_text == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out_text", -65);
  *out_text = nullptr;
  if (properties == nullptr && count > 0)
    return le::trace_failed_check(LABEL, __LINE__, "properties", -66);
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    le::PropertyText property;
    const int32_t status = property.read(properties[i]);
    if (status != 0)
      return status;
    const size_t length = strlen(property.value);
    if (length > LE_MAX_PROP_VALUE)
      return le::trace_failed_check(LABEL, __LINE__, "strlen(value) <= 255",
                                    LE_PROPERTY_VALUE_TOO_LONG, property.value);
    // A name the parser would split differently is refused here.
    if (property.name[0] == '\0' || strchr(property.name, '=') != nullptr)
      return le::trace_failed_check(LABEL, __LINE__, "name && !strchr(name, '=')",
                                    LE_INVALID_LOCATORINFO_STRING, property.name);
    text += property.name;
    text += '=';
    text += HEX_DIGITS[length / 16];
    text += HEX_DIGITS[length % 16];
    text += '"';
    text += property.value;
    text += "\";";
  }
  *out_text = static_cast<char *>(malloc(text.size() + 1));
  if (*out_text == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "*out_text", -12);
  memcpy(*out_text, text.c_str(), text.size() + 1);
  return 0;
}

extern "C" void _LE_property_free_init_string(char *text)
{
  free(text);
}

extern "C" int32_t _LE_property_create_from_init_string(LE_INSTANCE *instance, const char *text,
                                                        int32_t *out_count,
                                                        LE_PROPERTY ***out_array)
{
  if (out_count == nullptr || out_array == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out_count && out_array", -65);
  *out_count = 0;
  *out_array = nullptr;
  if (text == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "text", -66);
  const std::string source(text);
  std::vector<LE_PROPERTY *> made;
  std::string name;
  std::string value;
  for (size_t at = 0; at < source.size();) {
    if (const char *failed = read_one(source, at, name, value); failed != nullptr) {
      free_handles(made);
      return le::trace_failed_check(LABEL, __LINE__, failed, LE_INVALID_LOCATORINFO_STRING);
    }
    if (const int32_t status = add_property(instance, name, value, made); status != 0) {
      free_handles(made);
      return status;
    }
  }
  if (const int32_t status = add_property(instance, RULE_TABLES_NAME, LE_PROP_VALUE_TRUE, made);
      status != 0) {
    free_handles(made);
    return status;
  }
  return hand_over(made, out_count, out_array);
}
