/* Matchers: a match key, its standardiser and match rules bound to the
 * geocoder's candidate generator, turning ranked candidate texts into
 * candidates with a status, a score, a location and a shape. */
#ifndef KORAGEO_MATCHER_H
#define KORAGEO_MATCHER_H

#include "korageo_interfaces.h"
#include "korageo_matchpref.h"
#include "korageo_mkey.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Candidate {
  char *CandBuf;   /* the candidate's text, CandSize bytes */
  int16_t Score;   /* normalised, 0 to 100 */
  char Side[2];    /* "L", "R" or other */
  double Position; /* percent along the candidate's range */
  LE_SHAPE *Shape; /* the location, owned */
  double Pt[2];    /* the location's x, y */
  double Z;
  char Status[2];    /* "M", "U" or "T" */
  char StanAddr[80]; /* the standardised address */
  int32_t RefID;     /* the feature's reference id */
  double Spare;      /* the largest double on reset */
  int32_t CandSize;  /* bytes of CandBuf */
} Candidate;

typedef struct Matcher {
  LE_INSTANCE *LeInstance;
  IACG *ACG; /* the geocoder's generator, not owned */
  MKey *Key; /* owned */
  KORA_STAN *StanHandle;
  KORA_MT *mt;
  KORA_RULES *rules;
  KORA_LIST *list;     /* of the current search */
  KORA_RESULT *result; /* of the current search */
  int32_t MaxCandScore;
  char FilenameMAT[32];
  char FilenameSTN[32];
  List *MFields;
  List *Candidates; /* of candidate mode */
  Candidate *TieCand;
  int32_t Active;
  int32_t IsIntersection;
  LE_COORDREF *Coordref;
  char *StanAddrBuf;
  KORA_LIB *KoraLib;  /* the geocoder's, not owned */
  int16_t CandLength; /* candidate length of the current search */
  int32_t Handed;     /* candidates handed to the library in the current search */
} Matcher;

/* Sets up a zero-filled matcher; on failure it is left closed. */
int32_t Matcher_init(Matcher *matcher, LE_INSTANCE *instance, KORA_LIB *library,
                     const char *match_rule_file, const char *stan_file, const char *search_path,
                     IACG *generator, int32_t intersection);
/* Safe on a partly made matcher. */
int32_t Matcher_close(Matcher *matcher);
int32_t Matcher_standardize(Matcher *matcher, int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                            void **input_values, int32_t num_key_fields, char **key_field_names,
                            const MatchPref *preferences);
int32_t Matcher_get_best_result(Matcher *matcher, Candidate *candidate,
                                const MatchPref *preferences);
int32_t Matcher_get_candidates(Matcher *matcher, const MatchPref *preferences);
int32_t Matcher_process_candidate(Matcher *matcher, int32_t rank, Candidate *candidate,
                                  const MatchPref *preferences);
/* 1 when the second-ranked candidate has the same normalised score. */
int32_t Matcher_candidates_tie(Matcher *matcher, Candidate *candidate);
int32_t Matcher_reset_match_case(Matcher *matcher);
int32_t Matcher_get_num_cand_fields(Matcher *matcher, int32_t *count);
int32_t Matcher_describe_cand_field(Matcher *matcher, int32_t index, VL_COLUMN_DEF *column);
/* Field `field` of candidate `candidate` of Candidates, trimmed, into
 * `buffer` (the field's length and a NUL). */
int32_t Matcher_get_field_value(Matcher *matcher, int32_t candidate, int32_t field, char *buffer);

int32_t Candidate_create(Candidate **out, int32_t length);
void Candidate_free(Candidate *candidate);
void Candidate_reset(Candidate *candidate);
List *NewCandidateList(void);

#ifdef __cplusplus
}
#endif

#endif
