#include "vlm_list.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

TEST(Indent, BlankIndent)
{
  const struct {
    const char *base;
    int32_t n;
    int32_t width;
  } cases[] = {{"\t", 2, 10}, {"", 0, 0}, {nullptr, 2, 2}, {"ab", -5, 0}, {"x\ty", 1, 11}};
  for (const auto &c : cases) {
    char output[VLS_INDENT_SIZE] = "junk";
    EXPECT_EQ(VLS_make_blank_indent(c.base, output, c.n), c.width);
    EXPECT_EQ(std::string(output), std::string(static_cast<size_t>(c.width), ' '));
  }
}

TEST(Indent, Indent)
{
  const struct {
    const char *base;
    int32_t n;
    const char *output;
    int32_t result;
  } cases[] = {
      {"          ", 7, "\t\t ", 17},
      {"ab", -1, "a", 1},
      {"ab", 9, "ab\t ", 11},
      {"ab", 3, "ab   ", 5},
      {"ab", 0, "ab", 2},
      {"ab", -7, "", 0},
      {"\t", -8, "", 0},
      {"", 8, "\t", 8},
  };
  for (const auto &c : cases) {
    char output[VLS_INDENT_SIZE] = "junk";
    EXPECT_EQ(VLS_make_indent(output, c.base, c.n), c.result) << c.base << " " << c.n;
    EXPECT_STREQ(output, c.output) << c.base << " " << c.n;
  }
  EXPECT_EQ(VLS_make_indent(nullptr, "ab", 3), 0);
}

TEST(QuotedString, CutsLongTexts)
{
  EXPECT_STREQ(VLS_sstr(nullptr), "<null>");
  EXPECT_STREQ(VLS_sstr("abc"), "\"abc\"");
  const std::string exact(1024, 'x');
  EXPECT_EQ(VLS_sstr(exact.c_str()), "\"" + exact + "\"");
  const std::string long_text = std::string(1024, 'a') + std::string(976, 'b');
  EXPECT_EQ(VLS_sstr(long_text.c_str()), "\"" + std::string(1024, 'a') + "...\"");
}

TEST(Buffers, HexAndText)
{
  const unsigned char bytes[] = {0x00, 0x1F, 0xAB, 0xFF};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_hex_buffer(s, bytes, 4, 25, "> "); }),
            "> BufferInfo:\t[4/4]\n> BufferInHex:\t\"001FABFF\"\n");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_hex_buffer(s, bytes, 4, 2, nullptr); }),
            "BufferInfo:\t[2/4]\nBufferInHex:\t\"001F...\"\n");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_hex_buffer(s, nullptr, 9, 25, ""); }),
            "BufferInfo:\t[9/9]\nBufferInHex:\t<null>\n");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_txt_buffer(s, "abcdef", 6, 3, "\t"); }),
            "\tBufferInfo:\t[3/6]\n\tBufferText:\t\"abc...\"\n");
}

TEST(Decoders, Words)
{
  EXPECT_STREQ(VLS_get_col_type_str(33), "VL_GEOMETRY");
  EXPECT_STREQ(VLS_get_col_type_str(17), "");
  EXPECT_STREQ(VLS_get_col_type_str(34), "UNKNOWN");
  EXPECT_STREQ(VLS_get_col_type_str(-1), "UNKNOWN");
  EXPECT_STREQ(VLS_get_rowid_type_str(1), "VLM ");
  EXPECT_STREQ(VLS_get_rowid_type_str(4), " ?  ");
  EXPECT_STREQ(VLS_get_rowid_type_str(-1), " ?  ");
  EXPECT_STREQ(VLS_get_pixel_type_str(8 * 8 + 1), "8BIT_S");
  EXPECT_STREQ(VLS_get_pixel_type_str(32 * 8 + 2), "32BIT_REAL");
  EXPECT_STREQ(VLS_get_pixel_type_str(3 * 8), "Unknown");
  EXPECT_STREQ(VLS_decode_entity(260), "MultiSimpleLine");
  EXPECT_STREQ(VLS_decode_entity(3), "Unknown Type");
}

TEST(Decoders, EntityLettersRoundTrip)
{
  char letters[VLS_DECODE_SIZE];
  EXPECT_STREQ(VLS_decode_eflags(1 | 8 | 0x10000 | 0x40000, letters), "nl3+");
  int32_t entity = 0;
  EXPECT_EQ(VLS_encode_eflags(letters, &entity), 0);
  EXPECT_EQ(entity, 1 | 8 | 0x10000 | 0x40000);
  EXPECT_EQ(VLS_encode_eflags("N", &entity), 0);
  EXPECT_EQ(static_cast<uint32_t>(entity), 0x80000000u);
  entity = 5;
  EXPECT_EQ(VLS_encode_eflags("nx", &entity), -66);
  EXPECT_EQ(entity, 5);
  EXPECT_EQ(VLS_encode_eflags("", &entity), 0);
  EXPECT_EQ(entity, 0);
}

TEST(Decoders, StoragePrivilegesAndIndex)
{
  char text[VLS_DECODE_SIZE];
  EXPECT_STREQ(VLS_decode_storage_type(0x08000000 | 0x04000000, text), "Spatial, SQL_External");
  EXPECT_STREQ(VLS_decode_storage_type(0x04000000, text), "SQL");
  EXPECT_STREQ(VLS_decode_storage_type(0, text), "Unknown");
  EXPECT_STREQ(VLS_decode_privileges(2 | 16, text), "SELECT, DELETE");
  EXPECT_STREQ(VLS_decode_privileges(0, text), "<None>");

  const struct {
    int32_t kind;
    double g0, g1, g2;
    int32_t names;
    const char *text;
  } cases[] = {
      {1, 1000, 0, 5000, 1, "SPIDX_GRID,GRID0=1000"},
      {1, 1000, 0, 5000, 0, "SPIDX_GRID,1000,5000"},
      {1, 0, 0, 0, 1, "SPIDX_GRID"},
      {1, 2.5, 10, 40, 1, "SPIDX_GRID,GRID0=2.5,GRID1=10,GRID2=40"},
      {-3, 8, 0, 0, 1, "SPIDX_FIXED,SDO_LEVEL=8"},
      {-4, 8, 12, 0, 0, "SPIDX_HYBRID,8,12"},
      {-2, 0, 0, 0, 1, "SPIDX_RTREE"},
      {7, 0, 0, 0, 1, "SPIDX_UNKNOWN"},
  };
  for (const auto &c : cases)
    EXPECT_STREQ(VLS_decode_spatial_index_parameters(c.kind, c.g0, c.g1, c.g2, c.names, text),
                 c.text);
}

TEST(BandWords, TypesAndFlags)
{
  EXPECT_EQ(
      printed([](FILE *s) { VL_list_raster_band_types(s, (65u << 16) | (2u << 10), 1, "-"); }),
      "-Band Types (Hex):     00410800x\n"
      "- Pixel Type:          8BIT_S \n"
      "- Compression Type:    JPEG\n");
  EXPECT_EQ(printed([](FILE *s) { VL_list_raster_band_flags(s, (3u << 16) | 0x6000 | 2, 0, ""); }),
            "Band Flags:\n"
            " Max Level:           3\n"
            " Skip Level One:      Yes\n"
            " Interpolation:       BILINEAR\n"
            " Colormap:            Yes\n");
}

} // namespace
