// The insert block executed once for many rows.
#include "dbtune/insert/insert_batch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "core/package_call.h"

namespace
{

constexpr int32_t kValueTooLarge = 1401;
// "Invalid column value"
constexpr int32_t kInvalidColumnValue = -41;
// A longer string fails on the column as the whole string would.
constexpr size_t kConfigBound = DB_DBTUNE_CONFIG_SIZE + 1;
constexpr const char *kMessage = "Error executing stored procedure vlm.dbtune_util.insert_dbtune";

// Texts of the rows side by side, one stride each, with their lengths (an
// empty text binds as NULL).
struct TextColumn {
  std::vector<char> text;
  std::vector<uint16_t> lengths;
  std::vector<int16_t> indicators;
  int32_t stride = 1;

  void fill(const std::vector<const std::string *> &values)
  {
    size_t longest = 1;
    for (const std::string *value : values)
      longest = std::max(longest, std::min(value->size(), kConfigBound));
    stride = static_cast<int32_t>(longest);
    text.assign(values.size() * longest, '\0');
    lengths.resize(values.size());
    indicators.assign(values.size(), 0);
    for (size_t i = 0; i < values.size(); ++i) {
      const size_t length = std::min(values[i]->size(), kConfigBound);
      std::memcpy(text.data() + i * longest, values[i]->data(), length);
      lengths[i] = static_cast<uint16_t>(length);
    }
  }
  int32_t bind(DB_SDA *sda, const char *name)
  {
    return db_sda_bind_by_name(sda, name, text.data(), stride, SQLT_CHR, indicators.data(),
                               lengths.data());
  }
};

// The convention's outputs of every row.
struct Outputs {
  std::vector<int32_t> codes;
  std::vector<char> messages;
  std::vector<uint16_t> lengths;

  explicit Outputs(size_t rows)
      : codes(rows, 0), messages(rows * DB_PACKAGE_ERROR_SIZE, '\0'), lengths(rows, 0)
  {
  }
  int32_t bind(DB_SDA *sda)
  {
    int32_t status = db_sda_bind_by_name(sda, ":sql_code", codes.data(), sizeof(int32_t), SQLT_INT,
                                         nullptr, nullptr);
    if (status == 0)
      status = db_sda_bind_by_name(sda, ":error_string", messages.data(), DB_PACKAGE_ERROR_SIZE,
                                   SQLT_CHR, nullptr, lengths.data());
    return status;
  }
  const char *message(size_t row) const
  {
    return messages.data() + row * DB_PACKAGE_ERROR_SIZE;
  }
};

template <typename Row>
std::vector<const std::string *> column(const std::vector<Row> &rows, std::string Row::*member)
{
  std::vector<const std::string *> values;
  values.reserve(rows.size());
  for (const Row &row : rows)
    values.push_back(&(row.*member));
  return values;
}

void report_failed_row(DB_INSTANCE *instance, const std::string &keyword,
                       const std::string &parameter_name, const std::string &config_string,
                       DB_DBTUNE_ROW *failed_row)
{
  std::snprintf(failed_row->keyword, sizeof failed_row->keyword, "%s", keyword.c_str());
  std::snprintf(failed_row->parameter_name, sizeof failed_row->parameter_name, "%s",
                parameter_name.c_str());
  std::snprintf(failed_row->config_string, sizeof failed_row->config_string, "%s",
                config_string.c_str());
  VLS_print_vlmerr(instance->log, 0,
                   "Error inserting following data into DBTUNE table:\n\tConfig keyword: "
                   "%s\n\tParameter name: %s\n\tConfig String : %s\n",
                   keyword.c_str(), parameter_name.c_str(), config_string.c_str());
}

} // namespace

DbtuneInsertBatch::DbtuneInsertBatch(DB_INSTANCE *instance) : statement_(instance) {}

int32_t DbtuneInsertBatch::prepare(const char *message)
{
  return statement_.prepare(message);
}

void DbtuneInsertBatch::add(const char *keyword, const char *parameter_name,
                            const char *config_string)
{
  DB_INSTANCE *instance = statement_.sda.instance;
  char keyword_text[DB_DBTUNE_KEYWORD_SIZE + 1];
  char parameter_text[DB_DBTUNE_PARAMETER_SIZE + 1];
  std::snprintf(keyword_text, sizeof keyword_text, "%s", keyword);
  std::snprintf(parameter_text, sizeof parameter_text, "%s", parameter_name);
  UPPERCASE(instance, keyword_text, DB_DBTUNE_KEYWORD_SIZE);
  UPPERCASE(instance, parameter_text, DB_DBTUNE_PARAMETER_SIZE);
  rows_.push_back(Row{keyword_text, parameter_text, config_string});
}

int32_t DbtuneInsertBatch::flush(DB_DBTUNE_ROW *failed_row, int32_t *kept,
                                 const std::function<void(int32_t)> &before_row)
{
  std::vector<Row> rows;
  rows.swap(rows_);
  std::vector<Action> actions;
  actions.swap(actions_);
  int32_t in = 0;
  const int32_t status = execute(rows, failed_row, &in, before_row);
  for (const Action &action : actions) {
    if (action.rows <= in)
      action.run();
  }
  if (kept)
    *kept = in;
  return status;
}

int32_t DbtuneInsertBatch::execute(const std::vector<Row> &rows, DB_DBTUNE_ROW *failed_row,
                                   int32_t *kept, const std::function<void(int32_t)> &before_row)
{
  *kept = static_cast<int32_t>(rows.size());
  if (rows.empty())
    return 0;
  DB_SDA *sda = &statement_.sda;
  DB_INSTANCE *instance = sda->instance;
  TextColumn keywords, names, configs;
  keywords.fill(column(rows, &Row::keyword));
  names.fill(column(rows, &Row::parameter_name));
  configs.fill(column(rows, &Row::config_string));
  Outputs outputs(rows.size());
  int32_t status = keywords.bind(sda, ":key");
  if (status == 0)
    status = names.bind(sda, ":param_name");
  if (status == 0)
    status = configs.bind(sda, ":config_str");
  if (status == 0)
    status = outputs.bind(sda);
  if (status == 0)
    db_sda_execute_stmt(sda, static_cast<int32_t>(rows.size()), DB_EXEC_DEFAULT);
  if (status != 0 || sda->last_status != 0) {
    if (sda->last_status == 0)
      sda->last_status = -1; // a failed bind leaves its error on the handle
    dberr(instance, db_sda_oci_error(sda));
    instance->error.vlm_error = -51;
    *kept = 0;
    if (before_row)
      before_row(0);
    report_failed_row(instance, rows[0].keyword, rows[0].parameter_name, rows[0].config_string,
                      failed_row);
    return -51;
  }
  const auto failing = std::ranges::find_if(outputs.codes, [](int32_t code) { return code != 0; });
  const auto failed = static_cast<int32_t>(failing - outputs.codes.begin());
  if (before_row) {
    for (int32_t row = 0; row < static_cast<int32_t>(rows.size()) && row <= failed; ++row)
      before_row(row);
  }
  if (failing == outputs.codes.end())
    return 0;
  *kept = failed;
  status = undo_after(rows, outputs.codes, failed);
  if (status == 0) {
    status = db_package_status(instance, *failing, outputs.message(failed),
                               outputs.lengths[failed], kMessage);
    if (std::abs(*failing) == kValueTooLarge)
      status = instance->error.vlm_error = kInvalidColumnValue;
  }
  const Row &row = rows[failed];
  report_failed_row(instance, row.keyword, row.parameter_name, row.config_string, failed_row);
  return status;
}

// The rows after the failed one that went in, deleted by their key: the
// table's unique key lets a row in only when it is new.
int32_t DbtuneInsertBatch::undo_after(const std::vector<Row> &rows,
                                      const std::vector<int32_t> &codes, int32_t failed)
{
  std::vector<Row> inserted;
  for (size_t i = static_cast<size_t>(failed) + 1; i < rows.size(); ++i) {
    if (codes[i] == 0)
      inserted.push_back(rows[i]);
  }
  if (inserted.empty())
    return 0;
  DB_INSTANCE *instance = statement_.sda.instance;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  TextColumn keywords, names;
  keywords.fill(column(inserted, &Row::keyword));
  names.fill(column(inserted, &Row::parameter_name));
  int32_t status = db_sda_prepare_stmt(
      &sda, "DELETE FROM VLM.DBTUNE WHERE keyword = :key AND parameter_name = :param_name");
  if (status == 0)
    status = keywords.bind(&sda, ":key");
  if (status == 0)
    status = names.bind(&sda, ":param_name");
  if (status == 0)
    status = db_sda_execute_stmt(&sda, static_cast<int32_t>(inserted.size()), DB_EXEC_DEFAULT);
  if (status != 0 && instance->error.vlm_error == 0)
    instance->error.vlm_error = status;
  db_sda_free(&sda);
  return status;
}
