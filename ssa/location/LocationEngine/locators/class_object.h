// Objects of a component library named by two properties of a list.
#ifndef LE_LOCATORS_CLASS_OBJECT_H
#define LE_LOCATORS_CLASS_OBJECT_H

#include "le_property.h"

namespace le
{

// The class id of the single property `clsid_name`.
int32_t read_class_id(int32_t count, LE_PROPERTY **properties, const char *clsid_name, GUID *out);
// An object answering `iid` of the class named by the properties.
int32_t create_from_properties(int32_t count, LE_PROPERTY **properties, const char *library_name,
                               const char *clsid_name, const GUID *iid, void **out);

} // namespace le

#endif
