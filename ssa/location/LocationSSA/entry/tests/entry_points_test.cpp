// The entry points: the dispatch of a request by its first argument, the
// filter on a stream with columns, the engine kept while handles are open,
// the last error, and the reading of text arguments.
#include "plugin_fixture.h"

#include "le_instance.h"
#include "le_status.h"

namespace entry_points_test
{
namespace
{

using namespace plugin_tests;

struct Refusal {
  const char *what;
  Request request;
  int32_t status;
};

TEST_F(Plugin, ARequestWithoutAValidCodeIsRefusedAndLeavesNoHandle)
{
  std::vector<Refusal> cases;
  cases.push_back({"no argument", Request{}, LE_INVALID_SSA_REQUEST});
  cases.push_back({"a text first", Request{}.text("1"), LE_INVALID_SSA_REQUEST});
  cases.push_back({"a 16-bit code", Request{}.small(1), LE_INVALID_SSA_REQUEST});
  cases.push_back({"code 0", Request{}.code(0), LE_INVALID_SSA_SUBFUNCTION});
  cases.push_back({"code 8", Request{}.code(8), LE_INVALID_SSA_SUBFUNCTION});
  cases.push_back({"code -1", Request{}.code(-1), LE_INVALID_SSA_SUBFUNCTION});
  for (Refusal &refusal : cases) {
    void *handle = &refusal;
    EXPECT_EQ(init(refusal.request, &handle), refusal.status) << refusal.what;
    EXPECT_EQ(handle, nullptr) << refusal.what;
    // Neither is recorded.
    EXPECT_EQ(last_error(), "") << refusal.what;
  }
}

TEST_F(Plugin, AStreamWithColumnsRunsTheFilterWhateverItsArguments)
{
  const VL_COLUMN_DEF columns[] = {{"STREET", 5, 60, 0, 1, 3}, {"ZONE", 5, 10, 0, 1, 3}};
  void *handle = nullptr;
  // A sub-function code is no property string: the filter refuses it.
  Request coded = Request{}.code(1).text(property_string(geocoder()));
  EXPECT_EQ(init(coded, &handle, 2, columns), LE_INVALID_SSA_PARAMETER);
  EXPECT_EQ(handle, nullptr);

  Request filter = Request{}.text(property_string(geocoder({{"InColumns", "STREET"},
                                                            {"InColumns", "ZONE"},
                                                            {"OutColumns", ""},
                                                            {"OutColumns", ""},
                                                            {"OutColumns", ""}})));
  ASSERT_EQ(init(filter, &handle, 2, columns), 0) << last_error();
  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  ASSERT_EQ(SSA_describe(handle, nullptr, &count, &described), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(described[1].column_name, "ZONE");
  SSA_free_description(described);
}

Request single_locate(const std::string &street)
{
  Request request;
  request.code(SSA_SUBFUNCTION_SINGLE_LOCATE)
      .text(property_string(geocoder()))
      .text(street)
      .text("Z1");
  return request;
}

TEST_F(Plugin, TheEngineAndItsLocatorsLastUntilAFinalCloseLeavesNoHandle)
{
  Request first = single_locate("Elm St");
  void *a = nullptr;
  ASSERT_EQ(init(first, &a), 0) << last_error();
  EXPECT_EQ(calls().inits, 1);
  close(a, 0);

  // Without the final flag the cached locator serves the next request.
  Request second = single_locate("Elm St");
  ASSERT_EQ(init(second, &a), 0);
  EXPECT_EQ(calls().inits, 1);

  // A final close while another stream holds a handle keeps the engine:
  // that stream's locator stays usable.
  Request third = single_locate("Oak St");
  void *b = nullptr;
  ASSERT_EQ(init(third, &b), 0);
  close(a, 1);
  auto row = describe(b);
  ASSERT_EQ(exec(b, *row), 0) << last_error();
  ASSERT_EQ(fetch(b, *row), 0) << last_error();
  EXPECT_EQ(row->text(2), "OAK ST");
  EXPECT_EQ(calls().inits, 1);

  // The last final close ends it: the next request starts a fresh engine.
  close(b, 1);
  Request fourth = single_locate("Elm St");
  ASSERT_EQ(init(fourth, &a), 0);
  EXPECT_EQ(calls().inits, 2);
}

TEST_F(Plugin, TheLastErrorIsTheEngineInstancesMessage)
{
  Request request = single_locate("Elm St");
  void *handle = nullptr;
  ASSERT_EQ(init(request, &handle), 0);
  EXPECT_EQ(last_error(), "");

  // The plug-in's instance serves this thread.
  LE_set_error(LE_NO_MATCH, "");
  EXPECT_EQ(last_error(), "No match found");

  // Two long infos under different codes: the joined text stays within
  // the worker's buffer.
  const std::string info(LE_ERROR_INFO_SIZE + 100, 'a');
  LE_set_error(LE_INVALID_PROPERTY_VALUE, info.c_str());
  LE_set_error(LE_COLUMN_NOT_FOUND, info.c_str());
  auto *buffer = static_cast<char *>(malloc(SSA_ERROR_TEXT_SIZE));
  ASSERT_EQ(SSA_get_last_error(buffer), 0);
  const std::string text = buffer;
  free(buffer);
  EXPECT_NE(text.find("Column not found"), std::string::npos) << text;
  EXPECT_NE(text.find(", reason: No match found"), std::string::npos) << text;
  EXPECT_LT(text.size(), static_cast<size_t>(SSA_ERROR_TEXT_SIZE));

  // Each entry starts with a clean stack.
  auto row = describe(handle);
  EXPECT_EQ(last_error(), "");
}

// The worker frees its row buffers, which read the description, after
// the close.
TEST_F(Plugin, TheDescriptionOutlivesTheClose)
{
  Request request = single_locate("Elm St");
  void *handle = nullptr;
  ASSERT_EQ(init(request, &handle), 0);
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(SSA_describe(handle, nullptr, &count, &columns), 0);
  close(handle, 1);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(columns[2].column_name, "Match");
  EXPECT_EQ(SSA_free_description(columns), 0);
}

struct TextCase {
  const char *what;
  LE_INPUT_DESC description;
  const char *value;
  int32_t status;
  const char *copy;
};

TEST(Arguments, ATextIsReadWithinItsAnnouncedLengthAndItsEnd)
{
  const TextCase cases[] = {
      {"whole", {5, 5}, "hello", 0, "hello"},
      {"announced shorter", {5, 3}, "hello", 0, "hel"},
      {"announced longer than the text", {5, 900}, "hi", 0, "hi"},
      {"length 0", {5, 0}, "ignored", 0, ""},
      {"length 0 without a value", {5, 0}, nullptr, 0, ""},
      {"negative length", {5, -1}, "hello", -1, nullptr},
      {"beyond the limit", {5, SSA_TEXT_ARGUMENT_LIMIT + 1}, "hello", -1, nullptr},
      {"an integer", {2, 4}, "hello", -1, nullptr},
      {"no value", {5, 3}, nullptr, -1, nullptr},
  };
  for (const TextCase &c : cases) {
    char *copy = reinterpret_cast<char *>(1);
    EXPECT_EQ(get_string(&copy, &c.description, c.value), c.status) << c.what;
    if (c.copy == nullptr) {
      EXPECT_EQ(copy, nullptr) << c.what;
    } else {
      ASSERT_NE(copy, nullptr) << c.what;
      EXPECT_STREQ(copy, c.copy) << c.what;
    }
    free(copy);
  }
  const int32_t number = 7;
  const int16_t small = 3;
  int32_t long_out = 0;
  int16_t short_out = 0;
  const LE_INPUT_DESC long_desc{2, 4}, short_desc{1, 2};
  EXPECT_EQ(get_long(&long_out, &long_desc, &number), 0);
  EXPECT_EQ(long_out, 7);
  EXPECT_EQ(get_long(&long_out, &short_desc, &small), -1);
  EXPECT_EQ(get_short(&short_out, &short_desc, &small), 0);
  EXPECT_EQ(short_out, 3);
  EXPECT_EQ(get_short(&short_out, &long_desc, &number), -1);
}

} // namespace
} // namespace entry_points_test
