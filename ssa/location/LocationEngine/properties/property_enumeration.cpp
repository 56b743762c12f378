// Reading a property list against a table of expected names.
#include "le_property.h"
#include "le_text.h"

#include "le_trace.h"

#include <cstdarg>
#include <cstring>
#include <string>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/LocationEngine";

std::string name_of(const LE_PROPERTY *property)
{
  char name[LE_MAX_PROP_NAME] = "";
  LE_property_get_property(property, name);
  return name;
}

const LE_ENUMERATE_ENTRY *find_entry(const std::string &name, int32_t size,
                                     const LE_ENUMERATE_ENTRY *table)
{
  for (int32_t i = 0; i < size; ++i)
    if (table[i].prop_name != nullptr && STRICMP(table[i].prop_name, name.c_str()) == 0)
      return &table[i];
  return nullptr;
}

// The run's first value into the entry's target.
int32_t read_into(const LE_ENUMERATE_ENTRY &entry, const LE_PROPERTY *property)
{
  int32_t number = 0;
  double real = 0;
  int32_t status = 0;
  switch (entry.type) {
  case LE_PROPERTY_TYPE_BOOL:
    return _LE_property_get_bool(property, static_cast<int32_t *>(entry.value));
  case LE_PROPERTY_TYPE_LONG:
    return _LE_property_get_long(property, static_cast<int32_t *>(entry.value));
  case LE_PROPERTY_TYPE_SHORT:
    status = _LE_property_get_long(property, &number);
    if (status != 0)
      return status;
    if (number < INT16_MIN || number > INT16_MAX)
      return le::trace_failed_check(LABEL, __LINE__, "value fits a short",
                                    LE_CANNOT_CONVERT_PROPERTY, entry.prop_name);
    *static_cast<int16_t *>(entry.value) = static_cast<int16_t>(number);
    return 0;
  case LE_PROPERTY_TYPE_DOUBLE:
    return _LE_property_get_double(property, static_cast<double *>(entry.value));
  case LE_PROPERTY_TYPE_FLOAT:
    status = _LE_property_get_double(property, &real);
    if (status == 0)
      *static_cast<float *>(entry.value) = static_cast<float>(real);
    return status;
  case LE_PROPERTY_TYPE_STRING: {
    char value[LE_PROPERTY_VALUE_BUFFER];
    status = LE_property_get_value(property, value);
    if (status != 0)
      return status;
    const size_t length = strnlen(value, LE_MAX_PROP_VALUE);
    memcpy(entry.value, value, length);
    static_cast<char *>(entry.value)[length] = '\0';
    return 0;
  }
  default:
    return 0;
  }
}

} // namespace

extern "C" int32_t _LE_enumerate_properties_on_tbl(int32_t count, LE_PROPERTY **properties,
                                                   LE_PROPERTY_PROCESS_FUNC process_func,
                                                   int32_t accept_unknown_properties,
                                                   void *client_data, int32_t table_size,
                                                   const LE_ENUMERATE_ENTRY *table)
{
  if (count > 0 && properties == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "properties", -66);
  if (table_size > 0 && table == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "table", -65);
  for (int32_t first = 0; first < count;) {
    const std::string name = name_of(properties[first]);
    int32_t end = first + 1;
    while (end < count && STRICMP(name_of(properties[end]).c_str(), name.c_str()) == 0)
      ++end;
    const LE_ENUMERATE_ENTRY *entry = find_entry(name, table_size, table);
    int32_t status = 0;
    if (entry != nullptr && entry->value != nullptr)
      status = read_into(*entry, properties[first]);
    else if (entry != nullptr && process_func != nullptr)
      status = process_func(end - first, properties + first, entry->prop_name, entry->short_key,
                            client_data);
    else if (accept_unknown_properties == 0)
      status = le::trace_failed_check(LABEL, __LINE__, "accept_unknown_properties",
                                      LE_UNEXPECTED_PROPERTY, name.c_str());
    if (status != 0)
      return status;
    first = end;
  }
  return 0;
}

extern "C" int32_t _LE_enumerate_properties(int32_t count, LE_PROPERTY **properties,
                                            LE_PROPERTY_PROCESS_FUNC process_func,
                                            int32_t accept_unknown_properties, void *client_data,
                                            ...)
{
  LE_ENUMERATE_ENTRY table[LE_ENUMERATE_PROPERTIES_MAX_PROP];
  int32_t size = 0;
  va_list entries;
  va_start(entries, client_data);
  int32_t status = 0;
  for (const char *name = va_arg(entries, const char *); name != nullptr;
       name = va_arg(entries, const char *)) {
    if (size == LE_ENUMERATE_PROPERTIES_MAX_PROP) {
      status = le::trace_failed_check(LABEL, __LINE__, "n < LE_ENUMERATE_PROPERTIES_MAX_PROP", -1);
      break;
    }
    table[size].prop_name = name;
    table[size].short_key = va_arg(entries, int32_t);
    table[size].value = va_arg(entries, void *);
    table[size].type = va_arg(entries, int32_t);
    ++size;
  }
  va_end(entries);
  if (status != 0)
    return status;
  return _LE_enumerate_properties_on_tbl(count, properties, process_func, accept_unknown_properties,
                                         client_data, size, table);
}
