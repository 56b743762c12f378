// Transformation records: type changes that release the old payload,
// copies with parts of their own, and the limits of the setters.
#include "listed_connection.h"
#include "vlm_raster_transforms.h"

#include "kpproj.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

struct Transform {
  VL_TRANSFORMINFO *record = nullptr;
  Transform()
  {
    EXPECT_EQ(VL_transforminfo_create(&record), 0);
  }
  ~Transform()
  {
    VL_transforminfo_free(record);
  }
};

constexpr int32_t kWgs84 = 4326;

TEST(TransformRecord, TypeSettersReleaseTheOldPayload)
{
  ListedConnection listed;
  Transform t;
  KP_COORDSYS geographic = kp_factory_geogcs(kWgs84);
  ASSERT_NE(geographic, nullptr);
  ASSERT_EQ(VL_transforminfo_set_name(t.record, "grid"), 0);
  ASSERT_EQ(VL_transforminfo_set_coordsys(t.record, geographic), 0);
  KP_COORDSYS back = nullptr;
  ASSERT_EQ(VL_transforminfo_get_coordsys(t.record, &back), 0);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, geographic);
  kp_coordsys_del(back);
  kp_coordsys_del(geographic);

  const double coefficients[20] = {1, 2, 3, 4, 5, 6, 7};
  ASSERT_EQ(VL_transforminfo_set_polynomial(t.record, 0, coefficients), 0);
  EXPECT_EQ(VL_transforminfo_get_coordsys(t.record, &back), -376);
  int32_t type = -1;
  double *held = nullptr;
  ASSERT_EQ(VL_transforminfo_get_polynomial(t.record, &type, &held), 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(held[5], 6);
  EXPECT_EQ(held[6], 0); // only six taken for type 0
  EXPECT_EQ(VL_transforminfo_set_polynomial(t.record, 3, coefficients), -66);
  char name[256];
  ASSERT_EQ(VL_transforminfo_get_name(t.record, name), 0);
  EXPECT_STREQ(name, "grid");
}

TEST(TransformRecord, SetterLimits)
{
  ListedConnection listed;
  Transform t;
  const char data[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(VL_transforminfo_set_custom(t.record, 7, 0, nullptr), -65);
  EXPECT_EQ(VL_transforminfo_set_custom(t.record, 7, 0, data), -66);
  EXPECT_EQ(VL_transforminfo_set_name(t.record, std::string(256, 'n').c_str()), -66);
  EXPECT_EQ(VL_transforminfo_set_name(t.record, std::string(255, 'n').c_str()), 0);
  EXPECT_EQ(VL_transforminfo_set_coordsys(t.record, nullptr), -65);
  // A null geographic transformation still makes the record projective.
  ASSERT_EQ(VL_transforminfo_set_geogtran(t.record, nullptr), 0);
  int32_t type = -1;
  ASSERT_EQ(VL_transforminfo_get_type(t.record, &type), 0);
  EXPECT_EQ(type, VL_TRANSFORM_PROJECTIVE);
  KP_GEOGTRAN geogtran = reinterpret_cast<KP_GEOGTRAN>(1);
  ASSERT_EQ(VL_transforminfo_get_geogtran(t.record, &geogtran), 0);
  EXPECT_EQ(geogtran, nullptr);
}

TEST(TransformRecord, CopiesOwnTheirParts)
{
  ListedConnection listed;
  Transform source, target, typed;
  const unsigned char data[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(VL_transforminfo_set_custom(source.record, 7, 5, data), 0);
  ASSERT_EQ(VL_transforminfo_duplicate(source.record, target.record), 0);
  int32_t custom_type = 0, length = 0;
  void *copy = nullptr;
  ASSERT_EQ(VL_transforminfo_get_custom(target.record, &custom_type, &length, &copy), 0);
  EXPECT_EQ(custom_type, 7);
  EXPECT_EQ(length, 5);
  EXPECT_NE(copy, source.record->payload.custom.data);
  EXPECT_EQ(std::memcmp(copy, data, 5), 0);

  const double coefficients[6] = {};
  ASSERT_EQ(VL_transforminfo_set_polynomial(typed.record, 0, coefficients), 0);
  EXPECT_EQ(VL_transforminfo_duplicate(source.record, typed.record), -376);
  int32_t type = -1;
  ASSERT_EQ(VL_transforminfo_get_type(typed.record, &type), 0);
  EXPECT_EQ(type, VL_TRANSFORM_POLYNOMIAL);
}

TEST(TransformRecord, WithoutAConnectionOrTagItIsRefused)
{
  VL_TRANSFORMINFO *made = nullptr;
  EXPECT_EQ(VL_transforminfo_create(nullptr), -65);
  EXPECT_EQ(VL_transforminfo_create(&made), -5);
  ListedConnection listed;
  VL_TRANSFORMINFO untagged{};
  int32_t type;
  EXPECT_EQ(VL_transforminfo_get_type(&untagged, &type), -376);
}

} // namespace
