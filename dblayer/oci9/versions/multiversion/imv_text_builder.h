// The output of the view and trigger texts: items appended to a SQLstring
// until the first failure, which is kept, leaving the text built so far.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>

#include "core/sql_string.h"

class ImvTextBuilder
{
public:
  // The mode of imv_text.h: growable below size 1, else the caller's *out.
  ImvTextBuilder(int32_t size, char **out);
  ~ImvTextBuilder();
  ImvTextBuilder(const ImvTextBuilder &) = delete;
  ImvTextBuilder &operator=(const ImvTextBuilder &) = delete;

  // One item: the texts, then an end of line in the pretty form.
  void line(std::initializer_list<std::string> texts);
  // A plain append, without an end of line.
  void append(const std::string &text);
  SQLstring *sql()
  {
    return &sql_;
  }
  // Keeps the first failure of a piece written directly into sql().
  void fail(int32_t status);
  int32_t status() const
  {
    return status_;
  }
  // In the growable mode, gives the text to *out (then owned there).
  void hand_over();

private:
  SQLstring sql_;
  char **out_;
  int32_t status_ = 0;
};
