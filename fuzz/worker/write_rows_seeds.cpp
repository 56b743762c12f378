// Seeds of fuzz_vlmworker_write_rows: one row of the target's columns as
// the client writes it outside a buffer and in a row buffer, and two large
// objects alone, native and XDR, one object above the spooling size.
#include "client/peer.h"
#include "common/seed_corpus.h"

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "vlm_channel_values.h"
#include "vlm_row.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"

namespace
{

VL_COLUMN_DEF columns[5] = {{"ID", VL_INT32_TYPE, 4, 0, 0, 3},
                            {"NAME", VL_STRING_TYPE, 20, 0, 1, 3},
                            {"DATA", VL_BLOB_TYPE, 0, 0, 1, 3},
                            {"NOTE", VL_NCLOB_TYPE, 0, 0, 1, 3},
                            {"SHAPE", VL_SHAPE_TYPE, 0, 0, 1, 3}};

struct Values {
  int32_t id = 42;
  char name[21] = "site";
  std::vector<unsigned char> data = std::vector<unsigned char>(100, 7);
  std::vector<unsigned char> note = std::vector<unsigned char>(8, 0);
  VL_BLOB_INFO data_blob{};
  VL_BLOB_INFO note_blob{};
  int16_t indicators[5] = {VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE, VL_IND_NULL};
  void *values[5] = {};
  Row_Pointers row{};
  Values()
  {
    data_blob = {static_cast<int32_t>(data.size()), data.data()};
    note_blob = {static_cast<int32_t>(note.size()), note.data()};
    values[0] = &id;
    values[1] = name;
    values[2] = &data_blob;
    values[3] = &note_blob;
    row.num_columns = 5;
    row.columns = columns;
    row.indicators = indicators;
    row.values = values;
  }
  void blobs(CHANLSYS *channel)
  {
    for (VL_BLOB_INFO *blob : {&data_blob, &note_blob}) {
      CH_write_long(channel, blob->blob_length);
      VLS_write_direct_blob(channel, blob);
    }
  }
};

void out_of_band(CHANLSYS *channel)
{
  Values v;
  VLS_write_out_of_band_row(channel, &v.row);
  v.blobs(channel);
}

// Two rows; the second's BLOB continues outside the buffer.
void buffered(CHANLSYS *channel)
{
  Values v;
  SB_Buffer *buffer = nullptr;
  const int32_t encoding = CH_is_xdr_type(channel) ? SB_XDR : SB_NATIVE;
  if (SB_init(SB_TYPE_FILL, 256, 8192, 100, encoding, channel, &buffer) != 0)
    return;
  SB_put_row(&v.row, 0, buffer);
  SB_put_blob(v.data_blob.blob_length, v.data_blob.blob_buffer, 2, SB_LAST_PIECE, buffer);
  SB_put_blob(v.note_blob.blob_length, v.note_blob.blob_buffer, 3, SB_LAST_PIECE, buffer);
  SB_put_row(&v.row, 0, buffer);
  SB_send_buffer(channel, buffer);
  SB_free(buffer);
  v.blobs(channel);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmworker_write_rows)
{
  for (uint8_t kind : {0, 1}) {
    const CH_KIND channel = kind ? CH_KIND_XDR : CH_KIND_SOCKET;
    const std::string suffix = kind ? "-xdr" : "-native";
    seeds.add("out-of-band" + suffix, {static_cast<uint8_t>(kind)},
              vlm_fuzz::channel_bytes(channel, 91003, 0, out_of_band));
    seeds.add("buffer" + suffix, {static_cast<uint8_t>(kind | 2)},
              vlm_fuzz::channel_bytes(channel, 91003, 0, buffered));
    seeds.add("blobs" + suffix, {static_cast<uint8_t>(kind | 4)},
              vlm_fuzz::channel_bytes(channel, 91003, 0, [](CHANLSYS *c) {
                Values v;
                v.blobs(c);
              }));
  }
}
