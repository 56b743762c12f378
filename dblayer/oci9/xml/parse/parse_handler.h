// The SAX handler of a document parse: the current element path, the
// character data of each element gathered whole, each value classified
// and matched against the index's tags, the full text, and the parse
// errors turned into VLMParseError.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include <xercesc/sax/HandlerBase.hpp>

#include "vlm_dbxml_parse.h"
#include "vlm_errlog.h"
#include "xml/parse/tag_value_list.h"

// Thrown out of the handler through the parser: the message and the
// extended error code of the failure.
struct VLMParseError {
  char message[512];
  int32_t code;
};

// Longest element path whose values are kept, in bytes of UTF-16.
constexpr size_t DB_XML_PATH_BYTES = 256;
// Longest attribute name, in UTF-16 units.
constexpr size_t DB_XML_ATTRIBUTE_NAME_UNITS = 255;

class VLMParseHandlers : public xercesc::HandlerBase {
public:
  // index null lists every path; conflicts null makes a conflict fail the
  // parse; text_budget bounds the units of text the document may expand
  // to (values and full text together).
  VLMParseHandlers(VLS_ERROR_LOG *log, const VL_XMLINDEXINFO *index, bool case_sensitive,
                   bool with_conflicts, bool with_full_text, size_t text_budget);

  void startElement(const XMLCh *const name, xercesc::AttributeList &attributes) override;
  void endElement(const XMLCh *const name) override;
  void characters(const XMLCh *const chars, const XMLSize_t length) override;
  void endDocument() override;
  void ignorableWhitespace(const XMLCh *const, const XMLSize_t) override {}
  void resetDocument() override {}
  // External entities and DTDs read as empty: no file or address is opened.
  xercesc::InputSource *resolveEntity(const XMLCh *const public_id,
                                      const XMLCh *const system_id) override;
  void error(const xercesc::SAXParseException &exception) override;
  void fatalError(const xercesc::SAXParseException &exception) override;
  void warning(const xercesc::SAXParseException &exception) override;

  TagValueList &values() { return values_; }
  TagValueList &conflicts() { return conflicts_; }
  const std::u16string &full_text() const { return full_text_; }

private:
  struct Tag {
    std::u16string name;
    int32_t data_type;
    bool excluded;
  };

  void take_pending_text();
  void take_value(std::u16string_view path, std::u16string_view text, bool indexed);
  void add(TagValueList &list, std::u16string_view path, int32_t kind, double number,
           std::u16string_view text);
  bool same_path(std::u16string_view a, std::u16string_view b) const;
  void spend(size_t units);
  [[noreturn]] void fail(int32_t code, const std::string &message) const;

  VLS_ERROR_LOG *log_;
  bool indexed_;
  // An index of type 4 indexes its text tags alone.
  bool skips_number_tags_;
  std::vector<Tag> tags_;
  bool case_sensitive_;
  bool with_conflicts_;
  bool with_full_text_;
  size_t text_budget_;

  std::u16string path_;
  // Depth inside an element whose path would pass DB_XML_PATH_BYTES: it
  // and everything under it keep the path of its parent and index nothing.
  int32_t skipped_depth_ = 0;
  bool collecting_ = false;
  std::u16string pending_;
  std::u16string full_text_;
  TagValueList values_;
  TagValueList conflicts_;
};

// UTF-16 as UTF-8 for messages; units that do not convert become '?'.
std::string db_xml_native_text(std::u16string_view text);
