// LOBs through locators: reads and writes with the character set chosen by
// the product column type, locator arrays, lengths and copies, and the
// records with which streams move LOB columns row by row.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"

// Reads (writes) *amount units at offset (from 1) of a locator through the
// buffer, on the descriptor's instance. CLOB (13) goes as UTF-16, NCLOB (15)
// as UTF-16 of the national form, BLOB (6) and the rest as bytes; *amount
// counts UTF-16 units or bytes. 0, 99 while a read has more to hand, or the
// descriptor's translated status.
int32_t db_sda_LOB_read(DB_SDA *sda, OCILobLocator *locator, void *buffer, uint32_t buffer_length,
                        uint32_t offset, uint32_t *amount, int32_t column_type);
int32_t db_sda_LOB_write(DB_SDA *sda, OCILobLocator *locator, void *buffer, uint32_t buffer_length,
                         uint32_t offset, uint32_t *amount, int32_t column_type);

// n locators, each marked empty: 0, -12 or the first OCI failure (nothing
// is then left allocated).
int32_t db_oci_LOB_alloc_descriptors(DB_INSTANCE *instance, OCILobLocator ***locators, int32_t n);
int32_t db_oci_LOB_initialize_descriptors(DB_INSTANCE *instance, OCILobLocator **locators,
                                          int32_t n);
// Frees the n locators and the array; 0 for a null array, else the first
// failure.
int32_t db_oci_LOB_free_descriptors(OCILobLocator **locators, int32_t n);
int32_t db_oci_LOB_get_length(DB_INSTANCE *instance, OCILobLocator *locator, uint32_t *length);
int32_t db_oci_LOB_copy(DB_INSTANCE *instance, OCILobLocator *source, OCILobLocator *destination,
                        uint32_t amount, uint32_t source_offset, uint32_t destination_offset);

constexpr int32_t DB_ROW_ID_SIZE = 19; // 18 characters and the terminator
constexpr int32_t DB_LOB_IDLE = -1;

// The transfer of one LOB column of a stream. Working buffers are malloc'd
// by their users and freed with the record.
struct DB_LOB_TRANSFER {
  DB_SDA statement;     // selects or inserts the locators
  DB_SDA row_statement; // used by the row code
  OCILobLocator **locators;
  int32_t rows;
  char **row_ids; // rows of DB_ROW_ID_SIZE bytes
  int32_t row_counter;
  void *buffers[4];
  int32_t marker; // DB_LOB_IDLE while idle
  // The locator selection of inserted rows (in `statement`): prepared once
  // for a set of columns, its ROWID bind's and its defines' indicators.
  int32_t selection_prepared;
  int16_t row_id_indicator;
  int16_t locator_indicator;
};

// Oracle types of the binary columns of a stream.
constexpr int32_t DB_ORACLE_LONG_RAW = 24;
constexpr int32_t DB_ORACLE_CLOB = 112;
constexpr int32_t DB_ORACLE_BLOB = 113;

// The binary columns of a stream, one LOB transfer record per column.
struct DB_BLOB_TRANSFER {
  int32_t described;
  int32_t *oracle_types; // per column: LONG RAW, CLOB or BLOB
  DB_LOB_TRANSFER *lobs; // per column
  int32_t lob_count;
  void *buffer; // working buffer, malloc'd
  int32_t column_count;
};

void db_LOB_initialize(DB_INSTANCE *instance, DB_LOB_TRANSFER *lob);
// Row-id buffers and locators for n rows: 0, -12 or the locators' failure.
int32_t db_LOB_alloc_bind_arrays(DB_INSTANCE *instance, DB_LOB_TRANSFER *lob, int32_t rows);
// Frees the arrays of n rows, both statements and the working buffers; the
// result of freeing the locators.
int32_t db_LOB_free_bind_arrays(DB_LOB_TRANSFER *lob, int32_t rows);
void db_BLOBTYPE_initialize(DB_BLOB_TRANSFER *blobs);
void db_BLOBTYPE_free(DB_BLOB_TRANSFER *blobs);
