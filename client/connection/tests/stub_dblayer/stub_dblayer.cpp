// The stub DBMS layer library.
#include "stub_dblayer/stub_dblayer.h"
#include "vlm_error.h"

#include <mutex>

namespace
{

std::mutex mutex;
stubdb::Plan plan;
stubdb::Seen seen;

} // namespace

extern "C" {

void stub_dblayer_configure(const stubdb::Plan &next)
{
  std::lock_guard lock(mutex);
  plan = next;
  seen = stubdb::Seen{};
}

void stub_dblayer_seen(stubdb::Seen *out)
{
  std::lock_guard lock(mutex);
  *out = seen;
}

VL_ERROR_CODE VLS_get_release(VL_RELEASE *release)
{
  std::lock_guard lock(mutex);
  ++seen.release_calls;
  *release = plan.release;
  return 0;
}

VL_ERROR_CODE VLS_set_status(const char *scrambled_password, int32_t option)
{
  std::lock_guard lock(mutex);
  ++seen.status_calls;
  seen.scrambled_password = scrambled_password != nullptr ? scrambled_password : "";
  seen.option = option;
  return plan.set_status_result;
}

} // extern "C"
