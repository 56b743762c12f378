// The parse of a document: Xerces-C's SAX parser over the document's
// bytes, without namespaces, validating only a document that declares a
// grammar, never reading an external entity, its entity expansion bounded.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>

#include "core/instance.h"
#include "vlm_dbxml_parse.h"
#include "xml/parse/parse_arena.h"
#include "xml/parse/parse_handler.h"

namespace
{

constexpr const char *kSyntaxError = "DB_xml_parse_doc: A syntax error was found in the XML document";
// References to declared entities a document may expand (the predefined
// ones such as &lt; are not counted): XML columns hold data, not documents
// built from entities, and each expansion costs a reader of its own.
constexpr XMLSize_t kEntityExpansions = 100;
// Units of text a document may expand to beyond its own length.
constexpr size_t kTextAllowance = size_t{1} << 20;
// Units the full text may hold with its terminator in an int32_t of bytes.
constexpr size_t kFullTextUnits = (INT32_MAX - 2) / 2;

// Xerces-C's platform, set up on first use and ended at exit.
class XercesPlatform {
public:
  XercesPlatform()
  {
    try {
      xercesc::XMLPlatformUtils::Initialize();
      ready_ = true;
    } catch (const xercesc::XMLException &exception) {
      failure_ = db_xml_native_text(exception.getMessage());
    }
  }
  ~XercesPlatform()
  {
    if (ready_)
      xercesc::XMLPlatformUtils::Terminate();
  }
  bool ready() const { return ready_; }
  const std::string &failure() const { return failure_; }

private:
  bool ready_ = false;
  std::string failure_;
};

const XercesPlatform &platform()
{
  static const XercesPlatform instance;
  return instance;
}

void clear(XMLTAG_INFO *list)
{
  if (list)
    *list = XMLTAG_INFO{};
}

int32_t fail(DB_INSTANCE *instance, int32_t code, const char *message)
{
  VLS_print_vlmerr(instance->log, 0, "%s\n", kSyntaxError);
  VL_ERROR error{};
  error.vlm_error = -340;
  error.ext_error = code;
  std::snprintf(error.err_msg1, sizeof error.err_msg1, "%s", kSyntaxError);
  std::snprintf(error.err_msg2, sizeof error.err_msg2, "%s", message);
  db_instance_set_xerr(instance, error);
  return -340;
}

// The full text into the caller's buffer, grown when it is too small.
bool deliver_full_text(const std::u16string &full_text, uint16_t **text, int32_t *capacity)
{
  if (!text || !capacity)
    return true;
  if (full_text.empty() && *text == nullptr)
    return true;
  const size_t need = (full_text.size() + 1) * sizeof(uint16_t);
  if (*text == nullptr || *capacity < 0 || static_cast<size_t>(*capacity) < need) {
    auto *grown = static_cast<uint16_t *>(std::realloc(*text, need));
    if (!grown)
      return false;
    *text = grown;
    *capacity = static_cast<int32_t>(need);
  }
  std::memcpy(*text, full_text.data(), full_text.size() * sizeof(uint16_t));
  (*text)[full_text.size()] = 0;
  return true;
}

} // namespace

extern "C" VL_ERROR_CODE DB_xml_parse_doc(DB_INSTANCE *instance, const VL_XMLDOC *document,
                                          const VL_XMLINDEXINFO *index, int32_t case_sensitive,
                                          XMLTAG_INFO *values, XMLTAG_INFO *conflicts,
                                          uint16_t **text, int32_t *capacity)
{
  clear(values);
  clear(conflicts);
  if (!instance || !document || !values || document->length < 0 ||
      (document->length > 0 && !document->text) || (text && !capacity))
    return -65;
  if (text && *text && *capacity >= 2)
    (*text)[0] = 0;
  if (!platform().ready()) {
    VLS_print_vlmerr(instance->log, 0, "Error during XML Parse initialization\nError: %s\n",
                     platform().failure().c_str());
    return -340;
  }
  const size_t budget =
      std::min(static_cast<size_t>(document->length) + kTextAllowance, kFullTextUnits / 4);
  // Outlives the parser, which gives its blocks back to it first.
  ParseArena arena;
  try {
    xercesc::SecurityManager security;
    security.setEntityExpansionLimit(kEntityExpansions);
    xercesc::SAXParser parser(nullptr, &arena);
    parser.setValidationScheme(xercesc::SAXParser::Val_Auto);
    parser.setDoNamespaces(false);
    parser.setSecurityManager(&security);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    VLMParseHandlers handler(instance->log, index, case_sensitive == 1, conflicts != nullptr,
                             text != nullptr, budget);
    parser.setDocumentHandler(&handler);
    parser.setErrorHandler(&handler);
    parser.setEntityResolver(&handler);
    const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte *>(document->text),
                                            static_cast<XMLSize_t>(document->length),
                                            "DB_xml_parse_doc", false);
    parser.parse(source);
    if (!deliver_full_text(handler.full_text(), text, capacity))
      return fail(instance, -12, "");
    handler.values().release_to(values);
    if (conflicts)
      handler.conflicts().release_to(conflicts);
    return 0;
  } catch (const VLMParseError &error) {
    return fail(instance, error.code, error.message);
  } catch (const xercesc::XMLException &exception) {
    return fail(instance, -340, db_xml_native_text(exception.getMessage()).c_str());
  } catch (const xercesc::OutOfMemoryException &) {
    return fail(instance, -12, "");
  } catch (const std::bad_alloc &) {
    return fail(instance, -12, "");
  } catch (...) {
    return fail(instance, -340, "");
  }
}
