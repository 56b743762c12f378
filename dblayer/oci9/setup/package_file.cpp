// A package file's text, without a last line "/", run as one statement.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/instance.h"
#include "setup/package_file.h"
#include "vlm_files.h"

namespace
{

struct FileCloser {
  void operator()(FILE *file) const
  {
    std::fclose(file);
  }
};
// A zero-filled block of VLS_buffer_alloc, given back with its length.
class Buffer
{
public:
  explicit Buffer(int32_t length)
      : text_(static_cast<char *>(VLS_buffer_alloc(length))), length_(length)
  {
  }
  ~Buffer()
  {
    if (text_)
      VLS_buffer_free(text_, length_);
  }
  Buffer(const Buffer &) = delete;
  Buffer &operator=(const Buffer &) = delete;
  char *get() const
  {
    return text_;
  }

private:
  char *text_;
  int32_t length_;
};

} // namespace

int32_t db_package_file_load(DB_INSTANCE *instance, const char *path)
{
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "r"));
  if (!file)
    return -79;
  if (std::fseek(file.get(), 0, SEEK_END) != 0)
    return -79;
  const long length = std::ftell(file.get());
  if (length < 0 || length > INT32_MAX - 2 || std::fseek(file.get(), 0, SEEK_SET) != 0)
    return -79;
  Buffer text(static_cast<int32_t>(length) + 2);
  if (!text.get())
    return -12;
  if (std::fread(text.get(), 1, static_cast<size_t>(length), file.get()) !=
      static_cast<size_t>(length)) {
    return -79;
  }
  file.reset();
  // A "/" that begins a line ends the statement; one inside a line stays.
  if (char *slash = std::strrchr(text.get(), '/');
      slash && slash != text.get() && std::iscntrl(static_cast<unsigned char>(slash[-1]))) {
    *slash = '\0';
  }
  return db_execute_ddlsql(instance, text.get(), 1, DB_EXEC_RESET);
}
