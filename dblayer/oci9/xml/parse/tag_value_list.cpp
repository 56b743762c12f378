#include "xml/parse/tag_value_list.h"

#include <cstdlib>
#include <cstring>

namespace
{

uint16_t *copy_units(std::u16string_view text)
{
  auto *copy = static_cast<uint16_t *>(std::malloc((text.size() + 1) * sizeof(uint16_t)));
  if (copy) {
    std::memcpy(copy, text.data(), text.size() * sizeof(uint16_t));
    copy[text.size()] = 0;
  }
  return copy;
}

std::u16string_view units_view(const uint16_t *units)
{
  size_t length = 0;
  while (units[length] != 0)
    ++length;
  return {reinterpret_cast<const char16_t *>(units), length};
}

void free_node(XmlTagValue *node)
{
  std::free(node->path);
  std::free(node->text);
  std::free(node);
}

} // namespace

extern "C" void DB_xml_free_tag_values(XmlTagValue *first, int32_t count)
{
  for (XmlTagValue *node = first; node != nullptr && count > 0; --count) {
    XmlTagValue *next = node->next;
    free_node(node);
    node = next;
  }
}

TagValueList::~TagValueList()
{
  DB_xml_free_tag_values(first_, count_);
}

bool TagValueList::append(std::u16string_view path, int32_t kind, double number,
                          std::u16string_view text)
{
  auto *node = static_cast<XmlTagValue *>(std::calloc(1, sizeof(XmlTagValue)));
  if (!node)
    return false;
  node->path = copy_units(path);
  node->text = copy_units(text);
  if (!node->path || !node->text) {
    free_node(node);
    return false;
  }
  node->kind = kind;
  node->number = kind == DB_XML_VALUE_NUMBER ? number : 0.0;
  node->prev = last_;
  (last_ ? last_->next : first_) = node;
  last_ = node;
  ++count_;
  return true;
}

void TagValueList::make_texts_where_kind_differs(std::u16string_view path, int32_t kind)
{
  for (XmlTagValue *node = first_; node; node = node->next) {
    if (node->kind != kind && units_view(node->path) == path) {
      node->kind = DB_XML_VALUE_TEXT;
      node->number = 0.0;
    }
  }
}

void TagValueList::release_to(XMLTAG_INFO *list)
{
  for (XmlTagValue *node = first_; node; node = node->next) {
    if (node->kind == DB_XML_VALUE_NUMBER) {
      std::free(node->text);
      node->text = nullptr;
    }
  }
  list->count = count_;
  list->first = first_;
  first_ = last_ = nullptr;
  count_ = 0;
}
