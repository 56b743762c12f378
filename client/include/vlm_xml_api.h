/* XML documents (VL_XMLDOC), tag descriptions (VL_XMLTAGINFO), index
 * templates (VL_XMLINDEXINFO) and XML columns (VL_XMLCOLUMNINFO): the
 * records in client memory and the requests on them. Each VL_x calls
 * VL_x_API. Record operations give -5 while the process has no
 * connection, then -338 (document), -348 (tag), -330 (template) or -364
 * (column) for a record that is not live, then -65 for a null output. A
 * failing setter changes nothing. Requests need a worker of release 90000
 * or later (-88, nothing sent). */
#ifndef VLM_XML_API_H
#define VLM_XML_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_xml_records.h"
#include "vlm_xmldoc.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 for a live record, else its status. */
VL_ERROR_CODE VLS_xmldoc_ok(const VL_XMLDOC *xml_doc);
VL_ERROR_CODE VLS_xmltaginfo_ok(const VL_XMLTAGINFO *tag);
VL_ERROR_CODE VLS_xmlindexinfo_ok(const VL_XMLINDEXINFO *xml_index);
VL_ERROR_CODE VLS_xmlcolumninfo_ok(const VL_XMLCOLUMNINFO *xmlcolumn);
/* The tag and first values written into zeroed memory. */
void VLS_initialize_xmldoc(VL_XMLDOC *xml_doc);
void VLS_initialize_xmltag(VL_XMLTAGINFO *tag);
void VLS_initialize_xmlindex(VL_XMLINDEXINFO *xml_index);
void VLS_initialize_xmlcolumn(VL_XMLCOLUMNINFO *xmlcolumn);
/* Frees what a template owns (its tag array). */
void VLS_xmlindexinfo_release_tags(VL_XMLINDEXINFO *xml_index);
/* Every field of the source over the target, with a template of its own
 * when the source has one (the target's old one freed). -13 no memory. */
VL_ERROR_CODE VLS_xmlcolumninfo_duplicate(const VL_XMLCOLUMNINFO *source, VL_XMLCOLUMNINFO *target);

/* Documents. The text is a counted byte string; it need not end with a
 * NUL. */
VL_ERROR_CODE VL_xmldoc_create(VL_XMLDOC **xml_doc);
VL_ERROR_CODE VL_xmldoc_create_API(VL_XMLDOC **xml_doc);
/* A live document only: frees its text, writes "nDX", frees it. */
void VL_xmldoc_free(VL_XMLDOC *xml_doc);
void VL_xmldoc_free_API(VL_XMLDOC *xml_doc);
VL_ERROR_CODE VL_xmldoc_get_length(const VL_XMLDOC *xml_doc, int32_t *length);
VL_ERROR_CODE VL_xmldoc_get_length_API(const VL_XMLDOC *xml_doc, int32_t *length);
/* Copies `length` bytes, no NUL added; a document without text writes one
 * NUL. */
VL_ERROR_CODE VL_xmldoc_get_text(const VL_XMLDOC *xml_doc, char *text);
VL_ERROR_CODE VL_xmldoc_get_text_API(const VL_XMLDOC *xml_doc, char *text);
/* -66 a negative size; -65 a null text with a size above 0; size 0 keeps
 * the buffer. The buffer grows to exactly num_bytes when smaller (-13 when
 * it cannot: the document is left without text). */
VL_ERROR_CODE VL_xmldoc_set_text(VL_XMLDOC *xml_doc, int32_t num_bytes, const char *text);
VL_ERROR_CODE VL_xmldoc_set_text_API(VL_XMLDOC *xml_doc, int32_t num_bytes, const char *text);
/* Request 258: the tags of the template that conflict with the document,
 * as an array freed with VL_xmltaginfo_free_array (NULL for none). */
VL_ERROR_CODE VL_xmldoc_get_tag_conflicts(VL_CONNECTION *handle, const VL_XMLDOC *xml_doc,
                                          const VL_XMLINDEXINFO *xml_index,
                                          int32_t *num_tag_conflicts, VL_XMLTAGINFO ***tags);
VL_ERROR_CODE VL_xmldoc_get_tag_conflicts_API(VL_CONNECTION *handle, const VL_XMLDOC *xml_doc,
                                              const VL_XMLINDEXINFO *xml_index,
                                              int32_t *num_tag_conflicts, VL_XMLTAGINFO ***tags);

/* Tag descriptions: data type 1, not excluded. */
VL_ERROR_CODE VL_xmltaginfo_create(VL_XMLTAGINFO **tag);
VL_ERROR_CODE VL_xmltaginfo_create_API(VL_XMLTAGINFO **tag);
void VL_xmltaginfo_free(VL_XMLTAGINFO *tag);
void VL_xmltaginfo_free_API(VL_XMLTAGINFO *tag);
/* name holds 512 bytes; the setter takes 1 to 255 characters (-66). */
VL_ERROR_CODE VL_xmltaginfo_get_name(const VL_XMLTAGINFO *tag, char *name);
VL_ERROR_CODE VL_xmltaginfo_get_name_API(const VL_XMLTAGINFO *tag, char *name);
VL_ERROR_CODE VL_xmltaginfo_set_name(VL_XMLTAGINFO *tag, const char *name);
VL_ERROR_CODE VL_xmltaginfo_set_name_API(VL_XMLTAGINFO *tag, const char *name);
/* description holds 64 bytes; a null text clears it; -66 above 63. */
VL_ERROR_CODE VL_xmltaginfo_get_description(const VL_XMLTAGINFO *tag, char *description);
VL_ERROR_CODE VL_xmltaginfo_get_description_API(const VL_XMLTAGINFO *tag, char *description);
VL_ERROR_CODE VL_xmltaginfo_set_description(VL_XMLTAGINFO *tag, const char *description);
VL_ERROR_CODE VL_xmltaginfo_set_description_API(VL_XMLTAGINFO *tag, const char *description);
/* 1 or 2 (-66). */
VL_ERROR_CODE VL_xmltaginfo_get_data_type(const VL_XMLTAGINFO *tag, int32_t *data_type);
VL_ERROR_CODE VL_xmltaginfo_get_data_type_API(const VL_XMLTAGINFO *tag, int32_t *data_type);
VL_ERROR_CODE VL_xmltaginfo_set_data_type(VL_XMLTAGINFO *tag, int32_t data_type);
VL_ERROR_CODE VL_xmltaginfo_set_data_type_API(VL_XMLTAGINFO *tag, int32_t data_type);
VL_ERROR_CODE VL_xmltaginfo_get_alias(const VL_XMLTAGINFO *tag, int32_t *alias);
VL_ERROR_CODE VL_xmltaginfo_get_alias_API(const VL_XMLTAGINFO *tag, int32_t *alias);
VL_ERROR_CODE VL_xmltaginfo_set_alias(VL_XMLTAGINFO *tag, int32_t alias);
VL_ERROR_CODE VL_xmltaginfo_set_alias_API(VL_XMLTAGINFO *tag, int32_t alias);
/* 0 or 1 (-66). */
VL_ERROR_CODE VL_xmltaginfo_set_exclusion(VL_XMLTAGINFO *tag, int32_t is_excluded);
VL_ERROR_CODE VL_xmltaginfo_set_exclusion_API(VL_XMLTAGINFO *tag, int32_t is_excluded);
/* The flag, or the failing check's status (-5, -348). */
int32_t VL_xmltaginfo_is_excluded(const VL_XMLTAGINFO *tag);
int32_t VL_xmltaginfo_is_excluded_API(const VL_XMLTAGINFO *tag);
/* An array handed out by the library: its block of records, then the
 * pointers. Nothing for a null array or a count below 1. */
void VL_xmltaginfo_free_array(int32_t num_tags, VL_XMLTAGINFO **tags);
void VL_xmltaginfo_free_array_API(int32_t num_tags, VL_XMLTAGINFO **tags);

/* Index templates: type 3, no tags. */
VL_ERROR_CODE VL_xmlindexinfo_create(VL_XMLINDEXINFO **xml_index);
VL_ERROR_CODE VL_xmlindexinfo_create_API(VL_XMLINDEXINFO **xml_index);
void VL_xmlindexinfo_free(VL_XMLINDEXINFO *xml_index);
void VL_xmlindexinfo_free_API(VL_XMLINDEXINFO *xml_index);
/* 1 to 4 (-349). */
VL_ERROR_CODE VL_xmlindexinfo_get_type(const VL_XMLINDEXINFO *xml_index, int32_t *index_type);
VL_ERROR_CODE VL_xmlindexinfo_get_type_API(const VL_XMLINDEXINFO *xml_index, int32_t *index_type);
VL_ERROR_CODE VL_xmlindexinfo_set_type(VL_XMLINDEXINFO *xml_index, int32_t index_type);
VL_ERROR_CODE VL_xmlindexinfo_set_type_API(VL_XMLINDEXINFO *xml_index, int32_t index_type);
/* name holds 64 bytes: "owner.name", or the name without an owner. The
 * setter takes 1 to 31 characters (-66) and keeps the owner. */
VL_ERROR_CODE VL_xmlindexinfo_get_name(const VL_XMLINDEXINFO *xml_index, char *name);
VL_ERROR_CODE VL_xmlindexinfo_get_name_API(const VL_XMLINDEXINFO *xml_index, char *name);
VL_ERROR_CODE VL_xmlindexinfo_set_name(VL_XMLINDEXINFO *xml_index, const char *name);
VL_ERROR_CODE VL_xmlindexinfo_set_name_API(VL_XMLINDEXINFO *xml_index, const char *name);
/* description holds 64 bytes; a null text clears it; -66 above 63. */
VL_ERROR_CODE VL_xmlindexinfo_get_description(const VL_XMLINDEXINFO *xml_index, char *description);
VL_ERROR_CODE VL_xmlindexinfo_get_description_API(const VL_XMLINDEXINFO *xml_index,
                                                  char *description);
VL_ERROR_CODE VL_xmlindexinfo_set_description(VL_XMLINDEXINFO *xml_index, const char *description);
VL_ERROR_CODE VL_xmlindexinfo_set_description_API(VL_XMLINDEXINFO *xml_index,
                                                  const char *description);
/* Copies of the tags as an array freed with VL_xmltaginfo_free_array
 * (NULL for none). */
VL_ERROR_CODE VL_xmlindexinfo_get_tags(const VL_XMLINDEXINFO *xml_index, int32_t *num_tags,
                                       VL_XMLTAGINFO ***tag_names);
VL_ERROR_CODE VL_xmlindexinfo_get_tags_API(const VL_XMLINDEXINFO *xml_index, int32_t *num_tags,
                                           VL_XMLTAGINFO ***tag_names);
/* A copy of the tag replaces the tag of the same name, or is appended. */
VL_ERROR_CODE VL_xmlindexinfo_add_tag(VL_XMLINDEXINFO *xml_index, const VL_XMLTAGINFO *tag);
VL_ERROR_CODE VL_xmlindexinfo_add_tag_API(VL_XMLINDEXINFO *xml_index, const VL_XMLTAGINFO *tag);
VL_ERROR_CODE VL_xmlindexinfo_delete_tags(VL_XMLINDEXINFO *xml_index);
VL_ERROR_CODE VL_xmlindexinfo_delete_tags_API(VL_XMLINDEXINFO *xml_index);
/* Request 224: the type, description and tags the worker finds in the
 * document; the template keeps its owner and name. An empty document
 * leaves no tags and sends nothing. */
VL_ERROR_CODE VL_xmlindexinfo_generate_from_doc(VL_CONNECTION *handle, VL_XMLINDEXINFO *xml_index,
                                                const VL_XMLDOC *xml_doc);
VL_ERROR_CODE VL_xmlindexinfo_generate_from_doc_API(VL_CONNECTION *handle,
                                                    VL_XMLINDEXINFO *xml_index,
                                                    const VL_XMLDOC *xml_doc);

/* Template requests. Create (220) takes a template of type 1 only
 * (-349). */
VL_ERROR_CODE VL_xmlindex_create_template(VL_CONNECTION *handle, const VL_XMLINDEXINFO *xml_index);
VL_ERROR_CODE VL_xmlindex_create_template_API(VL_CONNECTION *handle,
                                              const VL_XMLINDEXINFO *xml_index);
VL_ERROR_CODE VL_xmlindex_alter_template(VL_CONNECTION *handle, const VL_XMLINDEXINFO *xml_index);
VL_ERROR_CODE VL_xmlindex_alter_template_API(VL_CONNECTION *handle,
                                             const VL_XMLINDEXINFO *xml_index);
/* A name of 1 to 65 characters (-66). */
VL_ERROR_CODE VL_xmlindex_delete_template(VL_CONNECTION *handle, const char *index_name);
VL_ERROR_CODE VL_xmlindex_delete_template_API(VL_CONNECTION *handle, const char *index_name);
/* The table of 1 to 226 characters, the column of 1 to 32 (-66). */
VL_ERROR_CODE VL_xmlindex_update_text_index(VL_CONNECTION *handle, const char *table,
                                            const char *column);
VL_ERROR_CODE VL_xmlindex_update_text_index_API(VL_CONNECTION *handle, const char *table,
                                                const char *column);
/* The template read into xml_index, its old tags dropped. */
VL_ERROR_CODE VL_xmlindex_get_info(VL_CONNECTION *handle, const char *index_name,
                                   VL_XMLINDEXINFO *xml_index);
VL_ERROR_CODE VL_xmlindex_get_info_API(VL_CONNECTION *handle, const char *index_name,
                                       VL_XMLINDEXINFO *xml_index);
/* Every template in one block freed with VL_xmlindex_free_info_list. */
VL_ERROR_CODE VL_xmlindex_get_info_list(VL_CONNECTION *handle, VL_XMLINDEXINFO ***xml_index_list,
                                        int32_t *count_addr);
VL_ERROR_CODE VL_xmlindex_get_info_list_API(VL_CONNECTION *handle,
                                            VL_XMLINDEXINFO ***xml_index_list, int32_t *count_addr);
void VL_xmlindex_free_info_list(int32_t count, VL_XMLINDEXINFO **xml_index_list);
void VL_xmlindex_free_info_list_API(int32_t count, VL_XMLINDEXINFO **xml_index_list);

/* XML columns: minimum id 1, no template, no flags. */
VL_ERROR_CODE VL_xmlcolumninfo_create(VL_XMLCOLUMNINFO **xmlcolumn);
VL_ERROR_CODE VL_xmlcolumninfo_create_API(VL_XMLCOLUMNINFO **xmlcolumn);
void VL_xmlcolumninfo_free(VL_XMLCOLUMNINFO *xmlcolumn);
void VL_xmlcolumninfo_free_API(VL_XMLCOLUMNINFO *xmlcolumn);
/* config_keyword holds 32 bytes; the setter takes 1 to 31 characters. */
VL_ERROR_CODE VL_xmlcolumninfo_get_creation_keyword(const VL_XMLCOLUMNINFO *xmlcolumn,
                                                    char *config_keyword);
VL_ERROR_CODE VL_xmlcolumninfo_get_creation_keyword_API(const VL_XMLCOLUMNINFO *xmlcolumn,
                                                        char *config_keyword);
VL_ERROR_CODE VL_xmlcolumninfo_set_creation_keyword(VL_XMLCOLUMNINFO *xmlcolumn,
                                                    const char *config_keyword);
VL_ERROR_CODE VL_xmlcolumninfo_set_creation_keyword_API(VL_XMLCOLUMNINFO *xmlcolumn,
                                                        const char *config_keyword);
/* At least 1 (-66). */
VL_ERROR_CODE VL_xmlcolumninfo_get_minimum_id(const VL_XMLCOLUMNINFO *xmlcolumn,
                                              int32_t *minimum_id);
VL_ERROR_CODE VL_xmlcolumninfo_get_minimum_id_API(const VL_XMLCOLUMNINFO *xmlcolumn,
                                                  int32_t *minimum_id);
VL_ERROR_CODE VL_xmlcolumninfo_set_minimum_id(VL_XMLCOLUMNINFO *xmlcolumn, int32_t minimum_id);
VL_ERROR_CODE VL_xmlcolumninfo_set_minimum_id_API(VL_XMLCOLUMNINFO *xmlcolumn, int32_t minimum_id);
/* table holds 226 bytes, column_name 32; the setter takes a table of 1 to
 * 225 characters and a column of 1 to 31. */
VL_ERROR_CODE VL_xmlcolumninfo_get_xml_column(const VL_XMLCOLUMNINFO *xmlcolumn, char *table,
                                              char *column_name);
VL_ERROR_CODE VL_xmlcolumninfo_get_xml_column_API(const VL_XMLCOLUMNINFO *xmlcolumn, char *table,
                                                  char *column_name);
VL_ERROR_CODE VL_xmlcolumninfo_set_xml_column(VL_XMLCOLUMNINFO *xmlcolumn, const char *table,
                                              const char *column_name);
VL_ERROR_CODE VL_xmlcolumninfo_set_xml_column_API(VL_XMLCOLUMNINFO *xmlcolumn, const char *table,
                                                  const char *column_name);
/* The record's template copied over the caller's live one; nothing when
 * the record has none. */
VL_ERROR_CODE VL_xmlcolumninfo_get_index(const VL_XMLCOLUMNINFO *xmlcolumn, VL_XMLINDEXINFO *index);
VL_ERROR_CODE VL_xmlcolumninfo_get_index_API(const VL_XMLCOLUMNINFO *xmlcolumn,
                                             VL_XMLINDEXINFO *index);
/* A copy of the template becomes the record's; NULL removes it. */
VL_ERROR_CODE VL_xmlcolumninfo_set_index(VL_XMLCOLUMNINFO *xmlcolumn, const VL_XMLINDEXINFO *index);
VL_ERROR_CODE VL_xmlcolumninfo_set_index_API(VL_XMLCOLUMNINFO *xmlcolumn,
                                             const VL_XMLINDEXINFO *index);
/* 1 or 0; 0 when a check fails. */
int32_t VL_xmlcolumninfo_has_index(const VL_XMLCOLUMNINFO *xmlcolumn);
int32_t VL_xmlcolumninfo_has_index_API(const VL_XMLCOLUMNINFO *xmlcolumn);
VL_ERROR_CODE VL_xmlcolumninfo_get_id(const VL_XMLCOLUMNINFO *xmlcolumn, int32_t *xmlcolumn_id);
VL_ERROR_CODE VL_xmlcolumninfo_get_id_API(const VL_XMLCOLUMNINFO *xmlcolumn, int32_t *xmlcolumn_id);
/* 0 or 1 (-66). */
VL_ERROR_CODE VL_xmlcolumninfo_set_load_mode(VL_XMLCOLUMNINFO *xmlcolumn, int32_t load_mode);
VL_ERROR_CODE VL_xmlcolumninfo_set_load_mode_API(VL_XMLCOLUMNINFO *xmlcolumn, int32_t load_mode);
int32_t VL_xmlcolumninfo_is_in_load_mode(const VL_XMLCOLUMNINFO *xmlcolumn);
int32_t VL_xmlcolumninfo_is_in_load_mode_API(const VL_XMLCOLUMNINFO *xmlcolumn);
/* Turns the mode on; it is never turned off. */
VL_ERROR_CODE VL_xmlcolumninfo_set_uncompress_mode(VL_XMLCOLUMNINFO *xmlcolumn);
VL_ERROR_CODE VL_xmlcolumninfo_set_uncompress_mode_API(VL_XMLCOLUMNINFO *xmlcolumn);
int32_t VL_xmlcolumninfo_is_in_uncompress_mode(const VL_XMLCOLUMNINFO *xmlcolumn);
int32_t VL_xmlcolumninfo_is_in_uncompress_mode_API(const VL_XMLCOLUMNINFO *xmlcolumn);

/* XML column requests: create (226), alter (225), delete (227; the table
 * of 1 to 226 characters, the column of 1 to 32, -66) and the description
 * (228) read into a live record. */
VL_ERROR_CODE VL_xmlcolumn_create(VL_CONNECTION *handle, const VL_XMLCOLUMNINFO *xmlcolumn);
VL_ERROR_CODE VL_xmlcolumn_create_API(VL_CONNECTION *handle, const VL_XMLCOLUMNINFO *xmlcolumn);
VL_ERROR_CODE VL_xmlcolumn_alter(VL_CONNECTION *handle, const VL_XMLCOLUMNINFO *xmlcolumn);
VL_ERROR_CODE VL_xmlcolumn_alter_API(VL_CONNECTION *handle, const VL_XMLCOLUMNINFO *xmlcolumn);
VL_ERROR_CODE VL_xmlcolumn_delete(VL_CONNECTION *handle, const char *table, const char *column);
VL_ERROR_CODE VL_xmlcolumn_delete_API(VL_CONNECTION *handle, const char *table, const char *column);
VL_ERROR_CODE VL_xmlcolumn_get_info(VL_CONNECTION *handle, const char *table, const char *column,
                                    VL_XMLCOLUMNINFO *xmlcolumn);
VL_ERROR_CODE VL_xmlcolumn_get_info_API(VL_CONNECTION *handle, const char *table,
                                        const char *column, VL_XMLCOLUMNINFO *xmlcolumn);

#ifdef __cplusplus
}
#endif

#endif
