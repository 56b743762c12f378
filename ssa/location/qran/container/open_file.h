// Opening container files by path and resolving the names of other
// containers.
#ifndef QRAN_CONTAINER_OPEN_FILE_H
#define QRAN_CONTAINER_OPEN_FILE_H

#include <optional>
#include <string>

// Mode 1 opens for reading and writing, creating a missing file
// (owner-only); every other mode opens for reading only. The descriptor;
// raises CQranX (1, 4, errno, path) when none results.
int QRANOpenFile(const char *path, int mode);

// The longest path the library resolves, terminator included.
constexpr size_t kExternalPathSize = 4096;

// `name` itself when it begins with '/', else the directory part of
// `base_path` (up to and including its last '/') followed by `name`;
// nothing when the result does not fit kExternalPathSize.
std::optional<std::string> MakeExternalName(const std::string &base_path, const std::string &name);

#endif
