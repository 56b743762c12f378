-- Date format models: a model is checked whole (ORA-01821 for an element
-- Oracle does not know), element names are read in any case, S before a
-- year or century writes its sign, and TO_DATE and TO_TIMESTAMP refuse a
-- model naming a field twice or holding elements that only write.

-- Oracle's date elements, each with an optional TH/SP suffix, between
-- punctuation, blanks and quoted text.
CREATE OR REPLACE FUNCTION oracompat.date_format_valid(fmt text) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT fmt ~* ('^(?:(?:a\.d\.|b\.c\.|a\.m\.|p\.m\.|ad|bc|am|pm|s?cc|s?year|s?yyyy|y,yyy|yyy|yy|y'
                 '|iyyy|iyy|iy|i|rrrr|rr|ddd|dd|d|day|dy|dl|ds|ts|ee?|ff[1-9]?|hh24|hh12|hh|iw|j'
                 '|mi|mm|month|mon|q|rm|sssss|ss|ww|w|x|tzh|tzm|tzr|tzd|fm|fx)'
                 '(?:spth|thsp|th|sp)?|[^[:alpha:]"]|"[^"]*")*$')
$$;

-- A model whose elements PostgreSQL's to_char would misread: numeric
-- elements in mixed case (Dd, Yyyy, Hh24), names in a case it lacks (Am,
-- Ad, Rm), and S before YYYY, YEAR or CC (a blank, or '-' before Christ).
-- Numeric elements are written in upper case; a name in upper case when
-- its first two letters are, capitalised when only the first is, else in
-- lower case.
CREATE OR REPLACE FUNCTION oracompat.date_elements_cased(d timestamp, fmt text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  written text := '';
  n int := length(fmt);
  i int := 1;
  j int;
  found text[];
  element text;
  name text;
BEGIN
  WHILE i <= n LOOP
    IF substr(fmt, i, 1) = '"' THEN
      j := oracompat.quoted_text_end(fmt, i);
      written := written || substr(fmt, i, j - i);
      i := j;
      CONTINUE;
    END IF;
    found := regexp_match(substr(fmt, i),
                          '^(month|mon|day|dy|a\.d\.|b\.c\.|a\.m\.|p\.m\.|ad|bc|am|pm|rm|s(?=yyyy|year|cc)'
                          '|sssss|ss|iyyy|iyy|iy|i|rrrr|rr|y,yyy|yyyy|yyy|yy|y|ddd|dd|d|hh24|hh12|hh'
                          '|mi|mm|ww|w|iw|j|q|cc|ff[1-9]?|fm|fx)', 'i');
    IF found IS NULL THEN
      written := written || substr(fmt, i, 1);
      i := i + 1;
      CONTINUE;
    END IF;
    element := found[1];
    i := i + length(element);
    name := upper(element);
    IF name = 'S' THEN
      written := written || CASE WHEN extract(year FROM d) > 0 THEN '" "' ELSE '"-"' END;
    ELSIF name !~ '^(MONTH|MON|DAY|DY|A\.D\.|B\.C\.|A\.M\.|P\.M\.|AD|BC|AM|PM|RM)$' THEN
      written := written || name;
    ELSIF element ~ '^[a-z]' THEN
      written := written || lower(element);
    ELSIF length(element) = 1 OR substr(element, 2, 1) !~ '[a-z]' THEN
      written := written || name;
    ELSIF name IN ('MONTH', 'MON', 'DAY', 'DY') THEN
      written := written || initcap(lower(element));
    ELSE
      written := written || '"' || initcap(lower(rtrim(to_char(d, name)))) || '"';
    END IF;
  END LOOP;
  RETURN written;
END $$;

-- A TO_CHAR model for a date as PostgreSQL's to_char reads it: spelled
-- elements first, then the model checked and cased when PostgreSQL would
-- misread it (Month, Mon, Day and Dy it reads).
CREATE OR REPLACE FUNCTION oracompat.date_output_model(d timestamp, fmt text) RETURNS text
  LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  f text := fmt;
BEGIN
  IF f ~* 'SP' THEN
    f := oracompat.spelled_date_format(d, f);
  END IF;
  IF NOT oracompat.date_format_valid(f) THEN
    RAISE EXCEPTION 'ORA-01821: date format not recognized' USING ERRCODE = '22007';
  END IF;
  IF regexp_replace(f, '"[^"]*"|fm|fx|Month|Mon|Day|Dy|th|sp', '', 'g') ~ '[A-Z][a-z]|[a-z][A-Z]'
     OR f ~* 's(yyyy|year|cc)' THEN
    f := oracompat.date_elements_cased(d, f);
  END IF;
  RETURN oracompat.date_format(f);
END $$;

-- TO_CHAR of a DATE or TIMESTAMP with a model (replaces the definitions of
-- 82_expressions.sql).
CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamp, fmt text) RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT to_char(d, oracompat.date_output_model(d, fmt)) $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamptz, fmt text) RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT to_char(d, oracompat.date_output_model(d::timestamp, fmt)) $$;

-- A model TO_DATE cannot read: one Oracle does not know (ORA-01821), one
-- with an element that only writes (ORA-01820), one naming a field twice (ORA-01810 for the same element, ORA-01812 for two
-- years, ORA-01816 for two months), HH24 beside AM or PM (ORA-01818).
CREATE OR REPLACE FUNCTION oracompat.check_date_input_format(fmt text) RETURNS void
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  -- The model's elements as <element>, quoted text and FM/FX left out.
  tokens text := regexp_replace(regexp_replace(regexp_replace(lower(fmt), '"[^"]*("|$)', ' ', 'g'), 'f[mx]', ' ', 'g'),
                                '(a\.d\.|b\.c\.|a\.m\.|p\.m\.|ad|bc|am|pm|syyyy|iyyy|iyy|iy|rrrr|rr|y,yyy|yyyy|yyy|yy|y'
                                '|ddd|dd|day|dy|d|hh24|hh12|hh|mi|month|mon|mm|rm|sssss|ss|j|ff[1-9]?|tz[hmrd]'
                                '|s?year|s?cc|q|ww|w|iw|i|ee?|dl|ds|ts|x|spth|thsp|th|sp)', '<\1>', 'g');
  years text := '<(syyyy|yyyy|yyy|yy|y|y,yyy|rrrr|rr)>';
  months text := '<(mm|mon|month|rm)>';
BEGIN
  IF regexp_replace(tokens, '<[^>]*>', '', 'g') ~ '[[:alpha:]]' THEN
    RAISE EXCEPTION 'ORA-01821: date format not recognized' USING ERRCODE = '22007';
  ELSIF tokens ~ '<(s?year|s?cc|q|ww|w|iw|iyyy|iyy|iy|i)>' THEN
    RAISE EXCEPTION 'ORA-01820: format code cannot appear in date input format' USING ERRCODE = '22007';
  ELSIF tokens ~ '<([^>]+)>.*<\1>' THEN
    RAISE EXCEPTION 'ORA-01810: format code appears twice' USING ERRCODE = '22007';
  ELSIF tokens ~ (years || '.*' || years) THEN
    RAISE EXCEPTION 'ORA-01812: year may only be specified once' USING ERRCODE = '22007';
  ELSIF tokens ~ (months || '.*' || months) THEN
    RAISE EXCEPTION 'ORA-01816: month may only be specified once' USING ERRCODE = '22007';
  ELSIF tokens ~ '<hh24>' AND tokens ~ '<([ap]m|[ap]\.m\.)>' THEN
    RAISE EXCEPTION 'ORA-01818: ''HH24'' precludes use of meridian indicator' USING ERRCODE = '22007';
  END IF;
END $$;

-- TO_CHAR of a DATE or TIMESTAMP with NLS settings: the names are
-- American English whatever NLS_DATE_LANGUAGE says.
CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamp, fmt text, nls text) RETURNS text
  LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  PERFORM oracompat.nls_numeric_characters(nls);
  RETURN oracompat.to_char(d, fmt);
END $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamptz, fmt text, nls text) RETURNS text
  LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  PERFORM oracompat.nls_numeric_characters(nls);
  RETURN oracompat.to_char(d, fmt);
END $$;
