// Parameters: named numbers whose name selects one of 16 slots.
#include "core/object_model.h"
#include "core/parameter_table.h"

#include <string>

using kp::is_kind;

extern "C" KP_PARAMETER kp_parameter_new(const char *name, double value)
{
  auto *parameter = kp::new_object<KP_PARAMETER_RECORD>(KP_TYPE_PARAMETER, name);
  if (parameter != nullptr)
    parameter->value = value;
  return parameter;
}

extern "C" void kp_parameter_del(KP_PARAMETER parameter)
{
  if (is_kind(parameter, KP_TYPE_PARAMETER))
    kp_deallocate(parameter);
}

extern "C" void kp_parameter_name(KP_PARAMETER parameter, char *name)
{
  kp::copy_name(parameter, KP_TYPE_PARAMETER, name);
}

extern "C" double kp_parameter_value(KP_PARAMETER parameter)
{
  return is_kind(parameter, KP_TYPE_PARAMETER) ? parameter->value : 0.0;
}

extern "C" int kp_parameter_value_set(KP_PARAMETER parameter, double value)
{
  if (!is_kind(parameter, KP_TYPE_PARAMETER))
    return 0;
  parameter->value = value;
  return 1;
}

extern "C" int kp_parameter_name_set(KP_PARAMETER parameter, const char *name)
{
  if (!is_kind(parameter, KP_TYPE_PARAMETER) || !kp::name_acceptable(name))
    return 0;
  kp::store_name(parameter->header, name);
  return 1;
}

extern "C" uint8_t kp_parameter_status(KP_PARAMETER parameter)
{
  return kp::status_of(parameter, KP_TYPE_PARAMETER);
}

extern "C" int kp_parameter_status_set(KP_PARAMETER parameter, uint8_t status)
{
  return kp::set_status(parameter, KP_TYPE_PARAMETER, status);
}

extern "C" int kp_parameter_p(const void *object)
{
  return is_kind(object, KP_TYPE_PARAMETER);
}

extern "C" int kp_parameter_eq(KP_PARAMETER a, KP_PARAMETER b)
{
  return is_kind(a, KP_TYPE_PARAMETER) && is_kind(b, KP_TYPE_PARAMETER) && kp::names_equal(a, b) &&
         kp_eq(a->value, b->value);
}

extern "C" KP_PARAMETER kp_parameter_clone(KP_PARAMETER parameter)
{
  return is_kind(parameter, KP_TYPE_PARAMETER)
             ? kp_parameter_new(parameter->header.name, parameter->value)
             : nullptr;
}

extern "C" int32_t kp_parameter_index(KP_PARAMETER parameter)
{
  if (!is_kind(parameter, KP_TYPE_PARAMETER))
    return -2;
  std::string name = parameter->header.name;
  for (char &c : name)
    if (c == ' ')
      c = '_';
  if (const kp::ParameterRow *row = kp::find_parameter_row(name.c_str()))
    return row->slot;
  if (name.size() >= 8 && kp_strcmp_ci(name.substr(0, 8).c_str(), "DATASET_") == 0)
    return kp::kDatasetSlot;
  return -1;
}
