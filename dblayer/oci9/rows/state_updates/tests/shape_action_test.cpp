// What an in-place update does with a row's feature when its shape changes.
#include <gtest/gtest.h>

#include "rows/state_updates/in_place/shape_action.h"

namespace
{

struct Case {
  bool old_present, new_present, shared;
  InPlaceShapeAction action;
};

TEST(InPlaceShapeAction, SharedFeaturesAreNeverChangedNorDeleted)
{
  using A = InPlaceShapeAction;
  const Case cases[] = {
      {false, false, false, A::none},          {false, false, true, A::none},
      {false, true, false, A::insert_feature}, {false, true, true, A::insert_feature},
      {true, false, false, A::delete_feature}, {true, false, true, A::none},
      {true, true, false, A::update_feature},  {true, true, true, A::insert_feature},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(db_in_place_shape_action(c.old_present, c.new_present, c.shared), c.action)
        << "old " << c.old_present << " new " << c.new_present << " shared " << c.shared;
  }
}

} // namespace
