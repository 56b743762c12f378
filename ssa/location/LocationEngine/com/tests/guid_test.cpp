// Identifiers and their text form, and the interfaces' slot order.
#include "le_guid.h"
#include "le_interfaces.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace
{

std::string text_of(const GUID &guid)
{
  char buffer[LE_GUID_TEXT_LENGTH + 1];
  EXPECT_EQ(CO_convert_guid_to_string(buffer, &guid), buffer + LE_GUID_TEXT_LENGTH);
  return buffer;
}

TEST(Guid, TextFormBothWays)
{
  EXPECT_EQ(text_of(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}");
  EXPECT_EQ(text_of(IID_ILocate), "{DAF80DA7-78C2-11D2-AAC6-00C04FA379E3}");
  EXPECT_EQ(text_of(LE_ENV_CONNECTION), "{F66AD208-93D1-11D3-AB31-00C04FA379E3}");
  const GUID *all[] = {&IID_IUnknown,
                       &IID_ILocate,
                       &IID_IReverseLocate,
                       &IID_ILocatorFactory,
                       &IID_IExprEval,
                       &IID_IProgressor,
                       &IID_IStepProgressor,
                       &IID_ITrackCancel,
                       &IID_IRow,
                       &IID_IVlmRow,
                       &LE_ENV_CONNECTION,
                       &LE_ENV_SSA_STREAM_INFO,
                       &LE_ENV_PROGRESS_INDICATOR,
                       &LE_ENV_CANCEL_TRACKER};
  for (const GUID *guid : all) {
    GUID back;
    memset(&back, 0xff, sizeof back);
    EXPECT_EQ(CO_convert_string_to_guid(text_of(*guid).c_str(), &back), &back);
    EXPECT_EQ(memcmp(&back, guid, sizeof back), 0) << text_of(*guid);
  }
  GUID lower;
  CO_convert_string_to_guid("{daf80da7-78c2-11d2-aac6-00c04fa379e3}", &lower);
  EXPECT_EQ(CO_guid_equal(&lower, &IID_ILocate), 1);
  EXPECT_EQ(CO_guid_equal(&IID_IUNKNOWN, &IID_IUnknown), 1);
  EXPECT_EQ(CO_guid_equal(&IID_IRow, &IID_IVlmRow), 0);
  GUID expr;
  CO_convert_string_to_guid(CLSID_ExprEval_TEXT, &expr);
  EXPECT_EQ(text_of(expr), CLSID_ExprEval_TEXT);
  EXPECT_EQ(CO_convert_string_to_guid("{x}", nullptr), nullptr);
}

TEST(Guid, ReadsNothingPastAShortOrBrokenText)
{
  for (const char *text : {"", "{", "{DAF80DA7", "{DAF80DA7-78C2-11D2-AAC6-00C0", "DAF80DA7",
                           "{DAF80DA7-78C2-11D2-AAC6-00C04FA379EZ}"}) {
    const std::string copy = text; // ASan sees a read past its end
    GUID guid;
    CO_convert_string_to_guid(copy.c_str(), &guid);
    EXPECT_EQ(CO_guid_equal(&guid, &IID_ILocate), 0) << text;
  }
}

// An operation's slot: its offset in the table in pointers.
#define SLOT(table, operation) (offsetof(table, operation) / sizeof(void *))

TEST(Interfaces, SlotsInOrder)
{
  EXPECT_EQ(SLOT(IUnknownVtbl, release), 2u);
  EXPECT_EQ(SLOT(ILocateVtbl, locate), 3u);
  EXPECT_EQ(SLOT(ILocateVtbl, reusable), 14u);
  EXPECT_EQ(SLOT(IReverseLocateVtbl, get_next_result), 4u);
  EXPECT_EQ(SLOT(ILocatorFactoryVtbl, refresh_locator), 5u);
  EXPECT_EQ(SLOT(IExprEvalVtbl, evaluate_expr), 4u);
  EXPECT_EQ(SLOT(IRowVtbl, get_string_value), 6u);
  EXPECT_EQ(SLOT(IVlmRowVtbl, set_value_convert), 12u);
  EXPECT_EQ(SLOT(ITrackCancelVtbl, get_progressor), 6u);
  EXPECT_EQ(SLOT(ITrackCancelVtbl, continue_), 9u);
  EXPECT_EQ(SLOT(IStepProgressorVtbl, show), 5u);
  EXPECT_EQ(SLOT(IStepProgressorVtbl, get_min_range), 9u);
  EXPECT_EQ(SLOT(IStepProgressorVtbl, get_max_range), 11u);
  EXPECT_EQ(SLOT(IStepProgressorVtbl, set_step_value), 12u);
  EXPECT_EQ(SLOT(IStepProgressorVtbl, set_position), 14u);
}

} // namespace
