#include "xml/xpath/xpath_parser.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "xml/xpath/xpath_errors.h"
#include "xml/xpath/xpath_tag_path.h"
#include "xml/xpath/xpath_tokens.h"

namespace
{

using Kind = XpathTokenKind;

// What an expression node has read so far.
enum class After { Start, Path, Group, Alias };

bool allowed_in_expression(After after, Kind kind)
{
  switch (after) {
  case After::Start:
    return kind == Kind::Path || kind == Kind::OpenParen || kind == Kind::LocationAlias;
  case After::Path:
    return kind == Kind::And || kind == Kind::Or || kind == Kind::CloseParen ||
           kind == Kind::End || kind == Kind::LocationAlias || kind == Kind::Blank;
  case After::Group:
    return kind == Kind::And || kind == Kind::Or || kind == Kind::Path ||
           kind == Kind::OpenParen || kind == Kind::CloseParen || kind == Kind::End ||
           kind == Kind::LocationAlias || kind == Kind::Blank;
  case After::Alias:
    return kind == Kind::And || kind == Kind::Or || kind == Kind::CloseParen ||
           kind == Kind::End || kind == Kind::Blank;
  }
  return false;
}

bool allowed_in_predicate(bool first, Kind kind)
{
  if (first)
    return kind == Kind::Term || kind == Kind::OpenParen || kind == Kind::At;
  return kind == Kind::Blank || kind == Kind::CloseParen || kind == Kind::CloseBracket ||
         kind == Kind::And || kind == Kind::Or;
}

// The text of a number with its final L dropped.
std::string_view without_long_mark(std::string_view text)
{
  if (!text.empty() && (text.back() == 'L' || text.back() == 'l'))
    text.remove_suffix(1);
  return text;
}

// Deeper nesting than this is refused rather than risking the stack.
constexpr int32_t kMaxDepth = 200;
// A location path with its prefix fits the tag columns.
constexpr size_t kMaxPath = 511;

bool equals_ignoring_case(std::string_view text, std::string_view word)
{
  if (text.size() != word.size())
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i])
      return false;
  }
  return true;
}

// A number read whole (a final L dropped) in its shortest exact form.
bool read_number(std::string_view text, std::string *number)
{
  text = without_long_mark(text);
  if (text.empty() || text.front() == ' ')
    return false;
  const std::string copy(text);
  char *end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value))
    return false;
  char shortest[32];
  const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
  number->assign(shortest, written.ptr);
  return true;
}

// A whole decimal integer of 32 bits.
bool read_integer(std::string_view text, std::string *integer)
{
  int32_t value = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size())
    return false;
  *integer = std::to_string(value);
  return true;
}

// A literal in matching quotes, without them.
bool read_quoted(std::string_view text, char quote_a, char quote_b, std::string *value)
{
  if (text.size() < 2 || (text.front() != quote_a && text.front() != quote_b) ||
      text.back() != text.front())
    return false;
  value->assign(text.substr(1, text.size() - 2));
  return true;
}

class Parser
{
public:
  Parser(XpathParse &parse, std::string_view text)
      : parse_(parse), charset_(parse.codepage), text_(text)
  {
  }

  int32_t run()
  {
    if (text_.empty())
      return 0;
    auto root = expression("", false);
    if (root && status_ == 0 && at_ != text_.size())
      fail(DB_XPATH_SYNTAX, DB_XPATH_TOKEN, peek().text);
    if (status_ != 0)
      return status_;
    parse_.root = std::move(root);
    return 0;
  }

private:
  // Records the first error only.
  std::nullptr_t fail(int32_t code, int32_t detail, std::string_view token = {})
  {
    if (status_ != 0)
      return nullptr;
    status_ = code;
    const std::string_view context = text_.substr(0, at_);
    parse_.error = db_xpath_error(code, detail, context, token);
    VLS_print_vlmerr(parse_.log, 1, "VLM XPATH Error: %d\n%s\n", code,
                     parse_.error.err_msg1);
    return nullptr;
  }

  XpathToken peek() const { return db_xpath_read_token(charset_, text_.substr(at_)); }
  void take(const XpathToken &token) { at_ += token.text.size(); }
  void skip_blanks()
  {
    for (XpathToken token = peek(); token.kind == Kind::Blank; token = peek())
      take(token);
  }
  char next_char() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  struct Depth {
    explicit Depth(int32_t &depth) : depth_(depth) { ++depth_; }
    ~Depth() { --depth_; }
    int32_t &depth_;
  };

  template <typename Node> std::unique_ptr<Node> make()
  {
    auto node = std::unique_ptr<Node>(new (std::nothrow) Node);
    if (!node)
      fail(-12, 0);
    return node;
  }

  // An expression chain; in parentheses it ends with the ")" it consumes.
  std::unique_ptr<XpathExpression> expression(const std::string &prefix, bool in_parens)
  {
    Depth depth(depth_);
    if (depth_ > kMaxDepth)
      return fail(DB_XPATH_SYNTAX, DB_XPATH_TOKEN);
    skip_blanks();
    auto node = make<XpathExpression>();
    if (!node)
      return nullptr;
    After after = After::Start;
    for (;;) {
      const XpathToken token = peek();
      if (!allowed_in_expression(after, token.kind))
        return fail(DB_XPATH_SYNTAX, DB_XPATH_TOKEN, token.text);
      switch (token.kind) {
      case Kind::Blank:
        take(token);
        break;
      case Kind::Path:
        if (after == After::Start) {
          take(token);
          if (!location_path(*node, prefix + std::string(token.text)))
            return nullptr;
          after = After::Path;
          break;
        }
        if (token.text[0] != '/' && token.text[0] != '@')
          return fail(DB_XPATH_SYNTAX, DB_XPATH_TOKEN, token.text);
        node->connector = DB_XPATH_AND;
        node->next = expression(node->path, in_parens);
        return node->next ? std::move(node) : nullptr;
      case Kind::And:
      case Kind::Or:
        take(token);
        node->connector = token.kind == Kind::And ? DB_XPATH_AND : DB_XPATH_OR;
        node->next = expression("", in_parens);
        return node->next ? std::move(node) : nullptr;
      case Kind::OpenParen:
        take(token);
        node->kind = DB_XPATH_GROUP;
        node->group = expression("", true);
        if (!node->group)
          return nullptr;
        after = After::Group;
        break;
      case Kind::CloseParen:
        if (in_parens)
          take(token);
        return node;
      case Kind::LocationAlias:
        take(token);
        node->alias_step = true;
        parse_.whole_document = false;
        node->predicates = location_alias();
        if (!node->predicates)
          return nullptr;
        after = After::Alias;
        break;
      case Kind::End:
        if (in_parens)
          return fail(DB_XPATH_SYNTAX, DB_XPATH_TOKEN);
        return node;
      default:
        return fail(DB_XPATH_SYNTAX, DB_XPATH_TOKEN, token.text);
      }
    }
  }

  // The node's path, checked by the tag path rules, and its predicates.
  bool location_path(XpathExpression &node, std::string path)
  {
    if (path.size() > kMaxPath)
      return fail(DB_XPATH_SYNTAX, DB_XPATH_TOKEN, path), false;
    if (path != "//*")
      parse_.whole_document = false;
    int32_t position = 0;
    if (int32_t detail = db_xpath_validate_tag(charset_, path, &position); detail != 0) {
      const int32_t code = detail == DB_XPATH_UNSUPPORTED ? DB_XPATH_UNSUPPORTED : DB_XPATH_SYNTAX;
      return fail(code, detail, path), false;
    }
    node.path = std::move(path);
    if (next_char() == '[') {
      ++at_;
      node.predicates = predicates(node.path, false);
      if (!node.predicates)
        return false;
    }
    return true;
  }

  // A predicate chain; it ends with the "]" it consumes, or in parentheses
  // with the ")".
  std::unique_ptr<XpathPredicate> predicates(const std::string &path, bool in_parens)
  {
    Depth depth(depth_);
    if (depth_ > kMaxDepth)
      return fail(DB_XPATH_SYNTAX, DB_XPATH_PREDICATE_TOKEN);
    skip_blanks();
    auto node = make<XpathPredicate>();
    if (!node)
      return nullptr;
    node->path = path;
    bool first = true;
    for (;;) {
      XpathToken token = peek();
      if (token.kind == Kind::Path)
        token.kind = Kind::Term;
      if (token.kind == Kind::Blank && !first) {
        take(token);
        continue;
      }
      if (!allowed_in_predicate(first, token.kind))
        return fail(DB_XPATH_SYNTAX, DB_XPATH_PREDICATE_TOKEN, token.text);
      switch (token.kind) {
      case Kind::Term:
      case Kind::At:
        if (!test(*node, token))
          return nullptr;
        break;
      case Kind::And:
      case Kind::Or:
        take(token);
        node->connector = token.kind == Kind::And ? DB_XPATH_AND : DB_XPATH_OR;
        node->next = predicates(path, in_parens);
        return node->next ? std::move(node) : nullptr;
      case Kind::OpenParen:
        take(token);
        node->kind = DB_XPATH_GROUP;
        node->group = predicates(path, true);
        if (!node->group)
          return nullptr;
        break;
      case Kind::CloseParen:
        if (!in_parens)
          return fail(DB_XPATH_SYNTAX, DB_XPATH_PREDICATE_TOKEN, token.text);
        take(token);
        return node;
      case Kind::CloseBracket:
        if (in_parens)
          return fail(DB_XPATH_SYNTAX, DB_XPATH_PREDICATE_TOKEN, token.text);
        take(token);
        return node;
      default:
        return fail(DB_XPATH_SYNTAX, DB_XPATH_PREDICATE_TOKEN, token.text);
      }
      first = false;
    }
  }

  bool test(XpathPredicate &node, const XpathToken &token)
  {
    if (token.kind == Kind::Term && equals_ignoring_case(token.text, "CONTAINS")) {
      const size_t after = at_ + token.text.size();
      if (after < text_.size() && std::strchr("([{", text_[after])) {
        take(token);
        return contains(node);
      }
    }
    return comparison(node);
  }

  // [@]name [op value]
  bool comparison(XpathPredicate &node)
  {
    XpathToken token = peek();
    if (token.kind == Kind::At) {
      node.attribute = true;
      take(token);
      token = peek();
    }
    if ((token.kind != Kind::Term && token.kind != Kind::Path) || token.text.empty())
      return fail(DB_XPATH_SYNTAX, DB_XPATH_PREDICATE_TOKEN, token.text), false;
    node.name = token.text;
    take(token);
    skip_blanks();
    token = peek();
    if (token.kind == Kind::And || token.kind == Kind::Or || token.kind == Kind::CloseBracket ||
        token.kind == Kind::CloseParen)
      return true;
    if (token.kind != Kind::Compare)
      return fail(DB_XPATH_SYNTAX, DB_XPATH_PREDICATE_OPERATOR, token.text), false;
    node.op = token.op;
    take(token);
    skip_blanks();
    token = peek();
    if (token.kind != Kind::Term && token.kind != Kind::Path)
      return fail(DB_XPATH_SYNTAX, DB_XPATH_PREDICATE_TOKEN, token.text), false;
    if (read_quoted(token.text, '"', '\'', &node.value))
      node.value_type = DB_XPATH_STRING;
    else if (read_number(token.text, &node.value))
      node.value_type = DB_XPATH_NUMBER;
    else
      return fail(DB_XPATH_SYNTAX, DB_XPATH_PREDICATE_TOKEN, token.text), false;
    if (node.value_type == DB_XPATH_STRING && node.op != DB_XPATH_EQ && node.op != DB_XPATH_NE)
      return fail(DB_XPATH_UNSUPPORTED, DB_XPATH_UNSUPPORTED, token.text), false;
    take(token);
    return true;
  }

  // CONTAINS([@]name, value)
  bool contains(XpathPredicate &node)
  {
    const auto refuse = [this](const XpathToken &token) {
      return fail(DB_XPATH_SYNTAX, DB_XPATH_CONTAINS_SYNTAX, token.text), false;
    };
    node.op = DB_XPATH_CONTAINS;
    XpathToken token = peek();
    if (token.kind != Kind::OpenParen)
      return refuse(token);
    take(token);
    skip_blanks();
    token = peek();
    if (token.kind == Kind::At) {
      node.attribute = true;
      take(token);
      token = peek();
    }
    if (token.kind != Kind::Term && token.kind != Kind::Path)
      return refuse(token);
    node.name = token.text;
    take(token);
    skip_blanks();
    if (token = peek(); token.kind != Kind::Comma)
      return refuse(token);
    take(token);
    skip_blanks();
    token = peek();
    std::string number;
    if (token.kind != Kind::Term && token.kind != Kind::Path)
      return refuse(token);
    if (!read_quoted(token.text, '"', '\'', &node.value)) {
      if (!read_number(token.text, &number))
        return refuse(token);
      node.value = without_long_mark(token.text);
    }
    node.value_type = DB_XPATH_STRING;
    take(token);
    skip_blanks();
    if (token = peek(); token.kind != Kind::CloseParen)
      return refuse(token);
    take(token);
    return true;
  }

  // location_alias(n) [op value]
  std::unique_ptr<XpathPredicate> location_alias()
  {
    auto node = make<XpathPredicate>();
    if (!node)
      return nullptr;
    node->alias_test = true;
    skip_blanks();
    XpathToken token = peek();
    if (token.kind != Kind::OpenParen)
      return fail(DB_XPATH_SYNTAX, DB_XPATH_ALIAS_SYNTAX, token.text);
    take(token);
    skip_blanks();
    token = peek();
    if ((token.kind != Kind::Term && token.kind != Kind::Path) ||
        !read_integer(token.text, &node->name))
      return fail(DB_XPATH_SYNTAX, DB_XPATH_ALIAS_SYNTAX, token.text);
    take(token);
    skip_blanks();
    if (token = peek(); token.kind != Kind::CloseParen)
      return fail(DB_XPATH_SYNTAX, DB_XPATH_ALIAS_SYNTAX, token.text);
    take(token);
    skip_blanks();
    token = peek();
    if (token.kind == Kind::And || token.kind == Kind::Or || token.kind == Kind::End ||
        token.kind == Kind::CloseParen)
      return node;
    if (token.kind != Kind::Compare)
      return fail(DB_XPATH_SYNTAX, DB_XPATH_TOKEN, token.text);
    node->op = token.op;
    take(token);
    skip_blanks();
    token = peek();
    if (read_quoted(token.text, '"', '"', &node->value))
      node->value_type = DB_XPATH_STRING;
    else if (read_number(token.text, &node->value))
      node->value_type = DB_XPATH_NUMBER;
    else
      return fail(DB_XPATH_SYNTAX, DB_XPATH_TOKEN, token.text);
    if (node->value_type == DB_XPATH_STRING && node->op != DB_XPATH_EQ && node->op != DB_XPATH_NE)
      return fail(DB_XPATH_UNSUPPORTED, DB_XPATH_UNSUPPORTED, token.text);
    take(token);
    return node;
  }

  XpathParse &parse_;
  XpathCharset charset_;
  std::string_view text_;
  size_t at_ = 0;
  int32_t depth_ = 0;
  int32_t status_ = 0;
};

} // namespace

int32_t db_xpath_parse(XpathParse &parse, const char *text)
{
  parse.root.reset();
  parse.error = VL_ERROR{};
  parse.whole_document = true;
  if (!text)
    return -65;
  return Parser(parse, text).run();
}
