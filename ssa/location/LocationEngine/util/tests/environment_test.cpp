// Reading and expanding environment variables.
#include "le_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

std::string expand(const char *text, int32_t length = 256)
{
  std::string buffer(static_cast<size_t>(length), 'x');
  const int32_t status = expand_environment_variables(text, buffer.data(), length);
  return status == 0 ? buffer.c_str() : "<" + std::to_string(status) + ">";
}

TEST(Environment, MarkerAloneAndBracesExpandAlike)
{
  setenv("VLMHOME", "/opt/vlm", 1);
  EXPECT_EQ(expand("$VLMHOME/etc/x"), "/opt/vlm/etc/x");
  EXPECT_EQ(expand("${VLMHOME}/etc/x"), "/opt/vlm/etc/x");
  EXPECT_EQ(expand("${VLMHOME}x"), "/opt/vlmx");
  unsetenv("VLMHOME");
  EXPECT_EQ(expand("$VLMHOME/etc/x"), "/etc/x");
  EXPECT_EQ(expand("${VLMHOME}/etc/x"), "/etc/x");
}

TEST(Environment, MarkersWithoutANameAndBackslashes)
{
  setenv("LE_TEST_DIR", "c:\\data", 1);
  EXPECT_EQ(expand("$LE_TEST_DIR\\x"), "c:/data/x");
  EXPECT_EQ(expand("cost $ 5"), "cost $ 5");
  EXPECT_EQ(expand("${unclosed"), "${unclosed");
  EXPECT_EQ(expand("$LE_TEST_DIR", 4), "<-1>"); // does not fit
  std::string buffer(8, 'x');
  EXPECT_EQ(expand_environment_variables(nullptr, buffer.data(), 8), -66);
  EXPECT_EQ(expand_environment_variables("a", buffer.data(), 0), -66);
  EXPECT_EQ(expand_environment_variables("a", nullptr, 8), -65);
  unsetenv("LE_TEST_DIR");
}

TEST(Environment, ReadsAValueCutToTheBuffer)
{
  setenv("LE_TEST_VALUE", "abcdef", 1);
  char buffer[4];
  EXPECT_EQ(get_environment_variable("LE_TEST_VALUE", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "abc");
  unsetenv("LE_TEST_VALUE");
  EXPECT_EQ(get_environment_variable("LE_TEST_VALUE", buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(get_environment_variable(nullptr, buffer, sizeof buffer), -66);
  EXPECT_EQ(get_environment_variable("X", buffer, 0), -66);
  EXPECT_EQ(get_environment_variable("X", nullptr, 4), -65);
}

} // namespace
