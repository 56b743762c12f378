// Deleting an export file with its volumes, and the release of a file
// read from its first volume's header.
#include "export/volumes/volume_state.h"

#include "export/handle/vlmx_handle.h"

#include "vlm_files.h"

#include <cstdio>
#include <cstring>

namespace
{

// A short look at the first volume's header through a blank handle.
struct Peek {
  VL_VLMXINFO handle{};
  VLXVOLINFO *state = nullptr;
  VL_ERROR_CODE rc = 0;

  explicit Peek(const char *name)
  {
    VLS_initialize_vlmxinfo(&handle);
    handle.message_stream = VLS_vlmxfile_message_stream();
    rc = VLXVOLINFO_create(&state, name, 0, VLX_MODE_READ, VLX_PEEK_BUFFER_SIZE, &handle);
    if (rc != 0) {
      std::fprintf(handle.message_stream, "Error in VLXVOLINFO_create. rc %d\n", rc);
      std::fflush(handle.message_stream);
    }
  }
  ~Peek()
  {
    if (state != nullptr)
      VLXVOL_discard(state);
  }
  VL_ERROR_CODE close()
  {
    VL_ERROR_CODE status = VLXVOL_close(state);
    if (status == 0)
      state = nullptr;
    return status;
  }
};

bool ends_with_first_volume(const char *name)
{
  size_t length = std::strlen(name);
  return length >= 4 && std::strcmp(name + length - 4, ".000") == 0;
}

VL_ERROR_CODE delete_volumes(const char *first)
{
  char base[VLX_BASE_NAME_SIZE];
  std::strcpy(base, first);
  base[std::strlen(base) - 4] = '\0';
  char name[VLX_VOLUME_NAME_SIZE];
  for (int32_t number = 0;; ++number) {
    VLXVOL_volume_name(base, number, name);
    if (!VL_vlmxfile_exist(name))
      return 0;
    if (VLS_lfunlink(name) != 0)
      return -1;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VL_vlmxfile_delete(const char *name)
{
  if (name == nullptr)
    return -65;
  if (name[0] == '\0' || std::strlen(name) > VL_VLMXFILE_NAME_MAX)
    return -66;
  if (std::strcmp(name, "-") == 0)
    return 0;
  if (!VL_vlmxfile_exist(name))
    return -280;
  if (ends_with_first_volume(name)) {
    Peek peek(name);
    if (peek.rc != 0)
      return peek.rc;
    bool multi_volume = VLXVOLINFO_is_multi_volume(peek.state) != 0;
    VL_ERROR_CODE rc = peek.close();
    if (rc != 0)
      return rc;
    if (multi_volume)
      return delete_volumes(name);
  }
  return VLS_lfunlink(name) == 0 ? 0 : -1;
}

extern "C" VL_ERROR_CODE VL_vlmxfile_release_info(const char *name, VL_VLMXRELEASE *release)
{
  if (name == nullptr || release == nullptr)
    return -65;
  std::memset(release, 0, sizeof *release);
  if (name[0] == '\0' || std::strcmp(name, "-") == 0)
    return -66;
  char path[VLX_VOLUME_NAME_SIZE];
  if (!VL_vlmxfile_find(name, path))
    return -280;
  Peek peek(path);
  if (peek.state != nullptr)
    *release = *VLXVOLINFO_header_image(peek.state);
  if (peek.rc != 0)
    return peek.rc;
  return peek.close();
}
