#include "export/helpers/vlmx_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

TEST(ExportHelpers, DecodesShapeTypeLetters)
{
  struct Case {
    const char *text;
    int32_t flags;
  } cases[] = {{"npl+", 0x4000B}, {"npx", 0}, {"", 0}, {"aAc3MBWQS", 0xF690010}};
  for (const Case &c : cases)
    EXPECT_EQ(VLS_decode_entity_mask(c.text), c.flags) << c.text;
}

TEST(ExportHelpers, EncodesShapeTypesWithoutStorageLetters)
{
  char text[VLMX_EMASK_SIZE];
  VLS_encode_emask(0x4001F, text);
  EXPECT_STREQ(text, "npsla+");
  VLS_encode_emask(0x1000000 | 0x2, text);
  EXPECT_STREQ(text, "p");
  VLS_encode_emask(0, text);
  EXPECT_STREQ(text, "");
}

TEST(ExportHelpers, Encodes21MaskKeepingLinesAndRingsUnderN)
{
  char text[VLMX_EMASK_SIZE];
  VLS_encode21_emask(0x2001F, text);
  EXPECT_STREQ(text, "lrN");
  VLS_encode21_emask(0x1007F, text);
  EXPECT_STREQ(text, "pslrPDC3");
  EXPECT_STREQ(VLS_decode21_entity_str(6), "Donut Polygon");
  EXPECT_STREQ(VLS_decode21_entity_str(8), "Unknown Type");
}

TEST(ExportHelpers, GeometryTypeOfShapeTypes)
{
  struct Case {
    int32_t flags;
    int32_t code;
  } cases[] = {{0x2, 20},  {0x40002, 28}, {0x4, 22}, {0x8 | 0x4, 22}, {0x40008, 29},
               {0x10, 24}, {0x40010, 30}, {0, 31},   {0x12, 31},      {0x1, 31}};
  for (const Case &c : cases) {
    int32_t code = 0;
    ASSERT_EQ(VLS_eflags_to_geo_type(c.flags, &code), 0);
    EXPECT_EQ(code, c.code) << std::hex << c.flags;
  }
}

TEST(ExportHelpers, InvalidFeatureStatuses)
{
  for (int32_t status : {-27, -82, -147, -150, -155})
    EXPECT_TRUE(VLS_invalid_feature(status)) << status;
  for (int32_t status : {0, -1, -146, -156, -28})
    EXPECT_FALSE(VLS_invalid_feature(status)) << status;
}

TEST(ExportHelpers, GeneratesLegalColumnNames)
{
  struct Case {
    const char *source;
    const char *prefix;
    const char *name;
    VL_ERROR_CODE status;
  } cases[] = {{"ORDER", nullptr, "ORDER", -292}, {"ORDER", "", "ORDER", -292},
               {"order", "X_", "X_order", 0},     {"ORDER", "X_", "X_ORDER", 0},
               {"A-B#C", nullptr, "A_B_C", 0},    {"ORDERS", nullptr, "ORDERS", 0}};
  for (const Case &c : cases) {
    char name[VLMX_COLUMN_NAME_SIZE] = "junk";
    EXPECT_EQ(VLS_ColName_Generate(name, c.source, c.prefix), c.status) << c.source;
    EXPECT_STREQ(name, c.name);
  }
  char name[VLMX_COLUMN_NAME_SIZE];
  EXPECT_EQ(VLS_ColName_Generate(name, nullptr, nullptr), -65);
}

TEST(ExportHelpers, KeywordsIgnoreCase)
{
  EXPECT_TRUE(VLS_is_sql_keyword("select"));
  EXPECT_TRUE(VLS_is_sql_keyword("WORK"));
  EXPECT_TRUE(VLS_is_sql_keyword("Authorization"));
  EXPECT_FALSE(VLS_is_sql_keyword("SELECTED"));
  EXPECT_FALSE(VLS_is_sql_keyword(""));
}

TEST(ExportHelpers, ListsMissingPrivilegesOfAnOpcode)
{
  struct Case {
    int32_t opcode;
    uint32_t privileges;
    VL_ERROR_CODE status;
    const char *text;
  } cases[] = {{7, 2, -25, "Insert,Update"},
               {2, 0, -25, "Insert,Delete"},
               {5, 0, -25, "Delete,Select"},
               {6, 4 | 2, 0, ""},
               {1, 8, 0, ""},
               {4, 0, 0, ""}};
  for (const Case &c : cases) {
    char text[VLMX_ACCESS_TEXT_SIZE];
    EXPECT_EQ(VLS_opcode_verify_access(c.opcode, c.privileges, text), c.status) << c.opcode;
    EXPECT_STREQ(text, c.text);
  }
}

TEST(ExportHelpers, LargestStringSizeByDbms)
{
  struct Case {
    int32_t type;
    int32_t dbms;
    int32_t size;
  } cases[] = {{5, 1, 4000}, {5, 2, 32767}, {5, 4, 32672}, {5, 8, 32672}, {5, 5, 8000},
               {5, 3, 255},  {5, -1, 255},  {2, 8, 0},     {14, 1, 0}};
  for (const Case &c : cases)
    EXPECT_EQ(VLS_ColType_get_dbms_maxsize(c.type, c.dbms), c.size) << c.type << "/" << c.dbms;
}

TEST(ExportHelpers, NameSlotsAreWidthRoundedDownPlusFour)
{
  for (auto [width, slot] : {std::pair{32, 36}, {259, 260}, {1, 4}}) {
    char **names = nullptr;
    ASSERT_EQ(VLS_alloc_colnames(3, width, &names), 0);
    EXPECT_EQ(names[1] - names[0], slot);
    EXPECT_EQ(names[2] - names[1], slot);
    EXPECT_STREQ(names[2], "");
    std::free(names);
  }
  char **names = nullptr;
  EXPECT_EQ(VLS_alloc_colnames(0, 32, &names), -66);
}

TEST(ExportHelpers, FindsColumnsByNameAndType)
{
  VL_COLUMN_DEF columns[3] = {
      {"ID", 2, 4, 0, 0, 3}, {"Shape", 8, 0, 0, 1, 3}, {"NAME", 5, 20, 0, 1, 3}};
  EXPECT_EQ(VLS_get_coldefs_id("shape", 3, columns), 1);
  EXPECT_EQ(VLS_get_coldefs_id("none", 3, columns), -1);
  EXPECT_EQ(VLS_get_coldefs_id("", 3, columns), -1);
  char name[32];
  EXPECT_EQ(VLS_get_spatial_column(name, 3, columns), 0);
  EXPECT_STREQ(name, "Shape");
  EXPECT_EQ(VLS_get_spatial_column(name, 1, columns), -1);
  const char *names[3];
  ASSERT_EQ(VLS_assign_colnames(3, columns, names), 0);
  EXPECT_EQ(VLS_get_colnames_id("name", 3, const_cast<char *const *>(names)), 2);
}

TEST(ExportHelpers, FreeingABlobEmptiesIt)
{
  VLMX_BLOB blob{5, std::malloc(5)};
  EXPECT_EQ(VLS_free_clob_info(&blob), 0);
  EXPECT_EQ(blob.length, 0);
  EXPECT_EQ(blob.data, nullptr);
}

} // namespace
