#include "container/metafile.h"
#include "database/qran.h"
#include "qran_vocabulary.h"
#include "status/qran_status.h"
#include "street_writer.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace qran_test;

constexpr int32_t kState = 6;

// A database whose one box holds the streets MAIN (chains 0 and 1, and
// secondary chain 0) and OAK (chain 2); each chain's shape is a short
// east-west line, the secondary one north-south.
struct Fixture {
  DescriptionFields description{.left = -101000000, .top = 41000000, .right = -99000000,
                                .bottom = 39000000, .state = kState};
  uint16_t version = 2;
  bool with_street_dict = true;
};

class QranDatabase : public ::testing::Test
{
protected:
  CQRAN &Open(const Fixture &fixture, const std::string &file_name = "db.qran")
  {
    _ESIPoint corner{-100000000, 40000000};
    box_ = grid_.GetBoxID(corner);
    const int32_t row = box_ / grid_.columns;
    const int32_t column = box_ % grid_.columns;

    Bytes streets = StreetRecord({.name_reference = 0, .type = street_type_});
    std::vector<uint32_t> references;
    const Bytes dictionary = StreetDictFile({"MAIN", "OAK"}, &references);
    streets = StreetRecord({.name_reference = references[0], .type = street_type_});
    Append(streets, StreetRecord({.name_reference = references[1], .first_run_start = 12,
                                  .second_run_start = 6, .first_primary = 2,
                                  .first_secondary = 1}));
    Bytes chains = Chain1Record(0, 0, 1u << 29 | 12 | 1u << 27 | 1u << 28);
    Append(chains, Chain1Record(0, 6, 3u << 29 | 50));
    Append(chains, Chain1Record(0, 0, 5u << 29 | 60 | 4u << 16));
    Bytes shapes;
    // Shape coordinates start at the origin, outside the box's corner.
    for (Bytes shape : {Bytes{0x00, 210, 0x00, 210, 10, 0}, Bytes{0x00, 220, 0x00, 210, 10, 0},
                        Bytes{0x00, 230, 0x00, 210, 10, 0}, Bytes{0x00, 210, 0x00, 220, 0, 10}})
      Append(shapes, shape);
    const Bytes box = BoxRecord({.box = box_, .street_start = 0, .street_end = 26,
                                 .shape_start = 0, .shape_first_part = 18, .shape_end = 24,
                                 .first_primary = 0, .primary_count = 3, .secondary_start = 0,
                                 .secondary_end = 3, .secondary_before = 0,
                                 .secondary_count = 1},
                                {}, {}, {{0, 1, 5}}, {94105, 94107});
    ContainerWriter writer;
    writer.Version(fixture.version)
        .AddInternal(2, "BoxIndex",
                     BoxIndexWriter(grid_.rows)
                         .AddRun(row, {static_cast<int16_t>(column), 0, {0}})
                         .Build())
        .AddInternal(0, "Box", box)
        .AddInternal(3, "Shape", shapes)
        .AddInternal(12, "ShapeIndex", {})
        .AddInternal(4, "Chain", chains)
        .AddInternal(5, "Chain2", {1, 0, 0})
        .AddInternal(1, "Street", streets)
        .AddInternal(6, "Zone", ZoneRecord(0, 6, 0, 0))
        .AddInternal(11, "BadAddr", {})
        .AddInternal(10, "AltRefs", {})
        .AddInternal(8, "ZoneDict", ZoneDict())
        .AddInternal(13, "Description", DescriptionRecord(fixture.description));
    if (fixture.with_street_dict)
      writer.AddInternal(7, "StreetDict", dictionary);
    const std::string path = folder_.file(file_name);
    EXPECT_TRUE(writer.Write(path));
    auto *container = new CQRANGenMetafile(nullptr, path);
    database_ = std::make_unique<CQRAN>(nullptr, container);
    return *database_;
  }

  static Bytes ZoneDict()
  {
    std::vector<std::vector<ZoneKeyEntry>> letters(95);
    letters['S' - 0x20] = ZoneEntriesOf({"SACRAMENTO", "SALINAS"});
    return ZoneDictFile(letters);
  }

  int32_t ChainId(int32_t global) const
  {
    return (global + 1) | kState << 24;
  }

  _ESIPoint At(int32_t x, int32_t y) const
  {
    const _ESIPoint origin = grid_.GetBoxOrigin(box_);
    return {origin.x + x * 16, origin.y - y * 16};
  }

  VlmTempFolder folder_{"qran-database"};
  CQRANBaseSize grid_;
  int32_t box_ = 0;
  uint8_t street_type_ = static_cast<uint8_t>(GetStreetType("St"));
  std::unique_ptr<CQRAN> database_;
};

TEST_F(QranDatabase, ChainsByIdentifier)
{
  CQRAN &db = Open({});
  ASSERT_EQ(db.GetStatus(), 0) << db.Status().extended;
  _QRANStreetChain chain;
  ASSERT_EQ(db.GetChain(ChainId(0), chain), 1);
  EXPECT_EQ(chain.chain_id, ChainId(0));
  EXPECT_EQ(chain.box, box_);
  EXPECT_EQ(chain.ordinal_in_box, 0);
  EXPECT_EQ(chain.left_from, 1201);
  EXPECT_EQ(chain.right_to, 1298);
  EXPECT_EQ(chain.feature_class, 5);
  EXPECT_STREQ(chain.feature_class_code, GetCFCCCode(5));
  EXPECT_STREQ(chain.street_name, "MAIN");
  EXPECT_STREQ(chain.street_type, GetStreetTypeAbbr(street_type_));
  EXPECT_EQ(std::string(chain.full_street_name),
            std::string("MAIN ") + GetStreetTypeAbbr(street_type_));
  EXPECT_EQ(chain.left_zip, 94105);
  EXPECT_EQ(chain.right_zip, 94107);
  EXPECT_EQ(chain.state_code, kState);
  EXPECT_STREQ(chain.state_abbreviation, "CA");

  // Chain 2 is oak's, with only a right range: no left ZIP.
  ASSERT_EQ(db.GetChain(ChainId(2), chain), 1);
  EXPECT_STREQ(chain.street_name, "OAK");
  EXPECT_EQ(chain.left_from, 0);
  EXPECT_EQ(chain.left_zip, 0);
  EXPECT_EQ(chain.right_from, 120);
  EXPECT_EQ(chain.right_zip, 94107);

  // The secondary chain has no ranges or shape offset of its own.
  ASSERT_EQ(db.GetChain(ChainId(3), chain), 1);
  EXPECT_EQ(chain.shape_offset, -1);
  EXPECT_STREQ(chain.street_name, "MAIN");

  // Identifiers without database bits are this database's; another
  // database's or beyond the chains are not found.
  EXPECT_EQ(db.GetChain(1, chain), 1);
  EXPECT_TRUE(db.IsThisChainMy(1));
  EXPECT_FALSE(db.IsThisChainMy(1 | 7 << 24));
  EXPECT_EQ(db.GetChain(1 | 7 << 24, chain), 0);
  EXPECT_EQ(db.GetChain(ChainId(4), chain), 0);
}

TEST_F(QranDatabase, ShapesByIdentifier)
{
  CQRAN &db = Open({});
  _ESIPoint *points = nullptr;
  int32_t count = 0;
  ASSERT_EQ(db.GetShape(ChainId(1), points, count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(points[0].x, At(220, 210).x);
  EXPECT_EQ(points[1].x, At(230, 210).x);
  // Oak's chain is at its street's own first-run start.
  ASSERT_EQ(db.GetShape(ChainId(2), points, count), 1);
  EXPECT_EQ(points[0].x, At(230, 210).x);
  // The secondary chain's shape is the first of main's second run.
  ASSERT_EQ(db.GetShape(ChainId(3), points, count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(points[0].y, At(210, 220).y);
  EXPECT_EQ(points[1].y, At(210, 220).y + 160);
  EXPECT_EQ(db.GetShape(1 | 7 << 24, points, count), 0);
}

TEST_F(QranDatabase, SelectByLocation)
{
  CQRAN &db = Open({});
  const _ESIPoint near_second = At(225, 210);
  _QRANStreetChain chain;
  _ESIPoint points[4];
  int32_t count = 0;
  ASSERT_EQ(db.SelectByLocation(&chain, near_second.x, near_second.y + 8, 16, 16, points, 4,
                                count, 0),
            1);
  EXPECT_EQ(chain.chain_id, ChainId(1));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(points[1].x, At(230, 210).x);
  // A point array too small for the shape: the count comes back negated.
  EXPECT_EQ(db.SelectByLocation(nullptr, near_second.x, near_second.y, 16, 16, points, 1, count,
                                0),
            1);
  EXPECT_EQ(count, -2);
  // Far from every shape, and outside the bounds.
  EXPECT_EQ(db.SelectByLocation(&chain, At(400, 400).x, At(400, 400).y, 16, 16, points, 4,
                                count, 1),
            0);
  EXPECT_EQ(db.SelectByLocation(&chain, -102000000, 40000000, 16, 16, points, 4, count, 1), 0);
}

TEST_F(QranDatabase, DescriptionDefaults)
{
  Fixture fixture;
  fixture.description = {.state = kState};
  CQRAN &db = Open(fixture);
  ASSERT_EQ(db.GetStatus(), 0);
  int32_t left, top, right, bottom;
  db.GetBounds(left, top, right, bottom);
  EXPECT_EQ(left, -180000000);
  EXPECT_EQ(top, 90000000);
  EXPECT_EQ(right, 180000000);
  EXPECT_EQ(bottom, -90000000);
  EXPECT_EQ(db.MaxPoints(), 508);
  EXPECT_EQ(db.Coordsys(), 4267);
  int32_t width, height;
  db.GetGridSize(width, height);
  EXPECT_EQ(width, 125000);
  EXPECT_EQ(height, 125000);
}

TEST_F(QranDatabase, LaterFormsAreRefused)
{
  Fixture fixture;
  fixture.version = 3;
  CQRAN &db = Open(fixture);
  EXPECT_EQ(db.GetStatus(), 1);
  EXPECT_EQ(db.GetExtendedStatus(), 50);
}

TEST_F(QranDatabase, MissingRequiredFileLeavesAStatus)
{
  Fixture fixture;
  fixture.with_street_dict = false;
  CQRAN &db = Open(fixture);
  EXPECT_EQ(db.GetStatus(), 1);
  EXPECT_EQ(db.GetExtendedStatus(), 5);
}

TEST_F(QranDatabase, StateFromTheFileName)
{
  const struct {
    const char *file;
    int32_t state;
  } cases[] = {{"06.x", 6}, {"ca.x", 6}, {"tx.qran", 48}, {"048abc.qran", 48}};
  for (const auto &c : cases) {
    Fixture fixture;
    fixture.description.state = 0;
    EXPECT_EQ(Open(fixture, c.file).StateCode(), c.state) << c.file;
  }
}

TEST_F(QranDatabase, BestLocation)
{
  Fixture fixture;
  fixture.description = {.left = -100, .top = 50, .right = -90, .bottom = 40,
                         .populated_x = 7, .populated_y = 8};
  CQRAN &db = Open(fixture);
  const _ESIPoint capital = db.GetBestLocation(0);
  EXPECT_EQ(capital.x, -95);
  EXPECT_EQ(capital.y, 45);
  const _ESIPoint populated = db.GetBestLocation(1);
  EXPECT_EQ(populated.x, 7);
  EXPECT_EQ(populated.y, 8);
}

TEST_F(QranDatabase, Zones)
{
  CQRAN &db = Open({});
  EXPECT_EQ(db.GetZone(0).state, 0);
  EXPECT_EQ(db.GetZone(1).state, 6);
  {
    const CachesLock caches = db.LockCaches();
    EXPECT_EQ(db.GetZone(1).state, 6);
    EXPECT_EQ(db.GetZone(1).state, 6);
  }
  try {
    db.GetZone(2);
    ADD_FAILURE();
  } catch (const CQranX &raised) {
    EXPECT_EQ(raised.extended, 24);
  }
}

TEST_F(QranDatabase, ZoneNamesInTheDatabasesForm)
{
  for (uint16_t version : {uint16_t{1}, uint16_t{2}}) {
    Fixture fixture;
    fixture.version = version;
    CQRAN &db = Open(fixture, "v" + std::to_string(version) + ".qran");
    ASSERT_EQ(db.GetStatus(), 0) << version;
    const int32_t reference = db.ZoneDictFind("salinas");
    EXPECT_EQ(db.GetZoneName(reference), "SALINAS") << version;
    int32_t coefficient = 0;
    EXPECT_EQ(db.GetZoneName(db.ZoneDictFindThroughAll("SACRAMENT", coefficient)),
              "SACRAMENTO");
    EXPECT_GT(coefficient, 0);
    EXPECT_EQ(db.ZoneDictFindThroughAll("QUINCY", coefficient), 8191);
  }
}

TEST(QranStreetNames, MakeFirstCapitals)
{
  const struct {
    const char *text, *capitalised;
  } cases[] = {{"main st", "Main St"},     {"us hwy", "US Hwy"},   {"mcdonald", "McDonald"},
               {"mcd", "Mcd"},             {"usa", "USA"},         {"route us", "Route US"},
               {"old usa road", "Old USA Road"}, {"5th-ave", "5th-Ave"}, {"", ""}};
  for (const auto &c : cases) {
    std::string text = c.text;
    MakeFirstCapitals(text);
    EXPECT_EQ(text, c.capitalised) << c.text;
  }
}

} // namespace
