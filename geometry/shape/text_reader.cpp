// Reading shapes from the text form. Numbers are read in the C locale.
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include <locale.h>
#include <stdlib.h>
#include <strings.h>

#include "gk_generate.h"
#include "gk_text.h"
#include "shape/gks_shape.h"

namespace {

enum Family : int32_t { kPoint = 4, kMultiPoint = 8, kLine = 12, kPolygon = 16, kMultiLine = 20, kMultiPolygon = 24 };

// Blanks and control characters; bytes above 0x7F are text, not blanks.
bool is_separator(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u != 0 && u <= 32;
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_punct(char c) { return c == '(' || c == ')' || c == ','; }

locale_t c_locale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

// Splits the text into tokens: "(", ")", ",", numbers and words.
class Tokens {
 public:
  explicit Tokens(const char *text) : pos_(text) {}

  const char *position() const { return pos_; }
  void rewind(const char *pos) { pos_ = pos; }

  // The next token; false for a sign inside a number.
  bool next(std::string_view *token) {
    while (*pos_ != '\0' && is_separator(*pos_)) ++pos_;
    const char *start = pos_;
    if (*pos_ == '\0') {
      *token = {};
      return true;
    }
    if (is_punct(*pos_)) {
      ++pos_;
    } else if (*pos_ == '+' || *pos_ == '-' || *pos_ == '.' || is_digit(*pos_)) {
      // Sign, digits and decimal points, then an optional exponent.
      ++pos_;
      for (;; ++pos_) {
        if (*pos_ == '+' || *pos_ == '-') return false;
        if (*pos_ != '.' && !is_digit(*pos_)) break;
      }
      if (*pos_ == 'e' || *pos_ == 'E') {
        ++pos_;
        if (*pos_ == '+' || *pos_ == '-') ++pos_;
        if (!is_digit(*pos_)) return false;
        while (is_digit(*pos_)) ++pos_;
        if (*pos_ == '+' || *pos_ == '-' || *pos_ == '.') return false;
      }
    } else {
      while (*pos_ != '\0' && !is_separator(*pos_) && !is_punct(*pos_)) ++pos_;
    }
    *token = std::string_view(start, static_cast<size_t>(pos_ - start));
    return true;
  }

  // Only separators remain.
  bool at_end() {
    while (*pos_ != '\0' && is_separator(*pos_)) ++pos_;
    return *pos_ == '\0';
  }

 private:
  const char *pos_;
};

bool word_is(std::string_view token, const char *word) {
  return token.size() == std::strlen(word) && strncasecmp(token.data(), word, token.size()) == 0;
}

// The keyword must be one of the six words, in any letter case.
int32_t family_of(std::string_view keyword) {
  if (word_is(keyword, "point")) return kPoint;
  if (word_is(keyword, "multipoint")) return kMultiPoint;
  if (word_is(keyword, "linestring")) return kLine;
  if (word_is(keyword, "polygon")) return kPolygon;
  if (word_is(keyword, "multilinestring")) return kMultiLine;
  if (word_is(keyword, "multipolygon")) return kMultiPolygon;
  return 0;
}

// Points whose room is reserved before they are read.
constexpr int32_t kReservedPoints = 1 << 16;

class TextReader {
 public:
  explicit TextReader(const char *text) : tokens_(text) {}

  GK_ERROR_CODE scan_header(GK_SQL_TYPE *code) {
    std::string_view keyword, dims;
    if (!tokens_.next(&keyword)) return GK_TEXT_SYNTAX_ERROR;
    const char *afterKeyword = tokens_.position();
    if (!tokens_.next(&dims) || dims.empty()) return GK_TEXT_SYNTAX_ERROR;
    if (word_is(dims, "M")) {
      m_ = true;
    } else if (word_is(dims, "Z")) {
      z_ = true;
    } else if (word_is(dims, "ZM") || word_is(dims, "MZ")) {
      z_ = m_ = true;
    } else {
      tokens_.rewind(afterKeyword);
    }
    body_ = tokens_.position();
    family_ = family_of(keyword);
    if (family_ == 0) return GK_INVALID_GEOMETRY_TYPE;
    *code = family_ + (m_ ? 1 : 0) + (z_ ? 2 : 0);
    return count();
  }

  GK_ERROR_CODE read_and_build(GkShape *shape) {
    if (points_ == 0) return GkShapeMakeNil(shape);
    // The commas counted promise points that the text may not hold: room is
    // reserved up to a bound and grows as the points are read.
    const auto room = static_cast<size_t>(std::min(points_, kReservedPoints));
    xy_.reserve(2 * room);
    if (z_) z_values_.reserve(room);
    if (m_) m_values_.reserve(room);
    const GK_ERROR_CODE rc = read_coords();
    if (rc != GK_SUCCESS) return rc;
    const auto *pts = reinterpret_cast<const VL_POINT *>(xy_.data());
    const double *z = z_ ? z_values_.data() : nullptr;
    const double *m = m_ ? m_values_.data() : nullptr;
    const int32_t *offsets = offsets_.empty() ? nullptr : offsets_.data();
    const auto parts = static_cast<int32_t>(offsets_.empty() ? 1 : offsets_.size());
    switch (family_) {
      case kPoint:
      case kMultiPoint: return GkShapeGeneratePoint(points_, pts, z, m, shape);
      case kLine:
      case kMultiLine:
        if (GkShapeGenerateSimpleLine(points_, parts, offsets, pts, z, m, shape) == GK_SUCCESS) {
          return GK_SUCCESS;
        }
        return GkShapeGenerateLine(points_, parts, offsets, pts, z, m, shape);
      default: return GkShapeGeneratePolygon(points_, parts, offsets, pts, z, m, shape);
    }
  }

 private:
  // Counts points, parentheses and parts over the body, and checks the
  // structure the family needs.
  GK_ERROR_CODE count() {
    int64_t opens = 0, closes = 0, commas = 0, parts = 0;
    for (const char *c = body_; *c != '\0'; ++c) {
      if (*c == ',') ++commas;
      if (*c == '(') ++opens;
      if (*c == ')' && ++closes == opens - 1) ++parts;
    }
    if (opens != closes) return GK_UNBALANCED_PARENTHESES;
    if (commas + 1 > INT32_MAX / 2) return GK_TOO_MANY_POINTS;
    points_ = static_cast<int32_t>(commas + 1);
    if (family_ == kPoint && points_ != 1) return GK_TOO_MANY_TEXT_PARTS;
    if (opens == 0) {
      std::string_view token;
      if (!tokens_.next(&token) || !word_is(token, "EMPTY") || *tokens_.position() != '\0') {
        return GK_TEXT_SYNTAX_ERROR;
      }
      points_ = 0;
      partCount_ = 1;
      return GK_SUCCESS;
    }
    switch (family_) {
      case kPoint:
      case kLine:
        if (opens > 1) return GK_TOO_MANY_TEXT_PARTS;
        partCount_ = 1;
        break;
      case kMultiPoint:
        // Either one list of points or, as the standard writes it, every
        // point in parentheses of its own.
        if (opens > 1 && opens != points_ + 1) return GK_TEXT_SYNTAX_ERROR;
        partCount_ = points_;
        break;
      case kPolygon:
        if (opens < 2) return GK_TEXT_SYNTAX_ERROR;
        partCount_ = 1;
        break;
      case kMultiLine:
        if (opens < 2) return GK_TEXT_SYNTAX_ERROR;
        partCount_ = static_cast<int32_t>(opens - 1);
        break;
      default:
        if (opens < 3) return GK_TEXT_SYNTAX_ERROR;
        partCount_ = static_cast<int32_t>(parts);
        break;
    }
    return GK_SUCCESS;
  }

  bool punct(char c) {
    std::string_view token;
    return tokens_.next(&token) && token.size() == 1 && token[0] == c;
  }

  // The whole token must be one number (a word such as nan included).
  bool number(double *v) {
    std::string_view token;
    if (!tokens_.next(&token) || token.empty()) return false;
    char *end = nullptr;
    *v = strtod_l(token.data(), &end, c_locale());
    return end == token.data() + token.size();
  }

  bool point() {
    if (read_ >= points_) return false;
    double x = 0.0, y = 0.0, z = 0.0, m = 0.0;
    if (!number(&x) || !number(&y)) return false;
    if (z_ && !number(&z)) return false;
    if (m_ && !number(&m)) return false;
    xy_.push_back(x);
    xy_.push_back(y);
    if (z_) z_values_.push_back(z);
    if (m_) m_values_.push_back(m);
    ++read_;
    return true;
  }

  // "(" point { "," point } ")"
  bool point_list() {
    if (!punct('(')) return false;
    if (!point()) return false;
    for (;;) {
      std::string_view token;
      if (!tokens_.next(&token) || token.size() != 1) return false;
      if (token[0] == ')') return true;
      if (token[0] != ',' || !point()) return false;
    }
  }

  // "(" "(" point ")" { "," "(" point ")" } ")"
  bool parenthesised_points() {
    if (!punct('(')) return false;
    for (;;) {
      if (!punct('(') || !point() || !punct(')')) return false;
      std::string_view token;
      if (!tokens_.next(&token) || token.size() != 1) return false;
      if (token[0] == ')') return true;
      if (token[0] != ',') return false;
    }
  }

  bool multipoint() {
    const char *start = tokens_.position();
    std::string_view first, second;
    const bool nested = tokens_.next(&first) && tokens_.next(&second) && second == "(";
    tokens_.rewind(start);
    return nested ? parenthesised_points() : point_list();
  }

  bool add_offset() {
    if (static_cast<int32_t>(offsets_.size()) >= partCount_) return false;
    offsets_.push_back(read_);
    return true;
  }

  bool path_groups() {
    if (!punct('(')) return false;
    if (family_ == kMultiPolygon) {
      // The polygon's own "(" must follow the body's at once.
      if (*tokens_.position() != '(' || !punct('(') || !add_offset()) return false;
    }
    for (;;) {
      if (family_ == kMultiLine && !add_offset()) return false;
      if (!point_list()) return false;
      std::string_view token;
      if (!tokens_.next(&token) || token.size() != 1) return false;
      if (token[0] == ',') continue;
      if (token[0] != ')') return false;
      if (family_ != kMultiPolygon) return true;
      if (!tokens_.next(&token) || token.size() != 1) return false;
      if (token[0] == ')') return true;
      if (token[0] != ',' || !punct('(') || !add_offset()) return false;
    }
  }

  GK_ERROR_CODE read_coords() {
    tokens_.rewind(body_);
    bool ok = false;
    switch (family_) {
      case kPoint:
      case kLine: ok = point_list(); break;
      case kMultiPoint: ok = multipoint(); break;
      default: ok = path_groups(); break;
    }
    return ok && read_ == points_ && tokens_.at_end() ? GK_SUCCESS : GK_TEXT_SYNTAX_ERROR;
  }

  Tokens tokens_;
  const char *body_ = nullptr;
  int32_t family_ = 0;
  bool z_ = false;
  bool m_ = false;
  int32_t points_ = 0;
  int32_t partCount_ = 0;
  int32_t read_ = 0;
  std::vector<double> xy_;
  std::vector<double> z_values_;
  std::vector<double> m_values_;
  std::vector<int32_t> offsets_;
};

GK_ERROR_CODE from_text(GK_SQL_TYPE expected, const char *text, GK_SQL_TYPE *code, GkShape *shape) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  if (text == nullptr || code == nullptr) return GK_NULL_ARGUMENT;
  if (!GksShapeHasCoordRef(shape)) return GK_INVALID_COORDREF;
  TextReader reader(text);
  GK_SQL_TYPE found = 0;
  GK_ERROR_CODE rc = reader.scan_header(&found);
  if (rc != GK_SUCCESS) return rc;
  *code = found;
  const bool base = expected >= 4 && expected <= 24 && expected % 4 == 0;
  if (base && (found < expected || found > expected + 3)) return GK_UNEXPECTED_TEXT_TYPE;
  return reader.read_and_build(shape);
}

}  // namespace

extern "C" GK_ERROR_CODE GkShapeFromText(GK_SQL_TYPE expectedType, const char *text,
                                         GK_SQL_TYPE *sqlType, GkShape *shape) {
  try {
    return from_text(expectedType, text, sqlType, shape);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}
