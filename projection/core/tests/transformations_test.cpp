#include "kp_datumshift.h"
#include "kpproj.h"
#include "sample_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{

std::string coordinate_frame_text(const char *method)
{
  return std::string("GEOGTRAN[\"T\",GEOGCS[\"A\",DATUM[\"D_A\",SPHEROID[\"S\",6378388.0,297.0]],"
                     "PRIMEM[\"Greenwich\",0.0],"
                     "UNIT[\"Degree\",0.0174532925199433]],GEOGCS[\"B\",DATUM[\"D_B\",SPHEROID["
                     "\"W\",6378137.0,"
                     "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]"
                     "],METHOD[\"") +
         method +
         "\"],PARAMETER[\"X_Axis_Translation\",-87.0],PARAMETER[\"Y_Axis_Translation\",-98.0],"
         "PARAMETER[\"Z_Axis_Translation\",-121.0],PARAMETER[\"X_Axis_Rotation\",0.5],"
         "PARAMETER[\"Y_Axis_Rotation\",-0.2],PARAMETER[\"Z_Axis_Rotation\",1.1],"
         "PARAMETER[\"Scale_Difference\",3.5]]";
}

// Parameters that are not finite, or that would move points far off the
// spheroid, give no transformation, from text or from the constructor.
TEST(Transformations, ParametersThatThrowPointsOffTheSpheroidAreRefused)
{
  const std::string good = coordinate_frame_text("Coordinate_Frame");
  struct Case {
    const char *from, *to;
  };
  const Case cases[] = {
      {"\"X_Axis_Rotation\",0.5", "\"X_Axis_Rotation\",1e300"},
      {"\"Scale_Difference\",3.5", "\"Scale_Difference\",-1000000"},
      {"\"Scale_Difference\",3.5", "\"Scale_Difference\",1e6"},
      {"\"X_Axis_Translation\",-87.0", "\"X_Axis_Translation\",1e7"},
      {"\"X_Axis_Translation\",-87.0", "\"X_Axis_Translation\",nan"},
      {"\"Z_Axis_Rotation\",1.1", "\"Z_Axis_Rotation\",inf"},
  };
  for (const Case &c : cases) {
    std::string text = good;
    text.replace(text.find(c.from), std::strlen(c.from), c.to);
    EXPECT_EQ(kp_geogtran_from_string(text.c_str()), nullptr) << c.to;
  }
  KP_GEOGTRAN gt = kp_geogtran_from_string(good.c_str());
  ASSERT_NE(gt, nullptr);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_geogtran_parameters(gt, slots);
  KP_PARAMETER copies[KP_PARAMETER_SLOTS] = {};
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    copies[i] = kp_parameter_clone(slots[i]);
  kp_parameter_value_set(copies[6], -1e6);
  KP_GEOGCS source = kp_geogcs_clone(kp_geogtran_geogcs1(gt));
  KP_GEOGCS target = kp_geogcs_clone(kp_geogtran_geogcs2(gt));
  KP_METHOD method = kp_method_clone(kp_geogtran_method(gt));
  EXPECT_EQ(kp_geogtran_new("T", source, target, method, copies), nullptr);
  // Refused, the members stay the caller's.
  kp_geogcs_del(source);
  kp_geogcs_del(target);
  kp_method_del(method);
  for (KP_PARAMETER parameter : copies)
    kp_parameter_del(parameter);
  kp_geogtran_del(gt);
}

TEST(Transformations, CoordinateFrameTextFillsSlotsZeroToSix)
{
  KP_GEOGTRAN gt = kp_geogtran_from_string(coordinate_frame_text("Coordinate_Frame").c_str());
  ASSERT_NE(gt, nullptr);
  EXPECT_EQ(kp_geogtran_status(gt), KP_STATUS_FROM_TEXT);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_geogtran_parameters(gt, slots);
  const double values[] = {-87.0, -98.0, -121.0, 0.5, -0.2, 1.1, 3.5};
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i) {
    if (i < 7)
      EXPECT_EQ(kp_parameter_value(slots[i]), values[i]) << i;
    else
      EXPECT_EQ(slots[i], nullptr) << i;
  }
  char name[KP_NAME_SIZE];
  kp_geogcs_name(kp_geogtran_geogcs1(gt), name);
  EXPECT_STREQ(name, "A");

  char text[KP_OBJSTRING_SIZE];
  ASSERT_NE(kp_geogtran_to_string(gt, text, sizeof text), nullptr);
  KP_GEOGTRAN back = kp_geogtran_from_string(text);
  EXPECT_TRUE(kp_geogtran_eq(gt, back));
  KP_GEOGTRAN copy = kp_geogtran_clone(gt);
  EXPECT_TRUE(kp_geogtran_eq(copy, back));
  kp_geogtran_del(copy);
  kp_geogtran_del(back);
  kp_geogtran_del(gt);
}

TEST(Transformations, MethodsReadFromTextMovePoints)
{
  KP_GEOGTRAN gt = kp_geogtran_from_string(coordinate_frame_text("Coordinate_Frame").c_str());
  ASSERT_NE(gt, nullptr);
  double points[2] = {10.0, 50.0};
  EXPECT_EQ(kp_geog1_to_geog2(gt, 1, points, nullptr), 1);
  EXPECT_GT(std::fabs(points[0] - 10.0) + std::fabs(points[1] - 50.0), 1e-4);
  EXPECT_EQ(kp_geog2_to_geog1(gt, 1, points, nullptr), 1);
  EXPECT_NEAR(points[0], 10.0, 1e-6); // the inverse reverses the parameters
  EXPECT_NEAR(points[1], 50.0, 1e-6);
  kp_geogtran_del(gt);
}

// The text's rotations in arc-seconds and scale in parts per million reach
// the methods in their own units: points moved as by
//   cct +proj=pipeline +step +proj=cart +a=6378388.0 +rf=297.0 +step
//   +proj=helmert +exact +x=-87 +y=-98 +z=-121 +rx=0.5 +ry=-0.2 +rz=1.1 +s=3.5
//   +convention=<coordinate_frame|position_vector> +step +inv +proj=cart +ellps=WGS84
// (to 1e-9 degrees, 0.1 mm), with heights.
TEST(Transformations, TextParametersMoveAsTheReferenceDoes)
{
  struct Case {
    const char *method;
    double expected[3][3]; // lon, lat, height
  } cases[] = {
      {"Coordinate_Frame",
       {{9.9987883176, 44.9989818729, 69.4746696204},
        {-120.0005736654, -32.9993839589, 419.7749833111},
        {179.5019000277, 69.9984293293, 108.3848073287}}},
      {"Position_Vector",
       {{9.9991468802, 44.9991395413, 69.5331173856},
        {-119.9999900888, -32.9996808832, 419.8758177524},
        {179.5032717453, 69.9983211816, 108.3597385157}}},
  };
  for (const Case &c : cases) {
    KP_GEOGTRAN gt = kp_geogtran_from_string(coordinate_frame_text(c.method).c_str());
    ASSERT_NE(gt, nullptr) << c.method;
    double points[] = {10.0, 45.0, -120.0, -33.0, 179.5, 70.0};
    double heights[] = {0.0, 0.0, 0.0};
    ASSERT_EQ(kp_geog1_to_geog2(gt, 3, points, heights), 3) << c.method;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(points[2 * i], c.expected[i][0], 1e-9) << c.method << i;
      EXPECT_NEAR(points[2 * i + 1], c.expected[i][1], 1e-9) << c.method << i;
      EXPECT_NEAR(heights[i], c.expected[i][2], 1e-4) << c.method << i;
    }
    kp_geogtran_del(gt);
  }
}

TEST(Transformations, MethodNameIsNotRewritten)
{
  EXPECT_EQ(kp_geogtran_from_string(coordinate_frame_text("Coordinate Frame").c_str()), nullptr);
}

TEST(Transformations, MethodNamesDecideEquality)
{
  KP_GEOGTRAN upper = kp_geogtran_from_string(coordinate_frame_text("COORDINATE_FRAME").c_str());
  KP_GEOGTRAN lower = kp_geogtran_from_string(coordinate_frame_text("coordinate_frame").c_str());
  KP_GEOGTRAN bursa = kp_geogtran_from_string(coordinate_frame_text("Bursa_Wolf").c_str());
  EXPECT_TRUE(kp_geogtran_eq(upper, lower));
  EXPECT_FALSE(kp_geogtran_eq(upper, bursa));
  kp_geogtran_del(upper);
  kp_geogtran_del(lower);
  kp_geogtran_del(bursa);
}

TEST(Transformations, DatasetParameterGoesToSlot15)
{
  std::string text = coordinate_frame_text("NADCON");
  text.insert(text.size() - 1, ",PARAMETER[\"Dataset_conus\",0.0],PARAMETER[\"Nothing\",1.0]");
  KP_GEOGTRAN gt = kp_geogtran_from_string(text.c_str());
  ASSERT_NE(gt, nullptr);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_geogtran_parameters(gt, slots);
  char name[KP_NAME_SIZE];
  kp_parameter_name(slots[15], name);
  EXPECT_STREQ(name, "Dataset_conus");
  kp_geogtran_del(gt);
}

TEST(Transformations, ParametricMethodsLoadNoConstants)
{
  KP_GEOGTRAN gt = kp_geogtran_from_string(coordinate_frame_text("Molodensky").c_str());
  EXPECT_EQ(kp_geogtran_load_constants(gt), 0);
  EXPECT_FALSE(kp_geogtran_isconstloaded(gt));
  kp_geogtran_del(gt);
}

std::string seen_dataset;

int32_t recording_grid(KP_GTCONSTANTS constants, const char *dataset)
{
  seen_dataset = dataset;
  constants->ivals = static_cast<int32_t *>(kp_allocate(sizeof(int32_t)));
  return 1;
}

TEST(Transformations, GridConstantsGetTheDatasetName)
{
  KP_METHOD method =
      kp_method_new_withconstfunc("Grid", kp_method_identity, kp_method_identity, recording_grid);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  slots[15] = kp_parameter_new("Dataset_conus", 0.0);
  KP_GEOGTRAN gt = kp_geogtran_new("T", sample_geogcs("A"), sample_geogcs("B"), method, slots);
  ASSERT_EQ(kp_geogtran_load_constants(gt), 1);
  EXPECT_EQ(seen_dataset, "Dataset_conus");
  EXPECT_NE(kp_gtconstants_ivals(kp_geogtran_gtconstants(gt)), nullptr);
  KP_GEOGTRAN copy = kp_geogtran_clone(gt);
  EXPECT_FALSE(kp_geogtran_isconstloaded(copy));
  kp_parameter_del(copy->parameters[15]);
  copy->parameters[15] = nullptr;
  ASSERT_EQ(kp_geogtran_load_constants(copy), 1);
  EXPECT_EQ(seen_dataset, "");
  kp_geogtran_del(copy);
  kp_geogtran_del(gt);
}

TEST(Methods, IdentityOfANonMethodAndFactory)
{
  KP_UNIT unit = kp_unit_new("Meter", 1.0);
  double points[2] = {0.25, 0.5};
  EXPECT_EQ(kp_method_forward(reinterpret_cast<KP_METHOD>(unit))(
                nullptr, nullptr, nullptr, nullptr, 1, points, nullptr, nullptr, nullptr, nullptr),
            1);
  EXPECT_EQ(points[0], 0.25);
  kp_unit_del(unit);

  for (int32_t code : {9602, 42607, 109600})
    EXPECT_EQ(kp_factory_method(code), nullptr) << code;
  KP_METHOD bursa = kp_factory_method(109607);
  char name[KP_NAME_SIZE];
  kp_method_name(bursa, name);
  EXPECT_STREQ(name, "Bursa_Wolf");
  EXPECT_EQ(kp_method_status(bursa), KP_STATUS_PREDEFINED);

  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  EXPECT_EQ(kp_parameter_method_defaults(bursa, slots), 7);
  kp_parameter_name(slots[6], name);
  EXPECT_STREQ(name, "Scale_Difference");
  for (KP_PARAMETER parameter : slots)
    kp_parameter_del(parameter);
  kp_method_del(bursa);

  for (int32_t code : {9613, 9615, 109613}) {
    KP_METHOD grid = kp_factory_method(code);
    EXPECT_NE(kp_method_gtconstfunc(grid), nullptr) << code;
    kp_method_del(grid);
  }
  for (int32_t code : {9601, 9603, 9604, 9605, 9606, 9607, 9636, 109607}) {
    KP_METHOD parametric = kp_factory_method(code);
    EXPECT_EQ(kp_method_gtconstfunc(parametric), nullptr) << code;
    kp_method_del(parametric);
  }

  KP_METHOD ntv2 = kp_factory_method(9615);
  EXPECT_EQ(kp_parameter_method_defaults(ntv2, slots), 1);
  kp_parameter_name(slots[15], name);
  EXPECT_STREQ(name, "Dataset_");
  kp_parameter_del(slots[15]);
  kp_method_del(ntv2);

  KP_METHOD rotation = kp_factory_method(9601);
  EXPECT_EQ(kp_parameter_method_defaults(rotation, slots), 0);
  kp_method_del(rotation);
}

} // namespace
