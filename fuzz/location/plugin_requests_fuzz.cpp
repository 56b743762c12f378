// Requests to the geocoding plug-in as a worker hands them: typed
// arguments whose texts may announce other lengths than they have, and
// locator property strings whose paths must stay in the geocoding folder.
// Input: byte 0 bit 0 gives the request a stream with columns (the locate
// filter); byte 1 the argument count (mod 6); then per argument a type byte
// (mod 4: 0 a 16-bit integer of 2 bytes, 1 a 32-bit integer of 4 bytes, 2
// and 3 a text: 2 bytes of announced length, 2 bytes of actual length, the
// bytes). A request that starts is described, executed, fetched and closed.
#include "common/scratch_folder.h"

#include "entry/ssa_entry.h"
#include "location_ssa.h"

#include "vlm_connection.h"
#include "vlm_shape_api.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace
{

struct Reader {
  const uint8_t *data;
  size_t size;
  size_t at = 0;
  bool take(void *out, size_t count)
  {
    if (size - at < count)
      return false;
    std::memcpy(out, data + at, count);
    at += count;
    return true;
  }
};

void prepare_process()
{
  static const bool prepared = [] {
    // A home with a geocoding folder and no library on its allow-list.
    vlm_fuzz::scratch_path("geocode/rules.mat");
    vlm_fuzz::write_scratch_file("etc/ssa_allow.list", "", 0);
    setenv("VLMHOME", vlm_fuzz::scratch_folder().c_str(), 1);
    // Client shapes need a connection record.
    static VL_CONNECTION *connection = nullptr;
    if (VLS_connection_make(VLS_connection_check_word(7, &connection), 7, &connection) != 0)
      abort();
    return true;
  }();
  (void)prepared;
}

const VL_COLUMN_DEF kStreamColumns[] = {
    {"STREET", 5, 60, 0, 1, 3}, {"ZONE", 5, 10, 0, 1, 3}, {"SCORE", 2, 4, 0, 1, 3}};

// Runs a started request as the worker does, in buffers of its columns.
void drive(void *handle)
{
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (SSA_describe(handle, nullptr, &count, &columns) == 0) {
    std::vector<std::vector<char>> storage;
    std::vector<void *> values;
    std::vector<int16_t> indicators(static_cast<size_t>(count), 1);
    for (int16_t i = 0; i < count; ++i) {
      if (columns[i].vlm_type == 8) {
        VL_SHAPE *shape = nullptr;
        VL_shape_create(nullptr, &shape);
        values.push_back(shape);
        storage.emplace_back();
      } else {
        storage.emplace_back(static_cast<size_t>(columns[i].size > 8 ? columns[i].size + 1 : 64));
        values.push_back(storage.back().data());
      }
    }
    if (SSA_exec(handle, nullptr, values.data(), indicators.data(), 0) == 0)
      for (int i = 0; i < 4 && SSA_fetch(handle, nullptr, values.data(), indicators.data()) == 0;
           ++i) {
      }
    for (int16_t i = 0; i < count; ++i)
      if (columns[i].vlm_type == 8)
        VL_shape_free(static_cast<VL_SHAPE *>(values[static_cast<size_t>(i)]));
    SSA_free_description(columns);
  }
  SSA_close(handle, nullptr, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  prepare_process();
  Reader in{data, size};
  uint8_t mode = 0, count = 0;
  if (!in.take(&mode, 1) || !in.take(&count, 1))
    return 0;
  count %= 6;
  std::vector<int32_t> words;
  std::vector<void *> values;
  std::deque<std::string> texts;
  std::deque<int32_t> longs;
  std::deque<int16_t> shorts;
  for (uint8_t i = 0; i < count; ++i) {
    uint8_t type = 0;
    if (!in.take(&type, 1))
      return 0;
    switch (type % 4) {
    case 0:
      shorts.push_back(0);
      if (!in.take(&shorts.back(), 2))
        return 0;
      words.insert(words.end(), {1, 2});
      values.push_back(&shorts.back());
      break;
    case 1:
      longs.push_back(0);
      if (!in.take(&longs.back(), 4))
        return 0;
      words.insert(words.end(), {2, 4});
      values.push_back(&longs.back());
      break;
    default: {
      uint16_t announced = 0, actual = 0;
      if (!in.take(&announced, 2) || !in.take(&actual, 2))
        return 0;
      if (actual > size - in.at)
        actual = static_cast<uint16_t>(size - in.at);
      // The worker's texts end with a NUL.
      texts.emplace_back(reinterpret_cast<const char *>(data + in.at), actual);
      in.at += actual;
      words.insert(words.end(), {5, announced});
      values.push_back(texts.back().data());
    }
    }
  }
  SSA_STREAM_INFO info{};
  void *handle = nullptr;
  const bool filter = (mode & 1) != 0;
  if (SSA_init(&handle, nullptr, count, words.data(), values.data(), filter ? 3 : 0,
               filter ? kStreamColumns : nullptr, &info, nullptr) == 0)
    drive(handle);
  else if (handle != nullptr)
    __builtin_trap(); // a failed start leaves no handle
  char text[SSA_ERROR_TEXT_SIZE];
  SSA_get_last_error(text);
  if (strnlen(text, sizeof text) == sizeof text)
    __builtin_trap();
  return 0;
}
