// A predefined projected system as a test expects it: name, projection,
// geographic system, unit and the value of every filled slot.
#ifndef KP_CATALOGUE_TESTS_PROJCS_EXPECTATIONS_H
#define KP_CATALOGUE_TESTS_PROJCS_EXPECTATIONS_H

#include "catalogue/tests/object_names.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace kp::catalogue_tests
{

struct ProjcsCase {
  int32_t code;
  const char *name;
  const char *projection;
  int32_t geogcs;
  int32_t unit;
  // Every filled slot and its value; the other slots are empty.
  std::initializer_list<std::pair<int32_t, double>> values;
};

inline void expect_projcs(const ProjcsCase &c)
{
  KP_PROJCS pcs = kp_factory_projcs(c.code);
  ASSERT_NE(pcs, nullptr) << c.code;
  EXPECT_EQ(kp_projcs_status(pcs), KP_STATUS_PREDEFINED);
  EXPECT_EQ(name_of(pcs), c.name);
  EXPECT_EQ(name_of(kp_projcs_projection(pcs)), c.projection) << c.code;
  EXPECT_EQ(kp_factory_code(kp_projcs_geogcs(pcs)), c.geogcs) << c.code;
  EXPECT_EQ(kp_factory_code(kp_projcs_unit(pcs)), c.unit) << c.code;
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(pcs, slots);
  bool expected[KP_PARAMETER_SLOTS] = {};
  for (const auto &[slot, value] : c.values) {
    expected[slot] = true;
    ASSERT_NE(slots[slot], nullptr) << c.code << " slot " << slot;
    EXPECT_EQ(kp_parameter_value(slots[slot]), value) << c.code << " slot " << slot;
  }
  for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot)
    EXPECT_EQ(slots[slot] != nullptr, expected[slot]) << c.code << " slot " << slot;
  kp_projcs_del(pcs);
}

} // namespace kp::catalogue_tests

#endif
