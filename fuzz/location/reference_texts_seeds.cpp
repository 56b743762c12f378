// Seeds of the address locator's text readers: RD list values, calls of the
// built-in functions, addresses with connectors, reverse templates,
// expressions, conditional where values, evaluated expressions and street
// database file names.
#include "common/seed_corpus.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_korageo_reference_texts)
{
  int n = 0;
  const auto add = [&](char reader, const std::string &text) {
    seeds.add("seed-" + std::to_string(n++), std::string(1, reader) + text);
  };
  for (const char *value : {"STREETS_T,\"Street segments\"", "STNAME,text,Y,TRUE ; comment\r\n",
                            "CODE,text,Y,SX(STNAME, 1, 2)", "Zeta", ",,,"})
    add('\0', value);
  for (const char *name : {"Robert", "Tymczak", "12 Main", "  o'hara", "\xC9mile", ""})
    add('\1', std::string(1, '\0') + name);
  const struct {
    char function;
    const char *parameters;
  } calls[] = {{1, "Robert"},         {2, "Robert"},          {3, "North Robert"},
               {4, "00123"},          {5, "MAIN|MIAN"},       {6, "12-34|56-78|3"},
               {7, "N123W456||0"},    {8, "Main|\1| St"},     {9, "MAIN|1|2|L"},
               {10, "A-B-C|1|-| "},   {11, "Thompson"},       {12, "Tim"},
               {13, "7|3x|5"},        {14, "7|\1"},           {11, "Xavier School"}};
  for (const auto &c : calls)
    add('\1', std::string(1, c.function) + c.parameters);
  for (const char *address : {"MAIN ST AND OAK AVE", "ANDERSON ST", "AND MAIN", "MAIN&OAK",
                              "1ST AT 2ND", "  MAIN ST AND  "})
    add('\2', address);
  for (const char *format : {"{FL} %STNAME% %STTYPE%", "%NOPE%[%Pre \\STNAME\\ Post%]",
                             "{\\TL\\ block}", "%unterminated", "{FR"})
    add('\3', std::string("\1\36") + format);
  for (const char *expression : {"$T.NAME = %SN% AND @F(%SN%, \"a,b\") > 'x'", "%unclosed",
                                 "@F(\"a)\")", "$NOPE", "@F", "literal only"})
    add('\4', expression);
  for (const char *value : {"PD, E, \" AND P = '%PD%'\"", "SD,\" AND D = 1\" ; note",
                            "a\\,b,c", "\"unclosed, x", "one"})
    add('\5', value);
  for (const char *expression : {"@F(\"Robert\")", "@F(Tymczak)", "Main Street", "@F(%SN%)",
                                 "$T.NAME", "@F(a) and @F(b)"})
    add('\6', expression);
  for (const char *names : {"city.qran|/data/geo", "/abs/city.qran|/data/geo/",
                            "${HOME}/x.qran|", "$NOPE/x|$HOME", "city.qran"})
    add('\7', names);
}
