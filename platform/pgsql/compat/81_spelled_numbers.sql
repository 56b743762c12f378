-- Numbers in English words, for the SP and SPTH suffixes of date formats
-- (DDSP, DDSPTH, JSP).

-- A whole number in upper-case words (123: ONE HUNDRED TWENTY-THREE); its
-- ordinal (TWENTY-THIRD) when asked.
CREATE OR REPLACE FUNCTION oracompat.spelled_number(n bigint, ordinal boolean) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  ones text[] := ARRAY['ONE', 'TWO', 'THREE', 'FOUR', 'FIVE', 'SIX', 'SEVEN', 'EIGHT', 'NINE', 'TEN',
                       'ELEVEN', 'TWELVE', 'THIRTEEN', 'FOURTEEN', 'FIFTEEN', 'SIXTEEN', 'SEVENTEEN',
                       'EIGHTEEN', 'NINETEEN'];
  tens text[] := ARRAY['TEN', 'TWENTY', 'THIRTY', 'FORTY', 'FIFTY', 'SIXTY', 'SEVENTY', 'EIGHTY', 'NINETY'];
  scales text[] := ARRAY['', ' THOUSAND', ' MILLION', ' BILLION'];
  words text := '';
  part text;
  group_value int;
  rest bigint := abs(n);
  k int := 1;
  last_word text;
BEGIN
  IF n = 0 THEN
    words := 'ZERO';
  END IF;
  WHILE rest > 0 LOOP
    group_value := (rest % 1000)::int;
    IF group_value > 0 THEN
      part := '';
      IF group_value >= 100 THEN
        part := ones[group_value / 100] || ' HUNDRED';
      END IF;
      IF group_value % 100 >= 20 THEN
        part := ltrim(part || ' ' || tens[group_value % 100 / 10]
                      || CASE WHEN group_value % 10 > 0 THEN '-' || ones[group_value % 10] ELSE '' END);
      ELSIF group_value % 100 > 0 THEN
        part := ltrim(part || ' ' || ones[group_value % 100]);
      END IF;
      words := ltrim(part || scales[k] || ' ' || words);
    END IF;
    rest := rest / 1000;
    k := k + 1;
  END LOOP;
  words := rtrim(words);
  IF n < 0 THEN
    words := 'MINUS ' || words;
  END IF;
  IF ordinal THEN
    last_word := substring(words FROM '[A-Z]+$');
    words := left(words, length(words) - length(last_word))
             || CASE last_word WHEN 'ONE' THEN 'FIRST' WHEN 'TWO' THEN 'SECOND' WHEN 'THREE' THEN 'THIRD'
                               WHEN 'FIVE' THEN 'FIFTH' WHEN 'EIGHT' THEN 'EIGHTH' WHEN 'NINE' THEN 'NINTH'
                               WHEN 'TWELVE' THEN 'TWELFTH'
                               ELSE regexp_replace(last_word, 'Y$', 'IE') || 'TH' END;
  END IF;
  RETURN words;
END $$;

-- The position just after the quoted text that starts at position i of
-- a format (past its end when the quote is not closed).
CREATE OR REPLACE FUNCTION oracompat.quoted_text_end(fmt text, i int) RETURNS int
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN strpos(substr(fmt, i + 1), '"') = 0 THEN length(fmt) + 1
              ELSE i + strpos(substr(fmt, i + 1), '"') + 1 END
$$;

-- A date format with its spelled elements (DDSP, DdSpTh, JSP ...) written
-- out as quoted text for the date: upper case for an upper-case element,
-- capitalised words for one whose second letter is lower case, lower case
-- for a lower-case one.
CREATE OR REPLACE FUNCTION oracompat.spelled_date_format(d timestamp, fmt text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  written text := '';
  n int := length(fmt);
  i int := 1;
  j int;
  found text[];
  element text;
  words text;
BEGIN
  WHILE i <= n LOOP
    IF substr(fmt, i, 1) = '"' THEN
      j := oracompat.quoted_text_end(fmt, i);
      written := written || substr(fmt, i, j - i);
      i := j;
      CONTINUE;
    END IF;
    found := regexp_match(substr(fmt, i),
                          '^(DDD|DD|D|MM|YYYY|YYY|YY|Y|J|HH24|HH12|HH|MI|SSSSS|SS|Q|WW|IW|W|CC)(SPTH|THSP|SP)', 'i');
    IF found IS NULL THEN
      written := written || substr(fmt, i, 1);
      i := i + 1;
      CONTINUE;
    END IF;
    element := found[1];
    words := oracompat.spelled_number(to_char(d, upper(element))::bigint, upper(found[2]) <> 'SP');
    IF element ~ '^[a-z]' THEN
      words := lower(words);
    ELSIF length(element) > 1 AND substr(element, 2, 1) ~ '[a-z]' THEN
      words := initcap(words);
    END IF;
    written := written || '"' || words || '"';
    i := i + length(element) + length(found[2]);
  END LOOP;
  RETURN written;
END $$;
