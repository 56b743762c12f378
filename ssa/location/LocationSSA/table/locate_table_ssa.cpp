// Sub-function 2: the rows of a table query geocoded into an output table;
// the request returns no rows.
#include "location_ssa.h"

#include "entry/ssa_trace.h"
#include "le_locator.h"
#include "le_text.h"
#include "properties/property_values.h"
#include "table/identifiers.h"
#include "table/table_locate_handle.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationSSA/LocateTableSSA";
constexpr int32_t kStringType = 5;
constexpr int32_t kNotRowId = 3;

struct LocateTable {
  std::string table;
  std::string where;
  std::vector<std::string> in_keys, out_keys, inputs, outputs;
  std::string output_table;
  bool insert = false;
  int32_t property_count = 0;
  LE_PROPERTY **properties = nullptr;
  LE_INSTANCE *instance = nullptr;
};

const VL_COLUMN_DEF g_dummy_column = {"Dummy", kStringType, 1, 0, 1, kNotRowId};

std::vector<char *> pointers(std::vector<std::string> &texts)
{
  std::vector<char *> out;
  for (std::string &text : texts)
    out.push_back(text.data());
  return out;
}

int32_t init(void **data, VL_CONNECTION *, LE_INSTANCE *instance, int32_t count,
             const LE_INPUT_DESC *desc, void **values, int32_t, const VL_COLUMN_DEF *, int32_t)
{
  auto *self = new (std::nothrow) LocateTable;
  if (self == nullptr)
    return -12;
  *data = self;
  self->instance = instance;
  if (count < 2)
    return ssa::failed_check(LABEL, __LINE__, "num_inputs >= 2", LE_INVALID_SSA_PARAMETER);
  std::string texts[3];
  for (int32_t i = 0; i < count && i < 3; ++i) {
    char *text = nullptr;
    if (desc[i].column_type != kStringType || get_string(&text, &desc[i], values[i]) != 0)
      return 1;
    texts[i] = text;
    free(text);
  }
  self->table = texts[1];
  self->where = texts[2];
  if (!ssa::is_table_name(self->table.c_str()))
    return ssa::failed_check(LABEL, __LINE__, "input table name", LE_INVALID_SSA_PARAMETER);
  SSA_TRY(LABEL, SSA_parse_locator_properties(instance, texts[0].c_str(), &self->property_count,
                                              &self->properties));
  const int32_t n = self->property_count;
  LE_PROPERTY **p = self->properties;
  self->inputs = ssa::property_values(n, p, "InColumns");
  if (self->inputs.empty())
    return ssa::failed_check(LABEL, __LINE__, "InColumns", LE_PROPERTY_NOT_FOUND, "InColumns");
  self->outputs = ssa::property_values(n, p, "OutColumns");
  if (self->outputs.empty())
    return ssa::failed_check(LABEL, __LINE__, "OutColumns", LE_PROPERTY_NOT_FOUND, "OutColumns");
  self->in_keys = ssa::property_values(n, p, "InKeyColumns");
  self->out_keys = ssa::property_values(n, p, "OutKeyColumns");
  if (self->in_keys.size() != self->out_keys.size())
    return ssa::failed_check(LABEL, __LINE__, "num_in_keys == num_out_keys",
                             LE_KEY_COLUMNS_MISMATCH);
  const std::vector<std::string> table = ssa::property_values(n, p, "OutTable");
  if (table.size() != 1)
    return ssa::failed_check(LABEL, __LINE__, "OutTable", LE_PROPERTY_NOT_FOUND, "OutTable");
  self->output_table = table.front();
  const std::vector<std::string> mode = ssa::property_values(n, p, "OutTableInsertMode");
  self->insert = mode.size() == 1 && STRICMP(mode.front().c_str(), LE_PROP_VALUE_TRUE) == 0;
  // An update without keys would write every row of the table for each result.
  if (!self->insert && self->in_keys.empty())
    return ssa::failed_check(LABEL, __LINE__, "num_keys > 0 || insert", LE_PROPERTY_NOT_FOUND,
                             "InKeyColumns");
  return 0;
}

int32_t describe(void *, VL_CONNECTION *, int16_t *count, VL_COLUMN_DEF **columns)
{
  *count = 1;
  *columns = const_cast<VL_COLUMN_DEF *>(&g_dummy_column);
  return 0;
}

int32_t exec(void *data, VL_CONNECTION *connection, void **, int16_t *)
{
  auto *self = static_cast<LocateTable *>(data);
  std::vector<char *> in_keys = pointers(self->in_keys);
  std::vector<char *> out_keys = pointers(self->out_keys);
  std::vector<char *> inputs = pointers(self->inputs);
  std::vector<char *> outputs = pointers(self->outputs);
  char *tables[] = {self->table.data()};
  VL_SQL_CONSTRUCT sqlc{1, tables, self->where.empty() ? nullptr : self->where.data()};
  TableLocateHandle *handle = nullptr;
  int32_t status = TableLocateHandle_init(
      &handle, connection, self->instance, &sqlc, static_cast<int32_t>(in_keys.size()),
      in_keys.data(), out_keys.data(), self->output_table.c_str(),
      static_cast<int32_t>(inputs.size()), inputs.data(), static_cast<int32_t>(outputs.size()),
      outputs.data(), self->insert ? 1 : 0);
  LE_LOCATOR *locator = nullptr;
  if (status == 0)
    status = LE_return_locator(self->instance, self->property_count, self->properties, &locator);
  if (status == 0)
    status = TableLocateHandle_locate(handle, locator, self->insert ? 1 : 0);
  TableLocateHandle_free(handle);
  return ssa::failed_call(LABEL, __LINE__, "TableLocateHandle_locate(...)", status);
}

int32_t fetch(void *, VL_CONNECTION *, void **, int16_t *)
{
  return -4;
}

int32_t free_description()
{
  return 0;
}

int32_t close(void *data)
{
  auto *self = static_cast<LocateTable *>(data);
  if (self == nullptr)
    return 0;
  LE_free_property(self->property_count, self->properties);
  delete self;
  return 0;
}

int32_t get_last_error(char *buffer)
{
  if (buffer != nullptr)
    snprintf(buffer, 32, "%s", "LocateTableSSA error!");
  return 0;
}

} // namespace

extern "C" const SSA_SUBFUNCTION LocateTableSSA_functions = {
    init, describe, exec, fetch, free_description, close, get_last_error};
