// The release of what a stream's row writes hold.
#pragma once

struct DB_STREAM;

// Frees the insert arrays, the value slots and the companion buffers; the
// stream's write statement becomes its own insert again.
void db_row_write_release(DB_STREAM *stream);
