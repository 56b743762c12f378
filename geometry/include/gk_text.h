/* The text shape form: a keyword such as "POLYGON", an optional dimension
   word, then plane coordinates in parentheses or "EMPTY". Written and read
   with "." as decimal point whatever the process locale. */
#ifndef GK_TEXT_H
#define GK_TEXT_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Text type codes: family base (4 point, 8 multipoint, 12 linestring,
   16 polygon, 20 multilinestring, 24 multipolygon) + 1 for measures + 2
   for z values. */
typedef int32_t GK_SQL_TYPE;

/* sqlType 0 takes the type from the shape; maxLength counts the NUL. */
GK_ERROR_CODE GkShapeToText(const GkShape *shape, GK_SQL_TYPE sqlType, int32_t maxLength,
                            char *text);
/* expectedType, when a family base, restricts the text to that family. */
GK_ERROR_CODE GkShapeFromText(GK_SQL_TYPE expectedType, const char *text, GK_SQL_TYPE *sqlType,
                              GkShape *shape);
GK_ERROR_CODE GkShapeGetTextSize(const GkShape *shape, int32_t *size);

#ifdef __cplusplus
}
#endif

#endif
