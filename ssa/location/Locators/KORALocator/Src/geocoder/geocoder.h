// The address-matching geocoder: its record and the operations its files
// share. Set-up and properties in geocoder_setup.cpp and
// geocoder_properties.cpp, forward locating in geocoder_locate.cpp and
// geocoder_output.cpp, reverse geocoding in geocoder_reverse.cpp.
#ifndef KORAGEO_GEOCODER_H
#define KORAGEO_GEOCODER_H

#include "Src/component.h"

#include "korageo_aliases.h"
#include "korageo_matcher.h"
#include "korageo_matchpref.h"
#include "le_interfaces.h"

namespace korageo
{

// One of the nine standard output columns and when it is written.
struct OutputDescriptor {
  VL_COLUMN_DEF column;
  int32_t modes;     // 1 best match, 2 candidate mode
  int32_t condition; // an OutputMask bit, 0 always
};

constexpr int32_t kStandardOutputs = 9;
constexpr int32_t kMaskBestMatch = 1;
constexpr int32_t kMaskCandidates = 2;
constexpr int32_t kMaskXY = 8;
constexpr int32_t kMaskStanAddress = 16;
constexpr int32_t kMaskInterpolate = 32;
constexpr int32_t kMaskReferenceId = 64;
constexpr int32_t kMaskPercentAlong = 128;
constexpr int32_t kGeocodePathLength = 255;
constexpr int32_t kMaxLocatorInputs = 512;

struct Geocoder {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const void *tables[2]; // ILocate, IReverseLocate
  LE_INSTANCE *LeInstance;
  GUID acg_clsid;
  IACG *ACG;
  IReverseACG *RevACG;
  LE_SHAPE *RevShape;
  LE_SHAPE *RevResultShape;
  LE_COORDREF *Coordref;
  int32_t current_result;
  int32_t candidate_mode;
  int32_t input_address_type;
  int32_t StandardizedInput;
  int32_t StandardizeOnly;
  int32_t SupportIntersections;
  int32_t OutputMask;
  Candidate *result;
  MatchPref Pref;
  Matcher Matchers[2];
  int32_t CurrMatcher;
  char **MKeyFields;
  int32_t NumMKeyFields;
  int32_t MKeyXXInd;
  int32_t NumStandMKeyFields;
  char **StandMKeyFields;
  char **CurrMKeyFields;
  int32_t NumCurrMKeyFields;
  int32_t NumDefaultInputFields;
  char **DefaultInputFields;
  char **DefaultInputAliases;
  int32_t *DefaultInputFieldsRequired;
  int32_t *DefaultInputFieldSizes;
  char **IntsecConnectors;
  int32_t NumIntsecConnectors;
  LE_PROPERTY **MKeyAliasProperties;
  int32_t NumMKeyAliasProperties;
  int32_t Initialized;
  OutputDescriptor StdOutputDescriptors[kStandardOutputs];
  int32_t XYColumnSize;
  int32_t XYDecimalDigits;
  char GeocodePath[kGeocodePathLength + 1];
  PlacenameAliasTable *PlacenameAlias;
  KORA_LIB *KoraLib;
  char *ReverseFMT[3]; // general, left, right
  int32_t ReverseIntersection;
  List *ReverseBuffers;
  double ReverseDistance;
  double RefDataReverseDistance;
};

Geocoder *geocoder_of_locate(ILocate *self);
Geocoder *geocoder_of_reverse(IReverseLocate *self);

int32_t geocoder_init(ILocate *self, LE_INSTANCE *instance, int32_t count,
                      LE_PROPERTY **properties);
int32_t geocoder_set_property(ILocate *self, LE_INSTANCE *instance, int32_t count,
                              LE_PROPERTY **properties);
int32_t geocoder_validate(ILocate *self);
int32_t geocoder_reusable(ILocate *self, LE_INSTANCE *instance, int32_t count,
                          LE_PROPERTY **properties);
int32_t geocoder_describe_shape_parameters(ILocate *self, int32_t *shape_type,
                                           LE_COORDREF *coordref, int32_t *has_z,
                                           int32_t *has_measure);
// Frees everything the geocoder owns (the object itself stays).
void geocoder_destroy(void *object);

int32_t geocoder_locate(ILocate *self, int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                        void **input_values);
int32_t geocoder_get_next_result(ILocate *self, void **output_values, int16_t *indicators);
int32_t geocoder_batch_locate(ILocate *self, LE_INSTANCE *instance, void *batch_handle,
                              int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                              void **input_values, LE_BATCH_INPUT_FUNC input_callback,
                              int32_t num_outputs, const LE_INPUT_DESC *output_desc,
                              void **output_values, int16_t *indicators,
                              LE_BATCH_OUTPUT_FUNC output_callback);
int32_t geocoder_describe_input(ILocate *self, int32_t *count, char ***names, char ***aliases,
                                int32_t **required, int32_t **sizes);
int32_t geocoder_free_input_descriptions(ILocate *self, int32_t count, char **names,
                                         char **aliases, int32_t *required, int32_t *sizes);
int32_t geocoder_describe_output(ILocate *self, int32_t *count, VL_COLUMN_DEF **columns);
int32_t geocoder_free_output_descriptions(ILocate *self, VL_COLUMN_DEF *columns);

int32_t geocoder_reverse_locate(IReverseLocate *self, LE_SHAPE *shape, int32_t intersection);
int32_t geocoder_reverse_next(IReverseLocate *self, LE_SHAPE *shape, char ***texts);

// The standard output descriptors with X and Y at their sizes.
void geocoder_copy_output_descriptors(Geocoder *g);
// 1 when descriptor `d` is written under the geocoder's OutputMask.
bool geocoder_output_selected(const Geocoder *g, const OutputDescriptor &d);
// Marks the connectors of `text` (trimmed in place) that join two street
// names; 1 when any did, else 0.
int32_t Address_is_intersection(char *text, int32_t count, char **connectors);

// Text arrays of malloc'd strings.
void free_texts(char **texts, int32_t count);

} // namespace korageo

#endif
