// Coordinate references matched to SPATIAL_REFERENCES rows, rows added by
// plain SQL and through the server package, concurrently too, and a layer
// pointed at another reference.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>

#include "gk_coordref.h"
#include "layers/spatial_refs/spatial_references.h"
#include "layers/tests/database/layers_connection.h"

namespace vlmdb::test
{
namespace
{

// A coordinate reference of the test's with its text.
struct Reference {
  explicit Reference(const char *srtext = nullptr, double xyunits = 1000)
  {
    coordref.text = srtext ? text : nullptr;
    if (srtext)
      std::snprintf(text, sizeof text, "%s", srtext);
    coordref.falseX = -400;
    coordref.falseY = 0.1;
    coordref.xyUnits = xyunits;
    coordref.zUnits = coordref.mUnits = 1;
  }
  char text[64] = {};
  VL_COORDREF coordref{};
};

std::string rows()
{
  return superuser("SELECT count(*) FROM vlm.spatial_references");
}

class SpatialReferences : public ::testing::Test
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
  // An administrator's connection, which may write the table directly.
  static AdminInstance admin()
  {
    AdminInstance instance = open_admin();
    EXPECT_NE(instance, nullptr);
    return instance;
  }

  LayersConnection c;
};

TEST_F(SpatialReferences, TheFirstRowOfAnEmptyTableIsSrid1AndIsFoundAgain)
{
  Reference reference("GEOGCS[\"x\"]");
  int32_t srid = 0;
  ASSERT_EQ(db_sp_get_srid(c.get(), &reference.coordref, &srid, 0), 0) << c->error.err_msg2;
  EXPECT_EQ(srid, 1);
  Reference other("GEOGCS[\"y\"]");
  ASSERT_EQ(db_sp_get_srid(c.get(), &other.coordref, &srid, 0), 0);
  EXPECT_EQ(srid, 2);
  ASSERT_EQ(db_sp_get_srid(c.get(), &reference.coordref, &srid, 0), 0);
  EXPECT_EQ(srid, 1);
  ASSERT_EQ(db_transaction_commit(c.get()), 0);
  EXPECT_EQ(rows(), "2");
  EXPECT_EQ(superuser("SELECT falsey || '|' || srtext FROM vlm.spatial_references WHERE srid = 1"),
            "0.1|GEOGCS[\"x\"]");
}

TEST_F(SpatialReferences, AMatchIsExactAndIgnoresTheRoundingSteps)
{
  add_spatial_reference(4, 1000, "UNKNOWN");
  superuser_ok("UPDATE vlm.spatial_references SET falsex = -400, falsey = 0.1");
  const struct {
    const char *what;
    const char *text;
    double xyunits;
    int32_t flags;
    VL_ERROR_CODE status;
  } cases[] = {
      {"no text is UNKNOWN", nullptr, 1000, 0, 0},
      {"an empty text is UNKNOWN", "", 1000, 0, 0},
      {"another text", "PROJCS[]", 1000, 0, -1},
      {"other units", nullptr, 1000.0000000001, 0, -1},
      {"other precision flags", nullptr, 1000, 1, -1},
  };
  for (const auto &c_ : cases) {
    Reference reference(c_.text, c_.xyunits);
    reference.coordref.precisionFlags = static_cast<uint32_t>(c_.flags);
    reference.coordref.xyRound = 42; // steps take no part
    reference.coordref.rangeFlags = 2;
    int32_t srid = 0;
    EXPECT_EQ(db_get_srid(c.get(), &reference.coordref, &srid, 0), c_.status) << c_.what;
    EXPECT_EQ(srid, c_.status == 0 ? 4 : 0) << c_.what;
    EXPECT_EQ(reference.coordref.rangeFlags, c_.status == 0 ? 0u : 2u) << c_.what;
  }
}

TEST_F(SpatialReferences, AReferenceWithoutTextIsStoredAsUnknown)
{
  Reference reference;
  int32_t srid = 0;
  ASSERT_EQ(db_sp_get_srid(c.get(), &reference.coordref, &srid, 0), 0);
  ASSERT_EQ(db_transaction_commit(c.get()), 0);
  EXPECT_EQ(
      superuser("SELECT srtext FROM vlm.spatial_references WHERE srid = " + std::to_string(srid)),
      "UNKNOWN");
}

TEST_F(SpatialReferences, AnAuthorityMissFindsTheRowItAddedBefore)
{
  Reference reference("GEOGCS[\"wgs\"]");
  int32_t first = 0, second = 0;
  ASSERT_EQ(db_sp_get_srid(c.get(), &reference.coordref, &first, 4326), 0);
  ASSERT_EQ(db_sp_get_srid(c.get(), &reference.coordref, &second, 4326), 0);
  EXPECT_EQ(first, second);
  ASSERT_EQ(db_transaction_commit(c.get()), 0);
  EXPECT_EQ(rows(), "1");
  superuser_ok("UPDATE vlm.spatial_references SET auth_srid = 4326, srtext = 'OTHER'");
  ASSERT_EQ(db_sp_get_srid(c.get(), &reference.coordref, &second, 4326), 0);
  EXPECT_EQ(second, first) << "a row that carries the authority srid matches without its text";
}

TEST_F(SpatialReferences, ThePlainSqlAddNamesThePrecisionFlagsAndCommitsNothing)
{
  const AdminInstance vlm = admin();
  db_execute_ddlsql(vlm.get(), "DROP TABLE pending_work", 0, DB_EXEC_RESET);
  ASSERT_EQ(db_execute_ddlsql(vlm.get(), "CREATE TABLE pending_work (a INTEGER)", 0, DB_EXEC_RESET),
            0);
  ASSERT_EQ(db_execute_ddlsql(vlm.get(), "INSERT INTO pending_work VALUES (1)", 0, DB_EXEC_DEFAULT),
            0);
  Reference reference("PROJCS[\"p\"]");
  reference.coordref.precisionFlags = 1;
  int32_t srid = 0;
  ASSERT_EQ(db_find_srid(vlm.get(), &reference.coordref, &srid), 0) << vlm->error.err_msg1;
  EXPECT_EQ(srid, 1);
  int32_t again = 0;
  ASSERT_EQ(db_find_srid(vlm.get(), &reference.coordref, &again), 0);
  EXPECT_EQ(again, 1) << "the precision flags were stored, so the row matches";
  EXPECT_EQ(rows(), "0") << "not committed";
  ASSERT_EQ(db_transaction_rollback(vlm.get()), 0);
  EXPECT_EQ(scalar(vlm.get(), "SELECT COUNT(*) FROM pending_work"), "0");
  EXPECT_EQ(scalar(vlm.get(), "SELECT COUNT(*) FROM spatial_references"), "0");
  db_execute_ddlsql(vlm.get(), "DROP TABLE pending_work", 0, DB_EXEC_RESET);
}

// Adds the reference on one connection while another holds the lock and
// its new row uncommitted; the waiting one finds that row.
template <typename Add> void concurrent_adds(DB_INSTANCE *first, DB_INSTANCE *second, Add add)
{
  Reference reference("GEOGCS[\"shared\"]");
  int32_t first_srid = 0, second_srid = 0;
  ASSERT_EQ(add(first, &reference.coordref, &first_srid), 0);
  Reference same("GEOGCS[\"shared\"]");
  std::future<int32_t> waiting =
      std::async(std::launch::async, [&] { return add(second, &same.coordref, &second_srid); });
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
      << "the second adder waits for the lock";
  ASSERT_EQ(db_transaction_commit(first), 0);
  EXPECT_EQ(waiting.get(), 0);
  EXPECT_EQ(second_srid, first_srid);
  EXPECT_EQ(db_transaction_commit(second), 0);
  EXPECT_EQ(rows(), "1");
}

TEST_F(SpatialReferences, ConcurrentPackageAddsMakeOneRow)
{
  LayersConnection other;
  ASSERT_EQ(other.status, 0);
  concurrent_adds(c.get(), other.get(),
                  [](DB_INSTANCE *instance, VL_COORDREF *coordref, int32_t *srid) {
                    return db_sp_get_srid(instance, coordref, srid, 0);
                  });
}

TEST_F(SpatialReferences, ConcurrentPlainSqlAddsMakeOneRow)
{
  const AdminInstance first = admin(), second = admin();
  concurrent_adds(first.get(), second.get(),
                  [](DB_INSTANCE *instance, VL_COORDREF *coordref, int32_t *srid) {
                    return db_find_srid(instance, coordref, srid);
                  });
}

TEST_F(SpatialReferences, TheTableLockChecksItsName)
{
  EXPECT_EQ(db_lock_table_exclusive(c.get(), nullptr), -65);
  EXPECT_EQ(db_lock_table_exclusive(c.get(), "VLM.LAYERS; DROP TABLE X"), -66);
  const AdminInstance vlm = admin();
  EXPECT_EQ(db_lock_table_exclusive(vlm.get(), "VLM.spatial_references"), 0);
  EXPECT_EQ(db_lock_table_exclusive(vlm.get(), "VLM.NO_SUCH_TABLE"), -51);
  db_transaction_rollback(vlm.get());
}

TEST_F(SpatialReferences, ALayerIsPointedAtAnotherReferenceByItsOwnerOnly)
{
  add_spatial_reference(1);
  add_spatial_reference(2);
  LayerRow mine;
  mine.layer_id = 7;
  mine.owner = test_user();
  add_layer(mine);
  LayerRow theirs;
  theirs.layer_id = 8;
  theirs.owner = "SOMEONE_ELSE";
  add_layer(theirs);
  ASSERT_EQ(db_update_layer_srid(c.get(), 7, 2), 0) << c->error.err_msg2;
  ASSERT_EQ(db_transaction_commit(c.get()), 0);
  EXPECT_EQ(superuser("SELECT srid FROM vlm.layers WHERE layer_id = 7"), "2");

  EXPECT_EQ(db_update_layer_srid(c.get(), 8, 2), -25);
  EXPECT_EQ(c->error.ext_error, 0);
  EXPECT_STREQ(c->error.err_msg1,
               "Error executing stored procedure vlm.layers_util.update_layers_srid");
  EXPECT_EQ(db_update_layer_srid(c.get(), 9, 2), -20);
  EXPECT_EQ(c->error.ext_error, 0);
}

} // namespace
} // namespace vlmdb::test
