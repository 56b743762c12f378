#include "container/metafile.h"
#include "database/qran.h"
#include "qran_vocabulary.h"
#include "sample_database.h"
#include "scoring/intersection_heap.h"
#include "scoring/search_result.h"
#include "search/address_parser.h"
#include "search/name_rewrite.h"
#include "search/search_case.h"

#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace qran_test;

struct ParseCase {
  const char *address;
  const char *house;
  const char *prefix;
  const char *name;
  const char *type;
  const char *suffix;
  const char *unit_type;
  const char *unit_number;
};

TEST(AddressParser, SplitsAddressLines)
{
  const ParseCase cases[] = {
      {"123 N MAIN ST APT 4", "123", "N", "MAIN", "St", "", "APT", "4"},
      {"100 NORTH", "100", "", "N", "", "", "", ""},
      {"100 MAIN ST N", "100", "", "MAIN", "St", "N", "", ""},
      {"MAIN", "", "", "MAIN", "", "", "", ""},
      {"123-45 MAIN ST", "123-45", "", "MAIN", "St", "", "", ""},
      {"12B MAIN ST", "12B", "", "MAIN", "St", "", "", ""},
      {"100 MAIN 5", "100", "", "MAIN 5", "", "", "", ""},
      {"100 MAIN ST 5", "100", "", "MAIN ST 5", "", "", "", ""},
      {"100 MAIN ST N 5", "100", "", "MAIN", "St", "N", "", ""},
      {"100 MAIN ST #5", "100", "", "MAIN", "St", "", "#", ""},
      {"100 AVENUE B", "100", "", "AVENUE B", "", "", "", ""},
      {"12 main st, apt 7b", "12", "", "MAIN", "St", "", "APT", "7B"},
  };
  for (const ParseCase &c : cases) {
    SCOPED_TRACE(c.address);
    _QRANGeocodeParams params{};
    ASSERT_TRUE(ParseAddress(c.address, params));
    EXPECT_STREQ(params.house_number, c.house);
    EXPECT_STREQ(params.prefix_direction, c.prefix);
    EXPECT_STREQ(params.street_name, c.name);
    EXPECT_STREQ(params.street_type, c.type);
    EXPECT_STREQ(params.suffix_direction, c.suffix);
    EXPECT_STREQ(params.unit_type, c.unit_type);
    EXPECT_STREQ(params.unit_number, c.unit_number);
  }
  _QRANGeocodeParams params{};
  EXPECT_FALSE(ParseAddress(" ,.:; ", params));
  EXPECT_FALSE(ParseAddress("", params));
}

TEST(AddressParser, LimitsTokensAndFieldWidths)
{
  // Tokens beyond the twentieth and text beyond 267 characters are ignored;
  // every field is cut to its width.
  std::string many = "1";
  for (int i = 0; i < 30; ++i)
    many += " W" + std::to_string(i);
  _QRANGeocodeParams params{};
  ASSERT_TRUE(ParseAddress(many.c_str(), params));
  EXPECT_EQ(std::string(params.street_name).size(), 31u);
  const std::string long_number(400, '9');
  ASSERT_TRUE(ParseAddress((long_number + " MAIN").c_str(), params));
  EXPECT_EQ(std::string(params.house_number), std::string(11, '9'));
  EXPECT_STREQ(params.street_name, "");
}

TEST(AddressParser, HouseNumberRule)
{
  const std::pair<const char *, int32_t> cases[] = {
      {"123", 123}, {"123-45", 12345}, {"123-45A", 123}, {"12B", 12}, {"1/2", 1},
      {"", 0},      {"-", 0},          {"99999999999", INT32_MAX}};
  for (const auto &[text, value] : cases)
    EXPECT_EQ(HouseNumberValue(text), value) << text;
}

TEST(NameRewrite, RewritesWordsByPosition)
{
  const std::pair<const char *, const char *> cases[] = {
      {"HIGHWAY 5", "STATE HWY 5"}, {"OLD HIGHWAY 5", "OLD HWY 5"},
      {"SAINT JAMES", "ST JAMES"},  {"ST JAMES", "SAINT JAMES"},
      {"AVENUE B", "B"},            {"N MAIN", "NORTH MAIN"},
  };
  for (const auto &[name, rewritten] : cases) {
    const std::optional<std::string> result = WiseProcessName(name);
    ASSERT_TRUE(result.has_value()) << name;
    EXPECT_EQ(*result, rewritten);
  }
  // A rewrite that keeps the phonetic key is none.
  EXPECT_FALSE(WiseProcessName("MAIN").has_value());
  EXPECT_EQ(SubstKey("main", 3), "main");
  EXPECT_EQ(SubstKey("n", 1), "n");
}

class StreetSearch : public ::testing::Test
{
protected:
  CQRAN &Open(const DatabasePlan &plan = SampleDatabase())
  {
    const std::string path = folder_.file("streets.qran");
    EXPECT_TRUE(DatabaseContainer(plan).Write(path));
    database_ = std::make_unique<CQRAN>(nullptr, new CQRANGenMetafile(nullptr, path));
    EXPECT_EQ(database_->GetStatus(), 0) << database_->GetExtendedStatus();
    return *database_;
  }

  int32_t Search(const char *address, const char *zone = "", const char *zip = "",
                 const char *state = "")
  {
    result_.reset();
    return database_->FindAddress(address, zone, zip, state, result_);
  }

  VlmTempFolder folder_{"qran-search"};
  std::unique_ptr<CQRAN> database_;
  std::unique_ptr<CSearchResult> result_;
};

TEST_F(StreetSearch, WriterGridMatchesTheDatabaseGrid)
{
  CQRAN &db = Open();
  _ESIPoint corner = SampleDatabasePlaces().corner;
  _ESIPoint inside{corner.x + 1, corner.y - 1};
  EXPECT_EQ(db.GetBoxID(inside), SampleDatabasePlaces().box);
}

TEST_F(StreetSearch, FindsAndScoresEveryChainOfTheStreet)
{
  Open();
  struct Case {
    const char *zone;
    const char *zip;
  };
  // By the whole database, by zone, by ZIP; five zeros count as no ZIP.
  for (const Case &c : {Case{"", ""}, Case{"Springfield", ""}, Case{"", "12345"},
                        Case{"", "00000"}, Case{"SPRINGFIELD", "00000"}}) {
    SCOPED_TRACE(std::string(c.zone) + "/" + c.zip);
    ASSERT_EQ(Search("150 MAIN ST", c.zone, c.zip, "CA"), 2);
    EXPECT_EQ(database_->GetStatus(), 0);
    ASSERT_EQ(result_->Count(), 2);
    CCandidate &best = result_->GetBest();
    EXPECT_EQ(&best, &result_->At(0));
    // Chains of current databases carry no zone numbers: a zone search
    // scores 0 for the zone.
    EXPECT_EQ(best.ScorePercent(), c.zone[0] == '\0' ? 100 : 90);
    EXPECT_EQ(best.Side(), 0);
    EXPECT_STREQ(best.Chain().street_name, "MAIN");
    EXPECT_EQ(best.Chain().left_zip, 12345);
    // 150 lies half way along the even range 100-198 of a line running
    // east from main_west.
    const _ESIPoint west = SampleDatabasePlaces().main_west;
    const _ESIPoint east = SampleDatabasePlaces().crossing;
    EXPECT_EQ(best.Location().y, west.y);
    EXPECT_EQ(best.Location().x, west.x + static_cast<int32_t>((east.x - west.x) * 51.0 / 100));
    EXPECT_LT(result_->At(1).Score(), best.Score());
  }
}

TEST_F(StreetSearch, FailuresSetTheirStatus)
{
  Open();
  struct Case {
    const char *address;
    const char *zone;
    const char *state;
    int32_t extended;
  };
  const Case cases[] = {
      {" , ; ", "", "", 32},       {"1 MAIN ST", "QQQQ", "", 35},
      {"1 MAIN ST", "", "NY", 34}, {"1 BROADWAY", "", "", 36},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(Search(c.address, c.zone, "", c.state), 0);
    EXPECT_EQ(database_->GetStatus(), 20);
    EXPECT_EQ(database_->GetExtendedStatus(), c.extended);
    EXPECT_EQ(result_->Count(), 0);
  }
  // A state that is not recognised searches nothing and sets nothing; a ZIP
  // without boxes finds nothing quietly.
  EXPECT_EQ(Search("1 MAIN ST", "", "", "ZZZZZZ"), 0);
  EXPECT_EQ(database_->GetStatus(), 0);
  EXPECT_EQ(Search("1 MAIN ST", "", "99999", ""), 0);
  EXPECT_EQ(database_->GetStatus(), 0);
}

TEST_F(StreetSearch, AlternateReferencesAddCandidatesOfTheirStreets)
{
  DatabasePlan plan = SampleDatabase();
  // OAK's chain (ordinal 2) also carries MAIN's name (street 1).
  plan.boxes[0].alternate_references = {{2, {1}}};
  Open(plan);
  ASSERT_EQ(Search("50 MAIN ST"), 3);
  const _QRANStreetChain &chain = result_->At(2).Chain();
  EXPECT_EQ(chain.left_from, 1);
  EXPECT_STREQ(chain.street_name, "MAIN");
}

TEST_F(StreetSearch, IntersectionRecordsPairTheChainsOfANode)
{
  CQRAN &db = Open();
  _QRANGeocodeParams params{};
  SetField(params.street_name, "MAIN");
  SetField(params.second_street_name, "OAK");
  params.search_mode = QRAN_SEARCH_INTERSECTION_NO_ZONE;
  std::unique_ptr<CSearchCase> search;
  // MAIN passes through the crossing with two chains that compare equal,
  // OAK ends there: one record.
  ASSERT_EQ(db.FindAddress(params, search), 1);
  ASSERT_NE(search->IntersectionResult(), nullptr);
  const std::string *record = search->IntersectionResult()->NextRecord();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->size(), 331u);
  EXPECT_EQ(record->substr(0, 4), "    ");
  EXPECT_EQ(record->substr(12, 4), "MAIN");
  _QRANStreetChain oak;
  ASSERT_EQ(db.GetChain(std::stoi(record->substr(292, 12)), oak), 1);
  EXPECT_STREQ(oak.street_name, "OAK");
  // The first of MAIN's chains ends at the crossing, as OAK's does.
  EXPECT_EQ(record->substr(328, 3), " 11");
  _ESIPoint point{};
  ASSERT_TRUE(search->GetIntersectionCandidateLocation(record->c_str(), point));
  EXPECT_EQ(point.x, SampleDatabasePlaces().crossing.x);
  EXPECT_EQ(point.y, SampleDatabasePlaces().crossing.y);
  EXPECT_EQ(search->IntersectionResult()->NextRecord(), nullptr);

  // A node number outside the result, negative included, has no place.
  for (const char *number : {"           1", "          -1"}) {
    const std::string forged = record->substr(0, 304) + number;
    EXPECT_FALSE(search->GetIntersectionCandidateLocation(forged.c_str(), point));
  }
  SetField(params.second_street_name, "NOWHERE");
  EXPECT_EQ(db.FindAddress(params, search), 0);
  EXPECT_EQ(db.GetExtendedStatus(), 36);
}

TEST_F(StreetSearch, ShapeSearchTakesTheBestStreetsShapes)
{
  CQRAN &db = Open();
  std::unique_ptr<CShapesMatched> shapes;
  // OAK has its primary chain's shape and its secondary chain's shape.
  EXPECT_EQ(db.FindShape("OAK AVE", "", "", "", shapes), 2);
  ASSERT_EQ(shapes->Count(), 2);
  EXPECT_EQ(shapes->At(0).points[1].x, SampleDatabasePlaces().crossing.x);
  shapes.reset();
  EXPECT_EQ(db.FindShape("OK AVE", "", "", "", shapes), 0);
}

} // namespace
