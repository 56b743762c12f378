#include "runtime/registrations/registration_callback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/instance.h"

namespace
{

struct Registry {
  std::string last_name;
};

int32_t find(void *context, const char *table, VL_REGINFO *registration)
{
  auto *registry = static_cast<Registry *>(context);
  registry->last_name = table;
  if (std::strcmp(table, "GIS.PARCELS") != 0)
    return -220;
  registration->reg_id = 12;
  return 0;
}

TEST(RegistrationCallback, AnswersWhatTheWorkersLookUpAnswers)
{
  DB_INSTANCE instance{};
  Registry registry;
  VL_REGINFO registration{};
  EXPECT_EQ(db_registration_get_by_name(&instance, "GIS.PARCELS", &registration), -220);

  instance.init.server_context = &registry;
  instance.init.registration_find_by_name = find;
  EXPECT_EQ(db_registration_get_by_name(&instance, "GIS.PARCELS", &registration), 0);
  EXPECT_EQ(registration.reg_id, 12);
  EXPECT_EQ(db_registration_get_by_name(&instance, "GIS.ROADS", &registration), -220);
  EXPECT_EQ(registry.last_name, "GIS.ROADS");
}

} // namespace
