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
  for (int32_t code : {0, 1, 2, 20, 21, 22, 28, 29, 37, 42, 43, 123, 124, 125, 167, 180, 194, 203,
                       209, 210, 212, 213, 215, 216, 218, 232, 233, 236, 237, 238, 239, 240, 241,
                       242, 243, 244, 248, 252, 253, 259,
                       // registrations and row ids
                       76, 77, 78, 79, 80, 81, 82, 83, 84, 205, 206, 211, 231,
                       // states and versions
                       99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113,
                       114, 115, 116, 117, 199, 200, 201, 202, 254,
                       // stream set-ups and statistics
                       49, 53, 55, 56, 57, 59, 61, 64, 65, 126, 127, 189, 190, 191, 204, 214, 256,
                       // XML index templates and columns
                       219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 257, 258})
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
