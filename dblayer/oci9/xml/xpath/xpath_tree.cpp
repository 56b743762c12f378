#include "xml/xpath/xpath_tree.h"

const char *db_xpath_operator_text(int32_t op)
{
  static const char *const kTexts[] = {"", "AND", "OR", "=", "!=", "<=", "<", ">=", ">", "CONTAINS"};
  return op >= 0 && op <= DB_XPATH_CONTAINS ? kTexts[op] : "";
}
