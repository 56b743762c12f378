// XML documents in client memory: creation, release and the text.
#include "schema/xml/xml_record_access.h"

#include <cstdlib>
#include <cstring>

using namespace xml_records;

extern "C" VL_ERROR_CODE VLS_xmldoc_ok(const VL_XMLDOC *xml_doc)
{
  return xml_doc != nullptr && has_tag(xml_doc->tag, kDocTag) ? 0 : kDocNotInitialized;
}

extern "C" void VLS_initialize_xmldoc(VL_XMLDOC *xml_doc)
{
  std::memcpy(xml_doc->tag, kDocTag, sizeof kDocTag);
}

extern "C" VL_ERROR_CODE VL_xmldoc_create_API(VL_XMLDOC **xml_doc)
{
  if (xml_doc == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  *xml_doc = nullptr;
  auto *record = static_cast<VL_XMLDOC *>(std::calloc(1, sizeof(VL_XMLDOC)));
  if (record == nullptr)
    return kClientMemory;
  VLS_initialize_xmldoc(record);
  *xml_doc = record;
  return 0;
}

extern "C" void VL_xmldoc_free_API(VL_XMLDOC *xml_doc)
{
  if (VLS_xmldoc_ok(xml_doc) != 0)
    return;
  if (xml_doc->capacity > 0)
    std::free(xml_doc->text);
  std::memcpy(xml_doc->tag, kDocFreedTag, sizeof kDocFreedTag);
  std::free(xml_doc);
}

extern "C" VL_ERROR_CODE VL_xmldoc_get_length_API(const VL_XMLDOC *xml_doc, int32_t *length)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmldoc_ok, xml_doc, length); status != 0)
    return status;
  *length = xml_doc->text != nullptr ? xml_doc->length : 0;
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmldoc_get_text_API(const VL_XMLDOC *xml_doc, char *text)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmldoc_ok, xml_doc, text); status != 0)
    return status;
  if (xml_doc->text == nullptr || xml_doc->length <= 0)
    text[0] = '\0';
  else
    std::memcpy(text, xml_doc->text, static_cast<size_t>(xml_doc->length));
  return 0;
}

extern "C" VL_ERROR_CODE VL_xmldoc_set_text_API(VL_XMLDOC *xml_doc, int32_t num_bytes,
                                                const char *text)
{
  if (const VL_ERROR_CODE status = usable(VLS_xmldoc_ok, xml_doc); status != 0)
    return status;
  if (num_bytes < 0)
    return kInvalidValue;
  if (num_bytes > 0 && text == nullptr)
    return kInvalidPointer;
  if (num_bytes == 0) {
    xml_doc->length = 0;
    return 0;
  }
  if (xml_doc->capacity < num_bytes) {
    // A buffer the document does not own (capacity 0) is never freed.
    char *grown = static_cast<char *>(
        xml_doc->capacity > 0 ? std::realloc(xml_doc->text, static_cast<size_t>(num_bytes))
                              : std::malloc(static_cast<size_t>(num_bytes)));
    if (grown == nullptr) {
      if (xml_doc->capacity > 0)
        std::free(xml_doc->text);
      xml_doc->text = nullptr;
      xml_doc->capacity = 0;
      xml_doc->length = 0;
      return kClientMemory;
    }
    xml_doc->text = grown;
    xml_doc->capacity = num_bytes;
  }
  std::memmove(xml_doc->text, text, static_cast<size_t>(num_bytes));
  xml_doc->length = num_bytes;
  return 0;
}
