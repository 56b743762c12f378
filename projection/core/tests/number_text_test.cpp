#include "vlm_comma_locale.h"
#include "kpproj.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{

struct DtoaCase {
  double value;
  const char *text;
};

const DtoaCase kDtoaCases[] = {
    {6378137.0, "6378137.0"},
    {298.257223563, "298.257223563"},
    {0.017453292519943295, "0.0174532925199433"},
    {0.0033528106647474805, "0.00335281066474748"},
    {0.0, "0.0"},
    {0.00001, "0.00001"},
    {1.2345e-10, "1.2345e-10"},
    {1e15, "1000000000000000"},
    {1e16, "1.000000e+16"},
    {-0.000123, "-0.000123"},
    {500000.0, "500000.0"},
    {-75.0, "-75.0"},
};

std::string dtoa(double value)
{
  char buffer[KP_DTOA_SIZE];
  return kp_dtoa(value, buffer, 16);
}

class CommaLocale : public ::testing::Test
{
protected:
  void SetUp() override
  {
    saved_ = std::setlocale(LC_NUMERIC, nullptr);
    if (!vlm_switch_to_comma_locale())
      GTEST_SKIP() << "no decimal-comma locale available";
  }
  void TearDown() override
  {
    std::setlocale(LC_NUMERIC, saved_.c_str());
  }

private:
  std::string saved_;
};

TEST(NumberText, WritesShortestTextThatReadsBack)
{
  for (const DtoaCase &c : kDtoaCases)
    EXPECT_EQ(dtoa(c.value), c.text) << c.text;
}

TEST_F(CommaLocale, WritesAndReadsWithDecimalPointAndKeepsTheLocale)
{
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  for (const DtoaCase &c : kDtoaCases)
    EXPECT_EQ(dtoa(c.value), c.text) << c.text;
  EXPECT_EQ(kp_atod("6378137.0"), 6378137.0);
  EXPECT_EQ(kp_atod("0.0174532925199433"), 0.0174532925199433);
  EXPECT_EQ(before, std::setlocale(LC_NUMERIC, nullptr));
  EXPECT_TRUE(vlm_decimal_comma_in_use());
}

TEST_F(CommaLocale, ConcurrentConversionsNeverSeeTheCommaLocale)
{
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&wrong] {
      for (int i = 0; i < 2000; ++i) {
        if (dtoa(0.017453292519943295) != "0.0174532925199433")
          ++wrong;
        if (kp_atod("298.257223563") != 298.257223563)
          ++wrong;
      }
    });
  }
  for (std::thread &thread : threads)
    thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_TRUE(vlm_decimal_comma_in_use());
}

TEST(NumberText, ReadsLikeStrtodInTheCLocale)
{
  EXPECT_EQ(kp_atod("  -12.5e2xyz"), -1250.0);
  EXPECT_EQ(kp_atod("no number"), 0.0);
  EXPECT_EQ(kp_atod(""), 0.0);
  EXPECT_EQ(kp_atod(nullptr), 0.0);
}

TEST(NumberText, EveryWrittenNumberReadsBackWithinTheCommonTolerance)
{
  for (double value : {M_PI, -1.0 / 3.0, 6356752.314245179, 1e-300, 4.84813681109536e-06,
                       0.30480060960121924, 123456789012.345, -9.87654321e15}) {
    const double back = kp_atod(dtoa(value).c_str());
    EXPECT_LE(std::fabs(back - value), 1e-15 * std::fabs(value)) << dtoa(value);
  }
}

TEST(NumberText, ValuesFromTenToTheSixteenthOnKeepSevenDigits)
{
  EXPECT_EQ(dtoa(1.7976931348623157e308), "1.797693e+308");
  EXPECT_EQ(dtoa(-2.5e16), "-2.500000e+16");
}

TEST(NumberText, NonFiniteValuesStayInsideTheBuffer)
{
  EXPECT_EQ(dtoa(NAN), "nan");
  EXPECT_EQ(dtoa(-INFINITY), "-inf");
  EXPECT_LT(dtoa(-1.2345678901234567e-300).size(), static_cast<size_t>(KP_DTOA_SIZE));
}

} // namespace
