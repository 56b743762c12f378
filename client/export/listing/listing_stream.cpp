// The process-wide listing stream.
#include "export/listing/vlmx_listing.h"

namespace
{

// Shared by every listing of the process, without a lock.
FILE *listing_stream = nullptr;

} // namespace

extern "C" void VLS_list_set_file_ptr(FILE *stream)
{
  listing_stream = stream != nullptr ? stream : stderr;
}

extern "C" FILE *VLS_list_file_ptr(void)
{
  if (listing_stream == nullptr)
    listing_stream = stderr;
  return listing_stream;
}
