#include "core/oci_lobs.h"

#include <cstdlib>

#include "core/instance.h"
#include "vlm_row.h"

namespace
{

// Character set id and form of a transfer for a product column type.
void charset_of(const DB_INSTANCE *instance, int32_t column_type, ub2 &id, ub1 &form)
{
  id = 0;
  form = SQLCS_IMPLICIT;
  if (column_type == VL_CLOB_TYPE || column_type == VL_NCLOB_TYPE) {
    id = static_cast<ub2>(instance->utf16_id);
    if (column_type == VL_NCLOB_TYPE)
      form = SQLCS_NCHAR;
  }
}

int32_t translated(DB_SDA *sda, sword result)
{
  return result == OCI_SUCCESS ? 0 : db_sda_check_status(sda, result);
}

} // namespace

int32_t db_sda_LOB_read(DB_SDA *sda, OCILobLocator *locator, void *buffer, uint32_t buffer_length,
                        uint32_t offset, uint32_t *amount, int32_t column_type)
{
  ub2 id = 0;
  ub1 form = 0;
  charset_of(sda->instance, column_type, id, form);
  return translated(sda, OCILobRead(sda->instance->svc, sda->err, locator, amount, offset, buffer,
                                    buffer_length, nullptr, nullptr, id, form));
}

int32_t db_sda_LOB_write(DB_SDA *sda, OCILobLocator *locator, void *buffer, uint32_t buffer_length,
                         uint32_t offset, uint32_t *amount, int32_t column_type)
{
  ub2 id = 0;
  ub1 form = 0;
  charset_of(sda->instance, column_type, id, form);
  return translated(sda, OCILobWrite(sda->instance->svc, sda->err, locator, amount, offset, buffer,
                                     buffer_length, OCI_ONE_PIECE, nullptr, nullptr, id, form));
}

int32_t db_oci_LOB_alloc_descriptors(DB_INSTANCE *instance, OCILobLocator ***locators, int32_t n)
{
  *locators = nullptr;
  if (n < 1)
    return 0;
  auto **made = static_cast<OCILobLocator **>(
      std::calloc(static_cast<std::size_t>(n), sizeof(OCILobLocator *)));
  if (!made)
    return -12;
  for (int32_t i = 0; i < n; ++i) {
    sword result = OCIDescriptorAlloc(instance->env, reinterpret_cast<void **>(&made[i]),
                                      OCI_DTYPE_LOB, 0, nullptr);
    if (result == OCI_SUCCESS) {
      ub4 empty = 0;
      result = OCIAttrSet(made[i], OCI_DTYPE_LOB, &empty, 0, OCI_ATTR_LOBEMPTY, instance->err);
    }
    if (result != OCI_SUCCESS) {
      db_oci_LOB_free_descriptors(made, n);
      return result;
    }
  }
  *locators = made;
  return 0;
}

int32_t db_oci_LOB_initialize_descriptors(DB_INSTANCE *instance, OCILobLocator **locators,
                                          int32_t n)
{
  for (int32_t i = 0; i < n; ++i) {
    ub4 empty = 0;
    if (sword result =
            OCIAttrSet(locators[i], OCI_DTYPE_LOB, &empty, 0, OCI_ATTR_LOBEMPTY, instance->err);
        result != OCI_SUCCESS) {
      return result;
    }
  }
  return 0;
}

int32_t db_oci_LOB_free_descriptors(OCILobLocator **locators, int32_t n)
{
  if (!locators)
    return 0;
  int32_t result = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (!locators[i])
      continue;
    if (sword freed = OCIDescriptorFree(locators[i], OCI_DTYPE_LOB);
        freed != OCI_SUCCESS && result == 0) {
      result = freed;
    }
  }
  std::free(locators);
  return result;
}

int32_t db_oci_LOB_get_length(DB_INSTANCE *instance, OCILobLocator *locator, uint32_t *length)
{
  return OCILobGetLength(instance->svc, instance->err, locator, length);
}

int32_t db_oci_LOB_copy(DB_INSTANCE *instance, OCILobLocator *source, OCILobLocator *destination,
                        uint32_t amount, uint32_t source_offset, uint32_t destination_offset)
{
  return OCILobCopy(instance->svc, instance->err, destination, source, amount, destination_offset,
                    source_offset);
}

void db_LOB_initialize(DB_INSTANCE *instance, DB_LOB_TRANSFER *lob)
{
  *lob = DB_LOB_TRANSFER{};
  lob->marker = DB_LOB_IDLE;
  db_sda_init(instance, &lob->statement);
  db_sda_init(instance, &lob->row_statement);
}

int32_t db_LOB_alloc_bind_arrays(DB_INSTANCE *instance, DB_LOB_TRANSFER *lob, int32_t rows)
{
  lob->row_counter = 0;
  lob->row_ids = static_cast<char **>(
      std::calloc(static_cast<std::size_t>(rows > 0 ? rows : 1), sizeof(char *)));
  if (!lob->row_ids)
    return -12;
  for (int32_t i = 0; i < rows; ++i) {
    lob->row_ids[i] = static_cast<char *>(std::calloc(1, DB_ROW_ID_SIZE));
    if (!lob->row_ids[i])
      return -12;
  }
  lob->rows = rows;
  const int32_t result = db_oci_LOB_alloc_descriptors(instance, &lob->locators, rows);
  for (DB_SDA *statement : {&lob->statement, &lob->row_statement}) {
    db_sda_free(statement);
    db_sda_init(instance, statement);
  }
  return result;
}

int32_t db_LOB_free_bind_arrays(DB_LOB_TRANSFER *lob, int32_t rows)
{
  if (lob->row_ids) {
    for (int32_t i = 0; i < rows; ++i)
      std::free(lob->row_ids[i]);
    std::free(lob->row_ids);
    lob->row_ids = nullptr;
  }
  db_sda_free(&lob->row_statement);
  db_sda_free(&lob->statement);
  const int32_t result = db_oci_LOB_free_descriptors(lob->locators, rows);
  lob->locators = nullptr;
  for (void *&buffer : lob->buffers) {
    std::free(buffer);
    buffer = nullptr;
  }
  lob->rows = 0;
  lob->row_counter = 0;
  return result;
}

void db_BLOBTYPE_initialize(DB_BLOB_TRANSFER *blobs)
{
  *blobs = DB_BLOB_TRANSFER{};
}

void db_BLOBTYPE_free(DB_BLOB_TRANSFER *blobs)
{
  if (blobs->lobs && blobs->oracle_types) {
    for (int32_t i = 0; i < blobs->column_count; ++i) {
      if (blobs->oracle_types[i] != DB_ORACLE_BLOB && blobs->oracle_types[i] != DB_ORACLE_CLOB)
        continue;
      DB_LOB_TRANSFER &lob = blobs->lobs[i];
      db_LOB_free_bind_arrays(&lob, lob.rows);
      lob.marker = DB_LOB_IDLE;
    }
  }
  std::free(blobs->oracle_types);
  std::free(blobs->lobs);
  std::free(blobs->buffer);
  *blobs = DB_BLOB_TRANSFER{};
}
