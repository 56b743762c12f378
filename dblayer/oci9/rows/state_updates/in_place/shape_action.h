// What an in-place update does with the feature of a row whose shape it
// changes. A feature that other versions of the row still reference is
// never changed or deleted: a new one is written instead.
#pragma once

enum class InPlaceShapeAction {
  none,
  insert_feature, // a new feature for the new shape
  update_feature, // the row's own feature changed in place
  delete_feature, // the row's own feature removed
};

// old_present / new_present: the row's shape before and after (not NULL);
// shared: the old feature is referenced by more than this row.
InPlaceShapeAction db_in_place_shape_action(bool old_present, bool new_present, bool shared);
