// The fixed answers about the database, the identifier check and the
// case mapping of names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/upper_case.h"
#include "vlm_dbms.h"

namespace
{

struct NameList {
  int32_t count = -1;
  char **names = nullptr;
  ~NameList()
  {
    DB_dbms_free_name_list(count, names);
  }
};

TEST(DbmsProperties, FunctionNamesByFunctionId)
{
  NameList list;
  ASSERT_EQ(DB_dbms_get_function_name(&list.count, &list.names), 0);
  ASSERT_EQ(list.count, 57);
  EXPECT_STREQ(list.names[0], "UPPER");
  EXPECT_STREQ(list.names[12], "NONE");
  EXPECT_STREQ(list.names[23], "TRUNC");
  EXPECT_STREQ(list.names[44], "SUM");
  EXPECT_STREQ(list.names[49], "%");
  EXPECT_STREQ(list.names[50], "_");
  EXPECT_STREQ(list.names[51], "\"");
  EXPECT_STREQ(list.names[52], "\"");
  EXPECT_STREQ(list.names[55], "ESCAPE");
  EXPECT_STREQ(list.names[56], "");
  EXPECT_EQ(DB_dbms_get_function_name(&list.count, nullptr), -66);
}

TEST(DbmsProperties, ReservedWordsKeepTheirOrderAndSpelling)
{
  NameList list;
  ASSERT_EQ(DB_dbms_get_reserved_keyword_list(&list.count, &list.names), 0);
  ASSERT_EQ(list.count, 115);
  EXPECT_STREQ(list.names[0], "ACCESS");
  EXPECT_STREQ(list.names[19], "CONECT");
  EXPECT_STREQ(list.names[56], "MAXEXTENT");
  EXPECT_STREQ(list.names[75], "PCTREE");
  EXPECT_STREQ(list.names[114], "WITH");
  for (int32_t i = 0; i < list.count; ++i)
    EXPECT_LT(std::strlen(list.names[i]), 32u);
  EXPECT_EQ(DB_dbms_get_reserved_keyword_list(nullptr, &list.names), -66);
}

TEST(DbmsProperties, FixedAnswers)
{
  char text[64];
  ASSERT_EQ(DB_dbms_get_name(text), 0);
  EXPECT_STREQ(text, "Oracle");
  EXPECT_EQ(DB_dbms_get_properties(), 0x37006f);
  EXPECT_EQ(DB_dbms_get_id(), 1);
  int32_t rules = 0;
  char separators[4] = "xxx";
  ASSERT_EQ(DB_dbms_get_qualify_rules(&rules, separators), 0);
  EXPECT_EQ(rules, 53);
  EXPECT_EQ(std::string(separators, 4), std::string(" ..\0", 4));
  EXPECT_EQ(DB_dbms_get_qualify_rules(nullptr, separators), -66);
  EXPECT_EQ(DB_dbms_is_case_sensitive(), 0);
  ASSERT_EQ(DB_dbms_get_nlsenv(text), 0);
  EXPECT_STREQ(text, "NLS_LANG");
  EXPECT_EQ(DB_database_use(nullptr, "other"), -1008);
  char **databases = reinterpret_cast<char **>(text);
  int32_t count = 5;
  ASSERT_EQ(DB_database_list(nullptr, &databases, &count), 0);
  EXPECT_EQ(databases, nullptr);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(DB_database_version_get(nullptr, text), 0);
  EXPECT_STREQ(text, "To be implemented.");
  EXPECT_EQ(DB_initialize_new_thread(), 0);

  NameList attributes;
  int32_t first = 7;
  ASSERT_EQ(DB_dbms_shape_attr_name(&first, &attributes.count, &attributes.names), 0);
  EXPECT_EQ(first, 0);
  ASSERT_EQ(attributes.count, 14);
  for (int32_t i = 0; i < attributes.count; ++i)
    EXPECT_STREQ(attributes.names[i], "");

  VL_LAYERINFO layer{};
  std::strcpy(layer.spatial_column, "SHAPE");
  EXPECT_STREQ(DB_get_feature_identifier(&layer, text), "SHAPE");
}

TEST(DbmsProperties, IdentifierCheck)
{
  struct Case {
    const char *name;
    VL_ERROR_CODE expected;
  } cases[] = {
      {"Road_1$", 0},   {"\"Road", 0},   {"", 0},          {"a.b#c@d", 0},   {"1road", -322},
      {"road-1", -322}, {"_road", -322}, {"road 1", -322}, {"ro\xe9", -322},
  };
  for (const Case &c : cases)
    EXPECT_EQ(DB_check_identifier(nullptr, c.name), c.expected) << c.name;
  EXPECT_EQ(DB_check_identifier(nullptr, nullptr), 0);
  const std::string long_name = "r" + std::string(400, 'a');
  EXPECT_EQ(DB_check_identifier(nullptr, long_name.c_str()), 0);
  EXPECT_EQ(DB_check_identifier(nullptr, (long_name + "-").c_str()), -322);
}

TEST(DbmsProperties, IdentifierCheckSkipsMultibyteCharacters)
{
  CODEPAGE codepage{};
  codepage.native.number = CODEPAGE_SJIS;
  codepage.native.width = 2;
  codepage.client = codepage.native;
  DB_INSTANCE instance{};
  instance.init.codepage = &codepage;
  // A two-byte Shift-JIS character whose trail byte is '-' stays whole.
  EXPECT_EQ(DB_check_identifier(&instance, "a\x81-b"), 0);
  EXPECT_EQ(DB_check_identifier(&instance, "a-b"), -322);
}

TEST(DbmsProperties, HighBytesOfRightToLeftCodepages)
{
  CODEPAGE codepage{};
  codepage.native.number = 44; // 1256
  codepage.native.width = 1;
  codepage.client = codepage.native;
  DB_INSTANCE instance{};
  instance.init.codepage = &codepage;
  EXPECT_EQ(DB_check_identifier(&instance, "ab\xc8"), -322);
  codepage.client.number = 43; // 1255: the direction marks are name characters
  EXPECT_EQ(DB_check_identifier(&instance, "ab\xfd\xfe"), 0);
}

TEST(DbmsProperties, CaseMappingOfNames)
{
  char text[16] = "Road_1";
  EXPECT_STREQ(UPPERCASE(nullptr, text, sizeof text), "ROAD_1");
  EXPECT_STREQ(LOWERCASE(nullptr, text, sizeof text, 0), "road_1");
  EXPECT_STREQ(LOWERCASE(nullptr, text, sizeof text, 1), "road_1");
}

} // namespace

namespace
{

TEST(DbmsProperties, ShapeAttributeNamesNeedAKnownAttribute)
{
  DB_INSTANCE instance{};
  char name[DB_SHAPE_ATTRIBUTE_NAME_SIZE] = "x";
  for (int32_t attribute : {-1, DB_DBMS_SHAPE_ATTRIBUTE_COUNT})
    EXPECT_EQ(DB_dbms_shape_attr_name_resolve(&instance, "ROADS", "SHAPE", attribute, name), -66);
  EXPECT_EQ(DB_dbms_shape_attr_name_resolve(&instance, nullptr, "SHAPE", 2, name), -66);
}

} // namespace
