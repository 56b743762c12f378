#include "vlm_release.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace wire_release_test
{

namespace
{

using Bytes = std::vector<unsigned char>;

size_t xdr_round_trip(bool_t (*filter)(XDR *, VL_RELEASE *), VL_RELEASE *source, VL_RELEASE *target)
{
  Bytes buffer(1024);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 1024, XDR_ENCODE);
  EXPECT_TRUE(filter(&xdrs, source));
  const u_int size = xdr_getpos(&xdrs);
  xdr_destroy(&xdrs);
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), size, XDR_DECODE);
  EXPECT_TRUE(filter(&xdrs, target));
  EXPECT_EQ(xdr_getpos(&xdrs), size);
  xdr_destroy(&xdrs);
  return size;
}

VL_RELEASE sample(int32_t major)
{
  VL_RELEASE release{};
  release.major = major;
  release.minor = 1;
  release.bug = 3;
  std::strcpy(release.desc, "Velmor server");
  release.release = VL_CURRENT_RELEASE;
  release.reserved = 7;
  return release;
}

TEST(WireRelease, ImagesOfEachForm)
{
  const VL_RELEASE release = sample(9);
  Bytes image(VLS_RELEASE_IMAGE_SIZE, 0xee);
  VLS_put_release_image(&release, image.data());
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(&image[12])), "Velmor server");
  EXPECT_EQ(image[108] | image[109] << 8 | image[110] << 16, VL_CURRENT_RELEASE);
  EXPECT_EQ(image[112], 7);

  VL_RELEASE back{};
  back.reserved = -1;
  VLS_get_release_image(image.data(), VLS_FORM_83, &back);
  EXPECT_EQ(back.release, VL_CURRENT_RELEASE);
  EXPECT_EQ(back.reserved, -1); // not in the 8.3 image

  Bytes old(VLS_RELEASE_30_IMAGE_SIZE, 0);
  old[0] = 3;
  std::memcpy(&old[12], "abc", 3);
  old[76] = 0x30;
  old[77] = 0x75; // 30000
  VL_RELEASE old_back{};
  std::memset(old_back.desc, 'x', sizeof old_back.desc);
  VLS_get_release_image(old.data(), VLS_FORM_30, &old_back);
  EXPECT_EQ(old_back.major, 3);
  EXPECT_STREQ(old_back.desc, "abc");
  EXPECT_EQ(old_back.release, 30000);
}

TEST(WireRelease, XdrFormDependsOnTheMajorRelease)
{
  struct Case {
    int32_t major;
    bool_t (*filter)(XDR *, VL_RELEASE *);
    size_t size;
    int32_t reserved;
  };
  const Case cases[] = {
      {9, xdr_RELEASE, 12 + 4 + 16 + 4 + 4, 7},
      {9, xdr_RELEASE_83, 12 + 4 + 16 + 4, 0},
      {3, xdr_RELEASE, 12 + 64 * 4 + 4, 0},
  };
  for (const auto &c : cases) {
    VL_RELEASE release = sample(c.major);
    VL_RELEASE back{};
    EXPECT_EQ(xdr_round_trip(c.filter, &release, &back), c.size) << c.major;
    EXPECT_STREQ(back.desc, "Velmor server");
    EXPECT_EQ(back.release, VL_CURRENT_RELEASE);
    EXPECT_EQ(back.reserved, c.reserved);
  }
}

} // namespace

} // namespace wire_release_test
