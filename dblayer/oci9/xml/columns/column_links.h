// The links of a business table (or its adds table) to an XML column's
// document table: the integer column when missing, its index and its
// foreign key to the document ids.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"

struct XmlColumnLink {
  std::string table;       // the business or adds table, owner-qualified
  std::string index;       // vlm_xmlid_ix<n> or vlm_xmlid_aix<n>
  std::string foreign_key; // vlm_xmlid_fk<n> or vlm_xmlid_afk<n>
  std::string clause;      // the index's storage clause, or empty
  bool add_column = false; // the column is to be added
};

// Makes the link: the column (when asked), the index, the foreign key. A
// failed step undoes the ones before it, keeping its error. 0; -51.
int32_t db_xml_link_table(DB_INSTANCE *instance, const XmlColumnLink &link, const char *column,
                          const char *document_table);
// Removes a made link: foreign key, index and the column when it was
// added; failures are ignored.
void db_xml_unlink_table(DB_INSTANCE *instance, const XmlColumnLink &link, const char *column);
