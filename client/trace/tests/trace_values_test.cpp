#include "trace_capture.h"
#include "vlm_trace_values.h"

#include <gtest/gtest.h>

namespace trace_values_test
{

namespace
{

TEST(TraceValues, LabelsAndFormsFollowTheFlags)
{
  const int32_t seven = 7;
  struct Case {
    int32_t flags;
    const int32_t *value;
    std::string expected;
  };
  const Case cases[] = {
      {32, &seven, "Input Value:            LONG count 7\n"},
      {64, &seven, "Output Value:           LONG count 7\n"},
      {128, &seven, "Input Address:          LONG count " + hex(&seven) + "\n"},
      {256, &seven, "Output Address:         LONG count " + hex(&seven) + "\n"},
      {0, &seven, "                        LONG count 7\n"},
      {96, &seven, "Unknown I/O Type:       LONG count 7\n"},
      {384, &seven, "Unknown I/O Type:       LONG count " + hex(&seven) + "\n"},
      {64, nullptr, "Output Value:           LONG count NULL\n"},
      {128, nullptr, "Input Address:          LONG count NULL\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(traced([&] { VLS_apitrace_long("count", c.value, c.flags); }), c.expected) << c.flags;
}

TEST(TraceValues, PlainKindsShowTheirValueForms)
{
  const int32_t yes = 5, rotation = 7, build = 4;
  const int16_t small = -3;
  const uint32_t big = 4000000000u;
  const int64_t huge = 5000000000LL;
  const float f = 1.5f;
  const double d = -2.25;
  const uint16_t wide[] = {'a', 0};
  EXPECT_EQ(traced([&] {
              VLS_apitrace_bool("b", &yes, 32);
              VLS_apitrace_short("s", &small, 32);
              VLS_apitrace_log("l", &yes, 32);
              VLS_apitrace_ulong("u", &big, 64);
              VLS_apitrace_int64("i", &huge, 64);
              VLS_apitrace_float("f", &f, 32);
              VLS_apitrace_lfloat("d", &d, 32);
              VLS_apitrace_string("t", "abc", 32);
              VLS_apitrace_uuid("id", "{X}", 32);
              VLS_apitrace_rotation_type("r", &rotation, 32);
              VLS_apitrace_build_mode("m", &build, 32);
              VLS_apitrace_void("v", &yes, 32);
              VLS_apitrace_nstring("w", wide, 32);
              VLS_apitrace_nclob_info("c", &yes, 64);
            }),
            "Input Value:            BOOL b TRUE\n"
            "Input Value:            SHORT s -3\n"
            "Input Value:            VL_LOG l 5\n"
            "Output Value:           ULONG u 4000000000\n"
            "Output Value:           VL_INT64 i 5000000000\n"
            "Input Value:            FLOAT f 1.50000\n"
            "Input Value:            LFLOAT d -2.25000\n"
            "Input Value:            STRING t 'abc'\n"
            "Input Value:            UUID id '{X}'\n"
            "Input Value:            VL_ROTATION_TYPE r UKNOWN\n"
            "Input Value:            VL_BUILD_MODE m VL_Build_SimpleLines\n"
            "Input Value:            VOID v\n");
  EXPECT_EQ(traced([&] { VLS_apitrace_nstring("w", wide, 128); }),
            "Input Address:          STRING w " + hex(wide) + "\n");
}

TEST(TraceValues, PasswordsNeverShowTheirText)
{
  const std::string shown = traced([] {
    VLS_apitrace_password("password", "s3cret", 32);
    VLS_apitrace_password("password", "", 32);
    VLS_apitrace_password("password", nullptr, 32);
  });
  EXPECT_EQ(shown, "Input Value:            STRING password '********'\n"
                   "Input Value:            STRING password '********'\n"
                   "Input Value:            STRING password NULL\n");
}

TEST(TraceValues, OpaqueHandlesShowOnlyTheirAddress)
{
  int handle = 0;
  EXPECT_EQ(traced([&] {
              VLS_apitrace_opaque("handle", "VL_CONNECTION", &handle, 32);
              VLS_apitrace_opaque("*stream", "VL_STREAM", &handle, 64);
              VLS_apitrace_opaque("*stream", "VL_STREAM", nullptr, 64);
              VLS_apitrace_null("tables[1]", "VL_REGINFO", 64);
            }),
            "Input Address:          VL_CONNECTION handle " + hex(&handle) + "\n" +
                "Output Address:         VL_STREAM *stream " + hex(&handle) + "\n" +
                "Output Address:         VL_STREAM *stream NULL\n"
                "Output Value:           VL_REGINFO tables[1] NULL\n");
}

TEST(TraceValues, NothingIsWrittenWhileTracingIsOff)
{
  ASSERT_EQ(VLS_Trace.file, nullptr);
  const int32_t seven = 7;
  VLS_apitrace_long("count", &seven, 32);
  VLS_apitrace_opaque("handle", "VL_STREAM", &seven, 32);
}

} // namespace

} // namespace trace_values_test
