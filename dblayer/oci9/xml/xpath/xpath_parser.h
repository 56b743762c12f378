// The parse of an XPath constraint into its expression tree.
#pragma once

#include <stdint.h>

#include <memory>

#include "vlm_codepage.h"
#include "vlm_errlog.h"
#include "xml/xpath/xpath_tree.h"

struct XpathParse {
  // The code page the expression's bytes are in; the log that takes the
  // error line (standard error when null).
  const CODEPAGE_INFO *codepage = nullptr;
  VLS_ERROR_LOG *log = nullptr;

  std::unique_ptr<XpathExpression> root;
  // The first error of the parse: status, detail code, the expression up
  // to the failure, the token.
  VL_ERROR error{};
  // Every location path is exactly "//*": a search of whole documents.
  bool whole_document = true;
};

// 0 with the tree at parse.root (none for an empty text); -65 for a null
// text; -12; -345 or -346 with parse.error filled and no tree.
int32_t db_xpath_parse(XpathParse &parse, const char *text);
