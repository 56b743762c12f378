// Reading a user object-edit file line by line: a line is a record of the
// file's kind when one of its fields is the kind's keyword (any letter case);
// the fields after the first such field make the record, the first of them
// its code.
#include "catalogue/objedit/objedit_records.h"

#include "catalogue/objedit/objedit_fields.h"
#include "kpproj.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kp::catalogue::objedit
{

namespace
{

struct FileNames {
  const char *file;
  const char *keyword;
};

FileNames names_of(UserFile file)
{
  switch (file) {
  case UserFile::datum:
    return {"datum", "DATUM"};
  case UserFile::geogcs:
    return {"geogcs", "GEOGCS"};
  case UserFile::geogtran:
    return {"geogtran", "GEOGTRAN"};
  case UserFile::primem:
    return {"primem", "PRIMEM"};
  case UserFile::projcs:
    return {"projcs", "PROJCS"};
  case UserFile::spheroid:
    return {"spheroid", "SPHEROID"};
  case UserFile::unit:
    break;
  }
  return {"unit", "UNIT"};
}

struct FileCloser {
  void operator()(std::FILE *file) const
  {
    std::fclose(file);
  }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The open file, or null when there is no folder (an empty one included),
// the path is too long or the file cannot be opened.
OpenFile open_user_file(UserFile file)
{
  const char *folder = kp_get_objedithome();
  if (folder == nullptr || folder[0] == '\0')
    return nullptr;
  std::string path = folder;
  if (path.back() != '/')
    path += '/';
  path += names_of(file).file;
  if (path.size() > kMaxPath)
    return nullptr;
  // Only a regular file holds records; a FIFO or device is not waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return nullptr;
  struct stat status {
  };
  std::FILE *stream = nullptr;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
    stream = fdopen(fd, "r");
  if (stream == nullptr)
    close(fd);
  return OpenFile(stream);
}

// The next piece of a line: up to its line end or kLinePiece characters,
// whichever comes first, without the line end and cut at a NUL byte; false
// at the end of the file.
bool read_piece(std::FILE *file, std::string &piece)
{
  piece.clear();
  size_t count = 0;
  int c = 0;
  while (count < kLinePiece && (c = std::getc(file)) != EOF) {
    ++count;
    if (c == '\n')
      break;
    piece.push_back(static_cast<char>(c));
  }
  piece.resize(std::strlen(piece.c_str()));
  return count > 0;
}

// The fields after the line's first keyword field; false when it has none.
bool record_fields(const std::string &line, const char *keyword, std::vector<std::string> &record)
{
  std::vector<std::string> fields = split_fields(line);
  for (size_t i = 0; i < fields.size(); ++i) {
    if (kp_strcmp_ci(fields[i].c_str(), keyword) == 0) {
      record.assign(fields.begin() + static_cast<std::ptrdiff_t>(i) + 1, fields.end());
      return true;
    }
  }
  return false;
}

} // namespace

std::optional<std::vector<std::string>> find_record(UserFile file, int32_t code, size_t layout)
{
  OpenFile handle = open_user_file(file);
  if (handle == nullptr)
    return std::nullopt;
  const char *keyword = names_of(file).keyword;
  std::string line;
  std::vector<std::string> record;
  while (read_piece(handle.get(), line)) {
    if (!record_fields(line, keyword, record) || record.size() < layout)
      continue;
    if (code_field(record[0]) == code)
      return record;
  }
  return std::nullopt;
}

std::vector<int32_t> record_codes(UserFile file)
{
  std::vector<int32_t> codes;
  OpenFile handle = open_user_file(file);
  if (handle == nullptr)
    return codes;
  const char *keyword = names_of(file).keyword;
  std::string line;
  std::vector<std::string> record;
  while (read_piece(handle.get(), line))
    if (record_fields(line, keyword, record) && !record.empty())
      codes.push_back(code_field(record[0]));
  return codes;
}

} // namespace kp::catalogue::objedit
