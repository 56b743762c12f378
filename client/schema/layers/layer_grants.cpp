// Other users' privileges on a layer: grants and revokes.
#include "connection/request_frame.h"
#include "schema/layers/layer_names.h"
#include "vlm_command.h"
#include "vlm_layer_api.h"

using namespace request_frame;

namespace
{

constexpr VL_ERROR_CODE invalid_user = -20;

VL_ERROR_CODE names_and_user_ok(const char *table, const char *column, const char *user)
{
  if (const VL_ERROR_CODE status = layer_names::checked(table, column); status != 0)
    return status;
  if (user == nullptr)
    return invalid_pointer;
  return user[0] == '\0' ? invalid_user : 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_layer_grant_access_API(VL_CONNECTION *handle, const char *table,
                                        const char *column, int32_t privilege, int32_t grant,
                                        const char *user)
{
  return run(
      handle, LayerGrantAccess, [&] { return names_and_user_ok(table, column, user); },
      [&](CHANLSYS *channel) {
        return all_sent(layer_names::sent(channel, table, column) == 0 &&
                        CH_write_long(channel, privilege) == 0 &&
                        CH_write_long(channel, grant) == 0 && CH_write_string(channel, user) == 0);
      },
      nothing);
}

VL_ERROR_CODE VL_layer_revoke_access_API(VL_CONNECTION *handle, const char *table,
                                         const char *column, int32_t privilege, const char *user)
{
  return run(
      handle, LayerRevokeAccess, [&] { return names_and_user_ok(table, column, user); },
      [&](CHANLSYS *channel) {
        return all_sent(layer_names::sent(channel, table, column) == 0 &&
                        CH_write_long(channel, privilege) == 0 &&
                        CH_write_string(channel, user) == 0);
      },
      nothing);
}

} // extern "C"
