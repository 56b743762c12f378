// The stored form of an XML document, by its column's flags: compressed
// (an 8-byte header holding the document's byte length as a varLONG, the
// rest zero, then its zlib stream), or uncompressed as the bytes that came
// (BLOB and CLOB columns) or as zero-terminated UTF-16 text (NCLOB).
#pragma once

#include <stdint.h>

#include <vector>

#include "vlm_tile_codecs.h"
#include "vlm_xmldoc.h"

constexpr int32_t DB_XML_HEADER_BYTES = 8;

// Bytes reserved for the compressed form of a document of `length` bytes:
// floor((length + 13) x 1.01) + the header; -1 past what an int32_t holds.
int32_t db_xml_compressed_capacity(int32_t length);

// The document's stored form into `bytes` (grown, never shrunk; *size the
// bytes used). A compressed form uses `deflater`. 0; -66 for a document
// too long to store; -12; the compression's failure.
int32_t db_xml_store_document(VLS_ZSTREAM *deflater, int32_t flags, const VL_XMLDOC &document,
                              std::vector<unsigned char> &bytes, int32_t *size);

// The document back from its compressed form into `text`. 0; -1 for a
// header or stream that does not hold what it announces; -12.
int32_t db_xml_restore_document(VLS_ZSTREAM *inflater, const unsigned char *stored, int32_t size,
                                std::vector<char> &text);
