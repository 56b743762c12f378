// Locators written through vlm.locator_util: insert and update with the
// properties as PL/SQL tables, and the delete after the registrations to
// detach are collected.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/package_call.h"
#include "layers/ddl/dictionary_rows.h"
#include "tables/locators/locator_rows.h"
#include "vlm_dblocators.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kMessage = "Error executing stored procedure vlm.locator_util";
constexpr int32_t kNameWidth = VL_LOCATOR_PROPERTY_NAME_SIZE - 1;
constexpr int32_t kValueWidth = VL_LOCATOR_PROPERTY_VALUE_SIZE - 1;

std::string write_block(const char *procedure)
{
  return std::string("DECLARE locator  vlm.locator_util.locator_record_t; BEGIN /* Velmor plsql "
                     "*/ locator.locator_id := :locator_id; locator.name := :name; "
                     "locator.owner := :owner; locator.category := :category; locator.type := "
                     ":type; locator.description := :description; vlm.locator_util.") +
         procedure +
         " (locator,                            :num_properties,                            "
         ":record_id_list,                            :property_list,                            "
         ":value_list); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN "
         ":sql_code := SQLCODE; :error_string := SQLERRM; END;";
}

// One PL/SQL table of fixed-width elements with their lengths and
// indicators (NULL for an empty element).
struct ArrayBind {
  ArrayBind(int32_t count, int32_t element_width)
      : width(element_width), data(static_cast<std::size_t>(count * width), '\0'),
        lengths(static_cast<std::size_t>(count)), indicators(static_cast<std::size_t>(count), -1),
        codes(static_cast<std::size_t>(count)), current(static_cast<uint32_t>(count))
  {
  }
  void set_text(int32_t i, const char *text)
  {
    const std::size_t length = text ? strnlen(text, static_cast<std::size_t>(width)) : 0;
    std::memcpy(&data[static_cast<std::size_t>(i * width)], text, length);
    lengths[static_cast<std::size_t>(i)] = static_cast<uint16_t>(length);
    indicators[static_cast<std::size_t>(i)] = length == 0 ? -1 : 0;
  }
  void set_integer(int32_t i, int32_t value)
  {
    std::memcpy(&data[static_cast<std::size_t>(i * width)], &value, sizeof value);
    lengths[static_cast<std::size_t>(i)] = sizeof value;
    indicators[static_cast<std::size_t>(i)] = 0;
  }
  int32_t bind(DB_SDA *sda, const char *name, uint16_t type)
  {
    return db_sda_bind_array_by_name(sda, name, data.data(), width, type, indicators.data(),
                                     lengths.data(), current, &current, 0, codes.data());
  }
  int32_t width;
  std::vector<char> data;
  std::vector<uint16_t> lengths;
  std::vector<int16_t> indicators;
  std::vector<uint16_t> codes;
  uint32_t current;
};

// Inputs of the block: the record's fields ended inside their sizes.
struct LocatorInputs {
  explicit LocatorInputs(const VL_LOCATORINFO &record) : r(record)
  {
    r.name[sizeof r.name - 1] = r.owner[sizeof r.owner - 1] = '\0';
    r.category[sizeof r.category - 1] = r.description[sizeof r.description - 1] = '\0';
    description_indicator = r.description[0] ? 0 : -1;
  }
  VL_LOCATORINFO r;
  int16_t description_indicator;
};

int32_t write_locator(DB_INSTANCE *instance, const char *procedure, const VL_LOCATORINFO *locator,
                      const int32_t *record_ids, const char *const *names,
                      const char *const *values)
{
  db_clear_vlm_error(instance);
  if (!locator || locator->num_properties < 0 ||
      (locator->num_properties > 0 && (!record_ids || !names || !values))) {
    return -66;
  }
  try {
    const int32_t n = locator->num_properties;
    const int32_t elements = n > 0 ? n : 1;
    ArrayBind ids(elements, sizeof(int32_t)), properties(elements, kNameWidth),
        property_values(elements, kValueWidth);
    for (int32_t i = 0; i < n; ++i) {
      ids.set_integer(i, record_ids[i]);
      properties.set_text(i, names[i]);
      property_values.set_text(i, values[i]);
      properties.indicators[static_cast<std::size_t>(i)] = 0;
    }
    LocatorInputs inputs(*locator);
    int32_t count = n;
    const DB_PACKAGE_BIND binds[] = {
        db_package_integer(":locator_id", &inputs.r.locator_id),
        db_package_text(":name", inputs.r.name),
        db_package_text(":owner", inputs.r.owner),
        db_package_text(":category", inputs.r.category),
        db_package_integer(":type", &inputs.r.type),
        db_package_text(":description", inputs.r.description, &inputs.description_indicator),
        db_package_integer(":num_properties", &count),
    };
    DB_SDA sda;
    db_sda_init(instance, &sda);
    sda.binds_requested = 12;
    const std::string block = write_block(procedure);
    DB_PACKAGE_OUTPUTS outputs{};
    // The package's outputs come last: the arrays are bound before them.
    int32_t status = db_sda_prepare_stmt(&sda, block.c_str());
    for (const DB_PACKAGE_BIND &bind : binds) {
      if (status == 0)
        status = db_sda_bind_by_name(&sda, bind.name, bind.value, bind.size, bind.type,
                                     bind.indicator, bind.length);
    }
    if (status == 0)
      status = ids.bind(&sda, ":record_id_list", SQLT_INT);
    if (status == 0)
      status = properties.bind(&sda, ":property_list", SQLT_CHR);
    if (status == 0)
      status = property_values.bind(&sda, ":value_list", SQLT_CHR);
    if (status == 0)
      status = db_package_bind_outputs(&sda, &outputs);
    if (status == 0)
      status = db_package_execute(&sda, &outputs, kMessage);
    else if (status != -12)
      dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

// The registrations of the tables attached to this locator alone,
// appended to the caller's array.
int32_t registrations_to_detach(DB_INSTANCE *instance, int32_t locator_id, int32_t **ids,
                                int32_t *count)
{
  char registry[DB_QUALIFIED_NAME_SIZE], metadata[DB_QUALIFIED_NAME_SIZE];
  db_make_registration_table_name(registry);
  db_make_vlmmetadata_table_name(metadata);
  const std::string sql =
      std::string("SELECT registration_id, table_name, owner FROM ") + registry +
      " WHERE (table_name, owner) IN (SELECT object_name, object_owner FROM " + metadata +
      " WHERE object_type = 1 AND class_name = 'VLM internal' AND property = 'Locator ID' AND "
      "prop_value = :locator_id)";
  struct Attached {
    int32_t registration_id;
    std::string table, owner;
  };
  std::vector<Attached> attached;
  int32_t status = db_dictionary_rows(instance, sql.c_str(),
                                      {{":locator_id", std::to_string(locator_id)}},
                                      {11, DB_TABLE_NAME_SIZE - 1, DB_OWNER_NAME_SIZE - 1},
                                      [&](const DB_DICTIONARY_ROW &row) {
                                        attached.push_back({std::atoi(row.values[0].c_str()),
                                                            row.values[1], row.values[2]});
                                        return 0;
                                      });
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0, "S_table_unregister_locator Execute/Fetch error (%d).\n",
                     status);
    return status;
  }
  for (const Attached &table : attached) {
    int32_t alone = 0;
    status = db_table_has_any_locator(instance, table.table.c_str(), table.owner.c_str(),
                                      locator_id, &alone);
    if (status != 0)
      return status;
    if (!alone)
      continue;
    auto *grown = static_cast<int32_t *>(
        std::realloc(*ids, static_cast<std::size_t>(*count + 1) * sizeof(int32_t)));
    if (!grown)
      return -12;
    grown[*count] = table.registration_id;
    *ids = grown;
    ++*count;
  }
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_sp_vlmlocators_def_insert(DB_INSTANCE *instance, const VL_LOCATORINFO *locator,
                                           const int32_t *record_ids,
                                           const char *const *property_names,
                                           const char *const *property_values)
{
  return write_locator(instance, "insert_locator", locator, record_ids, property_names,
                       property_values);
}

VL_ERROR_CODE DB_sp_vlmlocators_def_update(DB_INSTANCE *instance, const VL_LOCATORINFO *locator,
                                           const int32_t *record_ids,
                                           const char *const *property_names,
                                           const char *const *property_values)
{
  return write_locator(instance, "update_locator", locator, record_ids, property_names,
                       property_values);
}

VL_ERROR_CODE DB_sp_vlmlocators_def_delete(DB_INSTANCE *instance, int32_t locator_id,
                                           int32_t **registration_ids, int32_t *count)
{
  if (!registration_ids || !count)
    return -65;
  try {
    if (int32_t status = registrations_to_detach(instance, locator_id, registration_ids, count);
        status != 0) {
      return status;
    }
    db_clear_vlm_error(instance);
    int32_t id = locator_id;
    const DB_PACKAGE_BIND binds[] = {db_package_integer(":locator_id", &id)};
    return db_package_call(instance,
                           "BEGIN /* Velmor plsql */ vlm.locator_util.delete_locator "
                           "(:locator_id); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN "
                           "OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;",
                           binds, 1, kMessage);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

} // extern "C"
