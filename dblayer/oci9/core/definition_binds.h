// Values of the definition blocks' placeholders kept beside their
// indicators, so that a bound value stays valid until the call runs.
#pragma once

#include <deque>
#include <stdint.h>
#include <string>
#include <vector>

#include "core/package_call.h"
#include "vlm_layerinfo.h"

class DefinitionBinds
{
public:
  // An integer, NULL when null is set.
  void integer(const char *name, int32_t value, bool null = false);
  // A real, NULL when null is set.
  void real(const char *name, double value, bool null = false);
  // A text of its length, NULL when empty (or when null is set).
  void text(const char *name, const std::string &value, bool null = false);
  // The z and m pairs, each NULL as a pair when its minimum lies above its
  // maximum; the names in the order minz, minm, maxz, maxm.
  void zm_extent(const VL_ZMEXTENT &zm, const char *const names[4]);

  const DB_PACKAGE_BIND *data() const
  {
    return binds_.data();
  }
  int32_t count() const
  {
    return static_cast<int32_t>(binds_.size());
  }

private:
  struct Value {
    int32_t integer = 0;
    double real = 0;
    std::string text;
    int16_t indicator = 0;
  };
  Value &add(bool null);
  std::deque<Value> values_;
  std::vector<DB_PACKAGE_BIND> binds_;
};
