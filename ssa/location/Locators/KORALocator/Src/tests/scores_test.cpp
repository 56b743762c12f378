#include "korageo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace scores_test
{

TEST(MatchNormalizeScore, PercentOfTheMaximum)
{
  const struct {
    int16_t score, maximum, percent;
  } cases[] = {
      {700, 1000, 70},
      {1000, 1000, 100},
      {1500, 1000, 100},
      {0, 1000, 0},
      {-5, 1000, 0},
      // Within half a percent below a whole percent rounds up to it.
      {1099, 2207, 50},
      {1, 2207, 0},
      // A maximum of 0 cannot divide: a positive score is all of it.
      {5, 0, 100},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " of " + std::to_string(c.maximum));
    EXPECT_EQ(MatchNormalizeScore(c.score, c.maximum), c.percent);
  }
}

TEST(GetGeocodePath, GeocodeFolderUnderTheVariable)
{
  const struct {
    const char *value; // NULL: unset
    const char *path;
  } cases[] = {
      {"/opt/vlm", "/opt/vlm/geocode"},
      {"/opt/vlm/", "/opt/vlm/geocode"},
      {"", "/geocode"},
      {nullptr, "/geocode"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
    if (c.value != nullptr)
      setenv("KORAGEO_TEST_HOME", c.value, 1);
    else
      unsetenv("KORAGEO_TEST_HOME");
    char buffer[64] = "?";
    ASSERT_EQ(GetGeocodePath("KORAGEO_TEST_HOME", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, c.path);
  }
  char small[6];
  setenv("KORAGEO_TEST_HOME", "/opt", 1);
  ASSERT_EQ(GetGeocodePath("KORAGEO_TEST_HOME", small, sizeof small), 0);
  EXPECT_STREQ(small, "/opt/");
  unsetenv("KORAGEO_TEST_HOME");
}

} // namespace scores_test
