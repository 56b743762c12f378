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
#include "vlm_reginfo.h"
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

/* Makes an XML column of the registered table (the current user's): the
 * catalogue row (the caller's transaction), the document table
 * vlm_xml_doc<n> with its indexes and text index, the index table when the
 * record's index is a template or definition, the document id sequence,
 * the cache entry, the INTEGER NULL column when missing with its index and
 * foreign key on the table (and on its adds table when versioned), and the
 * grants. The record's column name is upper-cased, its column id and flags
 * written back (bits 4, 8, 16 by the storage chosen). A failed step
 * removes every object made before it and the catalogue row. -53 an existing column not of
 * integer type; -26 one NOT NULL; -366 one holding values; -87 a keyword
 * without rows of its own; -66 a name that is no identifier; -51
 * (recorded); the package's status. */
VL_ERROR_CODE DB_xmlcolumn_create(DB_INSTANCE *instance, VL_XMLCOLUMNINFO *column,
                                  const VL_REGINFO *registration);
/* Writes the requested minimum id and keyword into the column's catalogue
 * row when either differs from the current record; flags alone change
 * nothing. 0; -343; -25; -51. */
VL_ERROR_CODE DB_xmlcolumn_alter(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *current,
                                 const VL_XMLCOLUMNINFO *requested);
/* The definition of the table's ("[owner.]table") XML column from the
 * column cache; the record's index is its own copy (released with
 * DB_xmlcolumn_free_index). -343 no such column; -12. */
VL_ERROR_CODE DB_xmlcolumn_get_info(DB_INSTANCE *instance, const char *table, const char *column,
                                    VL_XMLCOLUMNINFO *info);
void DB_xmlcolumn_free_index(VL_XMLCOLUMNINFO *info);

/* Writes the index rows of every stored document of the table's
 * ("[owner.]table") XML column against the definition (the caller has
 * emptied the index table); a document whose values contradict their tags
 * gets doc_property 1 and the rest of its rows. -343 no such column; the
 * parse's status for a document that does not parse; -12; -51 (recorded). */
VL_ERROR_CODE DB_xml_index_values(DB_INSTANCE *instance, const char *table, const char *column,
                                  const VL_XMLINDEXINFO *index);
/* Synchronises the column's text indexes now, with the memory of its
 * keyword's XML_IDX_TEXT_UPDATE_MEMORY. -87 a keyword without rows of its
 * own; -51 (recorded). */
VL_ERROR_CODE DB_xmlindex_update_text_index(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *column);

/* Frees the index's tag array and sets its tag count to 0; nothing for a
 * null index. */
void DB_xmlindex_free_tags(VL_XMLINDEXINFO *index);

#ifdef __cplusplus
}
#endif

#endif
