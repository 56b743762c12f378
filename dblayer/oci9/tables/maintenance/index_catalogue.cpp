#include "tables/maintenance/index_catalogue.h"

#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_errlog.h"

IndexCatalogue::IndexCatalogue(DB_INSTANCE *instance) : instance_(instance)
{
  db_sda_init(instance, &sda_);
}

IndexCatalogue::~IndexCatalogue()
{
  if (prepared_)
    db_sda_free(&sda_);
}

int32_t IndexCatalogue::prepare()
{
  sda_.binds_requested = 2;
  sda_.defines_requested = 2;
  int32_t status = db_sda_prepare_stmt(&sda_, "SELECT owner, index_name FROM ALL_INDEXES WHERE "
                                              "table_owner = :owner AND table_name = :table_name");
  prepared_ = true;
  if (status == 0)
    status = db_sda_bind_by_name(&sda_, ":owner", owner_, sizeof owner_, SQLT_STR, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda_, ":table_name", table_, sizeof table_, SQLT_STR, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_define_array_by_pos(&sda_, 1, index_owners_, sizeof index_owners_[0],
                                        SQLT_STR, nullptr, nullptr, sizeof index_owners_[0],
                                        nullptr);
  if (status == 0)
    status = db_sda_define_array_by_pos(&sda_, 2, index_names_, sizeof index_names_[0], SQLT_STR,
                                        nullptr, nullptr, sizeof index_names_[0], nullptr);
  return status;
}

int32_t IndexCatalogue::each(const char *owner, const char *table, const Visit &visit,
                             int32_t *count)
{
  if (count)
    *count = 0;
  if (std::strlen(owner) >= sizeof owner_ || std::strlen(table) >= sizeof table_)
    return -66;
  if (!prepared_) {
    if (int32_t status = prepare(); status != 0)
      return status;
  }
  std::strcpy(owner_, owner);
  std::strcpy(table_, table);
  int32_t status = db_sda_execute_and_fetch(&sda_, kBatch);
  int32_t handled = 0;
  for (bool last = false; !last && (status == 0 || status == 1403);) {
    last = status == 1403;
    const int32_t rows = db_sda_get_rpc(&sda_) - handled;
    handled += rows;
    for (int32_t r = 0; r < rows; ++r) {
      const std::string index = std::string(index_owners_[r]) + "." + index_names_[r];
      if (int32_t visited = visit(index.c_str()); visited != 0)
        return visited;
    }
    if (!last)
      status = db_sda_fetch(&sda_, kBatch);
  }
  if (count)
    *count = handled;
  if (status == 1403)
    return 0;
  VLS_print_vlmerr(instance_->log, 0, "Indexes of %s.%s: Exec/Fetch error (%d).\n", owner, table,
                   status);
  dberr(instance_, db_sda_oci_error(&sda_));
  return -51;
}
