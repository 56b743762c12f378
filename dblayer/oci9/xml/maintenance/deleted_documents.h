// Log files of the document ids a state-row operation may leave without a
// row, one per XML column of the table, and the removal of the documents
// among them that no row refers to any more.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"
#include "vlm_reginfo.h"

// One XML column's log file of document ids.
struct XmlDeletedDocuments {
  int32_t column_id = 0;
  std::string column; // the business table's column
  VL_LOGINFO logfile{};
};

// The log files of every XML column of the registered table (none for a
// table without XML columns), each a new temporary log file on the adds
// table, filled and closed: the document ids of the adds rows of the states
// listed ("1,2,3": integers only, else -66). A failure deletes every log
// file made so far, keeps the error that caused it and leaves *logs empty.
// 0; -65; -66 for a name that is no plain identifier; -12; the failures of
// the column cache and the log files.
int32_t db_xml_create_deleted_logfiles_by_state(DB_INSTANCE *instance,
                                                const VL_REGINFO *registration,
                                                const char *adds_table, const char *states,
                                                std::vector<XmlDeletedDocuments> *logs);
// The same, of base rows that deleting_states delete and of adds rows of
// adds_states (both lists required: -1 without).
int32_t db_xml_create_deleted_logfiles_by_query(DB_INSTANCE *instance,
                                                const VL_REGINFO *registration,
                                                const char *adds_table, const char *deletes_table,
                                                const char *deleting_states,
                                                const char *adds_states,
                                                std::vector<XmlDeletedDocuments> *logs);
// The same, of the adds rows that meet the caller's condition (SQL this
// code writes, not outside input).
int32_t db_xml_create_deleted_logfiles_by_sql(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                              const char *adds_table, const char *condition,
                                              std::vector<XmlDeletedDocuments> *logs);

// Deletes the documents of the log files that neither the business table
// nor its adds table refers to, each column's delete committed (their
// index rows go with them). 0 or the first failure (-51 recorded).
int32_t db_xml_delete_orphan_docs_by_log(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                         const std::vector<XmlDeletedDocuments> &logs);

// Deletes the log files and empties the list, keeping the connection's
// error record. 0 or the first failure.
int32_t db_xml_delete_deleted_logfiles(DB_INSTANCE *instance,
                                       std::vector<XmlDeletedDocuments> *logs);
