// Bounds-checked file access for the grid loaders.
#include "gridshift/gridshift_io.h"

#include <sys/stat.h>


namespace kp {

FilePtr open_grid_file(const std::string &path)
{
    if (path.empty()) return nullptr;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

int64_t file_size(std::FILE *file)
{
    struct stat info;
    if (file == nullptr || fstat(fileno(file), &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

bool read_at(std::FILE *file, int64_t offset, void *buffer, size_t n)
{
    const int64_t size = file_size(file);
    if (size < 0 || offset < 0 || offset > size || static_cast<int64_t>(n) > size - offset) return false;
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(buffer, 1, n, file) == n;
}

bool FileReader::read(void *buffer, size_t n)
{
    if (!read_at(file_, position_, buffer, n)) return false;
    position_ += static_cast<int64_t>(n);
    return true;
}

bool FileReader::skip(int64_t n) { return seek(position_ + n); }

bool FileReader::seek(int64_t offset)
{
    if (offset < 0 || offset > size_) return false;
    position_ = offset;
    return true;
}

}  // namespace kp
