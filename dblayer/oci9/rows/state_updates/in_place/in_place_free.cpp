// The end of an operation's in-place updates: the grid index rows of the
// features updated in place written, and everything kept released.
#include "core/stream/stream.h"
#include "layers/grid/spatial_index_writes.h"
#include "rows/state_updates/in_place/in_place_state.h"

int32_t db_state_update_in_place_flush_spatial_index(StateUpdateInPlace *kept)
{
  if (!kept || !kept->flush_due || !kept->feature_update)
    return 0;
  kept->flush_due = 0;
  return db_execute_insert_spix(kept->feature_update);
}

void db_state_update_in_place_free(StateUpdateInPlace *kept)
{
  if (!kept)
    return;
  db_stream_destroy(kept->adds_update);
  db_stream_destroy(kept->feature_insert);
  db_stream_destroy(kept->feature_update);
  db_sda_free(&kept->count_statement);
  db_sda_free(&kept->feature_delete);
  db_sda_free(&kept->spatial_index_delete);
  delete kept;
}
