// Shared-memory transport: pieces of at most SHM_PIECE_SIZE bytes pass
// through one data area under four synchronisation steps, none of which
// this system provides.
#include "vlm_shm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

int allocate(SHM_IO **cell)
{
  if (cell == nullptr)
    return -65;
  *cell = static_cast<SHM_IO *>(std::calloc(1, sizeof(SHM_IO)));
  return *cell == nullptr ? -13 : 0;
}

} // namespace

extern "C" int SHM_client_init(SHM_IO **cell)
{
  const int status = allocate(cell);
  return status != 0 ? status : -1;
}

extern "C" int SHM_server_init(SHM_IO **cell, int32_t, int32_t server)
{
  const int status = allocate(cell);
  if (status != 0)
    return status;
  (*cell)->server = server;
  return -1;
}

extern "C" int SHM_alloc_process_handle(void)
{
  return 0;
}

extern "C" void SHM_destroy(SHM_IO *io)
{
  std::free(io);
}

extern "C" int SHM_flush(SHM_IO *)
{
  return 0;
}

extern "C" int SHM_data_waiting(SHM_IO *io)
{
  return io != nullptr && io->shared_count != nullptr && *io->shared_count > 0 ? 1 : 0;
}

extern "C" int SHM_writer_wait(SHM_IO *)
{
  return -1;
}
extern "C" int SHM_writer_post(SHM_IO *)
{
  return -1;
}
extern "C" int SHM_reader_wait(SHM_IO *)
{
  return -1;
}
extern "C" int SHM_reader_post(SHM_IO *)
{
  return -1;
}

extern "C" int SHM_writen(SHM_IO *io, const void *bytes, int count)
{
  if (io == nullptr || count < 1)
    return 0;
  const char *rest = static_cast<const char *>(bytes);
  for (int remaining = count; remaining > 0;) {
    const int piece = std::min(remaining, SHM_PIECE_SIZE);
    if (SHM_writer_wait(io) != 0)
      return 0;
    std::memcpy(io->shared_data, rest, static_cast<size_t>(piece));
    *io->shared_count = piece;
    if (SHM_writer_post(io) != 0)
      return 0;
    rest += piece;
    remaining -= piece;
  }
  return count;
}

extern "C" int SHM_readn(SHM_IO *io, void *destination, int count)
{
  if (io == nullptr || count < 1)
    return 0;
  char *out = static_cast<char *>(destination);
  for (int remaining = count; remaining > 0;) {
    if (SHM_reader_wait(io) != 0)
      return 0;
    int piece = std::min(remaining, SHM_PIECE_SIZE);
    const int posted = *io->shared_count;
    if (piece > posted)
      piece = posted;
    // Bytes taken are cleared from the area (a password among them), which
    // is the reader's until it posts.
    char *taken = io->shared_data + io->read_offset;
    std::memcpy(out, taken, static_cast<size_t>(piece));
    std::memset(taken, 0, static_cast<size_t>(piece));
    *io->shared_count = posted - piece;
    io->read_offset += piece;
    if (*io->shared_count == 0)
      io->read_offset = 0;
    if (SHM_reader_post(io) != 0)
      return 0;
    out += piece;
    remaining -= piece;
  }
  return count;
}
