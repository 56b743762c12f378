-- Number format models as Oracle reads and writes them: a model is checked
-- whole (ORA-01481 for one Oracle refuses), TO_CHAR places every digit,
-- separator, sign and currency itself, and TO_NUMBER wants its text to fit
-- the model (ORA-01722 otherwise).

-- A model of digits (9 0 , G . D V), signs (S, MI, PR), currencies ($ L C
-- U), B and EEEE, as Oracle allows them to stand; FM leads; RN, X and
-- TM models stand alone.
CREATE OR REPLACE FUNCTION oracompat.number_format_valid(fmt text) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT fmt ~* '^(fm)?(rn|0*x+|tm[9e]?)$'
      OR (fmt ~* '^(fm)?(s)?[$blcu]*[09b$,g]*([.dv][09b$]*)?(eeee)?[lcu]?(s|mi|pr)?$'
          AND fmt !~* '^(fm)?s.*(s|mi|pr)$'
          AND fmt !~* '^(fm)?s?[$blcu]*[,g]'
          AND fmt !~* '[lcu].*[lcu]'
          AND (fmt !~* 'eeee' OR fmt ~* '^(fm)?s?[$]?[09]*([.d][09]*)?eeee(s|mi|pr)?$'))
$$;

CREATE OR REPLACE FUNCTION oracompat.check_number_format(fmt text) RETURNS void
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  IF NOT oracompat.number_format_valid(fmt) THEN
    RAISE EXCEPTION 'ORA-01481: invalid number format model' USING ERRCODE = '22023';
  END IF;
END $$;

-- A number in a fixed-point model: digits right-aligned in the model's
-- places (0 forces zeros from its place on), separators only between
-- digits, the sign just before the digits (a leading blank for a positive
-- number unless S, MI or PR places it), '$', L ('$'), U ('$') and C ('USD')
-- just before the digits or, at the model's end, after them; B writes
-- blanks for zero; FM drops the padding and the fraction's trailing zeros
-- in 9 places. A value whose digits do not fit is all '#'.
CREATE OR REPLACE FUNCTION oracompat.fixed_number_to_char(n numeric, fmt text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  f text := upper(fmt);
  fill boolean := false;
  blank_zero boolean;
  sign_at text := '';
  prefix text := '';
  suffix text := '';
  int_model text;
  frac_model text := '';
  has_point boolean;
  v_places int := 0;
  r numeric;
  int_digits text;
  frac_digits text := '';
  negative boolean := n < 0;
  body text := '';
  k int;
  d int;
  zero_from int;
  printed boolean := false;
  c text;
  width int;
  field text;
BEGIN
  IF left(f, 2) = 'FM' THEN
    fill := true;
    f := substr(f, 3);
  END IF;
  IF f ~ '^S' THEN
    sign_at := 'S<';
    f := substr(f, 2);
  ELSIF f ~ '(MI|PR)$' THEN
    sign_at := right(f, 2);
    f := left(f, -2);
  ELSIF f ~ 'S$' THEN
    sign_at := 'S>';
    f := left(f, -1);
  END IF;
  IF f ~ '[LCU]$' THEN
    suffix := CASE right(f, 1) WHEN 'C' THEN 'USD' ELSE '$' END;
    f := left(f, -1);
  END IF;
  IF f ~ '[LCU]' THEN
    prefix := CASE WHEN strpos(f, 'C') > 0 THEN 'USD' ELSE '$' END;
  END IF;
  IF strpos(f, '$') > 0 THEN
    prefix := prefix || '$';
  END IF;
  blank_zero := strpos(f, 'B') > 0;
  f := translate(f, '$LCUB', '');
  f := translate(f, 'GD', ',.');
  has_point := strpos(f, '.') > 0;
  IF strpos(f, 'V') > 0 THEN
    v_places := length(split_part(f, 'V', 2));
    f := replace(f, 'V', '');
    n := n * power(10::numeric, v_places);
  END IF;
  int_model := split_part(f, '.', 1);
  frac_model := split_part(f, '.', 2);
  r := round(abs(n), length(frac_model));
  int_digits := trunc(r)::text;
  IF int_digits = '0' THEN
    int_digits := '';
  END IF;
  IF length(frac_model) > 0 THEN
    frac_digits := substr(to_char(r - trunc(r), 'FM0.' || repeat('0', length(frac_model))), 3);
  END IF;
  width := length(int_model) + CASE WHEN has_point THEN 1 + length(frac_model) ELSE 0 END
           + length(prefix) + length(suffix)
           + CASE sign_at WHEN 'PR' THEN 2 ELSE 1 END;
  IF length(int_digits) > length(translate(int_model, ',', '')) THEN
    -- FM leaves out the blank of a positive number's sign.
    RETURN repeat('#', width - CASE WHEN fill AND sign_at = '' AND NOT negative THEN 1 ELSE 0 END);
  END IF;
  IF blank_zero AND r = 0 THEN
    RETURN CASE WHEN fill THEN '' ELSE repeat(' ', width) END;
  END IF;
  -- The integer places, right to left; 0 forces zeros from the leftmost 0.
  zero_from := strpos(int_model, '0');
  IF zero_from = 0 THEN
    zero_from := length(int_model) + 1;
  END IF;
  IF int_digits = '' AND NOT has_point AND length(int_model) > 0 THEN
    int_digits := '0';
  END IF;
  d := length(int_digits);
  FOR k IN REVERSE length(int_model) .. 1 LOOP
    c := substr(int_model, k, 1);
    IF c = ',' THEN
      body := CASE WHEN d > 0 OR k > zero_from THEN ',' ELSE ' ' END || body;
    ELSIF d > 0 THEN
      body := substr(int_digits, d, 1) || body;
      d := d - 1;
    ELSIF k >= zero_from THEN
      body := '0' || body;
    ELSE
      body := ' ' || body;
    END IF;
  END LOOP;
  IF fill THEN
    -- Trailing zeros of the fraction's 9 places go.
    k := length(frac_model);
    WHILE k > 0 AND substr(frac_model, k, 1) = '9' AND substr(frac_digits, k, 1) = '0' LOOP
      k := k - 1;
    END LOOP;
    frac_digits := left(frac_digits, k);
  END IF;
  field := ltrim(body);
  IF field = '' AND frac_digits = '' THEN
    -- No digit left: a zero stands before the point.
    field := '0';
    body := left(body, -1);
  END IF;
  body := left(body, length(body) - length(field));
  field := prefix || field || CASE WHEN has_point THEN '.' ELSE '' END || frac_digits || suffix;
  field := CASE sign_at
             WHEN 'S<' THEN CASE WHEN negative THEN '-' ELSE '+' END || field
             WHEN 'S>' THEN field || CASE WHEN negative THEN '-' ELSE '+' END
             WHEN 'MI' THEN field || CASE WHEN negative THEN '-' WHEN fill THEN '' ELSE ' ' END
             WHEN 'PR' THEN CASE WHEN negative THEN '<' || field || '>' WHEN fill THEN field
                                 ELSE ' ' || field || ' ' END
             ELSE CASE WHEN negative THEN '-' WHEN fill THEN '' ELSE ' ' END || field
           END;
  RETURN CASE WHEN fill THEN field ELSE body || field END;
END $$;

-- TO_CHAR of a number with a model.
CREATE OR REPLACE FUNCTION oracompat.number_to_char(n numeric, fmt text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  digits text;
  places int;
  sign_at text;
  written text;
BEGIN
  PERFORM oracompat.check_number_format(fmt);
  IF fmt ~* '^(fm)?0*x+$' THEN
    RETURN oracompat.hex_to_char(n, fmt);
  ELSIF fmt ~* 'eeee' THEN
    -- The digits of the magnitude, then its sign where the model puts it.
    digits := substring(fmt FROM '(?i)^(?:fm)?s?([$]?[09]*(?:[.d][09]*)?eeee)');
    sign_at := CASE WHEN fmt ~* '^(fm)?s' THEN 'S<'
                    ELSE upper(coalesce(substring(fmt FROM '(?i)eeee(s|mi|pr)$'), '')) END;
    written := upper(to_char(abs(n), digits));
    IF sign_at = '' THEN
      written := CASE WHEN n < 0 THEN '-' || substr(written, 2) ELSE written END;
    ELSE
      written := ltrim(written);
      written := CASE sign_at
                   WHEN 'S<' THEN CASE WHEN n < 0 THEN '-' ELSE '+' END || written
                   WHEN 'S' THEN written || CASE WHEN n < 0 THEN '-' ELSE '+' END
                   WHEN 'MI' THEN written || CASE WHEN n < 0 THEN '-' ELSE ' ' END
                   ELSE CASE WHEN n < 0 THEN '<' || written || '>' ELSE ' ' || written || ' ' END
                 END;
    END IF;
    RETURN CASE WHEN fmt ~* '^fm' THEN trim(written) ELSE written END;
  ELSIF fmt ~* '^(fm)?rn$' THEN
    RETURN to_char(n, fmt);
  ELSIF fmt ~* '^(fm)?tm9?$' THEN
    RETURN oracompat.number_text(n);
  ELSIF fmt ~* '^(fm)?tme$' THEN
    -- As many digits as the number has.
    places := length(ltrim(rtrim(translate(trim_scale(abs(n))::text, '.', ''), '0'), '0'));
    RETURN trim(upper(to_char(n, CASE WHEN places > 1 THEN '9.' || repeat('0', places - 1) ELSE '9' END || 'EEEE')));
  END IF;
  RETURN oracompat.fixed_number_to_char(n, fmt);
END $$;

-- A character value with a number model is read as a number first
-- (ORA-01722 when it is none); an untyped NULL gives NULL.
CREATE OR REPLACE FUNCTION oracompat.to_char(t text, fmt text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.number_to_char(oracompat.to_number(t), fmt) $$;

-- TO_NUMBER with a model: the text must fit it. Its sign where the model
-- puts it (or a leading '-' or '+' when the model has none), its currency
-- symbol where the model has one, group separators only where the model
-- has some, no more digits before or after the decimal point than the
-- model has places; X models read hexadecimal digits, EEEE models
-- scientific notation.
CREATE OR REPLACE FUNCTION oracompat.to_number(t text, fmt text) RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  f text := upper(fmt);
  s text := trim(t);
  negative boolean := false;
  digits text;
  n numeric := 0;
  k int;
  int_model text;
  frac_model text;
BEGIN
  PERFORM oracompat.check_number_format(fmt);
  IF left(f, 2) = 'FM' THEN
    f := substr(f, 3);
  END IF;
  IF f ~ '^0*X+$' THEN
    IF s !~ '^[0-9A-Fa-f]+$' OR length(s) > length(f) THEN
      RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
    END IF;
    FOR k IN 1 .. length(s) LOOP
      n := n * 16 + strpos('0123456789ABCDEF', upper(substr(s, k, 1))) - 1;
    END LOOP;
    RETURN n;
  END IF;
  IF f ~ '^RN$|V' THEN
    RETURN to_number(t, fmt);
  END IF;
  IF f ~ '^S' THEN
    IF s !~ '^[-+]' THEN
      RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
    END IF;
    negative := left(s, 1) = '-';
    s := substr(s, 2);
    f := substr(f, 2);
  ELSIF f ~ 'S$' THEN
    IF s !~ '[-+]$' THEN
      RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
    END IF;
    negative := right(s, 1) = '-';
    s := left(s, -1);
    f := left(f, -1);
  ELSIF f ~ 'MI$' THEN
    IF s ~ '-$' THEN
      negative := true;
      s := left(s, -1);
    END IF;
    f := left(f, -2);
  ELSIF f ~ 'PR$' THEN
    IF s ~ '^<.*>$' THEN
      negative := true;
      s := substr(s, 2, length(s) - 2);
    END IF;
    f := left(f, -2);
  ELSIF s ~ '^[-+]' THEN
    negative := left(s, 1) = '-';
    s := substr(s, 2);
  END IF;
  -- The currency symbol, before the digits or (a model ending in L, C or
  -- U) after them.
  IF f ~ '[LCU]$' THEN
    s := regexp_replace(s, CASE WHEN f ~ 'C$' THEN 'USD$' ELSE '[$]$' END, '');
  ELSIF f ~ '[$LCU]' THEN
    s := regexp_replace(s, CASE WHEN f ~ 'C' THEN '^USD' ELSE '^[$]' END, '');
  END IF;
  f := translate(translate(f, '$LCUB', ''), 'GD', ',.');
  IF f ~ 'EEEE' THEN
    IF s !~* '^([0-9]+[.]?[0-9]*|[.][0-9]+)e[-+]?[0-9]+$' THEN
      RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
    END IF;
    n := s::numeric;
  ELSE
    int_model := split_part(f, '.', 1);
    frac_model := split_part(f, '.', 2);
    digits := CASE WHEN strpos(int_model, ',') > 0 THEN '^[0-9][0-9,]*([.][0-9]*)?$|^[.][0-9]+$'
                   ELSE '^[0-9]+([.][0-9]*)?$|^[.][0-9]+$' END;
    IF s !~ digits OR (strpos(s, '.') > 0 AND strpos(f, '.') = 0) THEN
      RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
    END IF;
    digits := replace(split_part(s, '.', 1), ',', '');
    IF length(digits) > length(replace(int_model, ',', ''))
       OR length(split_part(s, '.', 2)) > length(frac_model) THEN
      RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
    END IF;
    n := replace(s, ',', '')::numeric;
  END IF;
  RETURN CASE WHEN negative THEN -n ELSE n END;
END $$;

-- The decimal and group characters an NLS argument names
-- ('NLS_NUMERIC_CHARACTERS = '',.'''), '.,' when it names none; other
-- settings (NLS_CURRENCY, NLS_DATE_LANGUAGE, ...) are taken as written but
-- change nothing. A text that is no list of settings is ORA-12702.
CREATE OR REPLACE FUNCTION oracompat.nls_numeric_characters(nls text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  chars text;
BEGIN
  IF nls !~* '^\s*([a-z_]+\s*=\s*(''[^'']*''|[a-z_0-9]+)\s*)+$' THEN
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function' USING ERRCODE = '22023';
  END IF;
  chars := substring(nls FROM '(?i)nls_numeric_characters\s*=\s*''([^'']*)''');
  IF chars IS NULL THEN
    RETURN '.,';
  ELSIF length(chars) <> 2 OR substr(chars, 1, 1) = substr(chars, 2, 1) OR chars ~ '[0-9+<>-]' THEN
    RAISE EXCEPTION 'ORA-12702: invalid NLS parameter string used in SQL function' USING ERRCODE = '22023';
  END IF;
  RETURN chars;
END $$;

-- TO_CHAR and TO_NUMBER with NLS settings: D and G as the settings name
-- them.
CREATE OR REPLACE FUNCTION oracompat.to_char(n numeric, fmt text, nls text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  chars text := oracompat.nls_numeric_characters(nls);
BEGIN
  IF fmt ~* '[dg]' THEN
    RETURN translate(oracompat.number_to_char(n, fmt), '.,', chars);
  END IF;
  RETURN oracompat.number_to_char(n, fmt);
END $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(n double precision, fmt text, nls text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.to_char(n::numeric, fmt, nls) $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(t text, fmt text, nls text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.to_char(oracompat.to_number(t), fmt, nls) $$;
CREATE OR REPLACE FUNCTION oracompat.to_number(t text, fmt text, nls text) RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  chars text := oracompat.nls_numeric_characters(nls);
BEGIN
  IF fmt ~* '[dg]' THEN
    RETURN oracompat.to_number(translate(t, chars, '.,'), fmt);
  END IF;
  RETURN oracompat.to_number(t, fmt);
END $$;
