#include <gtest/gtest.h>

#include "handler_harness.h"

namespace handler_table_test
{

namespace
{

// The library's groups registered when it was loaded, before this program's
// initialisers ran.
const int32_t conflicts_at_start = SV_handler_conflicts();

TEST(HandlerTable, EveryCodeHasOneHandlerAndNoGroupClaimsAnotherGroupsCode)
{
  EXPECT_EQ(conflicts_at_start, 0);
  for (SV_HANDLER handler : com_func)
    EXPECT_NE(handler, nullptr);
  EXPECT_EQ(com_func[SV_COMMAND_SHUTDOWN], SV_stop_engine);
  // Every request has a handler of its own: none is left to the default
  // that answers -83.
  for (int32_t code = 0; code < SV_COMMAND_COUNT; ++code)
    EXPECT_NE(com_func[code], SV_not_implemented) << code;
}

TEST(HandlerTable, ARegistrationRefusesTakenAndOutOfRangeCodes)
{
  const int32_t before = SV_handler_conflicts();
  const SV_HANDLER_ENTRY entries[] = {{23, SV_not_implemented},
                                      {43, SV_not_implemented},
                                      {260, SV_not_implemented},
                                      {-1, SV_not_implemented}};
  EXPECT_EQ(SV_handlers_register(entries, 4), 4);
  EXPECT_EQ(com_func[SV_COMMAND_SHUTDOWN], SV_stop_engine);
  EXPECT_NE(com_func[43], SV_not_implemented);
  EXPECT_EQ(SV_handler_conflicts(), before + 4);
}

TEST(HandlerTable, InertCodesLeaveTheChannelUntouched)
{
  const struct {
    int32_t code;
    int result;
  } cases[] = {{123, 0}, {124, 0}, {209, -1}, {210, -1}};
  for (const auto &c : cases) {
    handler_test::Harness h;
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(c.code), c.result) << c.code;
    h.expect_next_command(43);
    EXPECT_EQ(h.waiting(), 0) << c.code;
  }
}

} // namespace

} // namespace handler_table_test
