#include "xml/parse/parse_handler.h"

#include <cstdio>
#include <cstring>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include "vlm_ustring.h"
#include "xml/parse/value_kind.h"

namespace
{

constexpr int32_t kTextTagsOnlyIndex = 4;

std::u16string_view view(const XMLCh *text)
{
  return text ? std::u16string_view(text) : std::u16string_view();
}

std::u16string tag_name(const VL_XMLTAGINFO &tag)
{
  std::u16string name;
  for (size_t offset = 0; offset + 1 < sizeof tag.tag_name; offset += 2) {
    char16_t unit;
    std::memcpy(&unit, tag.tag_name + offset, sizeof unit);
    if (unit == 0)
      break;
    name += unit;
  }
  return name;
}

const uint16_t *units(const std::u16string &text)
{
  return reinterpret_cast<const uint16_t *>(text.c_str());
}

std::string exception_text(const xercesc::SAXParseException &exception, const char *format)
{
  char text[512];
  std::snprintf(text, sizeof text, format, db_xml_native_text(view(exception.getMessage())).c_str(),
                static_cast<long long>(exception.getLineNumber()),
                static_cast<long long>(exception.getColumnNumber()));
  return text;
}

} // namespace

std::string db_xml_native_text(std::u16string_view text)
{
  std::string native(3 * text.size() + 1, '\0');
  int32_t capacity = static_cast<int32_t>(native.size());
  const std::u16string copy(text);
  if (VLS_wstrtoUTF8(native.data(), &capacity, reinterpret_cast<const uint16_t *>(copy.c_str()),
                     static_cast<int32_t>(copy.size())) != 0) {
    return std::string(text.size(), '?');
  }
  native.resize(std::strlen(native.c_str()));
  return native;
}

VLMParseHandlers::VLMParseHandlers(VLS_ERROR_LOG *log, const VL_XMLINDEXINFO *index,
                                   bool case_sensitive, bool with_conflicts, bool with_full_text,
                                   size_t text_budget)
    : log_(log), indexed_(index != nullptr),
      skips_number_tags_(index && index->index_type == kTextTagsOnlyIndex),
      case_sensitive_(case_sensitive), with_conflicts_(with_conflicts),
      with_full_text_(with_full_text), text_budget_(text_budget)
{
  if (index && index->tags) {
    for (int32_t t = 0; t < index->num_tags; ++t)
      tags_.push_back({tag_name(index->tags[t]), index->tags[t].data_type,
                       index->tags[t].is_excluded != 0});
  }
}

void VLMParseHandlers::startElement(const XMLCh *const name, xercesc::AttributeList &attributes)
{
  take_pending_text();
  collecting_ = true;
  const std::u16string_view element = view(name);
  if (skipped_depth_ > 0 || (path_.size() + element.size()) * 2 > DB_XML_PATH_BYTES) {
    ++skipped_depth_;
    return;
  }
  path_ += u'/';
  path_ += element;
  for (XMLSize_t a = 0; a < attributes.getLength(); ++a) {
    const std::u16string_view attribute = view(attributes.getName(a));
    if (attribute.size() > DB_XML_ATTRIBUTE_NAME_UNITS)
      fail(-66, "XML Parse Error: attribute name longer than 255 characters.\nCurrent tag: " +
                    db_xml_native_text(path_) + "\n\n");
    const std::u16string_view value = view(attributes.getValue(a));
    spend(value.size());
    take_value(path_ + u"/@" + std::u16string(attribute), value, true);
  }
}

void VLMParseHandlers::endElement(const XMLCh *const)
{
  take_pending_text();
  collecting_ = false;
  if (skipped_depth_ > 0) {
    --skipped_depth_;
    return;
  }
  path_.erase(path_.rfind(u'/'));
}

void VLMParseHandlers::characters(const XMLCh *const chars, const XMLSize_t length)
{
  if (!collecting_)
    return;
  spend(length);
  pending_.append(chars, length);
}

void VLMParseHandlers::endDocument()
{
  take_pending_text();
}

xercesc::InputSource *VLMParseHandlers::resolveEntity(const XMLCh *const, const XMLCh *const system_id)
{
  static const XMLByte nothing[1] = {0};
  return new xercesc::MemBufInputSource(nothing, 0, system_id ? system_id : u"", false);
}

void VLMParseHandlers::error(const xercesc::SAXParseException &exception)
{
  std::string text = exception_text(exception, "XML Parse Error: %s, line %lld, column %lld.\n");
  text += "Current tag: " + db_xml_native_text(path_) + "\n\n";
  VLS_print_vlmerr(log_, 1, "%s", text.c_str());
  fail(-340, text);
}

void VLMParseHandlers::fatalError(const xercesc::SAXParseException &exception)
{
  std::string text =
      exception_text(exception, "XML Parse Fatal Error: %s, line %lld, column %lld.\n");
  if (!path_.empty())
    text += " Current tag: " + db_xml_native_text(path_) + "\n\n";
  VLS_print_vlmerr(log_, 1, "%s", text.c_str());
  fail(-340, text);
}

void VLMParseHandlers::warning(const xercesc::SAXParseException &exception)
{
  VLS_print_vlmerr(log_, 1, "%s",
                   exception_text(exception, "Warning %s, line %lld, column %lld.\n").c_str());
}

void VLMParseHandlers::take_pending_text()
{
  if (pending_.empty())
    return;
  take_value(path_, pending_, skipped_depth_ == 0);
  pending_.clear();
}

void VLMParseHandlers::take_value(std::u16string_view path, std::u16string_view text, bool indexed)
{
  double number = 0.0;
  const int32_t kind = db_xml_parse_number(text, &number);
  if (kind == DB_XML_VALUE_BLANK)
    return;
  if (with_full_text_) {
    full_text_ += u" ; ";
    full_text_ += text;
  }
  if (!indexed)
    return;
  if (!indexed_) {
    values_.make_texts_where_kind_differs(path, kind);
    add(values_, path, kind, number, text);
    return;
  }
  for (const Tag &tag : tags_) {
    if (!same_path(tag.name, path))
      continue;
    if (tag.excluded)
      return;
    if (skips_number_tags_ && tag.data_type == DB_XML_VALUE_NUMBER)
      continue;
    if (tag.data_type == DB_XML_VALUE_TEXT) {
      add(values_, path, DB_XML_VALUE_TEXT, 0.0, text);
    } else if (kind == DB_XML_VALUE_NUMBER) {
      add(values_, path, DB_XML_VALUE_NUMBER, number, text);
    } else if (with_conflicts_) {
      VLS_print_vlmerr(log_, 0, "Tag Conflict Warning: %s.\n\n",
                       db_xml_native_text(tag.name).c_str());
      add(conflicts_, path, DB_XML_VALUE_TEXT, 0.0, text);
    } else {
      const std::string message = "Tag Conflict Error: " + db_xml_native_text(tag.name) + ".\n\n";
      VLS_print_vlmerr(log_, 0, "%s", message.c_str());
      fail(-332, message);
    }
    return;
  }
}

void VLMParseHandlers::add(TagValueList &list, std::u16string_view path, int32_t kind,
                           double number, std::u16string_view text)
{
  if (path.size() * 2 > DB_XML_PATH_BYTES)
    return;
  if (!list.append(path, kind, number, text))
    fail(-12, "");
}

bool VLMParseHandlers::same_path(std::u16string_view a, std::u16string_view b) const
{
  if (case_sensitive_)
    return a == b;
  const std::u16string left(a), right(b);
  return VLS_wstrcasecmp(units(left), units(right)) == 0;
}

void VLMParseHandlers::spend(size_t units)
{
  if (units > text_budget_)
    fail(-66, "XML Parse Error: the document expands to more text than it may.\n\n");
  text_budget_ -= units;
}

void VLMParseHandlers::fail(int32_t code, const std::string &message) const
{
  VLMParseError error{};
  std::snprintf(error.message, sizeof error.message, "%s", message.c_str());
  error.code = code;
  throw error;
}
