// Bounds-checked file access and library-owned arrays for the grid loaders.
#ifndef KP_GRIDSHIFT_GRIDSHIFT_IO_H
#define KP_GRIDSHIFT_GRIDSHIFT_IO_H

#include "kpproj.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace kp {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens an existing regular file for reading; null otherwise.
FilePtr open_grid_file(const std::string &path);

// Size in bytes of an open file, or -1.
int64_t file_size(std::FILE *file);

// Reads exactly n bytes at offset; false when they do not all lie inside
// the file or the read fails.
bool read_at(std::FILE *file, int64_t offset, void *buffer, size_t n);

// Reads a file front to back, never past its end.
class FileReader {
public:
    explicit FileReader(std::FILE *file) : file_(file), size_(file_size(file)) {}
    bool read(void *buffer, size_t n);
    bool skip(int64_t n);
    bool seek(int64_t offset);
    int64_t position() const { return position_; }
    int64_t size() const { return size_; }

private:
    std::FILE *file_;
    int64_t size_;
    int64_t position_ = 0;
};

struct KpFree {
    void operator()(void *block) const { kp_deallocate(block); }
};
template <typename T>
using KpArray = std::unique_ptr<T[], KpFree>;

// A zero-filled array from kp_allocate, or null when the count is below 1,
// the size does not fit the allocator or memory runs out.
template <typename T>
KpArray<T> allocate_array(int64_t count)
{
    if (count < 1 || count > INT32_MAX / static_cast<int64_t>(sizeof(T))) return nullptr;
    return KpArray<T>(static_cast<T *>(kp_allocate(static_cast<int32_t>(count * sizeof(T)))));
}

// Frees the container's arrays and leaves them null.
inline void clear_constants(KP_GTCONSTANTS constants)
{
    kp_deallocate(constants->ivals);
    kp_deallocate(constants->fvals);
    kp_deallocate(constants->dvals);
    constants->ivals = nullptr;
    constants->fvals = nullptr;
    constants->dvals = nullptr;
}

// The three arrays of a grid's constants, handed to a container only when
// the whole load succeeded.
struct GridArrays {
    KpArray<int32_t> ivals;
    KpArray<float> fvals;
    KpArray<double> dvals;

    // Replaces the container's arrays, freeing any it held.
    void hand_to(KP_GTCONSTANTS constants)
    {
        clear_constants(constants);
        constants->ivals = ivals.release();
        constants->fvals = fvals.release();
        constants->dvals = dvals.release();
    }
};

}  // namespace kp

#endif
