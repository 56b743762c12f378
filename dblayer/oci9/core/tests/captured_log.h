// An error log whose lines, debug lines included, stay in memory for a test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "vlm_errlog.h"
#include "vlm_mutex.h"

namespace vlmdb::test
{

class CapturedLog
{
public:
  CapturedLog()
  {
    log_.log_file = open_memstream(&text_, &size_);
    log_.verbose = 1;
    VLS_Mutex_Create(0, 0, &log_.mutex);
  }
  ~CapturedLog()
  {
    std::fclose(log_.log_file);
    std::free(text_);
    VLS_Mutex_Destroy(log_.mutex);
  }
  CapturedLog(const CapturedLog &) = delete;
  CapturedLog &operator=(const CapturedLog &) = delete;

  VLS_ERROR_LOG *get()
  {
    return &log_;
  }
  std::string text()
  {
    std::fflush(log_.log_file);
    return std::string(text_, size_);
  }

private:
  VLS_ERROR_LOG log_{};
  char *text_ = nullptr;
  std::size_t size_ = 0;
};

} // namespace vlmdb::test
