#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vlm_dbrelease.h"

namespace
{

TEST(Release, NumbersAndDescriptionLeaveTheThirdNumber)
{
  VL_RELEASE release{};
  release.bug = 3;
  ASSERT_EQ(VLS_get_release(&release), 0);
  EXPECT_EQ(release.major, 9);
  EXPECT_EQ(release.minor, 1);
  EXPECT_EQ(release.bug, 3);
  EXPECT_EQ(release.release, 91003);
  EXPECT_STREQ(release.desc, "Oracle9i  Build 1269 Thu Mar  3 18:54:58 PST 2005");
}

TEST(Release, BuildTexts)
{
  const char *name = nullptr;
  const char *date = nullptr;
  const char *build = nullptr;
  EXPECT_STREQ(DB_dbms_get_rev(&name, &date, &build), " Build 1269");
  EXPECT_STREQ(name, "Oracle9i");
  EXPECT_STREQ(date, "Thu Mar  3 18:54:58 PST 2005");
  EXPECT_STREQ(build, " Build 1269");
}

} // namespace
