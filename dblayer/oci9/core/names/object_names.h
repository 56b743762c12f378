// Names of the tables, indexes, sequences and triggers the system makes, and
// the parsing and comparing of user-given names. Builders write into buffers
// of DB_QUALIFIED_NAME_SIZE bytes; owners are cut to 31 characters and tables
// to 159. Where an owner may be null, a null owner gives the unqualified name.
#pragma once

#include <stdint.h>

#include "vlm_dbnames.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"

constexpr const char *DB_SYSTEM_OWNER = "VLM";

// System tables of the owner VLM.
void db_make_layer_table_name(char *name);
void db_make_geocol_table_name(char *name);
void db_make_vlmmetadata_table_name(char *name);
void db_make_vlmlocators_table_name(char *name);
void db_make_rascol_table_name(char *name);
void db_make_srid_table_name(char *name);
void db_make_registration_table_name(char *name);
void db_make_svr_config_table_name(char *name);
void db_make_release_table_name(char *name);
void db_make_logfile_pool_table_name(DB_INSTANCE *instance, char *name);
void db_make_process_info_table_name(DB_INSTANCE *instance, char *name);
void db_make_xmltags_table_name(DB_INSTANCE *instance, char *name);
void db_make_xmlindextags_table_name(DB_INSTANCE *instance, char *name);
void db_make_xmlindexes_table_name(DB_INSTANCE *instance, char *name);
void db_make_xmlcolumns_table_name(DB_INSTANCE *instance, char *name);
// "VLM.VLM_logpool_<n>"; unqualified for a null instance.
void db_make_logpool_table_name(DB_INSTANCE *instance, int32_t pool, char *name);

// Tables of users: "owner.table"; nothing for a null record.
void db_make_user_table_name(const VL_LAYERINFO *layer, char *name);
void db_make_user_table_name(const VL_REGINFO *registration, char *name);
void db_get_user_table_name(const char *owner, const char *table, char *name);
void db_make_vlm_logfiles_table_name(const char *owner, char *name);

// The table holding a layer's shapes: its feature table "F<id>", the
// business table for shapes kept there, "<table>_SDOGEOM" for the normalised
// form (qualified only). Empty for a null layer.
void db_get_feature_table_name(const VL_LAYERINFO *layer, char *name, int32_t qualify);
void db_make_business_shape_index_name(int32_t layer_id, const char *owner, char *name);
// The feature table of a layer by id ("F<id>" unqualified when the layer is
// not found), and its grid index table: "owner.S<id>" for the binary,
// well-known binary and BLOB kinds ("S<id>" when not found), Oracle
// Spatial's index table for the SDO kind (unchanged when it cannot be read),
// else empty.
void db_make_feature_table_name(DB_INSTANCE *instance, int32_t layer_id, char *name);
void db_make_spix_table_name(DB_INSTANCE *instance, int32_t layer_id, char *name);

// Objects of a registration: adds "A<id>", deletes "D<id>", rows and row-id
// sequence "R<id>", equivalence "E<id>", lock "L<id>" and their indexes.
// Only a null owner gives the unqualified form.
void db_make_adds_table_name(int32_t registration_id, const char *owner, char *name);
void db_make_deletes_table_name(int32_t registration_id, const char *owner, char *name);
void db_make_rows_table_name(int32_t registration_id, const char *owner, char *name);
void db_make_rowid_sequence_name(int32_t registration_id, const char *owner, char *name);
void db_make_equivalence_table_name(int32_t registration_id, const char *owner, char *name);
void db_make_lock_table_name(int32_t registration_id, const char *owner, char *name);
void db_make_adds_rowid_index_name(int32_t registration_id, const char *owner, char *name);
void db_make_business_rowid_index_name(int32_t registration_id, const char *owner, char *name);
void db_make_deletes_index_name(int32_t registration_id, const char *owner, char *index_name,
                                char *key_name);
// Kind 0 insert, 1 delete, 2 update trigger of the registration's view;
// other kinds write nothing.
void db_make_imv_trigger_name(int32_t registration_id, int32_t kind, char *name);
// The first 28 characters of base and "_a"; empty for an empty base.
void db_make_adds_index_name(const char *base, char *name);

// Raster block table "owner.VLM_BLK_<id>" and its key index.
void db_get_block_table_name(const VL_RASCOLINFO *raster_column, char *name);
void db_make_block_index_name(int32_t raster_column_id, char *name);

// Objects of an XML column; a null or empty owner gives the unqualified form.
void db_make_xmldoc_table_name(int32_t xml_column_id, const char *owner, char *name);
void db_make_xmldoc_sequence_name(int32_t xml_column_id, const char *owner, char *name);
void db_make_xmlidx_table_name(int32_t xml_column_id, const char *owner, char *name);
void db_make_xmlidx_sequence_name(int32_t xml_column_id, const char *owner, char *name);

// Tables of log files: a log file's own id table, or the shared one.
void db_make_logfile_data_table_name(DB_INSTANCE *instance, const VL_LOGINFO *logfile,
                                     const char *owner, char *name);
// The connection's session table, and its next standalone table.
void db_make_logfile_session_table_name(DB_INSTANCE *instance, const char *owner, char *name);
void db_make_logfile_standalone_table_name(DB_INSTANCE *instance, const char *owner, char *name);

// The name of Oracle Spatial's index table of a column (160 bytes): 0,
// 1403 when the column has no spatial index, -51 (recorded).
int32_t db_make_sqltype_sidx_table_name(DB_INSTANCE *instance, const char *table,
                                        const char *column, char *name);

// Parsers. Owners are written into DB_OWNER_NAME_SIZE bytes, tables into
// DB_TABLE_NAME_SIZE, columns into DB_COLUMN_NAME_SIZE; the database output
// may be null and is set empty. Parts are upper-cased.
void db_parse_table_name(DB_INSTANCE *instance, const char *name, const char *default_owner,
                         char *database, char *owner, char *table);
int32_t db_parse_column_name(DB_INSTANCE *instance, const char *name, const char *default_owner,
                             char *database, char *owner, char *table, char *column);
// A column written inside an aggregate call, "MAX(owner.table.column)":
// the function name goes to aggregate (DB_TABLE_NAME_SIZE bytes; empty when
// none); aggregate may be null.
void db_parse_column_with_aggregate(DB_INSTANCE *instance, const char *name,
                                    const char *default_owner, char *owner, char *table,
                                    char *column, char *aggregate);
// 1 when the name denotes owner.table (the connected user's without an
// owner), ignoring case; else 0.
int32_t db_equal_table_names(DB_INSTANCE *instance, const char *name, const char *owner,
                             const char *table);
// 1 when the name's column is `column` and, for a qualified name, its table
// and owner are `table` and `owner`; exact comparisons of upper-case parts.
int32_t db_equal_column_names(DB_INSTANCE *instance, const char *name, const char *default_owner,
                              const char *database, const char *owner, const char *table,
                              const char *column);
// strcasecmp of two names; the same for two UTF-16 names.
int32_t db_compare_names(DB_INSTANCE *instance, const char *a, const char *b);
int32_t db_compare_wnames(DB_INSTANCE *instance, const uint16_t *a, const uint16_t *b);

// True for a name that goes into SQL text as it is: a letter, then letters,
// digits, '_', '$' or '#', fewer than `size` characters in all.
bool db_is_plain_identifier(const char *name, int32_t size);

constexpr int32_t DB_QUOTED_TEXT_MAX = 267;
// Doubles every single quote of text in place, for a literal of SQL text;
// size is the room of the buffer. Returns text, or null (text unchanged) for
// a text longer than DB_QUOTED_TEXT_MAX characters or a result that does not
// fit.
char *db_sql_embed_quotes(char *text, int32_t size);
