// Making the object of a class named by a library and a class-id property.
#include "locators/class_object.h"

#include "le_com.h"

#include "le_trace.h"

namespace le
{

namespace
{
constexpr const char *LABEL = "ssa/location/LocationEngine/LocationEngine";
}

int32_t read_class_id(int32_t count, LE_PROPERTY **properties, const char *clsid_name, GUID *out)
{
  char text[LE_PROPERTY_VALUE_BUFFER];
  const int32_t status = _LE_get_single_property(count, properties, clsid_name, text);
  if (status != 0)
    return trace_failed_check(LABEL, __LINE__, "_LE_get_single_property(clsid)", status,
                              clsid_name);
  CO_convert_string_to_guid(text, out);
  return 0;
}

int32_t create_from_properties(int32_t count, LE_PROPERTY **properties, const char *library_name,
                               const char *clsid_name, const GUID *iid, void **out)
{
  char library[LE_PROPERTY_VALUE_BUFFER];
  int32_t status = _LE_get_single_property(count, properties, library_name, library);
  if (status != 0)
    return trace_failed_check(LABEL, __LINE__, "_LE_get_single_property(library)", status,
                              library_name);
  GUID clsid;
  status = read_class_id(count, properties, clsid_name, &clsid);
  if (status != 0)
    return status;
  status = CO_create_instance_from_lib(library, &clsid, iid, out);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "LE_create_instance_from_lib", status);
  return 0;
}

} // namespace le
