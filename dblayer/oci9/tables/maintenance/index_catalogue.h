// The indexes of one table after another, read from ALL_INDEXES through one
// statement prepared on first use and fetched ten names at a time.
#pragma once

#include <stdint.h>

#include <functional>

#include "core/db_sda.h"
#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"

class IndexCatalogue
{
public:
  // A rebuild or analysis of one index: "owner.index". 0 goes on.
  using Visit = std::function<int32_t(const char *qualified_index)>;

  explicit IndexCatalogue(DB_INSTANCE *instance);
  ~IndexCatalogue();
  IndexCatalogue(const IndexCatalogue &) = delete;
  IndexCatalogue &operator=(const IndexCatalogue &) = delete;

  // Visits every index of owner.table (both upper case as the catalogue
  // holds them) and counts them in *count when given. 0; the first
  // non-zero visit; -66 names too long; -51 (recorded, logged); a failed
  // prepare's status.
  int32_t each(const char *owner, const char *table, const Visit &visit, int32_t *count = nullptr);

private:
  static constexpr int32_t kBatch = 10;
  int32_t prepare();

  DB_INSTANCE *instance_;
  DB_SDA sda_;
  bool prepared_ = false;
  char owner_[DB_OWNER_NAME_SIZE] = {};
  char table_[DB_TABLE_NAME_SIZE] = {};
  char index_owners_[kBatch][DB_OWNER_NAME_SIZE] = {};
  char index_names_[kBatch][DB_TABLE_NAME_SIZE] = {};
};
