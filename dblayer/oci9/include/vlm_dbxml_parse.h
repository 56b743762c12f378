/* The parse of an XML document on its way into an XML column: the values
 * of the elements and attributes whose paths an XML index lists (or, with
 * no index, of every path), the values that contradict their tag's data
 * type, and the document's full text. Paths, names and texts are
 * zero-terminated UTF-16 strings; a path is "/" and the element names
 * joined by "/", an attribute's path its element's path, "/@" and its
 * name. */
#ifndef VLM_DBXML_PARSE_H
#define VLM_DBXML_PARSE_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_xml_records.h"
#include "vlm_xmldoc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Kinds of a value. */
#define DB_XML_VALUE_TEXT   1
#define DB_XML_VALUE_NUMBER 2

/* One value, in document order. */
typedef struct XmlTagValue {
  uint16_t *path; /* owned */
  int32_t kind;   /* DB_XML_VALUE_* */
  double number;  /* a number's value */
  uint16_t *text; /* owned; a text's value, NULL for a number */
  struct XmlTagValue *next;
  struct XmlTagValue *prev;
} XmlTagValue;

/* A list of values: count nodes from first on. */
typedef struct XMLTAG_INFO {
  int32_t count;
  XmlTagValue *first;
} XMLTAG_INFO;

/* Parses the document's length bytes against the index (NULL lists every
 * path). With a tag of data type 2 (number) a value that is not a number
 * is a conflict: it goes to *conflicts when given, else the parse fails
 * with ext_error -332. An excluded tag's values and values matching no tag
 * are dropped. Tag paths compare exactly when case_sensitive is 1, else
 * without case. Every non-blank value enters the full text, each after
 * " ; ", when text is given: *text (malloc'd; NULL for a new buffer) of
 * *capacity bytes grows as needed and is zero-terminated.
 *
 * 0; -340 with the connection's extended error (ext_error -332 a conflict,
 * -66 an attribute name longer than 255 characters, -12 no memory, -340 a
 * malformed document) and both lists left empty. The caller frees the
 * lists with DB_xml_free_tag_values. External entities and DTDs are never
 * read; entity expansion is bounded. */
VL_ERROR_CODE DB_xml_parse_doc(DB_INSTANCE *instance, const VL_XMLDOC *document,
                               const VL_XMLINDEXINFO *index, int32_t case_sensitive,
                               XMLTAG_INFO *values, XMLTAG_INFO *conflicts, uint16_t **text,
                               int32_t *capacity);

/* Frees count nodes from first on; nothing for a count below 1. */
void DB_xml_free_tag_values(XmlTagValue *first, int32_t count);

/* Appends to the index's tags each distinct path of the list (compared as
 * the parse compares them): data type 1 for a text, 2 for a number; a
 * listed number tag with a text value becomes a text tag. 0; -12; -66 when
 * the tags would pass CH_XML_MAX_TAGS or a path does not fit a tag name. */
VL_ERROR_CODE DB_xml_copy_xmlindexinfo_from_tags(VL_XMLINDEXINFO *index, int32_t case_sensitive,
                                                 const XMLTAG_INFO *values);

#ifdef __cplusplus
}
#endif

#endif
