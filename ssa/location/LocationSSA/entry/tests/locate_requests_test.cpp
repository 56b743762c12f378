// Single locate, reverse locate and expressions as the worker runs them.
#include "plugin_fixture.h"

#include "le_status.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"

namespace locate_requests_test
{
namespace
{

using namespace plugin_tests;

VL_POINT first_point(VL_SHAPE *shape)
{
  VL_POINT points[8]{};
  int32_t offsets[4]{};
  EXPECT_EQ(VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, offsets, nullptr, points, nullptr,
                                    nullptr),
            0);
  return points[0];
}

class Locate : public Plugin
{
protected:
  void *open_single(const std::string &street, const Pairs &extra = {})
  {
    Request request;
    request.code(SSA_SUBFUNCTION_SINGLE_LOCATE)
        .text(property_string(geocoder(extra)))
        .text(street)
        .text("Z1");
    requests.push_back(std::move(request));
    void *handle = nullptr;
    EXPECT_EQ(init(requests.back(), &handle), 0) << last_error();
    return handle;
  }
  std::deque<Request> requests;
};

TEST_F(Locate, EachCandidateIsARowAndTheShapeLandsInTheWorkersShape)
{
  void *handle = open_single("Twin Oaks");
  ASSERT_NE(handle, nullptr);
  auto row = describe(handle);
  ASSERT_EQ(row->columns.size(), 3u);
  EXPECT_STREQ(row->columns[0].column_name, "Shape");
  VL_SHAPE *worker_shape = row->shape(0);
  ASSERT_EQ(exec(handle, *row), 0);
  for (int32_t candidate = 1; candidate <= 2; ++candidate) {
    ASSERT_EQ(fetch(handle, *row), 0) << last_error();
    EXPECT_EQ(row->shape(0), worker_shape) << "the worker's pointer is given back";
    const VL_POINT point = first_point(row->shape(0));
    EXPECT_EQ(point.x, 10.0 * candidate);
    EXPECT_EQ(point.y, 9.0);
    EXPECT_EQ(row->number(1), 100 - candidate);
    EXPECT_EQ(row->text(2), "TWIN OAKS");
  }
  EXPECT_EQ(fetch(handle, *row), -4);
}

TEST_F(Locate, AnAddressMatchingNothingGivesNoRowAndNoError)
{
  void *handle = open_single("Nowhere Lane");
  auto row = describe(handle);
  EXPECT_EQ(exec(handle, *row), 0);
  EXPECT_EQ(last_error(), "");
  EXPECT_EQ(fetch(handle, *row), -4);
  // The next record of the stream is located again.
  EXPECT_EQ(exec(handle, *row), 0);
  EXPECT_EQ(fetch(handle, *row), -4);
}

TEST_F(Locate, WithoutAShapeOutputTheValuePointersStayAsTheyAre)
{
  void *handle = open_single("Elm St", {{"Fake.NoShape", "TRUE"}});
  auto row = describe(handle);
  ASSERT_EQ(row->columns.size(), 2u);
  const std::vector<void *> given = row->values;
  ASSERT_EQ(exec(handle, *row), 0);
  ASSERT_EQ(fetch(handle, *row), 0) << last_error();
  EXPECT_EQ(row->values, given);
  EXPECT_EQ(row->number(0), 99);
  EXPECT_EQ(row->text(1), "ELM ST");
}

TEST_F(Locate, AnEmptyTextWithoutAValueIsEmpty)
{
  // The output columns are described from a request with one empty text.
  Request empty;
  empty.code(SSA_SUBFUNCTION_SINGLE_LOCATE).text(property_string(geocoder())).missing_text();
  void *handle = nullptr;
  ASSERT_EQ(init(empty, &handle), 0) << last_error();
  auto row = describe(handle);
  EXPECT_EQ(row->columns.size(), 3u);
  // A text announced with a length needs its value.
  Request missing;
  missing.code(SSA_SUBFUNCTION_SINGLE_LOCATE).text(property_string(geocoder())).missing_text(4);
  void *none = nullptr;
  EXPECT_EQ(init(missing, &none), LE_INVALID_SSA_PARAMETER);
}

TEST_F(Locate, InputTextsAreTakenAtTheirLengthAndOtherValuesRefused)
{
  Request announced;
  announced.code(SSA_SUBFUNCTION_SINGLE_LOCATE)
      .text(property_string(geocoder()))
      .text("Elm St", 1 << 19)
      .text("Z1", 1);
  void *handle = nullptr;
  ASSERT_EQ(init(announced, &handle), 0) << last_error();
  auto row = describe(handle);
  ASSERT_EQ(exec(handle, *row), 0);
  ASSERT_EQ(fetch(handle, *row), 0);
  EXPECT_EQ(row->text(2), "ELM ST");

  std::vector<Request> refused(3);
  refused[0].code(1).text(property_string(geocoder())).text("Elm St", SSA_TEXT_ARGUMENT_LIMIT + 1);
  refused[1].code(1).text(property_string(geocoder())).text("Elm St", -1);
  refused[2].code(1).text(property_string(geocoder())).other(6, 1 << 30);
  for (Request &request : refused) {
    void *none = nullptr;
    EXPECT_EQ(init(request, &none), LE_INVALID_SSA_PARAMETER);
  }
}

TEST_F(Locate, AFirstArgumentThatIsNoTextIsRefused)
{
  Request request = Request{}.code(SSA_SUBFUNCTION_SINGLE_LOCATE).number(3);
  void *handle = nullptr;
  EXPECT_EQ(init(request, &handle), LE_INVALID_SSA_PARAMETER);
  EXPECT_EQ(last_error(), "Invalid LocationSSA parameter");
}

class Reverse : public Plugin
{
protected:
  void SetUp() override
  {
    Plugin::SetUp();
    ASSERT_EQ(VL_shape_create(nullptr, &point), 0);
    const VL_POINT at{3, 4};
    ASSERT_EQ(VL_shape_generate_point(1, &at, nullptr, nullptr, point), 0);
  }
  void TearDown() override
  {
    VL_shape_free(point);
    Plugin::TearDown();
  }
  VL_SHAPE *point = nullptr;
};

TEST_F(Reverse, ColumnsAreTheShapeAndTheLocatorsInputFields)
{
  Request request;
  request.code(SSA_SUBFUNCTION_REVERSE_LOCATE)
      .text(property_string(geocoder()))
      .shape(point)
      .small(0);
  void *handle = nullptr;
  ASSERT_EQ(init(request, &handle), 0) << last_error();
  auto row = describe(handle);
  ASSERT_EQ(row->columns.size(), 3u);
  EXPECT_STREQ(row->columns[0].column_name, "Shape");
  EXPECT_EQ(row->columns[0].vlm_type, 8);
  EXPECT_STREQ(row->columns[1].column_name, "Street");
  EXPECT_EQ(row->columns[1].size, 60);
  EXPECT_STREQ(row->columns[2].column_name, "Zone");
  EXPECT_EQ(row->columns[2].size, 10);

  ASSERT_EQ(exec(handle, *row), 0);
  ASSERT_EQ(fetch(handle, *row), 0) << last_error();
  const VL_POINT found = first_point(row->shape(0));
  EXPECT_EQ(found.x, 3.0);
  EXPECT_EQ(found.y, 4.0);
  EXPECT_EQ(row->text(1), "Main St");
  EXPECT_EQ(row->text(2), "Z1");
  EXPECT_EQ(row->indicators, (std::vector<int16_t>{2, 2, 2}));
  EXPECT_EQ(fetch(handle, *row), -4);
}

TEST_F(Reverse, ArgumentsOfOtherTypesAreRefused)
{
  std::vector<Request> cases(3);
  cases[0].code(6).text(property_string(geocoder())).shape(point).number(0);
  cases[1].code(6).text(property_string(geocoder())).shape(point);
  cases[2].code(6).text(property_string(geocoder())).text("x").small(0);
  for (Request &request : cases) {
    void *handle = nullptr;
    EXPECT_EQ(init(request, &handle), LE_INVALID_SSA_PARAMETER);
  }
}

TEST_F(Plugin, ExpressionsGiveOneRowOfTheirResults)
{
  Request request;
  request.code(SSA_SUBFUNCTION_EXPRESSIONS)
      .text(property_string(geocoder()))
      .text("42")
      .text("'a text longer than its start");
  void *handle = nullptr;
  ASSERT_EQ(init(request, &handle), 0) << last_error();
  auto row = describe(handle);
  ASSERT_EQ(row->columns.size(), 2u);
  EXPECT_STREQ(row->columns[0].column_name, "Expr0");
  EXPECT_STREQ(row->columns[1].column_name, "Expr1");
  EXPECT_EQ(exec(handle, *row), 0);
  ASSERT_EQ(fetch(handle, *row), 0);
  EXPECT_EQ(row->number(0), 42);
  EXPECT_EQ(row->text(1), "a text longer than its start");
  EXPECT_EQ(row->indicators, (std::vector<int16_t>{2, 2}));
  EXPECT_EQ(fetch(handle, *row), -4);
}

TEST_F(Plugin, ExpressionsOfAShapeOrNotTextAreRefused)
{
  struct Case {
    const char *what;
    Request request;
    int32_t status;
  };
  std::vector<Case> cases;
  cases.push_back({"shape result",
                   Request{}.code(7).text(property_string(geocoder())).text("1").text("shape"),
                   -1});
  cases.push_back(
      {"number expression", Request{}.code(7).text(property_string(geocoder())).number(1), -1});
  cases.push_back({"no property string", Request{}.code(7).number(1), 1});
  for (Case &c : cases) {
    void *handle = nullptr;
    EXPECT_EQ(init(c.request, &handle), c.status) << c.what;
    EXPECT_EQ(handle, nullptr) << c.what;
  }
}

} // namespace
} // namespace locate_requests_test
