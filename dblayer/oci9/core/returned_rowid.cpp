// The ROWIDs a write statement returns through ":row_id", one per
// iteration, kept in the statement's returned-values record.
#include "core/returned_rowid.h"

#include <cstdlib>

#include "core/oci_lobs.h"

namespace
{

constexpr int32_t kRowIdLength = 18;

void free_arrays(DB_RETURNED_VALUES &r)
{
  for (int32_t i = 0; i < r.rows_held; ++i) {
    if (r.indicators)
      std::free(r.indicators[i]);
    if (r.return_codes)
      std::free(r.return_codes[i]);
    if (r.lengths)
      std::free(r.lengths[i]);
    if (r.values)
      std::free(r.values[i]);
  }
  std::free(r.indicators);
  std::free(r.return_codes);
  std::free(r.lengths);
  std::free(r.values);
  r.indicators = nullptr;
  r.return_codes = nullptr;
  r.lengths = nullptr;
  r.values = nullptr;
  r.rows_held = 0;
}

bool make_arrays(DB_RETURNED_VALUES &r)
{
  const auto rows = static_cast<size_t>(r.rows_expected);
  r.indicators = static_cast<int16_t **>(std::calloc(rows, sizeof(int16_t *)));
  r.return_codes = static_cast<uint16_t **>(std::calloc(rows, sizeof(uint16_t *)));
  r.lengths = static_cast<uint32_t **>(std::calloc(rows, sizeof(uint32_t *)));
  r.values = static_cast<void **>(std::calloc(rows, sizeof(void *)));
  if (!r.indicators || !r.return_codes || !r.lengths || !r.values) {
    r.rows_held = 0;
    return false;
  }
  for (size_t i = 0; i < rows; ++i) {
    r.indicators[i] = static_cast<int16_t *>(std::calloc(1, sizeof(int16_t)));
    r.return_codes[i] = static_cast<uint16_t *>(std::calloc(1, sizeof(uint16_t)));
    r.lengths[i] = static_cast<uint32_t *>(std::calloc(1, sizeof(uint32_t)));
    r.values[i] = std::calloc(1, DB_ROW_ID_SIZE);
    r.rows_held = static_cast<int32_t>(i) + 1;
    if (!r.indicators[i] || !r.return_codes[i] || !r.lengths[i] || !r.values[i])
      return false;
  }
  return true;
}

sb4 no_input(void *, OCIBind *, ub4, ub4, void **buffer, ub4 *length, ub1 *piece, void **indicator)
{
  *buffer = nullptr;
  *length = 0;
  *piece = OCI_ONE_PIECE;
  *indicator = nullptr;
  return OCI_CONTINUE;
}

sb4 returned_row_id(void *context, OCIBind *, ub4 iteration, ub4 index, void **buffer, ub4 **length,
                    ub1 *piece, void **indicator, ub2 **code)
{
  auto &r = *static_cast<DB_RETURNED_VALUES *>(context);
  if (index == 0 && r.values && r.rows_held < r.rows_expected)
    free_arrays(r);
  if (!r.values && !make_arrays(r)) {
    free_arrays(r);
    return OCI_ERROR;
  }
  if (static_cast<int64_t>(iteration) >= r.rows_held)
    return OCI_ERROR;
  *r.lengths[iteration] = kRowIdLength;
  *r.indicators[iteration] = 0;
  *r.return_codes[iteration] = 0;
  *buffer = r.values[iteration];
  *length = r.lengths[iteration];
  *indicator = r.indicators[iteration];
  *code = r.return_codes[iteration];
  *piece = OCI_ONE_PIECE;
  return OCI_CONTINUE;
}

} // namespace

int32_t db_sda_bind_returning_rowid(DB_SDA *statement)
{
  return db_sda_bind_at_execute(statement, ":row_id", kRowIdLength, SQLT_CHR, 0, 1, no_input,
                                returned_row_id);
}
