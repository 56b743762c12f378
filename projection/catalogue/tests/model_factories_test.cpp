// Projections and parameters by catalogue code, bound to the model's tables
// through their names.
#include "catalogue/catalogue_rows.h"
#include "catalogue/tests/object_names.h"
#include "kpproj.h"

#include <gtest/gtest.h>

#include <string>

namespace model_factories_test
{

namespace
{

using kp::catalogue_tests::name_of;

TEST(ModelFactories, EveryProjectionCodeBuildsItsNamedProjection)
{
  for (const kp::catalogue::NameRow &row : kp::catalogue::projection_names) {
    KP_PROJECTION projection = kp_factory_projection(row.code);
    ASSERT_NE(projection, nullptr) << row.code;
    EXPECT_EQ(name_of(projection), row.name);
    EXPECT_EQ(kp_projection_status(projection), KP_STATUS_PREDEFINED);
    kp_projection_del(projection);
  }
  EXPECT_EQ(kp::catalogue::projection_names.size(), 58u);
  KP_PROJECTION robinson = kp_factory_projection(43057);
  EXPECT_EQ(name_of(robinson), "Robinson_KEL_VANE");
  kp_projection_del(robinson);
  // kp_factory sends the whole range here; only 43001-43058 have rows.
  for (int32_t code : {43000, 43059, 52999, 0})
    EXPECT_EQ(kp_factory_projection(code), nullptr) << code;
}

TEST(ModelFactories, ParametersHoldTheirTableDefaults)
{
  struct Case {
    int32_t code;
    const char *name;
    double value;
  };
  const Case cases[] = {{100001, "False_Easting", 0.0},
                        {100003, "Scale_Factor", 1.0},
                        {100012, "Longitude_Of_Center", -75.0},
                        {100022, "Latitude_Of_Center", 40.0},
                        {100014, "Longitude_Of_2nd_Point", 60.0},
                        {100047, "Dataset_", 0.0},
                        {100050, "Z_Coordinate_of_Rotation_Origin", 0.0}};
  for (const Case &c : cases) {
    KP_PARAMETER parameter = kp_factory_parameter(c.code);
    ASSERT_NE(parameter, nullptr) << c.code;
    EXPECT_EQ(name_of(parameter), c.name);
    EXPECT_EQ(kp_parameter_value(parameter), c.value) << c.code;
    EXPECT_EQ(kp_parameter_status(parameter), KP_STATUS_PREDEFINED);
    kp_parameter_del(parameter);
  }
  for (int32_t code : {100000, 100006, 100030, 100051, 100099})
    EXPECT_EQ(kp_factory_parameter(code), nullptr) << code;
}

} // namespace

} // namespace model_factories_test
