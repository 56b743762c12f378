/* Versioned storage: what the layer reads of registered tables. */
#ifndef VLM_DBVERSIONS_H
#define VLM_DBVERSIONS_H

#include <stdint.h>
#include <time.h>

#include "vlm_bitmap.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A subquery whose values the caller binds: the bind names end with
 * bind_suffix (":lineage_name1" for '1'). */
typedef struct StateSubquery {
  char bind_suffix;
  char *text; /* for the caller to free with free */
  int32_t low_id;
  int32_t high_id;
  int32_t lineage_name;
} StateSubquery;

/* Row ids of adds tables from this value on are not counted as in use. */
#define DB_ADDS_ROWID_LIMIT 2136997887

/* The highest row id in use in the registered table and, for a
 * multiversioned registration, in its adds table (below
 * DB_ADDS_ROWID_LIMIT); 0 for empty tables. 0; -51 with the Oracle error
 * recorded (ext_error 942 for a missing table); -66 for an owner, table or
 * row-id column that is not a plain identifier (no statement runs). */
VL_ERROR_CODE DB_registered_table_get_max_rowid(DB_INSTANCE *instance,
                                                const VL_REGINFO *registration, uint32_t *max_id);

/* The column by which the registered table's rows are found in queries,
 * copied into column (DB_COLUMN_NAME_SIZE bytes): a system-maintained
 * row-id column; else a user-maintained one whose type is a 16- or 32-bit
 * integer or a number of 38 digits; else the layer's spatial column; else
 * the raster column. 0; -186 when the table has none of them; -66 for an
 * owner, table or row-id column that is not a plain identifier; the
 * failures of the describe and of the layer and raster look-ups. */
VL_ERROR_CODE DB_registered_table_get_row_query_column(DB_INSTANCE *instance,
                                                       const VL_REGINFO *registration,
                                                       char *column);

/* Records in the registration's deletes table that deleting_state_id
 * deletes the version of the row written in version_state_id; part of the
 * caller's transaction. 0; -66 for an owner that is not a plain
 * identifier; -51 with the Oracle error and its text recorded. */
VL_ERROR_CODE DB_registered_table_insert_delete_row(DB_INSTANCE *instance,
                                                    const VL_REGINFO *registration, int32_t row_id,
                                                    int32_t version_state_id,
                                                    int32_t deleting_state_id);

/* The state that wrote the version of the row that lineage 1 sees: 0 for
 * the base row unless a state of lineage 1 deleted it, else the state of
 * lineage 2 whose adds row no state of lineage 1 deleted. With the shape
 * id (-1 for none) and the raster id (0 for none). The lineages are
 * subqueries of DB_state_lineage_subquery, bound by their suffixes. 0;
 * -22 when no version is visible; -66 for names that are not plain
 * identifiers; -51 (recorded); a look-up's failure. The edit state is not
 * read; *xml_doc_ids (xml_doc_ids may be null) gets the version's document
 * ids, one per XML column (-1 for NULL), malloc'd for the caller to free,
 * or null for a table without XML columns. */
VL_ERROR_CODE DB_registered_table_get_row_state(
    DB_INSTANCE *instance, DB_STREAM *stream, const VL_REGINFO *registration,
    int32_t edit_state_id, const StateSubquery *lineage1, const StateSubquery *lineage2,
    int32_t row_id, int32_t *state_id, int32_t *shape_id, int32_t **xml_doc_ids,
    int32_t *raster_id);

/* Removes the row's version that state_id wrote, then its shape (its
 * feature and spatial-index rows; shape_id -1 for none) and its raster
 * (raster_id 0 or less for none) when no base or adds row carries them any
 * more, and the documents of xml_doc_ids (as the row state gives them)
 * no base or adds row holds any more; inside the caller's transaction,
 * steps done stay done on failure. 0; -66 for names that are not plain
 * identifiers; -51 (logged); a look-up's failure. The layer id is not
 * read: the layer is the table's. */
VL_ERROR_CODE DB_registered_table_delete_adds_row(DB_INSTANCE *instance, DB_STREAM *stream,
                                                  const VL_REGINFO *registration, int32_t layer_id,
                                                  int32_t row_id, int32_t state_id,
                                                  int32_t shape_id, const int32_t *xml_doc_ids,
                                                  int32_t raster_id);

/* Tells vlm.version_util.flag_mvtable_modified that the state changed the
 * registered table, through a call kept prepared; a null state releases
 * the call (0). A package refusal comes back as for the state definitions
 * below; -51 (recorded) when the call fails. */
VL_ERROR_CODE DB_registered_table_mark_modified(DB_INSTANCE *instance,
                                                const VL_REGINFO *registration,
                                                const VL_STATEINFO *state);

/* A version read by owner (any case; stored in capitals) and name, or by
 * id. The record is filled with the row: NULL texts empty, a NULL parent
 * id 0, the creation time as local time. 0; -126 no such version; -37 no
 * versions table; -51 (recorded); -12; a failed prepare's status. */
VL_ERROR_CODE DB_version_get_by_name(DB_INSTANCE *instance, const char *owner, const char *name,
                                     VL_VERSIONINFO *version);
VL_ERROR_CODE DB_version_get_by_id(DB_INSTANCE *instance, int32_t version_id,
                                   VL_VERSIONINFO *version);

/* The connection's one scan of VLM.VERSIONS: mode 1 starts it over the
 * where clause (all rows without one; abandoning an open scan) and answers
 * its first row, mode 2 the next row, mode 3 ends it (0). Rows as the
 * single reads fill them. 0 with a row; -4 after the last one; -14 for
 * mode 2 without an open scan; -66 for a clause that is not one condition
 * (a ";" or a comment outside quotes, an unbalanced quote or parenthesis)
 * or is 4 KB or longer; -12; -51 (recorded; the scan ends); a failed
 * prepare's status. */
VL_ERROR_CODE DB_version_scan(DB_INSTANCE *instance, int32_t mode, const char *where,
                              VL_VERSIONINFO *version);

/* Scans of VLM.TABLE_REGISTRY in ascending registration id: a call with
 * `start` non-zero begins a scan (abandoning an open one of its kind) and
 * answers its first row, calls with 0 the next rows. Each row clears the
 * record and fills it (NULL texts empty, a NULL minimum id 1, tag "ReG";
 * database and privileges stay empty). 0 with a row; -4 when none is left;
 * -14 for a next row without an open scan; -12; -51 (recorded; the scan
 * ends). The plain, id-list and bit-set forms share one scan per
 * connection; the modified-tables scan has its own. */
/* All rows (id_count 0), or the rows of the `id_count` ids in `ids` (ids
 * without a row are skipped; -66 for a negative count or null ids). */
VL_ERROR_CODE S_registration_scan(DB_INSTANCE *instance, int32_t start, int32_t id_count,
                                  const int32_t *ids, VL_REGINFO *registration);
VL_ERROR_CODE DB_registration_scan(DB_INSTANCE *instance, int32_t start, VL_REGINFO *registration);
/* The registrations whose ids are set in the bit set (bit i stands for
 * id i + 1), asked for in lists of at most 150 ids; without a bit set all
 * rows. A set without bits set answers -4 at once. */
VL_ERROR_CODE db_registration_scan_by_bitmap(DB_INSTANCE *instance, int32_t start,
                                             const VLS_Bitmap *bitmap, VL_REGINFO *registration);
/* The registrations of the tables modified in the states of the lineage
 * from low_state (included) to high_state (excluded). Its statement stays
 * prepared from scan to scan. */
VL_ERROR_CODE db_registration_modified_scan(DB_INSTANCE *instance, int32_t start, int32_t low_state,
                                            int32_t high_state, int32_t lineage,
                                            VL_REGINFO *registration);

/* Inserts a version row (NULL for empty texts and a parent id of 0;
 * created now) and commits. The name inserted goes to `name` (room for the
 * record's name and two more characters): with `unique_name` set, a name
 * taken by another version of the owner gets a two-character suffix (01 to
 * 99, then hexadecimal) until one is free. 0; -177 when every suffix is
 * taken; -69 when the link to the database is gone; -51 (logged and
 * recorded); a failed prepare's status. */
VL_ERROR_CODE DB_versions_def_insert(DB_INSTANCE *instance, const VL_VERSIONINFO *version,
                                     int32_t unique_name, char *name);
/* Version definitions through the server package vlm.version_util,
 * refusals mapped as for the state definitions below; each call ends the
 * transaction. */
/* A new version of the current user (the record's owner is not sent) with
 * the record's id, status, state, description and parent; NULL for empty
 * texts and a parent id of 0. With `unique_name` set a taken name gets a
 * two-character suffix; the name stored goes to new_name (64 bytes). */
VL_ERROR_CODE DB_sp_versions_def_insert(DB_INSTANCE *instance, const VL_VERSIONINFO *version,
                                        int32_t unique_name, char *new_name);
/* Moves the record's version (owner and name) from the record's state to
 * new_state_id; -174 when it is no longer at the record's state. Kept
 * prepared. */
VL_ERROR_CODE DB_sp_versions_def_change_state(DB_INSTANCE *instance,
                                              const VL_VERSIONINFO *version, int32_t new_state_id);
/* Status and description of the record's version (owner and name). */
VL_ERROR_CODE DB_sp_versions_def_update(DB_INSTANCE *instance, const VL_VERSIONINFO *version);
VL_ERROR_CODE DB_sp_versions_def_delete(DB_INSTANCE *instance, const char *owner,
                                        const char *name);
VL_ERROR_CODE DB_sp_versions_def_rename(DB_INSTANCE *instance, const char *owner,
                                        const char *old_name, const char *new_name);
/* Retired direct writers: a line in the error log and -1. */
VL_ERROR_CODE DB_versions_def_change_state(DB_INSTANCE *instance);
VL_ERROR_CODE DB_versions_def_delete(DB_INSTANCE *instance);
VL_ERROR_CODE DB_versions_def_rename(DB_INSTANCE *instance);
VL_ERROR_CODE DB_versions_def_update(DB_INSTANCE *instance);

/* Inserts a state row with parent 0, created now and, when the record's
 * closing time is set, closed now; commits. 0; -69; -51 (recorded); a
 * failed prepare's status. */
VL_ERROR_CODE DB_states_def_insert(DB_INSTANCE *instance, const VL_STATEINFO *state);

/* Retired direct writers of state rows: a line in the error log and -1. */
VL_ERROR_CODE DB_states_def_delete(DB_INSTANCE *instance);
VL_ERROR_CODE DB_states_def_trim_lineage(DB_INSTANCE *instance);
VL_ERROR_CODE DB_states_def_update(DB_INSTANCE *instance);

/* One state by id, with its lineage when asked (a new buffer the caller
 * frees with free). 0; -172 no such state or no lineage rows for it; -37
 * no STATES table; -12; -51 (recorded); a failed prepare's status. */
VL_ERROR_CODE DB_state_get_by_id(DB_INSTANCE *instance, int32_t state_id, int32_t with_lineage,
                                 VL_STATEINFO *state);
/* *answer 1 when some state has the state as parent / when some version's
 * current state is it, else 0. 0 also when none; the read's failure (-37
 * without the table) with *answer 0. */
VL_ERROR_CODE DB_state_has_children(DB_INSTANCE *instance, int32_t state_id, int32_t *answer);
VL_ERROR_CODE DB_state_has_versions(DB_INSTANCE *instance, int32_t state_id, int32_t *answer);

/* The states of lineage_name with ids strictly between low_id and high_id,
 * in no set order; steps as DB_state_scan. With `with_lineage` each row's
 * lineage belongs to the scan until its next call. 0; -4 after the last
 * row; -14 without an open scan; -172 for a row whose lineage is not found
 * (the row consumed: the next call goes on); -12; -51 (recorded; the scan
 * ends); a failed prepare's status. */
VL_ERROR_CODE DB_state_range_scan(DB_INSTANCE *instance, int32_t step, int32_t low_id,
                                  int32_t high_id, int32_t lineage_name, int32_t with_lineage,
                                  VL_STATEINFO *state);

/* Compress mode on: the connection's transactions use the rollback segment
 * of DEFAULTS' COMPRESS_ROLLBACK_SEGMENT (none without it); the keyword
 * read's failure. Off: the lineages no state uses are deleted (committed),
 * the lineage cache dropped and no rollback segment named; -51 (recorded)
 * when the delete fails, else 0. */
VL_ERROR_CODE DB_trans_set_compress_mode(DB_INSTANCE *instance, int32_t on);

/* Scans STATES: step 1 opens the scan (abandoning an open one) and answers
 * the first row, step 3 closes it, any other step answers the next row.
 * The rows of the where clause (all without one; a clause without ORDER
 * BY is ordered by state id); with `with_lineage` each row's lineage,
 * which belongs to the scan until its next call. States whose lineage is
 * not found are passed over. 0; -4 after the last row; -14 without an open
 * scan; -66 for a clause that is not one condition (a ";" or a comment
 * outside quotes, an unbalanced quote or parenthesis) or that leaves no
 * room for the query in 4 KB; -12; -51 (recorded); a failed prepare's
 * status. */
VL_ERROR_CODE DB_state_scan(DB_INSTANCE *instance, int32_t step, const char *where,
                            int32_t with_lineage, VL_STATEINFO *state);

/* The caller's maker of a literal list of state ids: the text in *text
 * (freed by the caller with free); a status. */
typedef VL_ERROR_CODE (*DB_STATE_LIST_MAKER)(const int32_t *ids, int32_t count, char **text);

/* Slots of DB_state_lineage_string that also keep the condition on
 * VLM.state_lineages SL of the source or the difference state. */
#define DB_STATE_SLOT_SOURCE_LINEAGE 3
#define DB_STATE_SLOT_DIFF_LINEAGE   4

/* The subquery yielding the ids of the state's lineage (its ancestors and
 * the state itself), for the caller to free with free: with use_binds the
 * lineage name and state id are ":lineage_name" and ":state_id1", else
 * written as numbers. Slots DB_STATE_SLOT_SOURCE_LINEAGE and
 * DB_STATE_SLOT_DIFF_LINEAGE also rewrite the connection's condition of
 * that slot; other slots change none. The list maker, its argument and
 * `reserved` are not used. 0; -12 (no text). A failed condition's status
 * is returned with the text handed out. */
VL_ERROR_CODE DB_state_lineage_string(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                      DB_STATE_LIST_MAKER list_maker, int32_t list_maker_arg,
                                      char **text, int32_t use_binds, int32_t reserved,
                                      int32_t slot);

/* The state record's path: its ancestors from the root state 0 to its
 * parent (its lineage), then its own id. Two states part at the first
 * position where their paths differ. Texts are for the caller to free with
 * free; a text that is not made leaves *text null. */

/* The stretch of the state's lineage after the point where it parted from
 * `other` (its own id included); no text (0) when the state lies on
 * other's path. Rewrites the connection's source (slot 0) or difference
 * (other slots) sub-lineage condition. 0; -12. */
VL_ERROR_CODE DB_state_sublineage_string(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                         const VL_STATEINFO *other,
                                         DB_STATE_LIST_MAKER list_maker, int32_t list_maker_arg,
                                         int32_t reserved, char **text, int32_t reserved2,
                                         int32_t slot);
/* The state's lineage up to the last state it shares with `other`; no
 * text when they share no state before one of them (the root state 0, or
 * a child of the root on the other's path). Rewrites the connection's
 * past sub-lineage condition. 0; -12. */
VL_ERROR_CODE DB_state_past_sublineage_string(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                              const VL_STATEINFO *other,
                                              DB_STATE_LIST_MAKER list_maker,
                                              int32_t list_maker_arg, int32_t reserved,
                                              char **text);
/* The state's lineage from start_id, one of its ancestors, to the state
 * itself. 0; -190 when start_id is not an ancestor; -12. */
VL_ERROR_CODE DB_state_partial_lineage_string(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                              int32_t start_id, DB_STATE_LIST_MAKER list_maker,
                                              char **text);

/* The text that yields the ids (ascending): the list maker's below the
 * connection's limit (VLMTHRESHOLD, read at its first long list; at least
 * 150, at most 999), else a subquery on a new temporary log file of the
 * ids, which lives until DB_state_list_string_free of this text. 0; the
 * list maker's or a log file's status. */
VL_ERROR_CODE DB_state_list_string(DB_INSTANCE *instance, const int32_t *ids, int32_t count,
                                   DB_STATE_LIST_MAKER list_maker, char **text);
/* Frees a text of DB_state_list_string (null is ignored) and deletes the
 * log files of freed texts; the first failed deletion, tried again at the
 * next call. */
VL_ERROR_CODE DB_state_list_string_free(DB_INSTANCE *instance, char *text);


/* The state's lineage: ":lineage_name<c>", ":state_id<c>" (high_id). */
VL_ERROR_CODE DB_state_lineage_subquery(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                        StateSubquery *subquery);
/* From start_id, an ancestor, to the state: ":lineage_name<c>",
 * ":state_id<c>" (high_id), ":start_id<c>" (low_id). -190 when start_id is
 * not an ancestor. */
VL_ERROR_CODE DB_state_partial_lineage_subquery(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                                int32_t start_id, StateSubquery *subquery);
/* The ids (ascending, at least one) of a lineage: ":lineage_name<c>",
 * ":low_id<c>" and ":high_id<c>" the first and last id; ids with gaps
 * between them are also named in the text, so that the lineage's states
 * in the gaps stay out. -66 for no ids. */
VL_ERROR_CODE DB_state_list_subquery(DB_INSTANCE *instance, const int32_t *ids, int32_t count,
                                     int32_t lineage_name, StateSubquery *subquery);

/* State definitions through the server package vlm.version_util. A
 * refusal of the package (-20001 to -20998) comes back as its code plus
 * 20000 with "Error executing stored procedure vlm.version_util.<name>" as
 * the first message and the package's text as the second; any other code
 * as -51 with the code as the extended error. The calls but range_delete_ok
 * end the transaction. */

/* A new state under the last state of the record's lineage (0 without
 * one), open when the record's closing time is 0, else closed: its id,
 * lineage name and creation time. */
VL_ERROR_CODE DB_sp_states_def_insert(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                      int32_t *new_state_id, int32_t *new_lineage_name,
                                      time_t *creation_time);
/* A new open state under the last state of the record's lineage; kept
 * prepared. */
VL_ERROR_CODE DB_sp_states_new_edit(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                    int32_t *new_state_id, int32_t *new_lineage_name,
                                    time_t *creation_time);
/* Reopens the state (record's closing time 0) or closes it; the stored
 * closing time (0 once open). */
VL_ERROR_CODE DB_sp_states_def_update(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                      time_t *closing_time);
/* Deletes the states (with their children among them); -66 for no ids. */
VL_ERROR_CODE DB_sp_states_def_delete(DB_INSTANCE *instance, const int32_t *state_ids,
                                      int32_t count);
/* Deletes the listed states above low (kept), each on high's lineage below
 * high or under such a listed state off high's path, high taking over what
 * they changed; -66 for no ids. */
VL_ERROR_CODE DB_sp_states_def_trim_lineage(DB_INSTANCE *instance, const int32_t *delete_list,
                                            int32_t count, int32_t low_state_id,
                                            int32_t high_state_id);
/* 0 when DB_sp_states_def_trim_lineage would take the same arguments;
 * otherwise its refusal (-190, -179, -172, -175, -396). Changes nothing. */
VL_ERROR_CODE DB_sp_states_def_trim_check(DB_INSTANCE *instance, const int32_t *delete_list,
                                          int32_t count, int32_t low_state_id,
                                          int32_t high_state_id);
/* 0 when the states from start_id (end_id or an ancestor) to end_id may be
 * deleted, else the package's refusal. */
VL_ERROR_CODE DB_state_range_delete_ok(DB_INSTANCE *instance, int32_t start_id, int32_t end_id);

/* Removing states and merging changes. A state list is the text that goes
 * between the parentheses of "IN (...)": state ids separated by commas, or
 * a subquery of state ids. Names of the registration must be plain
 * identifiers (-66). */
/* Deletes the adds rows the states wrote and the deletes rows they wrote
 * or whose versions they wrote, then the shapes and rasters no row refers
 * to any more; inside the caller's transaction. 0; -65; -37 missing table,
 * -25 missing privilege, -51 (logged, recorded); the failure of a log file
 * or of a clean-up. */
VL_ERROR_CODE DB_registered_table_remove_state_list(DB_INSTANCE *instance,
                                                    const VL_REGINFO *registration,
                                                    const char *states);
/* The same for one state. */
VL_ERROR_CODE DB_registered_table_remove_state(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration, int32_t state_id);
/* Copies into target_state the row versions the source states wrote and
 * did not delete again, and records in it the deletions by the source
 * states of versions the target lineage (a state list) sees; one
 * transaction, committed on success, undone to its start on failure.
 * Failures as DB_registered_table_remove_state_list, and the describe's. */
VL_ERROR_CODE DB_registered_table_copy_changes(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration,
                                               int32_t target_state, const char *source_states,
                                               const char *target_lineage);

/* Compressing states. Both commit their changes in one transaction (a
 * failure rolls it back and leaves no log file), then delete the shapes
 * and rasters no row refers to any more; the result is then the first
 * failure of that clean-up. -65 for missing arguments; -37 missing table,
 * -25 missing privilege, -51 (logged, recorded); the failure of a
 * describe, a look-up or a log file. */
/* Folds the lineage of high_state from the root state (`lineage`, a state
 * list) into the base table: the versions the lineage wrote and did not
 * delete replace the base rows it deleted, the adds and deletes rows of the
 * folded states (`folded_states`, a state list) and of high_state go, and
 * the remaining deletions of versions of the lineage point at state 0.
 * LONG RAW values are copied row by row. low_state is not read. */
VL_ERROR_CODE DB_registered_table_make_state_base(DB_INSTANCE *instance,
                                                  const VL_REGINFO *registration,
                                                  int32_t high_state, int32_t low_state,
                                                  const char *lineage, const char *folded_states);
/* Collapses the chain of `trimmed_states` (a state list: the low state and
 * those up to high_state, high_state excluded) into high_state: versions
 * the segment wrote and kept, and its deletions, move to high_state; the
 * rows of the trimmed states go. segment and segment2 select the segment
 * from the low state to high_state (DB_state_partial_lineage_subquery, two
 * suffixes); states and states2, when their texts are set, select the
 * trimmed states (DB_state_list_subquery, suffixes '3' and '4') in place of
 * the list. low_state and lineage are not read. */
VL_ERROR_CODE DB_registered_table_trim_states(
    DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t high_state, int32_t low_state,
    const char *lineage, const char *trimmed_states, const StateSubquery *segment,
    const StateSubquery *segment2, const StateSubquery *states, const StateSubquery *states2);

/* Multiversion views. The registration's view shows its table in the
 * connection's current state (vlm.version_util.set_current_state) and
 * turns inserts, updates and deletes on it into rows of the adds and
 * deletes tables through three INSTEAD OF triggers. Both give -178 for a
 * registration without the multiversion flag, -66 for names that are not
 * plain identifiers. */
/* Creates the view (registration's imv_view_name) and its triggers, and
 * for a layer of an SDO_GEOMETRY column the view's geometry metadata row;
 * a failed trigger drops the view again. 0; -37, -25, -51 (logged,
 * recorded) for failed statements; a look-up's or the describe's failure. */
VL_ERROR_CODE DB_registered_table_create_imv_view(DB_INSTANCE *instance,
                                                  const VL_REGINFO *registration);
/* Drops the view with its triggers (and its geometry metadata row). 0; -37
 * when the view does not exist; -25; -51. */
VL_ERROR_CODE DB_registered_table_delete_imv_view(DB_INSTANCE *instance,
                                                  const VL_REGINFO *registration);

/* Makes the registered table multiversioned (enable set): its adds table
 * "A<id>" and deletes table "D<id>" in the connected user's schema with
 * their keys, indexes, storage, grants and statistics; the raster column's
 * trigger goes while the table is versioned. With enable clear, drops
 * both tables, clears the table's modified marks, restores the raster
 * column's trigger, removes the shapes only the adds rows held and drops
 * the view. 0; -166 a normalized layer, -299 a load-only one (nothing
 * made); -195 a unique user index (no table left); -87 a storage keyword
 * without parameters of its own; -62 a table that exists; -66 for names
 * that are not plain identifiers; the failed step's status (logged). */
VL_ERROR_CODE DB_registered_table_multiversion(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration,
                                               int32_t enable_versioning);

#ifdef __cplusplus
}
#endif

#endif
