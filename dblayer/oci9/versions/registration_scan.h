// The connection's scan of registrations (all rows, a list of ids, or the
// ids of a bit set), kept by the instance between calls.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "runtime/registrations/registry_rows.h"

struct ModifiedRegistrationScan;

// Id lists of up to this many ids share one held statement.
constexpr int32_t DB_REGISTRY_HELD_IDS = 30;
// Ids of a bit set are asked for in lists of at most this many.
constexpr int32_t DB_REGISTRY_BITMAP_BATCH = 150;

struct RegistrationScan {
  int32_t open;          // a scan is in progress
  RegistryRows *rows;    // the fetch buffer while open
  int32_t end;           // the last fetch reached the end of the result
  int16_t available;     // rows left in the buffer
  int16_t next;          // the next row to hand out
  int32_t fetched;       // rows the statement fetched so far
  DB_SDA statement;      // the scan's own statement
  int32_t own_statement; // the statement above is the scan's, freed at its end
  // The bit-set form.
  int32_t bitmap_ids;
  int32_t bitmap_position; // the next bit to look at
  int32_t batches;
  int32_t batches_started;
  int32_t last_status; // of the last row asked for: 0 a batch is open, -4 none
  int32_t rows_returned;
  // The scan of the tables modified in a range of states, with its
  // statement kept from scan to scan; made at its first use.
  struct ModifiedRegistrationScan *modified;
};

// The connection's scan record, made at its first use; null without memory.
RegistrationScan *db_registration_scan_record(DB_INSTANCE *instance);
// The uses of the modified-tables scan's statement since it was prepared.
int32_t db_registration_modified_scan_hits(DB_INSTANCE *instance);
// Frees the modified-tables scan with its statement.
void db_registration_modified_scan_free(DB_INSTANCE *instance, ModifiedRegistrationScan *scan);

// Ends an open scan and frees its record (at the instance's close).
void db_registration_scan_free(DB_INSTANCE *instance);
