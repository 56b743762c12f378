// The conversions of a layer and of a registered table: business table,
// adds table and feature table, with the multiversion view out of the way
// while columns change under it.
#include "layers/migration/binary_conversion.h"

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/oci_lobs.h"
#include "vlm_dbversions.h"

namespace
{

constexpr int32_t kVersioned = 0x8;
constexpr int32_t kViewMissing = -37;

struct Direction {
  int32_t type_code;
  int32_t source_kind;
  int32_t new_kind;
};

Direction direction_of(int32_t direction)
{
  if (direction == 1)
    return {DB_ORACLE_LONG_RAW, DB_LAYER_STORAGE_BINARY, DB_LAYER_STORAGE_BLOB};
  return {DB_ORACLE_BLOB, DB_LAYER_STORAGE_BLOB, DB_LAYER_STORAGE_BINARY};
}

// The business table's columns, then the adds table's; *converted tells
// about the business table's only.
int32_t convert_tables(DB_INSTANCE *instance, const char *owner, const char *table,
                       const VL_REGINFO *registration, int32_t type_code, int32_t *converted)
{
  const int32_t interval = instance->autocommit_interval;
  if (int32_t status =
          db_convert_binary_table(instance, owner, table, type_code, interval, converted);
      status != 0) {
    return status;
  }
  if (!registration || !(registration->flags & kVersioned))
    return 0;
  char adds[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(registration->reg_id, nullptr, adds);
  int32_t adds_converted = 0;
  return db_convert_binary_table(instance, owner, adds, type_code, interval, &adds_converted);
}

// The multiversion view (named in the registration; 0x80 marks a
// registered view, not one of these) goes while columns change under it
// and comes back after, whatever the conversion's outcome.
class ViewAside
{
public:
  ViewAside(DB_INSTANCE *instance, const VL_REGINFO *registration)
      : instance_(instance), registration_(registration),
        has_view_(registration && (registration->flags & kVersioned) &&
                  registration->imv_view_name[0] != '\0')
  {
  }
  int32_t take_away()
  {
    if (!has_view_)
      return 0;
    const int32_t status = DB_registered_table_delete_imv_view(instance_, registration_);
    return status == kViewMissing ? 0 : status;
  }
  int32_t put_back()
  {
    return has_view_ ? DB_registered_table_create_imv_view(instance_, registration_) : 0;
  }

private:
  DB_INSTANCE *instance_;
  const VL_REGINFO *registration_;
  bool has_view_;
};

} // namespace

int32_t DB_convert_binary_layer(DB_INSTANCE *instance, const VL_LAYERINFO *layer, int32_t direction,
                                int32_t *new_storage, const VL_REGINFO *registration,
                                int32_t *columns_converted, int32_t *features_converted)
{
  DB_instance_clear_xerr(instance);
  const Direction d = direction_of(direction);
  *new_storage = d.new_kind;
  *columns_converted = *features_converted = 0;
  ViewAside view(instance, registration);
  if (int32_t status = view.take_away(); status != 0)
    return status;
  int32_t status = convert_tables(instance, layer->owner, layer->table, registration, d.type_code,
                                  columns_converted);
  if (status == 0 && (layer->eflags & d.source_kind)) {
    status =
        db_convert_binary_features(instance, layer, d.source_kind, instance->autocommit_interval);
    if (status == 0)
      *features_converted = 1;
  }
  const int32_t restored = view.put_back();
  if (status == 0)
    status = restored;
  if (status == 0 && !*columns_converted && !*features_converted)
    return DB_NO_BINARY_COLUMNS;
  return status;
}

int32_t DB_convert_binary_table(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                int32_t direction)
{
  DB_instance_clear_xerr(instance);
  ViewAside view(instance, registration);
  if (int32_t status = view.take_away(); status != 0)
    return status;
  int32_t converted = 0;
  int32_t status = convert_tables(instance, registration->owner, registration->table_name,
                                  registration, direction_of(direction).type_code, &converted);
  const int32_t restored = view.put_back();
  return status == 0 ? restored : status;
}
