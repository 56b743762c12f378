#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "vlm_list.h"
#include "vlm_shape.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

TEST(CompressedFeatureDump, HeaderBufferAndAnnotation)
{
  VL_SHAPE shape{};
  shape.geometry.reserved[1] = 77;
  shape.geometry.numPoints = 1;
  shape.geometry.kind = GK_SHAPE_POINT;
  // Payload length 2, annotation block flagged, then the payload.
  const unsigned char bytes[] = {0x02, 0, 0, 0, 0, VLS_COMP_ANNOTATION, 0, 0, 0x04, 0x06};
  shape.compressed = static_cast<unsigned char *>(malloc(sizeof bytes));
  memcpy(shape.compressed, bytes, sizeof bytes);
  shape.compressed_capacity = sizeof bytes;
  ASSERT_EQ(VLS_anno_create(&shape.anno), 0);
  strcpy(shape.anno->text, "Main St");

  EXPECT_EQ(printed([&](FILE *s) { VL_list_compressed_feature(s, &shape, "\t"); }),
            "\tFeature ID:     77\n"
            "\tNumOfPts:       1\n"
            "\tEntity:         Point       \n"
            "\tBuffer:\n"
            "          BufferInfo:\t[10/10]\n"
            "          BufferInHex:\t\"02000000000400000406\"\n"
            "\tAnno Text:      \"Main St\"\n");

  shape.compressed[5] = 0; // no annotation block: no text line
  EXPECT_EQ(printed([&](FILE *s) { VL_list_compressed_feature(s, &shape, ""); }).find("Anno"),
            std::string::npos);
  VLS_comp_feature_free(&shape);
}

} // namespace
