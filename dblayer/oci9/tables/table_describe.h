// The columns of a table in the product's column types: from the column
// registry when the table is registered there, else from the dictionary,
// with the row-id, spatial, raster and XML columns marked; and the LOB
// description (a DB_BLOB_TRANSFER) that insert and update streams need.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "core/describe/describe.h"
#include "core/oci_lobs.h"
#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

struct DB_STREAM;

// The columns of "SELECT * FROM table" described by the dictionary, the
// row-id column marked from the registration (null: none) and, by its
// flags, the spatial, raster and XML columns. *columns is malloc'd.
int32_t db_table_describe_from_dbms(DB_INSTANCE *instance, const char *table,
                                    const VL_REGINFO *registration, int16_t *count,
                                    VL_COLUMN_DEF **columns);
// The same without the XML columns marked, and with Oracle's description
// of each column in *descriptions (malloc'd; the caller frees both).
int32_t db_table_describe_dbmstypes(DB_INSTANCE *instance, const char *table,
                                    const VL_REGINFO *registration, int16_t *count,
                                    VL_COLUMN_DEF **columns, DB_PARAM_DESC **descriptions);

// Makes the layer's spatial column among the VL_INT32 columns a VL_SHAPE:
// from the layers cache when one is cached, else by asking VLM.LAYERS with
// the statement (prepared again for that question). 0; -51 (recorded).
int32_t db_find_spatial_column(DB_INSTANCE *instance, int32_t count, VL_COLUMN_DEF *columns,
                               const char *table, DB_SDA *statement);
// Makes the table's raster column among the VL_INT32 columns a VL_RASTER;
// the raster catalogue's look-up failure is returned.
int32_t db_find_raster_column(DB_INSTANCE *instance, int32_t count, VL_COLUMN_DEF *columns,
                              const char *table);

// The LOB description of a select's columns: the Oracle type of each, the
// count of BLOB and CLOB columns and, when there is one, a LOB transfer
// record per column. 0; -12; the failing prepare's or describe's status.
int32_t db_table_describe_blob_types(DB_INSTANCE *instance, DB_BLOB_TRANSFER *blobs,
                                     const char *sql, int32_t count);
// The same for the named columns of owner.table.
int32_t db_table_describe_by_column_defs(DB_INSTANCE *instance, DB_BLOB_TRANSFER *blobs,
                                         const char *owner, const char *table, int32_t count,
                                         const VL_COLUMN_DEF *columns);
// The same through the connection's describe cache, by column names
// (qualified names allowed); a miss describes the select. -37 no such
// table, -38 no such column.
int32_t db_table_describe_by_column_names(DB_STREAM *stream, DB_BLOB_TRANSFER *blobs,
                                          const char *owner, const char *table, int32_t count,
                                          const char *const *names);
