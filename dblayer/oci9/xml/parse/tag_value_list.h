// A list of parsed values while a parse builds it: the nodes belong to the
// list until it hands them to the caller's XMLTAG_INFO.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

#include "vlm_dbxml_parse.h"

class TagValueList {
public:
  TagValueList() = default;
  TagValueList(const TagValueList &) = delete;
  TagValueList &operator=(const TagValueList &) = delete;
  ~TagValueList();

  // Adds a node at the end; false when out of memory (nothing added).
  bool append(std::u16string_view path, int32_t kind, double number, std::u16string_view text);
  // Makes every node of the path whose kind differs from `kind` a text.
  void make_texts_where_kind_differs(std::u16string_view path, int32_t kind);
  // Hands the nodes over (numbers without their texts) and empties the list.
  void release_to(XMLTAG_INFO *list);

private:
  XmlTagValue *first_ = nullptr;
  XmlTagValue *last_ = nullptr;
  int32_t count_ = 0;
};
