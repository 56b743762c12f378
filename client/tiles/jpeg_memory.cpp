// libjpeg destination and source managers over caller buffers. The
// managers come from the library's permanent pool, once per object.
#include "tiles/jpeg_memory.h"

#include "vlm_errlog.h"

namespace
{

struct MemoryDestination {
  jpeg_destination_mgr manager;
  unsigned char *buffer;
  int32_t capacity;
  int32_t *produced;
};

struct MemorySource {
  jpeg_source_mgr manager;
};

void init_destination(j_compress_ptr cinfo)
{
  auto *dest = reinterpret_cast<MemoryDestination *>(cinfo->dest);
  dest->manager.next_output_byte = dest->buffer;
  dest->manager.free_in_buffer = static_cast<size_t>(dest->capacity);
}

boolean empty_output_buffer(j_compress_ptr)
{
  VLS_print_debug(stderr, "mem_empty_output_buffer: full\n");
  return FALSE;
}

void term_destination(j_compress_ptr cinfo)
{
  auto *dest = reinterpret_cast<MemoryDestination *>(cinfo->dest);
  *dest->produced = dest->capacity - static_cast<int32_t>(dest->manager.free_in_buffer);
}

void init_source(j_decompress_ptr) {}

boolean fill_input_buffer(j_decompress_ptr)
{
  return FALSE;
}

void skip_input_data(j_decompress_ptr cinfo, long count)
{
  if (count <= 0)
    return;
  jpeg_source_mgr *src = cinfo->src;
  const size_t step = static_cast<size_t>(count) < src->bytes_in_buffer ? static_cast<size_t>(count)
                                                                        : src->bytes_in_buffer;
  src->next_input_byte += step;
  src->bytes_in_buffer -= step;
}

void term_source(j_decompress_ptr) {}

} // namespace

void VLS_jpeg_mem_dest(j_compress_ptr cinfo, unsigned char *buffer, int32_t capacity,
                       int32_t *produced)
{
  if (cinfo->dest == nullptr) {
    cinfo->dest = static_cast<jpeg_destination_mgr *>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemoryDestination)));
  }
  auto *dest = reinterpret_cast<MemoryDestination *>(cinfo->dest);
  dest->manager.init_destination = init_destination;
  dest->manager.empty_output_buffer = empty_output_buffer;
  dest->manager.term_destination = term_destination;
  dest->buffer = buffer;
  dest->capacity = capacity;
  dest->produced = produced;
}

void VLS_jpeg_mem_src(j_decompress_ptr cinfo, const unsigned char *buffer, int32_t size)
{
  if (cinfo->src == nullptr) {
    cinfo->src = static_cast<jpeg_source_mgr *>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemorySource)));
  }
  jpeg_source_mgr *src = cinfo->src;
  src->init_source = init_source;
  src->fill_input_buffer = fill_input_buffer;
  src->skip_input_data = skip_input_data;
  src->resync_to_restart = jpeg_resync_to_restart;
  src->term_source = term_source;
  src->next_input_byte = buffer;
  src->bytes_in_buffer = static_cast<size_t>(size);
}
