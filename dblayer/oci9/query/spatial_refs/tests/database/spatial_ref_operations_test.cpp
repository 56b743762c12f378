// Spatial reference rows created, read, altered and deleted through the
// server package vlm.sref_util.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "gk_coordref.h"
#include "layers/tests/database/layers_connection.h"
#include "query/spatial_refs/sref_blocks.h"
#include "vlm_dbspatialref.h"

namespace vlmdb::test
{
namespace
{

// A record owning its coordinate reference.
struct Reference {
  explicit Reference(const char *srtext = "GEOGCS[\"x\"]", int32_t auth_srid = 0)
  {
    EXPECT_EQ(GkCoordRefCreate(&record.coordref), 0);
    std::memcpy(record.tag, "SrF", 4);
    std::snprintf(record.description, sizeof record.description, "roads");
    record.auth_srid = auth_srid;
    VL_COORDREF &c = *record.coordref;
    c.falseX = -400;
    c.falseY = 0.5;
    c.xyUnits = 1000;
    c.zUnits = c.mUnits = 1;
    if (srtext)
      c.text = strdup(srtext);
  }
  ~Reference()
  {
    if (record.coordref)
      GkCoordRefFree(record.coordref);
  }
  Reference(const Reference &) = delete;
  Reference &operator=(const Reference &) = delete;
  VL_SPATIALREF record{};
};

std::string column(const std::string &what, int32_t srid)
{
  return superuser("SELECT " + what + " FROM vlm.spatial_references WHERE srid = " +
                   std::to_string(srid));
}

class SpatialRefOperations : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
  }

  LayersConnection c;
};

TEST_F(SpatialRefOperations, AnEqualReferenceWithoutAuthoritySridAnswersItsSrid)
{
  Reference first;
  ASSERT_EQ(DB_spatial_ref_create(c.get(), &first.record), 0) << c->error.err_msg2;
  EXPECT_EQ(first.record.srid, 1);
  EXPECT_EQ(column("description || '|' || srtext", 1), "roads|GEOGCS[\"x\"]");

  Reference again;
  EXPECT_EQ(DB_spatial_ref_create(c.get(), &again.record), -254);
  EXPECT_EQ(again.record.srid, 1);

  Reference authority("GEOGCS[\"x\"]", 4326);
  ASSERT_EQ(DB_spatial_ref_create(c.get(), &authority.record), 0) << c->error.err_msg2;
  EXPECT_EQ(authority.record.srid, 2);
  EXPECT_EQ(column("auth_srid", 2), "4326");
}

TEST_F(SpatialRefOperations, AnEqualRowAddedWhileWaitingForTheLockIsFound)
{
  LayersConnection holder;
  ASSERT_EQ(holder.status, 0);
  ASSERT_EQ(db_sref_lock(holder.get()), 0);
  Reference waiting;
  auto created = std::async(std::launch::async,
                            [&] { return DB_spatial_ref_create(c.get(), &waiting.record); });
  // The creation found no row and now waits for the table lock.
  for (int32_t tries = 0; tries < 500; ++tries) {
    if (superuser("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'") != "0")
      break;
    std::this_thread::yield();
  }
  Reference first;
  first.record.srid = 1;
  ASSERT_EQ(db_sref_insert(holder.get(), &first.record), 0) << holder->error.err_msg2;
  ASSERT_EQ(db_transaction_commit(holder.get()), 0);
  EXPECT_EQ(created.get(), -254);
  EXPECT_EQ(waiting.record.srid, 1);
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.spatial_references"), "1");
}

TEST_F(SpatialRefOperations, ARowReadBackOwnsANewCoordinateReference)
{
  add_spatial_reference(5, 1000, "UNKNOWN");
  Reference stored("PROJCS[\"p\"]");
  ASSERT_EQ(DB_spatial_ref_create(c.get(), &stored.record), 0);
  ASSERT_EQ(stored.record.srid, 6);

  Reference read(nullptr);
  ASSERT_EQ(DB_spatial_ref_get_info(c.get(), 6, &read.record), 0) << c->error.err_msg2;
  EXPECT_EQ(read.record.srid, 6);
  EXPECT_EQ(read.record.coordref->srid, 6);
  EXPECT_STREQ(read.record.description, "roads");
  EXPECT_STREQ(read.record.coordref->text, "PROJCS[\"p\"]");
  EXPECT_EQ(read.record.coordref->falseX, -400);
  const double stored_round = read.record.coordref->xyRound;
  EXPECT_GT(stored_round, 0);

  ASSERT_EQ(DB_spatial_ref_get_info(c.get(), 5, &read.record), 0);
  EXPECT_EQ(read.record.coordref->text, nullptr);
  Reference fresh(nullptr);
  EXPECT_EQ(read.record.coordref->xyRound, fresh.record.coordref->xyRound);
  EXPECT_NE(read.record.coordref->xyRound, stored_round);
  EXPECT_EQ(DB_spatial_ref_get_info(c.get(), 7, &read.record), -255);

  VL_SPATIALREF *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(DB_spatial_ref_get_info_list(c.get(), &list, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0].srid + list[1].srid, 11);
  for (int32_t i = 0; i < count; ++i)
    GkCoordRefFree(list[i].coordref);
  std::free(list);
  EXPECT_EQ(DB_spatial_ref_get_info_list(c.get(), nullptr, &count), -65);
}

TEST_F(SpatialRefOperations, AlterRewritesTheRowOfItsSrid)
{
  add_spatial_reference(3);
  Reference changed("GEOGCS[\"z\"]");
  changed.record.srid = 3;
  ASSERT_EQ(DB_spatial_ref_alter(c.get(), &changed.record), 0) << c->error.err_msg2;
  EXPECT_EQ(column("description || '|' || srtext || '|' || falsex", 3), "roads|GEOGCS[\"z\"]|-400");
  changed.record.srid = 4;
  EXPECT_EQ(DB_spatial_ref_alter(c.get(), &changed.record), -255);
}

TEST_F(SpatialRefOperations, APackageRaiseBecomesItsProductStatus)
{
  Reference missing;
  missing.record.srid = 9;
  EXPECT_EQ(db_sref_update(c.get(), &missing.record), -255);
  EXPECT_EQ(c->error.ext_error, 0);
  EXPECT_STREQ(c->error.err_msg1,
               "Error executing stored procedure vlm.sref_util.alter_spatial_references");
  ASSERT_EQ(db_transaction_commit(c.get()), 0);
}

TEST_F(SpatialRefOperations, DeleteRefusesAMissingOrUsedReference)
{
  add_spatial_reference(1);
  add_spatial_reference(2);
  LayerRow layer;
  layer.owner = test_user();
  layer.srid = 1;
  add_layer(layer);
  EXPECT_EQ(DB_spatial_ref_delete(c.get(), 1), -256);
  EXPECT_EQ(column("count(*)", 1), "1");
  EXPECT_EQ(DB_spatial_ref_delete(c.get(), 3), -255);
  ASSERT_EQ(DB_spatial_ref_delete(c.get(), 2), 0) << c->error.err_msg2;
  EXPECT_EQ(column("count(*)", 2), "0");
}

} // namespace
} // namespace vlmdb::test
