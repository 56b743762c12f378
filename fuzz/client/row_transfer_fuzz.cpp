// Feeds arbitrary bytes as a peer's stream to the readers of row data sent
// value by value: an out-of-band row of every column type, a direct large
// object (into a growing buffer, into the caller's block, to a descriptor,
// or dropped), and parameter data. Byte 0 picks the reader, byte 1 the
// channel kind, the peer's release and the 3.0 protocol (peer.h); the
// rest is what the peer sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "client/peer.h"
#include "client/sample_row.h"

#include "vlm_row_transfer.h"

namespace
{

enum Reader { kOutOfBandRow, kBlob, kBlobInBlock, kBlobToDescriptor, kBlobDropped, kParameters };
constexpr int kReaders = 6;

void read_blob(CHANLSYS *channel, Reader reader)
{
  static const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  VL_BLOB_INFO blob{};
  std::vector<unsigned char> block;
  if (reader == kBlobInBlock) {
    block.resize(VLS_BLOB_SEGMENT_SIZE);
    blob.blob_buffer = block.data();
  }
  VLS_read_direct_blob(channel, reader == kBlobInBlock ? 1 : 0, reader == kBlobDropped ? 1 : 0,
                       reader == kBlobToDescriptor ? sink : -1, &blob);
  if (reader != kBlobInBlock)
    std::free(blob.blob_buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 2)
    return 0;
  const auto reader = static_cast<Reader>(data[0] % kReaders);
  vlm_fuzz::read_from_peer(vlm_fuzz::peer_settings(data[1]), data + 2, size - 2,
                           [reader](CHANLSYS *channel) {
                             vlm_fuzz::SampleRow row;
                             if (reader == kOutOfBandRow)
                               VLS_read_out_of_band_row(channel, &row.row, 1);
                             else if (reader == kParameters)
                               VLS_read_parameter_data(channel, &row.row);
                             else
                               read_blob(channel, reader);
                           });
  return 0;
}
