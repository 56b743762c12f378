// Rows for VLM.DBTUNE sent through the insert block in one execution (one
// iteration per row), with the outcome each row would have had inserted
// alone by S_insert_dbtuneTab_row.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "dbtune/insert/dbtune_insert.h"

class DbtuneInsertBatch
{
public:
  explicit DbtuneInsertBatch(DB_INSTANCE *instance);

  // Prepares the block as DbtuneInsertStatement::prepare does.
  int32_t prepare(const char *message);
  // Queues a row: keyword and parameter name cut to 32 characters and
  // upper-cased, the string as given.
  void add(const char *keyword, const char *parameter_name, const char *config_string);
  DB_INSTANCE *instance() const
  {
    return statement_.sda.instance;
  }
  int32_t size() const
  {
    return static_cast<int32_t>(rows_.size());
  }
  // Runs `action` at the flush that puts in every row queued so far.
  void when_in(std::function<void()> action)
  {
    actions_.push_back({size(), std::move(action)});
  }

  // Inserts the queued rows in the caller's transaction, runs the actions
  // of the rows that went in and empties the queue. `before_row` (when
  // given) is called with each row's index in order up to the first
  // failing row, before that failure is logged.
  // 0; else the first failing row's status as S_insert_dbtuneTab_row gives
  // it (failed_row filled, the row logged), the rows before it kept and
  // those after it undone, `*kept` their count. A failure of the execution
  // itself, which leaves no row's outcome, names the first row: -51 with
  // the Oracle error recorded.
  int32_t flush(DB_DBTUNE_ROW *failed_row, int32_t *kept = nullptr,
                const std::function<void(int32_t)> &before_row = {});

private:
  struct Row {
    std::string keyword, parameter_name, config_string;
  };
  int32_t execute(const std::vector<Row> &rows, DB_DBTUNE_ROW *failed_row, int32_t *kept,
                  const std::function<void(int32_t)> &before_row);
  int32_t undo_after(const std::vector<Row> &rows, const std::vector<int32_t> &codes,
                     int32_t failed);

  struct Action {
    int32_t rows; // queued before it
    std::function<void()> run;
  };
  DbtuneInsertStatement statement_;
  std::vector<Row> rows_;
  std::vector<Action> actions_;
};
