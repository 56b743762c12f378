// The candidate generator over a street database file: its object, shared
// by the search and the reverse search.
#ifndef KORAGEO_QRAN_ACG_H
#define KORAGEO_QRAN_ACG_H

#include "QranACG/qran_library.h"
#include "Src/component.h"

#include "korageo.h"
#include "korageo_interfaces.h"
#include "le_list.h"

#include <cstdint>

namespace korageo
{

inline const char *const kQranACGLabel = "ssa/location/Locators/KORALocator/QranACG/QranACG";

constexpr int32_t kAddressCandidateLength = 213;
constexpr int32_t kIntersectionCandidateLength = 332;

struct QranACGObject {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const void *tables[2];
  QRANLibrary *lib;
  QRANDatabase *db; // opened at the first search
  QRANLib *libctx;
  char file[256];       // the full path of the street database
  QRANSearch *search;   // of the current address search
  int32_t intersection; // kind of the current search
  LE_COORDREF *coordref;
  LE_SHAPE *rev_shape; // the nearest feature of a reverse search
  _QRANStreetChain rev_chain;
  char rev_candidate[kAddressCandidateLength];
  int32_t threshold;    // name proximity threshold
  List *rev_chain_list; // of _QRANStreetChain
  int32_t rev_next;     // the next of rev_chain_list to hand out
  LE_INSTANCE *instance;
  char given_file[256]; // "Ref.File" as the locator gives it, for messages
};

void QranACG_destroy(void *object);

struct QranACGClass {
  using Object = QranACGObject;
  static constexpr int kInterfaces = 2;
  static const GUID *iid(int k)
  {
    return k == 0 ? &IID_IACG : &IID_IReverseACG;
  }
  static constexpr void (*destroy)(void *) = QranACG_destroy;
};

// Opens the database when it is not open yet: LE_QRANACG_CANNOT_LOAD_QRN_FILE
// when it cannot be.
int32_t QranACG_open_database(QranACGObject *acg);

// The candidate text of a reverse search's chain, in the layout of address
// candidates (200 characters); `text` holds kAddressCandidateLength bytes.
void format_reverse_candidate(const _QRANStreetChain &chain, char *text);

int32_t QranACG_reverse_query(IReverseACG *self, const double *point, double tolerance,
                              int32_t intersection, MatchPref *preferences);
int32_t QranACG_reverse_next(IReverseACG *self, char **candidate, LE_SHAPE *shape,
                             int32_t *reference_id);

} // namespace korageo

#endif
