// The frame every difference view shares: the names a template's
// placeholders stand for, and a writer that appends the template's items
// and keeps the first failure.
#pragma once

#include <stdint.h>

#include <string>

#include "core/names/object_names.h"
#include "core/sql_string.h"
#include "core/state_filter.h"
#include "vlm_dbinstance.h"

struct SelectDescription;

// Appends the view of one table for one difference kind. Items are texts in
// which a word in braces stands for a value:
//   {T} the table as the caller names it, {A} and {D} the adds and deletes
//   tables with owner, {Dn} the deletes table without owner, {R} the row-id
//   column, {V} the view's alias, {LS} {LT} {SS} {ST} {PS} the filter's
//   lists, {SL-LS} {SL-LT} {SL-SS} {SL-ST} {SL-PS} the connection's
//   conditions on VLM.state_lineages SL.
// An absent list stands as nothing. After the first failure nothing more is
// appended and status() keeps it.
class DifferenceView
{
public:
  DifferenceView(DB_INSTANCE *instance, const SelectDescription *description,
                 const StateFilter &filter, const char *table_name, const char *default_owner,
                 int32_t table_index, SQLstring *sql);

  // The item, then the end of a line.
  DifferenceView &line(const char *item);
  // The item; the line goes on.
  DifferenceView &text(const char *item);
  // The select list under the alias; it ends its own line.
  DifferenceView &select_list(const char *alias);
  // As select_list, with the masked column (and the annotation column)
  // written as constants when `masked` is set.
  DifferenceView &masked_select_list(const char *alias, bool masked, const char *masked_column);
  // The derived table of the log file's ids, when the log file restricts
  // this table.
  DifferenceView &logfile_join();
  // The condition tying the log file's ids to the alias, likewise.
  DifferenceView &logfile_where(const char *alias);

  bool has(const char *list) const
  {
    return list != nullptr;
  }
  const StateFilter &filter() const
  {
    return filter_;
  }
  int32_t status() const
  {
    return status_;
  }

private:
  std::string expand(const char *item) const;
  const char *value(const std::string &name) const;
  const char *condition(int32_t which) const;

  DB_INSTANCE *instance_;
  const SelectDescription *description_; // the select lists follow it, or null
  const StateFilter &filter_;
  const StateFilterTable &entry_;
  const char *table_name_;
  SQLstring *sql_;
  int32_t status_ = 0;
  char adds_[DB_QUALIFIED_NAME_SIZE];
  char deletes_[DB_QUALIFIED_NAME_SIZE];
  char deletes_bare_[DB_QUALIFIED_NAME_SIZE];
};
