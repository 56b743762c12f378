// External merge sort: sorted runs go to a temporary file, then passes
// merge groups of runs back and forth between two temporary files until
// the last pass hands the records to the caller.
#include "vlm_merge_sort.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int32_t widest_merge = 10;

// An owner-only temporary file, removed when it goes out of scope.
class TempFile
{
public:
  TempFile() = default;
  TempFile(const TempFile &) = delete;
  TempFile &operator=(const TempFile &) = delete;
  ~TempFile()
  {
    if (fd_ >= 0) {
      close(fd_);
      unlink(path_.c_str());
    }
  }

  bool create(const char *folder)
  {
    path_ = folder != nullptr && folder[0] != '\0' ? folder : ".";
    if (path_.back() != '/')
      path_ += '/';
    path_ += "SORTXXXXXX";
    fd_ = mkstemp(path_.data()); // mode 0600, O_EXCL
    return fd_ >= 0;
  }

  int fd() const
  {
    return fd_;
  }

private:
  std::string path_;
  int fd_ = -1;
};

bool write_all(int fd, const char *data, size_t length)
{
  while (length > 0) {
    const ssize_t done = write(fd, data, length);
    if (done < 0 && errno == EINTR)
      continue;
    if (done <= 0)
      return false;
    data += done;
    length -= static_cast<size_t>(done);
  }
  return true;
}

struct Sort {
  VLS_SORT_COMPARE compare;
  void *input_context;
  VLS_SORT_READ read;
  void *output_context;
  VLS_SORT_WRITE write;
  size_t record_size;
  int64_t record_count;

  // Fills `buffer` with `count` records from the caller; false when the
  // caller delivers nothing before that.
  bool read_records(char *buffer, int64_t count) const
  {
    int64_t done = 0;
    while (done < count) {
      const auto wanted = static_cast<int32_t>(count - done);
      const int32_t got = read(input_context, buffer + done * record_size, wanted);
      if (got <= 0 || got > wanted)
        return false;
      done += got;
    }
    return true;
  }

  void sort_records(char *buffer, int64_t count) const
  {
    qsort(buffer, static_cast<size_t>(count), record_size, compare);
  }
};

// One input run of a merge: reads its records from `fd` a buffer at a time.
class RunReader
{
public:
  RunReader(int fd, off_t start, int64_t records, size_t record_size, int64_t buffer_records)
      : fd_(fd), position_(start), left_in_file_(records), record_size_(record_size),
        buffer_(static_cast<size_t>(buffer_records) * record_size)
  {
  }

  // False on a read error; an early end of file ends the run.
  bool refill()
  {
    head_ = 0;
    held_ = 0;
    const int64_t capacity = static_cast<int64_t>(buffer_.size() / record_size_);
    const int64_t wanted = left_in_file_ < capacity ? left_in_file_ : capacity;
    if (wanted == 0)
      return true;
    const ssize_t got =
        pread(fd_, buffer_.data(), static_cast<size_t>(wanted) * record_size_, position_);
    if (got < 0)
      return false;
    held_ = static_cast<int64_t>(static_cast<size_t>(got) / record_size_);
    left_in_file_ = held_ == 0 ? 0 : left_in_file_ - held_;
    position_ += static_cast<off_t>(held_ * record_size_);
    return true;
  }

  bool live() const
  {
    return head_ < held_;
  }
  const char *head() const
  {
    return buffer_.data() + head_ * record_size_;
  }
  // Moves past the head; false on a read error.
  bool advance()
  {
    ++head_;
    return head_ < held_ || refill();
  }

private:
  int fd_;
  off_t position_;
  int64_t left_in_file_;
  size_t record_size_;
  std::vector<char> buffer_;
  int64_t head_ = 0;
  int64_t held_ = 0;
};

// Collects merged records and hands them on when full and at the end.
class MergeOutput
{
public:
  MergeOutput(const Sort &sort, int fd, int64_t buffer_records)
      : sort_(sort), fd_(fd), buffer_(static_cast<size_t>(buffer_records) * sort.record_size)
  {
  }

  bool add(const char *record)
  {
    memcpy(buffer_.data() + used_, record, sort_.record_size);
    used_ += sort_.record_size;
    return used_ < buffer_.size() || flush();
  }

  bool flush()
  {
    if (used_ == 0)
      return true;
    const size_t length = used_;
    used_ = 0;
    if (fd_ >= 0)
      return write_all(fd_, buffer_.data(), length);
    return sort_.write(sort_.output_context, buffer_.data(),
                       static_cast<int32_t>(length / sort_.record_size)) >= 0;
  }

private:
  const Sort &sort_;
  int fd_; // -1: the caller's write callback
  std::vector<char> buffer_;
  size_t used_ = 0;
};

// Merges runs [first, first + count) of length `run_length` into `out`.
bool merge_group(const Sort &sort, int input_fd, int64_t first, int64_t count, int64_t run_length,
                 int64_t buffer_records, MergeOutput &out)
{
  std::vector<RunReader> runs;
  runs.reserve(static_cast<size_t>(count));
  for (int64_t run = first; run < first + count; ++run) {
    const int64_t start = run * run_length;
    const int64_t left = sort.record_count - start;
    runs.emplace_back(input_fd, static_cast<off_t>(start) * static_cast<off_t>(sort.record_size),
                      left < run_length ? left : run_length, sort.record_size, buffer_records);
    if (!runs.back().refill())
      return false;
  }
  for (;;) {
    RunReader *smallest = nullptr;
    for (RunReader &run : runs)
      if (run.live() && (smallest == nullptr || sort.compare(run.head(), smallest->head()) < 0))
        smallest = &run;
    if (smallest == nullptr)
      return true;
    if (!out.add(smallest->head()) || !smallest->advance())
      return false;
  }
}

int32_t sort_in_memory(const Sort &sort)
{
  std::vector<char> records;
  try {
    records.resize(static_cast<size_t>(sort.record_count) * sort.record_size);
  } catch (const std::bad_alloc &) {
    return -2;
  }
  if (!sort.read_records(records.data(), sort.record_count))
    return -3;
  sort.sort_records(records.data(), sort.record_count);
  if (sort.record_count == 0)
    return 0;
  const int32_t written =
      sort.write(sort.output_context, records.data(), static_cast<int32_t>(sort.record_count));
  return written < 0 ? written : 0;
}

int32_t sort_through_files(const Sort &sort, const char *folder, int64_t run_records,
                           int32_t merge_budget, int32_t width)
{
  TempFile files[2];
  if (!files[0].create(folder) || !files[1].create(folder))
    return -1;

  std::vector<char> run;
  try {
    run.resize(static_cast<size_t>(run_records) * sort.record_size);
  } catch (const std::bad_alloc &) {
    return -2;
  }
  for (int64_t done = 0; done < sort.record_count;) {
    const int64_t left = sort.record_count - done;
    const int64_t count = left < run_records ? left : run_records;
    if (!sort.read_records(run.data(), count))
      return -3;
    sort.sort_records(run.data(), count);
    if (!write_all(files[0].fd(), run.data(), static_cast<size_t>(count) * sort.record_size)) {
      perror("WRITE");
      return -1;
    }
    done += count;
  }
  run = {};

  int input = 0;
  for (int64_t run_length = run_records;; run_length *= width) {
    const int64_t runs = (sort.record_count + run_length - 1) / run_length;
    const int64_t group = runs < width ? runs : width;
    const bool last = runs <= width;
    int64_t buffer_records = merge_budget / (group + 1) / static_cast<int64_t>(sort.record_size);
    if (buffer_records < 1)
      buffer_records = 1;
    const int output_fd = last ? -1 : files[1 - input].fd();
    if (output_fd >= 0 && (ftruncate(output_fd, 0) != 0 || lseek(output_fd, 0, SEEK_SET) != 0))
      return -1;
    try {
      MergeOutput out(sort, output_fd, buffer_records);
      for (int64_t first = 0; first < runs; first += width) {
        const int64_t count = runs - first < width ? runs - first : width;
        if (!merge_group(sort, files[input].fd(), first, count, run_length, buffer_records, out))
          return -1;
      }
      if (!out.flush())
        return -1;
    } catch (const std::bad_alloc &) {
      return -2;
    }
    if (last)
      return 0;
    input = 1 - input;
  }
}

} // namespace

extern "C" int32_t VLS_MergeSort(VLS_SORT_COMPARE compare, const char *temp_folder,
                                 void *input_context, VLS_SORT_READ read, void *output_context,
                                 VLS_SORT_WRITE write, int32_t record_size, int32_t record_count,
                                 int32_t run_budget, int32_t merge_budget, int32_t merge_width)
{
  if (record_size < 1 || record_count < 0)
    return -2;
  const Sort sort{compare,        input_context, read,
                  output_context, write,         static_cast<size_t>(record_size),
                  record_count};
  // A width below 2 could never finish merging.
  const int32_t width = merge_width > widest_merge ? widest_merge
                        : merge_width < 2          ? 2
                                                   : merge_width;
  int64_t run_records = run_budget / record_size;
  if (run_records < 1)
    run_records = 1;
  if (record_count <= run_records)
    return sort_in_memory(sort);
  return sort_through_files(sort, temp_folder, run_records, merge_budget, width);
}
