#include "versions/multiversion/imv_text_builder.h"

#include <cstdlib>

ImvTextBuilder::ImvTextBuilder(int32_t size, char **out)
    : sql_(size < 1 ? db_SQLstring_growable()
                    : db_SQLstring_fixed(*out, static_cast<uint32_t>(size))),
      out_(out)
{
}

ImvTextBuilder::~ImvTextBuilder()
{
  if (sql_.growable)
    std::free(sql_.text);
}

void ImvTextBuilder::line(std::initializer_list<std::string> texts)
{
  for (const std::string &text : texts)
    append(text);
  if (status_ == 0)
    fail(db_SQLstring_eol(&sql_));
}

void ImvTextBuilder::append(const std::string &text)
{
  if (status_ == 0)
    fail(db_SQLstring_concat(&sql_, text.c_str()));
}

void ImvTextBuilder::fail(int32_t status)
{
  if (status_ == 0)
    status_ = status;
}

void ImvTextBuilder::hand_over()
{
  if (!sql_.growable)
    return;
  *out_ = sql_.text;
  sql_.text = nullptr;
  sql_.capacity = sql_.length = 0;
}
