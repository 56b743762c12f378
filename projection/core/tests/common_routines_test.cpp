#include "kpproj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

TEST(KindTest, TagPlusOnePassesOnlyItsOwnKind)
{
  KP_UNIT unit = kp_unit_new("Meter", 1.0);
  ASSERT_NE(unit, nullptr);
  unit->header.type = KP_TYPE_UNIT + 1;
  EXPECT_TRUE(kp_unit_p(unit));
  EXPECT_FALSE(kp_spheroid_p(unit));
  unit->header.type = KP_TYPE_UNIT | KP_TYPE_SPHEROID;
  EXPECT_FALSE(kp_unit_p(unit));
  EXPECT_FALSE(kp_spheroid_p(unit));
  unit->header.type = KP_TYPE_UNIT;
  kp_unit_del(unit);
  EXPECT_FALSE(kp_unit_p(nullptr));
}

TEST(Names, ConstructorsCutLongNamesTo63Characters)
{
  const std::string seventy(70, 'n');
  KP_PRIMEM primem = kp_primem_new(seventy.c_str(), 0.0);
  char name[KP_NAME_SIZE];
  kp_primem_name(primem, name);
  EXPECT_EQ(std::string(name), std::string(63, 'n'));
  kp_primem_del(primem);
}

TEST(Names, NameOfAnotherKindIsEmpty)
{
  KP_UNIT unit = kp_unit_new("Meter", 1.0);
  char name[KP_NAME_SIZE];
  std::memset(name, 'x', sizeof name);
  kp_parameter_name(reinterpret_cast<KP_PARAMETER>(unit), name);
  for (char c : name)
    EXPECT_EQ(c, '\0');
  kp_unit_name(unit, nullptr);
  kp_unit_del(unit);
}

TEST(Names, NamesThatWouldChangeTheTextAreRefused)
{
  for (const char *name : {"a\"b", "x]", "GEOGCS[y", "\"],UNIT[\"evil\",1.0"}) {
    EXPECT_EQ(kp_unit_new(name, 1.0), nullptr) << name;
    KP_PARAMETER parameter = kp_parameter_new("Height", 1.0);
    EXPECT_EQ(kp_parameter_name_set(parameter, name), 0) << name;
    kp_parameter_del(parameter);
  }
  KP_UNIT unit = kp_unit_new("Foot (US), survey", 0.3048006096012192);
  EXPECT_NE(unit, nullptr);
  kp_unit_del(unit);
}

TEST(Status, StatusIsStoredAndReadOnlyForTheKind)
{
  KP_DATUM datum = kp_datum_new("D", kp_spheroid_new("S", 6378137.0, 0.0));
  EXPECT_EQ(kp_datum_status(datum), KP_STATUS_BUILT);
  EXPECT_EQ(kp_datum_status_set(datum, 200), 1);
  EXPECT_EQ(kp_datum_status(datum), 200);
  EXPECT_EQ(kp_unit_status_set(reinterpret_cast<KP_UNIT>(datum), 4), 0);
  EXPECT_EQ(kp_unit_status(reinterpret_cast<KP_UNIT>(datum)), 0);
  kp_datum_del(datum);
}

TEST(Strings, CaseInsensitiveComparisonAndSearch)
{
  EXPECT_EQ(kp_strcmp_ci("Geogcs", "GEOGCS"), 0);
  EXPECT_EQ(kp_strcmp_ci("A", "b"), -1);
  EXPECT_EQ(kp_strcmp_ci("b", "A"), 1);
  EXPECT_EQ(kp_strcmp_ci("ab", "a"), 1);
  const char *text = "xxProjcs[";
  EXPECT_EQ(kp_strstr_ci(text, "PROJCS"), text + 2);
  EXPECT_EQ(kp_strstr_ci(text, ""), text);
  EXPECT_EQ(kp_strstr_ci(text, "GEOGCS"), nullptr);
  EXPECT_EQ(kp_strchr_ci(text, 'p'), text + 2);
  EXPECT_EQ(kp_strchr_ci(text, 0), text + std::strlen(text));
  EXPECT_EQ(kp_strchr_ci(text, 'z'), nullptr);
}

TEST(Strings, TrimRemovesTheWhiteSpaceSet)
{
  char a[] = "\t name \n";
  EXPECT_STREQ(kp_trimstring(a), "name");
  char b[] = " \b ";
  EXPECT_STREQ(kp_trimstring(b), "");
  char c[] = "in side";
  EXPECT_STREQ(kp_trimstring(c), "in side");
}

TEST(Strings, PathcatAddsOneSlash)
{
  char a[64] = "/data";
  char b[64] = "/data/";
  char c[64] = "";
  EXPECT_STREQ(kp_pathcat(a, "harn"), "/data/harn");
  EXPECT_STREQ(kp_pathcat(b, "harn"), "/data/harn");
  EXPECT_STREQ(kp_pathcat(c, "harn"), "/harn");
}

TEST(Memory, AllocateGivesZeroedBlocksAndRefusesSizesBelowOne)
{
  EXPECT_EQ(kp_allocate(0), nullptr);
  EXPECT_EQ(kp_allocate(-5), nullptr);
  auto *block = static_cast<unsigned char *>(kp_allocate(16));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(block[i], 0);
  kp_deallocate(block);
  kp_deallocate(nullptr);
}

TEST(ByteOrder, SwapsAndNan)
{
  uint32_t words[2] = {0x01020304u, 0xA0B0C0D0u};
  kp_swap4_int(words, 2);
  EXPECT_EQ(words[0], 0x04030201u);
  EXPECT_EQ(words[1], 0xD0C0B0A0u);
  kp_swap4_int(words, 0);
  EXPECT_EQ(words[0], 0x04030201u);

  double value = 1.5;
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  kp_swap8_dbl(&value, 1);
  uint64_t swapped;
  std::memcpy(&swapped, &value, sizeof swapped);
  EXPECT_EQ(swapped, __builtin_bswap64(bits));

  double nan = 0.0;
  kp_double_nan(&nan);
  EXPECT_TRUE(std::isnan(nan));
  std::memcpy(&bits, &nan, sizeof bits);
  EXPECT_EQ(bits, 0x7FF8000000000001ull);
}

TEST(Sequence, GrowsAndKeepsOrderAtBothEnds)
{
  KP_SEQ s = kp_create_seq(1, sizeof(char));
  ASSERT_NE(s, nullptr);
  for (char c : {'a', 'b', 'c'})
    ASSERT_TRUE(kp_seq_apptail(s, &c));
  const char d = 'd';
  ASSERT_TRUE(kp_seq_apphead(s, &d));
  EXPECT_EQ(kp_seq_length(s), 4);
  EXPECT_EQ(kp_vector_length(s->ring), 4);
  std::string order;
  for (int32_t i = 0; i < kp_seq_length(s); ++i) {
    char c;
    ASSERT_TRUE(kp_seq_get(s, i, &c));
    order += c;
  }
  EXPECT_EQ(order, "dabc");
  char c;
  EXPECT_FALSE(kp_seq_get(s, 4, &c));
  ASSERT_TRUE(kp_seq_remhead(s, &c));
  EXPECT_EQ(c, 'd');
  ASSERT_TRUE(kp_seq_remtail(s, &c));
  EXPECT_EQ(c, 'c');
  EXPECT_EQ(kp_seq_elemsize(s), 1);
  kp_destroy_seq(s);
}

TEST(Sequence, RemovingFromAnEmptySequenceFails)
{
  KP_SEQ s = kp_create_seq(2, 8);
  double value;
  EXPECT_FALSE(kp_seq_remhead(s, &value));
  EXPECT_FALSE(kp_seq_remtail(s, &value));
  EXPECT_EQ(kp_seq_length(s), 0);
  kp_destroy_seq(s);
  EXPECT_EQ(kp_create_seq(0, 8), nullptr);
  EXPECT_EQ(kp_create_vector(3, 0), nullptr);
}

TEST(Vector, BoundsAreChecked)
{
  KP_VECTOR v = kp_create_vector(2, sizeof(int));
  int value = 7;
  EXPECT_TRUE(kp_vector_set(v, 1, &value));
  EXPECT_FALSE(kp_vector_set(v, 2, &value));
  EXPECT_FALSE(kp_vector_get(v, -1, &value));
  int out = 0;
  EXPECT_TRUE(kp_vector_get(v, 0, &out));
  EXPECT_EQ(out, 0);
  kp_destroy_vector(v);
}

const char *test_folder()
{
  return "/from/callback";
}

TEST(Folders, CallbackWinsOverEnvironment)
{
  unsetenv("KPDATAHOME");
  EXPECT_EQ(kp_get_datahome(), nullptr);
  setenv("KPOBJEDITHOME", "/from/env", 1);
  EXPECT_STREQ(kp_get_objedithome(), "/from/env");
  kp_objedithome_setfunc(test_folder);
  EXPECT_STREQ(kp_get_objedithome(), "/from/callback");
  kp_objedithome_setfunc(nullptr);
  unsetenv("KPOBJEDITHOME");
  EXPECT_STREQ(kp_version(), "Kartopro Version 9.0 (Mar  3 2005)");
}

} // namespace
