#include "core/definition_binds.h"

DefinitionBinds::Value &DefinitionBinds::add(bool null)
{
  Value &value = values_.emplace_back();
  value.indicator = null ? -1 : 0;
  return value;
}

void DefinitionBinds::integer(const char *name, int32_t value, bool null)
{
  Value &slot = add(null);
  slot.integer = value;
  binds_.push_back(db_package_integer(name, &slot.integer, &slot.indicator));
}

void DefinitionBinds::real(const char *name, double value, bool null)
{
  Value &slot = add(null);
  slot.real = value;
  binds_.push_back({name, &slot.real, sizeof slot.real, SQLT_FLT, nullptr, &slot.indicator});
}

void DefinitionBinds::text(const char *name, const std::string &value, bool null)
{
  Value &slot = add(null || value.empty());
  slot.text = value;
  binds_.push_back(db_package_text(name, slot.text.data(), &slot.indicator));
}

void DefinitionBinds::zm_extent(const VL_ZMEXTENT &zm, const char *const names[4])
{
  const bool no_z = zm.minz > zm.maxz;
  const bool no_m = zm.minm > zm.maxm;
  real(names[0], zm.minz, no_z);
  real(names[1], zm.minm, no_m);
  real(names[2], zm.maxz, no_z);
  real(names[3], zm.maxm, no_m);
}
