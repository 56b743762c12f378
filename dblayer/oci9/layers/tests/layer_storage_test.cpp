// Storage kinds decoded from layer flags, and feature tables named in
// grants.
#include "core/layer_storage.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "layers/access/privilege_words.h"

namespace
{

TEST(LayerStorage, TheFirstKindOfTheFlagsInTheDecodersOrder)
{
  const struct {
    uint32_t flags;
    int32_t kind;
  } cases[] = {
      {0x08800000, DB_LAYER_STORAGE_TOPOLOGY}, {0x04000000, DB_LAYER_STORAGE_INVALID},
      {0x11000000, DB_LAYER_STORAGE_BINARY},   {0x18000000, DB_LAYER_STORAGE_BLOB},
      {0x0a000000, DB_LAYER_STORAGE_SDO},      {0x22000012, DB_LAYER_STORAGE_WKB},
      {0x80000000, DB_LAYER_STORAGE_INVALID},  {0, DB_LAYER_STORAGE_INVALID},
  };
  for (const auto &c : cases)
    EXPECT_EQ(db_layer_storage_kind_of(static_cast<int32_t>(c.flags)), c.kind)
        << std::hex << c.flags;
}

TEST(PrivilegeWords, FeatureTablesAreFAndDigitsOnly)
{
  const struct {
    const char *table;
    int32_t layer_id;
  } cases[] = {{"F12", 12},         {"f7", 7},           {"F", -1}, {"F1X", -1},
               {"FEATURES", -1},    {"S12", -1},         {"", -1},  {"F2147483647", 2147483647},
               {"F2147483648", -1}, {"F99999999999", -1}};
  for (const auto &c : cases)
    EXPECT_EQ(db_feature_table_layer_id(c.table), c.layer_id) << c.table;
}

TEST(PrivilegeWords, OnlyTheFourNamesCountAndExactly)
{
  EXPECT_EQ(db_privilege_bit("SELECT"), 2);
  EXPECT_EQ(db_privilege_bit("UPDATE"), 4);
  EXPECT_EQ(db_privilege_bit("INSERT"), 8);
  EXPECT_EQ(db_privilege_bit("DELETE"), 16);
  EXPECT_EQ(db_privilege_bit("select"), 0);
  EXPECT_EQ(db_privilege_bit("REFERENCES"), 0);
  EXPECT_EQ(DB_PRIVILEGE_ALL, 0x1e);
}

} // namespace
