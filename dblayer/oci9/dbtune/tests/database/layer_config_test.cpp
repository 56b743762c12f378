// The layer storage record read from VLM.DBTUNE.
#include <gtest/gtest.h>

#include <memory>

#include "dbtune/layer_config.h"
#include "dbtune/tests/database/dbtune_fixture.h"

namespace vlmdb::test
{
namespace
{

class LayerConfigRead : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
  }
  void SetUp() override
  {
    set_keyword("DEFAULTS",
                {{"F_STORAGE", "PCTFREE 5"}, {"S_STORAGE", "PCTFREE 6"}, {"SDO_INDEX", "HYBRID"}});
    set_keyword("LAYERS_SCOTT", {{"F_STORAGE", "PCTFREE 9"}});
    instance.open_test_user();
  }
  void TearDown() override
  {
    set_keyword("DEFAULTS", {});
    set_keyword("LAYERS_SCOTT", {});
  }
  Instance instance;
  std::unique_ptr<DB_LAYER_CONFIG> config = std::make_unique<DB_LAYER_CONFIG>();
};

TEST_F(LayerConfigRead, KeywordCompletedFromDefaults)
{
  ASSERT_EQ(db_read_layer_config(instance.get(), config.get(), "layers_scott"), 0);
  EXPECT_EQ(config->found_count, 100 + 3);
  EXPECT_STREQ(config->F_STORAGE, "PCTFREE 9");
  EXPECT_STREQ(config->S_STORAGE, "PCTFREE 6");
  EXPECT_STREQ(config->SDO_INDEX, "HYBRID");
}

TEST_F(LayerConfigRead, KeywordWithoutRowsOfItsOwnHasOnlyDefaults)
{
  ASSERT_EQ(db_read_layer_config(instance.get(), config.get(), "NO_SUCH_KEYWORD"), 0);
  EXPECT_EQ(config->found_count, 3);
  EXPECT_LT(config->found_count, DB_LAYER_CONFIG_KEYWORD_FOUND);
  EXPECT_STREQ(config->F_STORAGE, "PCTFREE 5");
}

TEST_F(LayerConfigRead, EmptyKeywordReadsDefaults)
{
  ASSERT_EQ(db_read_layer_config(instance.get(), config.get(), ""), 0);
  EXPECT_EQ(config->found_count, 3);
  EXPECT_STREQ(config->F_STORAGE, "PCTFREE 5");
}

} // namespace
} // namespace vlmdb::test
