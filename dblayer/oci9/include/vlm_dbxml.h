/* XML index definitions: named lists of the tags whose values an XML
 * column's index table keeps, with their types, aliases and exclusions.
 * Reads are plain queries; writes go through the server package
 * vlm.xml_util inside the caller's transaction. Names are upper-cased; a
 * name may carry its owner ("owner.name"), else it is the current user's. */
#ifndef VLM_DBXML_H
#define VLM_DBXML_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_xml_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the definition as the current user's (the record's owner is set
 * to the user, its index id and its tags' ids are written back). A tag the
 * package refuses removes the definition again and its status is the
 * result. -66 before any SQL for a name, description or tag the record's
 * fields do not terminate, an index type other than 1 to 3, a tag count
 * below 0 or above CH_XML_MAX_TAGS, a tag data type other than 1 or 2;
 * -333 when the user has a definition of that name; -51 (recorded). */
VL_ERROR_CODE DB_xmlindex_create(DB_INSTANCE *instance, VL_XMLINDEXINFO *index);
/* Replaces the current user's definition of the record's name by the
 * record, which gets a new index id (the XML columns that used the old one
 * use the new one). A tag that fails leaves the new definition with the
 * tags before it: the caller's rollback restores the old one. -337 when
 * the record names another owner; -336 when more than one XML column uses
 * the definition; -334 when there is none; the checks of
 * DB_xmlindex_create. */
VL_ERROR_CODE DB_xmlindex_alter(DB_INSTANCE *instance, VL_XMLINDEXINFO *index);
/* Deletes a definition with its tags. -337 for another owner's (before any
 * SQL); -336 when more than one XML column uses it; -334 when there is
 * none; -51 (recorded). */
VL_ERROR_CODE DB_xmlindex_delete(DB_INSTANCE *instance, const char *name);
/* Reads a definition with its tags (in tag id order; NULL alias 0, NULL
 * description ""). -334 when there is none; -12; -51 (recorded). */
VL_ERROR_CODE DB_xmlindex_get_info(DB_INSTANCE *instance, const char *name, VL_XMLINDEXINFO *index);
/* Every template (type 1) with its tags into *list (malloc'd; NULL when
 * there is none); the caller frees each record's tags and the list. */
VL_ERROR_CODE DB_xmlindex_get_list(DB_INSTANCE *instance, int32_t *count, VL_XMLINDEXINFO **list);

/* Makes the index table of the XML column (column id, keyword, index and
 * flags of the record; the document table must exist): the table
 * vlm_xml_idx<n> with its key sequence xml_idx<n>_id_generator (ten keys
 * a value), its indexes and text index, the grants made on the document
 * table, and the index id in the column's catalogue row. A failed step
 * drops the table and the sequence again, keeping its error record. -65
 * without an index; -66 for a column id below 1; -87 for a keyword
 * without rows of its own; -51 (recorded); the package's status. */
VL_ERROR_CODE DB_xml_create_index_table(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *column);
/* Drops the column's index table (none is no failure) and its sequence,
 * clears the index from the column's catalogue row and the conflict marks
 * of its documents. -66 for a column id below 1; -51 (recorded); the
 * package's status. */
VL_ERROR_CODE DB_xml_delete_index_table(DB_INSTANCE *instance, int32_t column_id);

/* Frees the index's tag array and sets its tag count to 0; nothing for a
 * null index. */
void DB_xmlindex_free_tags(VL_XMLINDEXINFO *index);

#ifdef __cplusplus
}
#endif

#endif
