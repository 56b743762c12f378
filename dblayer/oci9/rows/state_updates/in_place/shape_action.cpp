#include "rows/state_updates/in_place/shape_action.h"

InPlaceShapeAction db_in_place_shape_action(bool old_present, bool new_present, bool shared)
{
  if (!old_present)
    return new_present ? InPlaceShapeAction::insert_feature : InPlaceShapeAction::none;
  if (shared)
    return new_present ? InPlaceShapeAction::insert_feature : InPlaceShapeAction::none;
  return new_present ? InPlaceShapeAction::update_feature : InPlaceShapeAction::delete_feature;
}
