// The address locator's readers of texts from properties and inputs. The
// first byte picks the reader: 0 the field split of an RD list value, 1 the
// built-in functions, 2 intersection connectors in an address, 3 a reverse
// template over a street candidate (the second byte is the point's side,
// the third its position in percent), 4 an expression, 5 a conditional where
// value, 6 an expression evaluated outside any query, 7 a street database
// file name and its default folder (separated by "|").
#include "QranACG/qran_paths.h"
#include "Src/geocoder/geocoder.h"
#include "Src/geocoder/reverse_templates.h"
#include "TableACG/builtins/builtin_functions.h"
#include "TableACG/requests/condition_fields.h"

#include "korageo_config.h"
#include "korageo_expr.h"
#include "korageo_mkey.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

void split(const uint8_t *data, size_t size)
{
  std::string value(reinterpret_cast<const char *>(data), size);
  const size_t length = std::strlen(value.c_str());
  char *fields[4];
  const int32_t count = TableACGCfg_split_fields(value.data(), fields);
  if (count < 1 || count > 4)
    __builtin_trap();
  for (char *field : fields)
    if (field[0] != '\0' && (field < value.data() || field + std::strlen(field) > value.data() + length))
      __builtin_trap();
}

// The second byte picks the function; the rest is its parameters split at
// "|", "\x01" standing for a null one. A string result ends inside its
// column's size.
void builtin(const uint8_t *data, size_t size)
{
  static const char *const names[] = {"SX",        "ISX",        "RSX",     "LastWordSX", "ZoneSX",
                                      "SpellSens", "NYRange",    "GridRange", "Concat",   "Substr",
                                      "Token",     "Metaphone",  "IMetaphone", "Minimum", "Maximum"};
  if (size < 1)
    return;
  int32_t status = 0;
  CfgFunctionProc function = korageo::builtin_function(names[data[0] % 15], &status);
  VL_COLUMN_DEF column{};
  if (function == nullptr || function(0, nullptr, &column, sizeof column, nullptr) != 0)
    __builtin_trap();
  std::vector<std::string> texts(1);
  for (size_t i = 1; i < size; ++i)
    if (data[i] == '|')
      texts.emplace_back();
    else
      texts.back() += static_cast<char>(data[i]);
  std::vector<char *> parameters;
  for (std::string &text : texts)
    parameters.push_back(text == "\x01" ? nullptr : text.data());
  int32_t threshold = 800;
  int32_t *threshold_address = &threshold;
  const int32_t buffer_size = column.vlm_type == 5 ? column.size + 1 : 16;
  std::vector<char> buffer(static_cast<size_t>(buffer_size), '\x7f');
  if (function(static_cast<int32_t>(parameters.size()), parameters.data(), buffer.data(),
               buffer_size, &threshold_address) == 0 &&
      column.vlm_type == 5 && std::memchr(buffer.data(), '\0', buffer.size()) == nullptr)
    __builtin_trap();
}

void connectors(const uint8_t *data, size_t size)
{
  std::string text(reinterpret_cast<const char *>(data), size);
  const size_t before = std::strlen(text.c_str());
  char and_word[] = "AND";
  char ampersand[] = "&";
  char at[] = "AT";
  char *words[] = {and_word, ampersand, at};
  korageo::Address_is_intersection(text.data(), 3, words);
  if (std::strlen(text.c_str()) > before)
    __builtin_trap();
}

List *street_fields()
{
  List *list = NewMFieldList();
  const struct {
    const char *name;
    int32_t offset, length;
    uint8_t flags;
    int16_t group;
  } fields[] = {
      {"FL", 0, 10, 0x02 | (1 << 2) | (1 << 5), 1}, {"TL", 10, 10, 0x02 | (1 << 2) | (2 << 5), 1},
      {"FR", 20, 10, 0x02 | (2 << 2) | (1 << 5), 1}, {"TR", 30, 10, 0x02 | (2 << 2) | (2 << 5), 1},
      {"STNAME", 40, 40, 0x01, 0},                  {"STTYPE", 80, 4, 0x01, 0},
  };
  for (const auto &f : fields) {
    MField field{};
    std::strcpy(field.Name, f.name);
    int32_t offset = f.offset;
    field.Length = f.length;
    field.Flags = f.flags;
    field.InterpolateGroup = f.group;
    std::strcpy(field.MKeyField, "XX");
    MFieldList_add_mfield(list, &field, &offset);
  }
  return list;
}

void reverse_template(const uint8_t *data, size_t size)
{
  if (size < 2)
    return;
  static List *fields = street_fields();
  const std::string format(reinterpret_cast<const char *>(data + 2), size - 2);
  static const char candidate[] =
      "101       199       100       198       MAIN                                    ST  ";
  korageo::Place place;
  place.side = data[0] % 3;
  place.position = (data[1] % 101) / 100.0;
  place.text = candidate;
  place.text_length = sizeof candidate - 1;
  std::string out;
  korageo::fill_template(format.c_str(), fields, place, 60, out);
  if (out.size() > 60)
    __builtin_trap();
}

// A configuration with a table, a column and the Soundex function.
TableACGCfg *expression_config()
{
  TableACGCfg *cfg = nullptr;
  if (TableACGCfg_init(&cfg, nullptr) != 0 ||
      TableACGCfg_add_variable(cfg, "T", "STREETS", "", "", CFG_VARTYPE_TABLE) != 0 ||
      TableACGCfg_add_variable(cfg, "T.NAME", "STREETS.NAME", "", "", CFG_VARTYPE_COLUMN) != 0 ||
      TableACGCfg_add_variable(cfg, "F", "SX", "Builtin", "", CFG_VARTYPE_FUNCTION) != 0)
    __builtin_trap();
  CfgVar *var = TableACGCfg_find_variable(cfg, "F", CFG_VARTYPE_FUNCTION);
  auto *function = static_cast<CfgFunction *>(std::calloc(1, sizeof(CfgFunction)));
  int32_t status = 0;
  function->Func = korageo::builtin_function("SX", &status);
  function->Func(0, nullptr, &function->ColumnDef, sizeof(VL_COLUMN_DEF), nullptr);
  function->BufferSize = 5;
  function->Buffer = static_cast<unsigned char *>(std::calloc(5, 1));
  var->ClientPtr = function;
  return cfg;
}

// Parses an expression and writes its clause texts and source columns.
void expression(const uint8_t *data, size_t size)
{
  static TableACGCfg *cfg = expression_config();
  const std::string text(reinterpret_cast<const char *>(data), size);
  List *list = NewExprList();
  Expr_init_from_string(list, cfg->Vars, cfg, text.c_str());
  std::free(Expr_get_text(list, nullptr));
  Query query{};
  char *clause = nullptr;
  Expr_get_dynamic_text(list, &query, &clause);
  std::free(clause);
  ListDelete(query.DynParams);
  List *references = NewSrcColumnList();
  Expr_get_src_columns(list, references, cfg);
  ListDelete(references);
  ListDelete(list);
}

// Splits a conditional where value; no field is longer than the value.
void condition(const uint8_t *data, size_t size)
{
  const std::string value(reinterpret_cast<const char *>(data), size);
  for (const std::string &field : korageo::split_condition(value))
    if (field.size() > value.size())
      __builtin_trap();
}

// As the evaluator component: functions only, no configuration and no
// source row.
void evaluation(const uint8_t *data, size_t size)
{
  static TableACGCfg *cfg = expression_config();
  static List *functions = [] {
    List *list = ListNew();
    ListAdd(list, TableACGCfg_find_variable(cfg, "F", CFG_VARTYPE_FUNCTION));
    return list;
  }();
  const std::string text(reinterpret_cast<const char *>(data), size);
  List *list = NewExprList();
  List *references = NewSrcColumnList();
  if (Expr_init_from_string(list, functions, nullptr, text.c_str()) == 0 &&
      Expr_get_src_columns(list, references, nullptr) == 0 && ListGetCount(references) == 0) {
    VL_COLUMN_DEF column{};
    void *value = nullptr;
    if (Expr_get_column_def(list, nullptr, &column) == 0 &&
        Expr_get_value(list, nullptr, &value) == 0 && column.vlm_type == 5 &&
        std::strlen(static_cast<const char *>(value)) > static_cast<size_t>(column.size))
      __builtin_trap();
  }
  ListDelete(references);
  ListDelete(list);
}

void street_path(const uint8_t *data, size_t size)
{
  const std::string text(reinterpret_cast<const char *>(data), size);
  const size_t bar = text.find('|');
  const std::string file = text.substr(0, bar);
  const std::string folder = bar == std::string::npos ? std::string() : text.substr(bar + 1);
  char path[256];
  std::memset(path, 0x7f, sizeof path);
  if (korageo::get_full_path(file.c_str(), folder.c_str(), path, sizeof path) == 0 &&
      std::strlen(path) > 254)
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  switch (data[0] % 8) {
  case 0:
    split(data + 1, size - 1);
    break;
  case 1:
    builtin(data + 1, size - 1);
    break;
  case 2:
    connectors(data + 1, size - 1);
    break;
  case 3:
    reverse_template(data + 1, size - 1);
    break;
  case 4:
    expression(data + 1, size - 1);
    break;
  case 5:
    condition(data + 1, size - 1);
    break;
  case 6:
    evaluation(data + 1, size - 1);
    break;
  default:
    street_path(data + 1, size - 1);
    break;
  }
  return 0;
}
