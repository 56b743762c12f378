#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "vlm_compressed_feature_values.h"
#include "vlm_xdr_transport.h"

#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace compressed_feature_values_test
{

namespace
{

TEST(CompressedFeatureValues, ShapeWithoutBufferTakesSixteenBytes)
{
  VL_SHAPE shape{};
  shape.geometry.reserved[1] = 42;
  SocketPair pair;
  SO_IO *io = SO_create(&pair.near, 0, 0, nullptr);
  ASSERT_EQ(SO_write_compressed_feature(io, &shape), 0);
  SO_destroy(io);
  EXPECT_EQ(pair.receive_at_far(16), std::string("\x2a\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(pair.at_far(), 0);

  XDR *x = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
  ASSERT_EQ(XDR_write_compressed_feature(x, &shape), 0);
  ASSERT_EQ(XDR_flush(x), 0);
  XDR_destroy(x, 0);
  EXPECT_EQ(pair.receive_at_far(20), std::string("\x80\0\0\x10\0\0\0\x2a", 8) + std::string(12, '\0'));
}

/* A buffer whose flags announce an annotation is followed by its text; the
 * reader grows the shape's buffer and fills the annotation record. */
TEST(CompressedFeatureValues, ReaderGrowsTheBufferAndTakesTheAnnotation)
{
  std::string buffer("\0\0\0\0\0\x04\0\0", 8);
  buffer[5] = VLS_COMP_ANNOTATION;
  SocketPair pair;
  pair.send_from_far(std::string("\7\0\0\0\1\0\0\0\1\0\0\0\x08\0\0\0", 16) + buffer +
                     std::string("\4\0\0\0abc\0", 8));
  VL_SHAPE shape{};
  ASSERT_EQ(VLS_anno_create(&shape.anno), 0);
  SO_IO *io = SO_create(&pair.near, 0, 0, nullptr);
  ASSERT_EQ(SO_read_compressed_feature(io, &shape), 0);
  EXPECT_EQ(shape.geometry.reserved[1], 7u);
  EXPECT_EQ(shape.compressed_capacity, 8);
  EXPECT_STREQ(shape.anno->text, "abc");
  SO_destroy(io);
  std::free(shape.compressed);
  VLS_anno_free(shape.anno);
}

TEST(CompressedFeatureValues, PeerSizesOutOfBoundsAreRefused)
{
  for (const std::string &size : {std::string("\5\0\0\0", 4), std::string("\xff\xff\xff\x7f", 4),
                                 std::string("\xff\xff\xff\xff", 4)}) {
    SocketPair pair;
    pair.send_from_far(std::string(12, '\0') + size);
    VL_SHAPE shape{};
    SO_IO *io = SO_create(&pair.near, 0, 0, nullptr);
    EXPECT_EQ(SO_read_compressed_feature(io, &shape), -1);
    EXPECT_EQ(shape.compressed, nullptr);
    SO_destroy(io);
  }
}

} // namespace

} // namespace compressed_feature_values_test
