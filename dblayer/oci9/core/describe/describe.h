// Column description: Oracle's description of select lists and tables
// turned into column definitions with the product's column types, the
// mapping of Oracle types to product types and back, and the special
// columns (shapes, rasters, row ids, shape pseudo-columns).
//
// Arrays handed out here are malloc'd; the caller frees them with free().
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "core/oci_lobs.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

struct DB_STREAM;

// Oracle's description of one column.
struct DB_PARAM_DESC {
  uint16_t data_type; // Oracle's internal type code
  uint16_t data_size;
  char name[32];
  uint32_t name_length;
  int16_t precision;
  int16_t nullable; // 0 or 1
  int8_t scale;
  char type_name[32];   // named types (SDO_GEOMETRY)
  char schema_name[32]; // owner of a named type
  uint16_t charset_id;  // kept only when not 0
  uint8_t charset_form; // 1 database character set, 2 national
};

// Oracle internal types the mapping knows.
constexpr int32_t DB_ORACLE_VARCHAR2 = 1;
constexpr int32_t DB_ORACLE_NUMBER = 2;
constexpr int32_t DB_ORACLE_ROWID = 11;
constexpr int32_t DB_ORACLE_DATE = 12;
constexpr int32_t DB_ORACLE_CHAR = 96;
constexpr int32_t DB_ORACLE_ROWID_DESC = 104;
constexpr int32_t DB_ORACLE_NAMED_TYPE = 108;

// Statement layer result of describing a statement that is not a query.
constexpr int32_t DB_NOT_A_QUERY = 1007;

// Bits of a registered column's flags (VL_COLUMNINFO.column_flags).
constexpr int32_t DB_COLUMN_ROW_ID = 0x1;
constexpr int32_t DB_COLUMN_SYSTEM_ROW_ID = 0x2;
constexpr int32_t DB_COLUMN_NULLS = 0x4;
constexpr int32_t DB_COLUMN_LONG_RAW = 0x8;
constexpr int32_t DB_COLUMN_LOB = 0x10;
constexpr int32_t DB_COLUMN_LOB_OTHER = 0x20;
constexpr int32_t DB_COLUMN_SDO_GEOMETRY = 0x20000;

// Bits of a registration's flags (VL_REGINFO.flags) read here.
constexpr int32_t DB_REG_ROW_ID = 0x1;
constexpr int32_t DB_REG_SYSTEM_ROW_ID = 0x2;
constexpr int32_t DB_REG_LAYER = 0x4;
constexpr int32_t DB_REG_EXTRA_FETCH_COLUMN = 0x8;
constexpr int32_t DB_REG_RASTER = 0x40;
constexpr int32_t DB_REG_XML = 0x2000;

// A layer whose geometry is an Oracle object column of the business table.
constexpr int32_t DB_LAYER_SDO_COLUMN = 0x8000000;

// Describing through OCI.

// Describes select-list item `position` (from 1) of a prepared statement.
// Position 1 first runs the statement describe-only and sizes the define
// slots from the select-list count (sda->defines_requested). 0;
// DB_NOT_A_QUERY; else the translated status of the failing call.
int32_t db_sda_describe_params(DB_SDA *sda, DB_PARAM_DESC *param, int32_t position);
// Describes the columns of owner.table: *columns gets *count records. 0,
// -12, or the OCI result of the failing call (its error on the instance's
// error handle).
int32_t db_oci_describe_all_columns(DB_INSTANCE *instance, const char *owner, const char *table,
                                    DB_PARAM_DESC **columns, int32_t *count);
// Notes the binary columns of owner.table in a stream's record: a LONG RAW
// column marks the column definition of product type BLOB of the same name;
// BLOB and CLOB columns are counted and each gets a LOB transfer record. 0,
// -12 or the OCI result.
int32_t db_oci_describe_blob_types(DB_INSTANCE *instance, DB_BLOB_TRANSFER *blobs,
                                   const char *owner, const char *table,
                                   const VL_COLUMN_DEF *columns, int32_t count);

// Type mapping.

// Oracle type to product type, with the fetch size and OCI type to define
// the column with. 0, or -55 (logged) for an Oracle type it does not know.
int32_t db_map_dbms_to_vlm_type(DB_INSTANCE *instance, const char *name, int32_t oracle_type,
                                int32_t size, int32_t precision, int32_t scale, int32_t nullable,
                                int32_t charset_form, VL_COLUMN_DEF *column, int32_t *fetch_size,
                                int32_t *fetch_type);
// A NUMBER declared without precision: scale -127 without a scale, 0 for
// NUMBER(*,0) and on databases that describe no scale as 0.
bool db_is_unconstrained_number(const DB_PARAM_DESC &column);
// Product type of a registered column to its fetch definition; -53 for a
// type it does not know.
int32_t db_map_dbtype_and_dbsize(const VL_COLUMNINFO *column, int32_t *fetch_size,
                                 int32_t *fetch_type);

// Describing select lists.

// Describes a prepared select: *count columns, their definitions and fetch
// sizes and types (new arrays). 0; -112 for a statement that is not a
// query; -37, -38, -51 (recorded on the stream when given, else on the
// instance); -55; -12.
int32_t db_describe_select(DB_INSTANCE *instance, DB_STREAM *stream, DB_SDA *sda, int32_t *count,
                           VL_COLUMN_DEF **columns, int32_t **fetch_sizes, int32_t **fetch_types);
// Prepares sql with `defines` defines and describes it without a stream.
int32_t db_describe_sql_stmt(DB_INSTANCE *instance, const char *sql, int32_t defines,
                             VL_COLUMN_DEF **columns, int32_t **fetch_sizes, int32_t **fetch_types);
// Describes "SELECT names FROM table" (prepared on a fresh statement, the
// failure recorded on the stream when given): *described columns, their
// definitions and fetch sizes and types (new arrays). -66, before any
// statement, for a table that is not "name" or "owner.name" of plain
// identifiers, a column that is not a plain identifier, or no columns.
int32_t db_describe_column_list(DB_INSTANCE *instance, DB_STREAM *stream, const char *table,
                                int32_t count, const char *const *names, int32_t *described,
                                VL_COLUMN_DEF **columns, int32_t **fetch_sizes,
                                int32_t **fetch_types);
// Describes "SELECT names FROM table" (names checked as above: -66) and
// marks its row-id, shape and raster columns from the registration (null:
// none) and the stream's layer and raster column. `layers` (null: not
// asked) gets one layer pointer per column, the stream's layer for a shape
// column.
int32_t db_table_get_column_defs_from_dbms(DB_INSTANCE *instance, DB_STREAM *stream,
                                           const char *table, const VL_REGINFO *registration,
                                           int32_t count, const char *const *names,
                                           VL_COLUMN_DEF **columns, VL_LAYERINFO ***layers);

// Special columns.

// What a select records of the shape pseudo-columns it holds.
struct DB_PSEUDO_COLUMNS {
  int32_t flags;         // DB_HAS_PSEUDO_COLUMNS once one was described
  int32_t area_position; // of "AREA", -1 when absent
  int32_t len_position;  // of "LEN", -1 when absent
};
constexpr int32_t DB_HAS_PSEUDO_COLUMNS = 0x1;

// Describes a shape pseudo-column (AREA, LEN, the envelope and measure
// bounds, FID, NUMOFPTS, ENTITY) at `position`; 0, or -1 when the name is
// none of them. `select` (null: not kept) records it.
int32_t db_describe_pseudo_shape_columns(DB_INSTANCE *instance, int32_t position, const char *name,
                                         VL_COLUMN_DEF *column, DB_PSEUDO_COLUMNS *select);
// 1 when name is pseudo_name ignoring case, else 0.
int32_t db_column_is_shape_attribute(DB_INSTANCE *instance, const char *name,
                                     const char *pseudo_name);
// VL_ROW_ID and VLM_STATE_ID describe as not-null INT32 row-id columns
// fetched as integers; other names leave the outputs untouched.
void db_set_vlm_col_info(DB_INSTANCE *instance, const char *name, VL_COLUMN_DEF *column,
                         int32_t *fetch_size, int32_t *fetch_type);
// The extra fetch columns a select of table needs, from the OCI types
// (when given) or else from the registered columns, plus one when the
// table's registration asks for it. 0 with *extra, or the registration
// look-up's failure (*extra untouched).
int32_t db_get_num_cols_from_dbms_types(DB_INSTANCE *instance, const char *table,
                                        const VL_COLUMNINFO *registered, const int32_t *oci_types,
                                        int32_t count, int32_t *extra);
// The registered columns of table through the worker's callback; the list
// goes back through db_free_reg_cols_list. -66 without a callback.
int32_t db_get_reg_cols_list(DB_INSTANCE *instance, const char *table, VL_COLUMNINFO **list,
                             int16_t *count);
void db_free_reg_cols_list(DB_INSTANCE *instance, VL_COLUMNINFO *list, int16_t count);
