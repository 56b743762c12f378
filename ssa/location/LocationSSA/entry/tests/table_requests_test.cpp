// Table locate requests refused before they reach the database, and the
// locate filter over rows of a query stream.
#include "plugin_fixture.h"

#include "le_status.h"
#include "vlm_shape_ops_api.h"

namespace table_requests_test
{
namespace
{

using namespace plugin_tests;

struct TableCase {
  const char *what;
  Pairs properties;
  std::string table;
  int32_t status;
};

TEST_F(Plugin, ATableLocateRequestIsCheckedBeforeItRuns)
{
  const Pairs columns = {{"InColumns", "ADDR"},   {"InColumns", ""},  {"OutColumns", "LOC"},
                         {"OutColumns", "SCORE"}, {"OutColumns", ""}, {"OutTable", "RESULTS"}};
  auto with = [&](Pairs extra) {
    Pairs all = columns;
    all.insert(all.end(), extra.begin(), extra.end());
    return geocoder(all);
  };
  const std::vector<TableCase> cases = {
      {"keys of both sides", with({{"InKeyColumns", "ID"}, {"OutKeyColumns", "ID"}}), "PLACES", 0},
      {"two input keys for one output key",
       with({{"InKeyColumns", "ID"}, {"InKeyColumns", "NAME"}, {"OutKeyColumns", "ID"}}), "PLACES",
       LE_KEY_COLUMNS_MISMATCH},
      {"no output table", geocoder({{"InColumns", "ADDR"}, {"OutColumns", "SCORE"}}), "PLACES",
       LE_PROPERTY_NOT_FOUND},
      {"no input columns", geocoder({{"OutColumns", "SCORE"}, {"OutTable", "R"}}), "PLACES",
       LE_PROPERTY_NOT_FOUND},
      {"an input table that is no name", with({{"OutTableInsertMode", "TRUE"}}),
       "PLACES; DROP TABLE X", LE_INVALID_SSA_PARAMETER},
      {"inserts without keys", with({{"OutTableInsertMode", "True"}}), "PLACES", 0},
      {"an update without keys", with({}), "PLACES", LE_PROPERTY_NOT_FOUND},
  };
  for (const TableCase &c : cases) {
    Request request;
    request.code(SSA_SUBFUNCTION_LOCATE_TABLE)
        .text(property_string(c.properties))
        .text(c.table)
        .text("");
    void *handle = nullptr;
    EXPECT_EQ(init(request, &handle), c.status) << c.what << ": " << last_error();
    if (handle != nullptr) {
      auto row = describe(handle);
      EXPECT_STREQ(row->columns[0].column_name, "Dummy");
      close(handle, 0);
    }
  }
  Request numbers = Request{}.code(2).text(property_string(with({}))).number(1);
  void *handle = nullptr;
  EXPECT_EQ(init(numbers, &handle), 1);
}

// A query's columns: ID, STREET, ZONE, then the columns the filter fills.
const VL_COLUMN_DEF kQueryColumns[] = {
    {"ID", 2, 4, 0, 0, 3},  {"STREET", 5, 60, 0, 1, 3}, {"ZONE", 5, 10, 0, 1, 3},
    {"LOC", 8, 0, 0, 1, 3}, {"SCORE", 2, 4, 0, 1, 3},   {"MATCHED", 5, 40, 0, 1, 3},
};
constexpr int16_t kQueryCount = 6;

class Filter : public Plugin
{
protected:
  int32_t start(const Pairs &columns, void **handle)
  {
    requests.emplace_back();
    requests.back().text(property_string(geocoder(columns)));
    return init(requests.back(), handle, kQueryCount, kQueryColumns);
  }
  // The stream's row with a street (none for NULL).
  void set_row(Row &row, int32_t id, const char *street)
  {
    std::memcpy(row.values[0], &id, sizeof id);
    row.indicators[0] = 2;
    if (street != nullptr) {
      std::snprintf(static_cast<char *>(row.values[1]), 61, "%s", street);
      row.indicators[1] = 2;
    } else {
      row.indicators[1] = 1;
    }
    std::snprintf(static_cast<char *>(row.values[2]), 11, "%s", "Z1");
    row.indicators[2] = 2;
  }
  std::deque<Request> requests;
};

const Pairs kFilled = {{"InColumns", "STREET"},
                       {"InColumns", "zone"},
                       {"OutColumns", "LOC"},
                       {"OutColumns", "SCORE"},
                       {"OutColumns", "MATCHED"}};

TEST_F(Filter, EachRowGetsItsCandidatesInItsNamedColumns)
{
  void *handle = nullptr;
  ASSERT_EQ(start(kFilled, &handle), 0) << last_error();
  Row row(kQueryColumns, kQueryCount);
  set_row(row, 7, "Twin Oaks");
  ASSERT_EQ(exec(handle, row), 0) << last_error();
  for (int32_t candidate = 1; candidate <= 2; ++candidate) {
    ASSERT_EQ(fetch(handle, row), 0) << last_error();
    EXPECT_EQ(row.number(0), 7);
    EXPECT_EQ(row.text(1), "Twin Oaks");
    EXPECT_EQ(row.number(4), 100 - candidate);
    EXPECT_EQ(row.text(5), "TWIN OAKS");
    EXPECT_EQ(row.indicators, (std::vector<int16_t>{2, 2, 2, 2, 2, 2}));
    VL_POINT point{};
    int32_t offsets[2]{};
    ASSERT_EQ(VL_shape_get_all_points(row.shape(3), VL_DEFAULT_ROTATION, offsets, nullptr, &point,
                                      nullptr, nullptr),
              0);
    EXPECT_EQ(point.x, 10.0 * candidate);
  }
  EXPECT_EQ(fetch(handle, row), -4);

  // A row whose street is null matches nothing: no row, no failure.
  set_row(row, 8, nullptr);
  ASSERT_EQ(exec(handle, row), 0) << last_error();
  EXPECT_EQ(fetch(handle, row), -4);

  // The worker's call after the query's last row locates nothing again.
  set_row(row, 9, "Elm St");
  EXPECT_EQ(SSA_exec(handle, nullptr, row.values.data(), row.indicators.data(), 1), -4);
  EXPECT_EQ(fetch(handle, row), -4);
}

TEST_F(Filter, AnEmptyInputColumnPassesANullValue)
{
  void *handle = nullptr;
  ASSERT_EQ(start({{"InColumns", ""},
                   {"InColumns", "ZONE"},
                   {"OutColumns", ""},
                   {"OutColumns", "SCORE"},
                   {"OutColumns", ""}},
                  &handle),
            0)
      << last_error();
  Row row(kQueryColumns, kQueryCount);
  set_row(row, 1, "Elm St");
  ASSERT_EQ(exec(handle, row), 0);
  EXPECT_EQ(fetch(handle, row), -4);
}

TEST_F(Filter, ColumnsOfOtherTypesPassUntouched)
{
  const VL_COLUMN_DEF columns[] = {
      {"STREET", 5, 60, 0, 1, 3}, {"DATA", 6, 1 << 30, 0, 1, 3}, {"SCORE", 2, 4, 0, 1, 3}};
  requests.emplace_back();
  requests.back().text(property_string(geocoder({{"InColumns", "STREET"},
                                                 {"InColumns", ""},
                                                 {"OutColumns", ""},
                                                 {"OutColumns", "SCORE"},
                                                 {"OutColumns", ""}})));
  void *handle = nullptr;
  ASSERT_EQ(init(requests.back(), &handle, 3, columns), 0) << last_error();
  Row row(columns, 3);
  std::snprintf(static_cast<char *>(row.values[0]), 61, "%s", "Elm St");
  unsigned char bytes[3] = {1, 2, 3};
  VL_BLOB_INFO blob{3, bytes};
  std::memcpy(row.values[1], &blob, sizeof blob);
  row.indicators = {2, 2, 1};
  ASSERT_EQ(exec(handle, row), 0) << last_error();
  ASSERT_EQ(fetch(handle, row), 0) << last_error();
  EXPECT_EQ(row.number(2), 99);
  VL_BLOB_INFO after{};
  std::memcpy(&after, row.values[1], sizeof after);
  EXPECT_EQ(after.blob_buffer, bytes);
  EXPECT_EQ(row.indicators, (std::vector<int16_t>{2, 2, 2}));

  // Neither an input nor an output may name it.
  requests.emplace_back();
  requests.back().text(property_string(geocoder(
      {{"InColumns", "DATA"}, {"OutColumns", ""}, {"OutColumns", ""}, {"OutColumns", ""}})));
  void *refused = nullptr;
  EXPECT_EQ(init(requests.back(), &refused, 3, columns), -1);
}

TEST_F(Filter, OutputColumnsMustHoldTheLocatorsResults)
{
  const std::vector<TableCase> cases = {
      {"a shorter text column",
       {{"InColumns", "STREET"}, {"OutColumns", ""}, {"OutColumns", ""}, {"OutColumns", "ZONE"}},
       "",
       LE_LOCATOR_OUTPUT_MISMATCH},
      {"another type",
       {{"InColumns", "STREET"}, {"OutColumns", ""}, {"OutColumns", "STREET"}, {"OutColumns", ""}},
       "",
       LE_LOCATOR_OUTPUT_MISMATCH},
      {"fewer outputs than the locator's",
       {{"InColumns", "STREET"}, {"OutColumns", "SCORE"}},
       "",
       -1},
      {"an unknown input column",
       {{"InColumns", "CITY"}, {"OutColumns", ""}, {"OutColumns", ""}, {"OutColumns", ""}},
       "",
       -1},
      {"an unknown output column",
       {{"InColumns", "STREET"}, {"OutColumns", ""}, {"OutColumns", "RANK"}, {"OutColumns", ""}},
       "",
       -1},
  };
  for (const TableCase &c : cases) {
    void *handle = nullptr;
    EXPECT_EQ(start(c.properties, &handle), c.status) << c.what << ": " << last_error();
    EXPECT_EQ(handle, nullptr) << c.what;
  }
}

} // namespace
} // namespace table_requests_test
