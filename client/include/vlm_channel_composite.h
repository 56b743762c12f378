/* Values that cross a channel through several channel operations: query
 * information with XML document-property requests, XML documents in
 * large-object segments, and XML index and column descriptions. */
#ifndef VLM_CHANNEL_COMPOSITE_H
#define VLM_CHANNEL_COMPOSITE_H

#include "vlm_channel.h"
#include "vlm_error.h"
#include "vlm_query_records.h"
#include "vlm_xml_records.h"
#include "vlm_xmldoc.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Document-property requests travel to peers of this release and later
 * as XPath entries whose expression is "DOC PROP:<value>". */
#define CH_DOC_PROP_RELEASE 89000
#define CH_DOC_PROP_MARKER  "DOC PROP:"
/* Bytes of one XML document segment. */
#define CH_XMLDOC_SEGMENT 60000
/* Most tags an XML index read accepts from a peer. */
#define CH_XML_MAX_TAGS 100000

/* The caller's record is never changed. -999 when memory runs out
 * (nothing is sent then); otherwise the transport's status. */
VL_ERROR_CODE CH_write_query_info(CHANLSYS *channel, const VL_QUERYINFO *info);
/* 1 when CH_write_query_info would send the record whole to the channel's
 * peer (every text within its reader's room), else 0. Nothing is sent. */
int CH_query_info_fits(const CHANLSYS *channel, const VL_QUERYINFO *info);
/* Reads into a record whose travelling fields are empty and whose
 * document-property lists are cleared; XPath entries that carry
 * document-property requests become those requests (allocated: free the
 * property, table and column arrays and their texts). -999 when memory
 * runs out after the read: the requests are then dropped. */
VL_ERROR_CODE CH_read_query_info(CHANLSYS *channel, VL_QUERYINFO *info);

/* Sends the document's `length` bytes in segments of CH_XMLDOC_SEGMENT
 * bytes, never more whatever its bytes hold or its buffer's size. 0; -338
 * without a document; -10 when a transfer fails. */
VL_ERROR_CODE CH_write_xmldoc(CHANLSYS *channel, const VL_XMLDOC *doc);
/* Replaces the document's text (freeing an owned one) with what arrives;
 * the document owns its new buffer whatever the outcome. 0; -338 without
 * a document; -999 when memory runs out; -10 when a transfer fails or a
 * segment is longer than CH_XMLDOC_SEGMENT. */
VL_ERROR_CODE CH_read_xmldoc(CHANLSYS *channel, VL_XMLDOC *doc);

/* Type, owner, name, description, tag count and the tags. The read fills
 * the caller's record and allocates its tag array (NULL for no tags);
 * texts longer than their field and tag counts outside 0 to
 * CH_XML_MAX_TAGS are refused (-1), by the write before anything is
 * sent. */
VL_ERROR_CODE CH_write_xml_index(CHANLSYS *channel, const VL_XMLINDEXINFO *index);
VL_ERROR_CODE CH_read_xml_index(CHANLSYS *channel, VL_XMLINDEXINFO *index);
/* Id, table, column, keyword, minimum id, the flags (peers that know
 * them: a worker above 91002 seen from a client, a client above 89002
 * seen from a worker), then the index when there is one. The read
 * creates, keeps or frees the column's index to match (-12 when it
 * cannot be allocated). */
VL_ERROR_CODE CH_write_xml_column(CHANLSYS *channel, const VL_XMLCOLUMNINFO *column);
VL_ERROR_CODE CH_read_xml_column(CHANLSYS *channel, VL_XMLCOLUMNINFO *column);

#ifdef __cplusplus
}
#endif

#endif
