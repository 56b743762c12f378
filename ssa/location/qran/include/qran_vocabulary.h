/* The street library's address vocabulary: direction, street-type, unit,
   feature-class, zone-class and state codes and words, the phonetic keys
   of names and their likeness. Street records store the direction and type
   codes and chain records the feature-class numbers, so the numbering is
   part of the database format. */
#ifndef QRAN_VOCABULARY_H
#define QRAN_VOCABULARY_H

#include "qran_export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A word and its canonical abbreviation; a table ends with an empty row. */
typedef struct QRANTranslation {
  const char *key;
  const char *abbreviation;
} QRANTranslation;

QRAN_EXPORT extern const QRANTranslation StreetDirTransTable[];
QRAN_EXPORT extern const QRANTranslation UnitTypeTransTable[];
QRAN_EXPORT extern const QRANTranslation StreetTypeTransTable[];

/* The canonical text of the row whose key equals the text ignoring case,
   or NULL; upper-cases the text's first character in place. */
QRAN_EXPORT const char *GetTranslationByTable(char *text, const QRANTranslation *table);

/* Directions: 1 N, 2 S, 3 E, 4 W, 5 NW, 6 NE, 7 SW, 8 SE; 0 none. */
/* The code of an abbreviation (one letter, optionally followed by a blank,
   or two letters in either order), or 0. */
QRAN_EXPORT int32_t GetDirection(const char *text);
/* The abbreviation and the full name of a code; "" for 0 and codes of 9 or
   more. */
QRAN_EXPORT const char *GetDirectionAbbr(int32_t code);
QRAN_EXPORT const char *GetFullDirection(int32_t code);
/* The canonical abbreviation of a direction word, or the text itself. */
QRAN_EXPORT const char *GetDirectionTIGER(const char *text);

/* Street types 0 to 91 (stored in the low seven bits of a street record's
   type byte). */
/* The code of the first type whose abbreviation equals the text ignoring
   case, else 255. */
QRAN_EXPORT int32_t GetStreetType(const char *text);
/* The abbreviation and full name of codes 0 to 90; "" for higher codes. */
QRAN_EXPORT const char *GetStreetTypeAbbr(int32_t code);
QRAN_EXPORT const char *GetStreetTypeFullName(int32_t code);
/* The canonical abbreviation of a street-type word, or the text itself. */
QRAN_EXPORT const char *GetStreetTypeTIGERAbbr(const char *text);

/* Feature classes (census feature class codes) 0 to 190. */
QRAN_EXPORT int32_t GetCFCC(const char *text);
/* The code text of a class; classes outside 0 to 190 give X00's. */
QRAN_EXPORT const char *GetCFCCCode(int32_t index);
QRAN_EXPORT int CFCCIsStreet(int32_t index);
/* The first index of each A group and the end. */
QRAN_EXPORT extern const int32_t cfcc_a_groups[9];

/* Zone classes 0 to 35; 36 is not a class ("XX"). */
QRAN_EXPORT int32_t GetZoneCC(const char *text);
QRAN_EXPORT const char *GetZoneCCString(int32_t index);

/* States and outlying areas: 60 entries with their FIPS codes. */
QRAN_EXPORT extern const char *const StateNames[60];
QRAN_EXPORT extern const char *const StateAbbreviations[60];
QRAN_EXPORT extern const int32_t StateFIPSCodes[60];
/* The index of the abbreviation equal to a text of at most two characters
   ignoring case, else -1. */
QRAN_EXPORT int32_t StateIsAbbreviation(const char *text);
/* The FIPS code by abbreviation, by name ignoring case, or by phonetic key;
   0 when none. */
QRAN_EXPORT int32_t GetStateFIPS(const char *text);
/* The FIPS code of the first name whose LongSoundex key equals the text's,
   with *not_found 0; else 0 with *not_found 1. */
QRAN_EXPORT int32_t GetStateFIPSBySoundex(const char *text, int32_t *not_found);
QRAN_EXPORT const char *GetStNameByFIPS(int32_t fips);
QRAN_EXPORT const char *GetStAbbrByFIPS(int32_t fips);
/* Copies the name, cut to size - 1 characters, into the buffer and returns
   it; a code without a name gives an empty buffer. */
QRAN_EXPORT char *GetStateName(int32_t fips, char *buffer, int32_t size);
/* "State of <name>" for the states, the name alone for the District of
   Columbia and the outlying areas, cut to size - 1 characters; "" for a
   code without a name. Returns the buffer. */
QRAN_EXPORT char *FullStateName(char *buffer, int32_t size, int32_t fips);

/* Phonetic classes by character code 0 to 90: digits themselves; letters
   A, B, C, D, H, L, M, R or W; 0 for other characters. */
QRAN_EXPORT extern const char CharacterTable[91];
/* The classes as numbers: digits 1 to 10, the classes A, B, C, D, H, L, M,
   R, W 11 to 19; and back from number to class character. */
QRAN_EXPORT extern const uint8_t Ct1[91];
QRAN_EXPORT extern const char Ct2[20];
/* A sort key per character: digits themselves, letters by class and then
   alphabetically, keyed 'A' to 'Z'. */
QRAN_EXPORT extern const char SexSortTable[91];

/* The keys and the normal form never hold more characters than the text:
   an output of strlen(text) + 1 bytes is always enough. */
/* The short phonetic key (at most 6 characters, or a leading run of
   digits). */
QRAN_EXPORT char *Soundex(const char *text, char *output);
/* The phonetic key the dictionaries and comparisons use. */
QRAN_EXPORT char *LongSoundex(const char *text, char *output);
/* Letters and digits, upper-cased, without repeats of the character kept
   before. */
QRAN_EXPORT char *Normalize(const char *text, char *output);
/* The likeness of two names, 0 to 85 (85 for equal normal forms). */
QRAN_EXPORT int32_t GetMatchCoeff(const char *first, const char *second);
/* strcmp of the LongSoundex keys. */
QRAN_EXPORT int SoundexCompFunc(const char *first, const char *second);
/* SoundexCompFunc, ties broken by strcmp of the texts; the second form
   takes pointers to the texts, as qsort passes them. */
QRAN_EXPORT int SoundexSortFunc(const char *first, const char *second);
QRAN_EXPORT int SoundexSortPointerFunc(const void *first, const void *second);

#ifdef __cplusplus
}
#endif

#endif
