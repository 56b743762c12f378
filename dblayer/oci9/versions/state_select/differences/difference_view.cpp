#include "versions/state_select/differences/difference_view.h"

#include <cstring>

#include "core/instance.h"
#include "core/instance/sl_conditions.h"
#include "versions/state_select/state_select_pieces.h"

DifferenceView::DifferenceView(DB_INSTANCE *instance, const SelectDescription *description,
                               const StateFilter &filter, const char *table_name,
                               const char *default_owner, int32_t table_index, SQLstring *sql)
    : instance_(instance), description_(description), filter_(filter),
      entry_(filter.tables[table_index]), table_name_(table_name), sql_(sql)
{
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, table_name, default_owner, nullptr, owner, table);
  const int32_t id = entry_.registration_id;
  db_make_adds_table_name(id, owner, adds_);
  db_make_deletes_table_name(id, owner, deletes_);
  db_make_deletes_table_name(id, nullptr, deletes_bare_);
}

const char *DifferenceView::condition(int32_t which) const
{
  const char *text = instance_->sql_strings.texts[which].text;
  return text ? text : "";
}

const char *DifferenceView::value(const std::string &name) const
{
  struct Named {
    const char *name;
    const char *value;
  };
  const Named values[] = {
      {"T", table_name_},
      {"A", adds_},
      {"D", deletes_},
      {"Dn", deletes_bare_},
      {"R", entry_.rowid_column},
      {"V", entry_.alias},
      {"LS", filter_.lineage_list},
      {"LT", filter_.diff_lineage_list},
      {"SS", filter_.sublineage_list},
      {"ST", filter_.diff_sublineage_list},
      {"PS", filter_.common_lineage_list},
      {"SL-LS", condition(DB_SL_SOURCE_LINEAGE)},
      {"SL-LT", condition(DB_SL_DIFF_LINEAGE)},
      {"SL-SS", condition(DB_SL_SOURCE_SUBLINEAGE)},
      {"SL-ST", condition(DB_SL_DIFF_SUBLINEAGE)},
      {"SL-PS", condition(DB_SL_PAST_SUBLINEAGE)},
  };
  for (const Named &named : values) {
    if (name == named.name)
      return named.value ? named.value : "";
  }
  return nullptr;
}

std::string DifferenceView::expand(const char *item) const
{
  std::string out;
  for (const char *p = item; *p;) {
    const char *close = *p == '{' ? std::strchr(p, '}') : nullptr;
    const char *named = close ? value(std::string(p + 1, close)) : nullptr;
    if (named) {
      out += named;
      p = close + 1;
    } else {
      out += *p++;
    }
  }
  return out;
}

DifferenceView &DifferenceView::text(const char *item)
{
  if (status_ == 0)
    status_ = db_SQLstring_concat(sql_, expand(item).c_str());
  return *this;
}

DifferenceView &DifferenceView::line(const char *item)
{
  text(item);
  if (status_ == 0)
    status_ = db_SQLstring_eol(sql_);
  return *this;
}

DifferenceView &DifferenceView::select_list(const char *alias)
{
  if (status_ == 0)
    status_ = db_state_select_closed_column_list(instance_, description_, entry_, alias, sql_);
  return *this;
}

DifferenceView &DifferenceView::masked_select_list(const char *alias, bool masked,
                                                   const char *masked_column)
{
  if (status_ == 0) {
    status_ = db_state_select_column_list_masked(instance_, description_, entry_, alias,
                                                 masked ? 1 : 0, masked_column, sql_);
  }
  return *this;
}

DifferenceView &DifferenceView::logfile_join()
{
  if (status_ == 0 && db_state_select_logfile_applies(filter_, entry_))
    status_ = db_state_select_logfile_from(instance_, filter_.logfile, sql_);
  return *this;
}

DifferenceView &DifferenceView::logfile_where(const char *alias)
{
  if (status_ == 0 && db_state_select_logfile_applies(filter_, entry_))
    status_ = db_state_select_logfile_where(instance_, filter_.logfile, alias, sql_);
  return *this;
}
