// The traced shape and annotation entry points: outputs logged by address
// before the call and by value after it, kind tests of a missing shape, the
// untraced calls, the nested trace of the CAD question inside make_nil, and
// byte buffers shown no further than their bytes.
#include "shape_fixtures.h"

#include "trace/tests/trace_folder.h"
#include "vlm_anno_api.h"
#include "vlm_shape_relate_api.h"
#include "vlm_shape_table_api.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace shape_trace_test
{
namespace
{

using namespace shape_fixtures;

class ShapeTrace : public TraceFolderTest
{
protected:
  void SetUp() override
  {
    TraceFolderTest::SetUp();
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
  }
  void TearDown() override
  {
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
    TraceFolderTest::TearDown();
  }
  void trace_on()
  {
    ASSERT_EQ(VL_trace_on((dir + "/").c_str(), "CV"), 0);
  }
  // The trace so far with addresses as 0x?; tracing ends.
  std::string trace_text()
  {
    EXPECT_EQ(VL_trace_off(), 0);
    std::ifstream in(dir + "/vl_trace.001");
    std::stringstream text;
    text << in.rdbuf();
    return std::regex_replace(text.str(), std::regex("0x[0-9a-f]+"), "0x?");
  }
  VL_CONNECTION *connection_ = nullptr;
};

TEST_F(ShapeTrace, OutputsKindTestsAndUntracedCalls)
{
  Shape shape = point_at(1, 2);
  VL_ANNO *anno = nullptr;
  ASSERT_EQ(VL_anno_create(&anno), 0);
  trace_on();
  int32_t size = 0;
  ASSERT_EQ(VL_shape_get_text_size(shape.get(), &size), 0);
  EXPECT_EQ(VL_shape_is_point(nullptr), 0);
  EXPECT_EQ(VL_shape_is_point(shape.get()), 1);
  int32_t parts = 0;
  EXPECT_EQ(VL_shape_get_num_parts(shape.get(), &parts, nullptr), 0);
  EXPECT_EQ(VL_shape_set_anno(shape.get(), anno), 0);
  VL_anno_free(anno);
  int32_t alignment = 0;
  EXPECT_EQ(VL_anno_get_alignment(shape->anno, &alignment), 0);
  EXPECT_EQ(trace_text(), "\n~~Function: VL_shape_get_text_size\n"
                          "Input Address:          VL_SHAPE shape 0x?\n"
                          "Input Address:          LONG size 0x?\n"
                          "Output Value:           LONG size " +
                              std::to_string(size) +
                              "\n"
                              "Return:                 0 \n"
                              "\n~~Function: VL_shape_is_point\n"
                              "Input Address:          VL_SHAPE shape NULL\n"
                              "Return:                 0 \n"
                              "\n~~Function: VL_shape_is_point\n"
                              "Input Address:          VL_SHAPE shape 0x?\n"
                              "Return:                 1 \n"
                              "\n~~Function: VL_shape_get_num_parts\n"
                              "Input Address:          VL_SHAPE shape 0x?\n"
                              "Input Address:          LONG num_parts 0x?\n"
                              "Input Address:          LONG num_subparts NULL\n"
                              "Output Value:           LONG num_parts 1\n"
                              "Output Value:           LONG num_subparts NULL\n"
                              "Return:                 0 \n"
                              "\n~~Function: VL_anno_get_alignment\n"
                              "Input Address:          VL_ANNO annotation 0x?\n"
                              "Input Address:          LONG alignment 0x?\n"
                              "Output Address:         LONG alignment 0x?\n"
                              "Return:                 0 \n");
}

TEST_F(ShapeTrace, MakeNilShowsTheCadQuestionInsideItsCall)
{
  Shape shape = point_at(1, 2);
  trace_on();
  ASSERT_EQ(VL_shape_make_nil(shape.get()), 0);
  EXPECT_EQ(trace_text(), "\n~~Function: VL_shape_make_nil\n"
                          "Input Address:          VL_SHAPE shape 0x?\n"
                          "\n~~Function: VL_shape_has_cad\n"
                          "Input Address:          VL_SHAPE shape 0x?\n"
                          "Return:                 0 \n"
                          "Return:                 0 \n");
}

TEST_F(ShapeTrace, ByteBuffersAreShownNoFurtherThanTheirBytes)
{
  // Five bytes without a zero: a byte order, then a type the reader does
  // not know. Read past them and the address sanitizer reports it.
  auto *bytes = static_cast<char *>(std::malloc(5));
  ASSERT_NE(bytes, nullptr);
  std::memcpy(bytes, "1AAAA", 5);
  Shape shape = nil_shape();
  trace_on();
  EXPECT_EQ(VL_shape_generate_from_WKB(bytes, shape.get()), -29);
  EXPECT_EQ(VL_shape_generate_from_WKB_bytes(bytes, 3, shape.get()), -202);
  const std::string text = trace_text();
  EXPECT_NE(text.find("Input Value:            STRING WKB_type '1AAAA'\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Input Value:            STRING WKB_type '1AA'\n"
                      "Input Value:            LONG byte_count 3\n"),
            std::string::npos)
      << text;
  std::free(bytes);
}

TEST_F(ShapeTrace, AWrittenFormIsShownUpToItsFirstZeroByte)
{
  Shape shape = point_at(1, 2);
  char buffer[64];
  std::memset(buffer, 'x', sizeof buffer);
  int32_t written = 0;
  trace_on();
  ASSERT_EQ(VL_shape_as_WKB(shape.get(), sizeof buffer, &written, buffer), 0);
  const std::string text = trace_text();
  EXPECT_NE(text.find("Output Value:           LONG binary_size 21\n"
                      "Output Value:           STRING WKB_type '\x01\x01'\n"),
            std::string::npos)
      << text;
}

// Whether `lines` appear in `text` in this order.
bool in_order(const std::string &text, std::initializer_list<const char *> lines)
{
  size_t at = 0;
  for (const char *line : lines) {
    at = text.find(line, at);
    if (at == std::string::npos)
      return false;
    at += std::strlen(line);
  }
  return true;
}

TEST_F(ShapeTrace, OverlayLogsItsSixParametersThenThreeOutputs)
{
  Shape a = square_with_hole();
  Shape b = point_at(1, 1);
  Shape first = nil_shape(1000);
  Shape second = nil_shape(1000);
  int32_t count = 0;
  VL_SHAPE **common = nullptr;
  trace_on();
  ASSERT_EQ(VL_shape_overlay(a.get(), b.get(), &count, first.get(), &common, second.get()), 0);
  VL_shape_free_array(count, common);
  const std::string text = trace_text();
  EXPECT_TRUE(in_order(text, {"Input Address:          VL_SHAPE primary_shape 0x?\n",
                              "Input Address:          VL_SHAPE secondary_shape 0x?\n",
                              "Input Address:          LONG num_common_shapes 0x?\n",
                              "Input Address:          VL_SHAPE primary_remainder 0x?\n",
                              "common_shapes 0x?\n",
                              "Input Address:          VL_SHAPE secondary_remainder 0x?\n",
                              "Output Value:           LONG num_common_shapes 1\n",
                              "primary_remainder", "secondary_remainder", "Return:"}))
      << text;
  const size_t count_line = text.find("num_common_shapes 1\n");
  ASSERT_NE(count_line, std::string::npos);
  EXPECT_EQ(text.find(" common_shapes", count_line), std::string::npos) << text;
}

TEST_F(ShapeTrace, ConversionsLogTheirSourceTwiceAndEvaluateLogsItsRecordAfter)
{
  Shape a = square_with_hole();
  Shape target = nil_shape(1000);
  VL_CBM_INFO info{};
  ASSERT_EQ(VL_shape_find_CBM_relation(a.get(), a.get(), &info), 0);
  int32_t result = 0;
  trace_on();
  ASSERT_EQ(VL_shape_as_point(a.get(), target.get()), 0);
  ASSERT_EQ(VL_shape_evaluate_CBM(&info, "G1 EQUAL G2", &result), 0);
  const std::string text = trace_text();
  EXPECT_TRUE(in_order(text, {"~~Function: VL_shape_as_point\n",
                              "Input Address:          VL_SHAPE src_shape 0x?\n",
                              "Input Value:            VL_SHAPE src_shape",
                              "Input Address:          VL_SHAPE tgt_shape 0x?\n",
                              "~~Function: VL_shape_evaluate_CBM\n",
                              "scltext 'G1 EQUAL G2'", "Output Value:", "info", "testresult TRUE"}))
      << text;
}


TEST_F(ShapeTrace, TableEntryPoints)
{
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  const VL_ENVELOPE window{1, 1, 101, 101};
  VL_STABLE *stable = nullptr;
  VL_PTABLE *ptable = nullptr;
  ASSERT_EQ(VL_stable_create(&window, coordref, &stable), 0);
  ASSERT_EQ(VL_ptable_create(&window, coordref, &ptable), 0);
  Shape filter_shape = nil_shape();
  ASSERT_EQ(VL_shape_generate_rectangle(&window, filter_shape.get()), 0);
  VL_FILTER filters[2] = {};
  for (VL_FILTER &f : filters) {
    f.filter_type = VL_SHAPE_FILTER;
    f.filter.shape = filter_shape.get();
    f.method = 6;
    f.truth = 1;
  }
  trace_on();
  EXPECT_EQ(VL_stable_size(stable), 4312);
  EXPECT_EQ(VL_ptable_get(ptable, nullptr, 7, [](void *, VL_SNAPPED_POINT *, int32_t) { return 0; },
                          nullptr),
            0);
  EXPECT_EQ(VL_stable_search(stable, 2, filters,
                             [](void *, VL_SHAPE *, int32_t, void *, int16_t, int32_t *) { return 1; },
                             nullptr),
            0);
  EXPECT_EQ(VL_stable_search(stable, 0, filters,
                             [](void *, VL_SHAPE *, int32_t, void *, int16_t, int32_t *) { return 1; },
                             nullptr),
            0);
  const std::string text = trace_text();
  VL_ptable_free(ptable);
  VL_stable_free(stable);
  VL_coordref_free(coordref);
  EXPECT_TRUE(in_order(text, {"~~Function: VL_stable_size\n", "Input Address:          VL_STABLE sHandle 0x?\n",
                              "Return:                 4312 \n", "~~Function: VL_ptable_get\n",
                              "Input Address:          VL_PTABLE table 0x?\n", "userwin",
                              "user_function", "argument", "Return:                 0 \n",
                              "~~Function: VL_stable_search\n", "num_filters 2\n", "filters 0x?\n",
                              "filters[0]", "filters[1]", "func", "argument", "Return:"}))
      << text;
  const size_t get_at = text.find("~~Function: VL_ptable_get");
  const std::string get_lines =
      text.substr(get_at, text.find("Return:", get_at) - get_at);
  size_t input_lines = 0;
  for (size_t at = get_lines.find("\nInput"); at != std::string::npos;
       at = get_lines.find("\nInput", at + 1))
    ++input_lines;
  EXPECT_EQ(input_lines, 4u) << get_lines;
  // Without filters only the array's line is written.
  const size_t empty_search = text.find("num_filters 0\n");
  ASSERT_NE(empty_search, std::string::npos) << text;
  EXPECT_EQ(text.find("filters[", empty_search), std::string::npos) << text;
}

} // namespace
} // namespace shape_trace_test
