// The fill of a registered table's UUID column, adds table included.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/held_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/ddl/ddl_statement.h"
#include "logfiles/rows_by_uuid.h"
#include "runtime/transaction.h"
#include "vlm_dbnames.h"
#include "vlm_dbtable_maintenance.h"
#include "vlm_errlog.h"
#include "vlm_uuid.h"

namespace
{

constexpr int32_t kMultiversioned = 0x8;

struct GeneratorFree {
  void operator()(VL_UUIDGENERATOR *generator) const
  {
    VLS_UUID_free_generator(generator);
  }
};
using Generator = std::unique_ptr<VL_UUIDGENERATOR, GeneratorFree>;

class UuidFill
{
public:
  UuidFill(DB_INSTANCE *instance, std::string column, std::string row_id_column)
      : instance_(instance), column_(std::move(column)), row_id_(std::move(row_id_column))
  {
  }

  // Every row the select gives a new UUID.
  int32_t fill_new(const std::string &table, const std::string &select)
  {
    VL_UUIDGENERATOR *made = nullptr;
    if (int32_t status = VLS_UUID_create_generator(&made); status != 0)
      return status == -999 ? -13 : status;
    Generator generator(made);
    return for_each_row(table, select, [&](int32_t row) {
      int32_t count = 0;
      char text[DB_UUID_STRIDE];
      const int32_t status = db_get_uuid(generator.get(), 1, &count, text);
      if (status == 0)
        std::memcpy(uuids_[row], text, DB_UUID_LENGTH);
      uuid_indicators_[row] = 0;
      return status;
    });
  }

  // Every adds row whose row id the business table holds takes that row's
  // value.
  int32_t copy_from(const std::string &business, const std::string &adds)
  {
    HeldSda read(instance_);
    read.sda.binds_requested = 1;
    read.sda.defines_requested = 1;
    const std::string sql =
        "SELECT " + column_ + " FROM " + business + " WHERE " + row_id_ + " = :rowid_val";
    int32_t read_id = 0;
    char value[DB_UUID_STRIDE] = {};
    int16_t indicator = 0;
    int32_t status = db_sda_prepare_stmt(&read.sda, sql.c_str());
    if (status == 0)
      status = db_sda_bind_by_name(&read.sda, ":rowid_val", &read_id, sizeof read_id, SQLT_INT,
                                   nullptr, nullptr);
    if (status == 0)
      status = db_sda_define_by_pos(&read.sda, 1, value, sizeof value, SQLT_STR, &indicator,
                                    nullptr, nullptr);
    if (status != 0)
      return record(read.sda);
    const std::string select = "SELECT " + row_id_ + " FROM " + adds + " WHERE " + row_id_ +
                               " IN (SELECT " + row_id_ + " FROM " + business + ")";
    return for_each_row(adds, select, [&](int32_t row) {
      read_id = row_ids_[row];
      std::memset(value, 0, sizeof value);
      const int32_t read_status = db_sda_execute_and_fetch(&read.sda, 1);
      if (read_status != 0 && read_status != 1403) {
        failed_ = &read.sda;
        return -51;
      }
      uuid_indicators_[row] = read_status == 0 && indicator != -1 ? 0 : -1;
      std::memset(uuids_[row], ' ', DB_UUID_LENGTH);
      std::memcpy(uuids_[row], value, std::strlen(value));
      return 0;
    });
  }

private:
  static constexpr int32_t kBatch = 100;

  // Runs the select of row ids and, for each batch of them, value(row) for
  // each row, then the array update of the table's column. A batch ends at
  // the autocommit interval, where the work is committed.
  template <typename Value>
  int32_t for_each_row(const std::string &table, const std::string &select, Value value)
  {
    HeldSda rows(instance_);
    rows.sda.defines_requested = 1;
    if (int32_t status = db_sda_prepare_stmt(&rows.sda, select.c_str()); status != 0)
      return status;
    if (db_sda_define_array_by_pos(&rows.sda, 1, row_ids_, sizeof row_ids_[0], SQLT_INT, nullptr,
                                   nullptr, sizeof row_ids_[0], nullptr) != 0) {
      return record(rows.sda);
    }
    HeldSda update(instance_);
    update.sda.binds_requested = 2;
    const std::string sql = "UPDATE " + table + " SET " + column_ + " = :uuid_val WHERE " +
                            row_id_ + " = :rowid_val";
    if (int32_t status = db_sda_prepare_stmt(&update.sda, sql.c_str()); status != 0)
      return undo(status);
    if (db_sda_bind_by_name(&update.sda, ":rowid_val", row_ids_, sizeof row_ids_[0], SQLT_INT,
                            nullptr, nullptr) != 0 ||
        db_sda_bind_by_name(&update.sda, ":uuid_val", uuids_, DB_UUID_LENGTH, SQLT_AFC,
                            uuid_indicators_, nullptr) != 0) {
      return record(update.sda);
    }
    int32_t handled = 0;
    int32_t status = db_sda_execute_and_fetch(&rows.sda, batch_size());
    for (bool last = false; !last; status = db_sda_fetch(&rows.sda, batch_size())) {
      if (status != 0 && status != 1403)
        return record(rows.sda);
      last = status == 1403;
      const int32_t count = db_sda_get_rpc(&rows.sda) - handled;
      handled += count;
      if (count == 0)
        continue;
      for (int32_t row = 0; row < count; ++row) {
        failed_ = nullptr;
        if (int32_t made = value(row); made != 0)
          return failed_ ? fail(*failed_) : made;
      }
      if (db_sda_execute_stmt(&update.sda, count, DB_EXEC_DEFAULT) < 0)
        return fail(update.sda);
      if (int32_t committed = interval_commit(count); committed != 0)
        return committed;
    }
    return 0;
  }

  // Rows up to the next interval commit, at most a batch.
  int32_t batch_size() const
  {
    const int32_t interval = instance_->autocommit_interval;
    if (interval < 1)
      return kBatch;
    const int32_t room = interval - instance_->operation_count;
    return room < 1 ? 1 : room < kBatch ? room : kBatch;
  }

  // Counts the rows written; commits when the interval is reached outside
  // a user transaction.
  int32_t interval_commit(int32_t rows)
  {
    bool reached = false;
    for (int32_t i = 0; i < rows; ++i)
      reached = db_auto_commit_buffers(instance_) || reached;
    if (!reached || db_is_user_trans(instance_))
      return 0;
    if (int32_t status = db_commit_ddlsql(instance_); status != 0) {
      instance_->error.vlm_error = status;
      return -51;
    }
    return 0;
  }

  int32_t record(DB_SDA &sda)
  {
    dberr(instance_, db_sda_oci_error(&sda));
    return -51;
  }

  // Rolls the work since the last commit back, the error record kept.
  int32_t undo(int32_t status)
  {
    const VL_ERROR kept = instance_->error;
    db_rollback_and_notify(instance_);
    instance_->error = kept;
    return status;
  }

  int32_t fail(DB_SDA &sda)
  {
    VLS_print_vlmerr(instance_->log, 0, "DB_table_populate_uuid_column update error.\n");
    dberr(instance_, db_sda_oci_error(&sda));
    return undo(-51);
  }

  DB_INSTANCE *instance_;
  std::string column_, row_id_;
  int32_t row_ids_[kBatch] = {};
  char uuids_[kBatch][DB_UUID_LENGTH] = {};
  int16_t uuid_indicators_[kBatch] = {};
  DB_SDA *failed_ = nullptr;
};

} // namespace

extern "C" VL_ERROR_CODE DB_table_populate_uuid_column(DB_INSTANCE *instance,
                                                       const VL_REGINFO *registration,
                                                       const char *column)
{
  try {
    if (!registration || !column || !db_is_ddl_identifier(column) ||
        !db_is_ddl_identifier(registration->rowid_column) ||
        !db_is_ddl_identifier(registration->owner) ||
        !db_is_ddl_identifier(registration->table_name)) {
      return -66;
    }
    char business[DB_QUALIFIED_NAME_SIZE];
    DB_table_make_name(registration->owner, registration->table_name, business);
    const std::string row_id = registration->rowid_column;
    UuidFill fill(instance, column, row_id);
    int32_t status =
        fill.fill_new(business, "SELECT " + row_id + " FROM " + std::string(business));
    if (status != 0 || !(registration->flags & kMultiversioned))
      return status;
    char adds[DB_QUALIFIED_NAME_SIZE];
    db_make_adds_table_name(registration->reg_id, registration->owner, adds);
    status = fill.copy_from(business, adds);
    if (status != 0)
      return status;
    return fill.fill_new(adds, "SELECT " + row_id + " FROM " + std::string(adds) + " WHERE " +
                                   row_id + " NOT IN (SELECT " + row_id + " FROM " + business +
                                   ")");
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
