#!/usr/bin/env python3
"""Writes the traced public entry points of the connection library.

Each table file (<module>.trace) lists, per entry point, the values traced
before and after the call; this script reads the implementations' prototypes
(VL_x_API) from the public headers and writes <module>_trace.cpp with one
VL_x per table entry, built on trace/traced_call.h and trace/traced_values.h.

Table syntax (one item per line, '#' starts a comment):

  VL_x [untraced] [no-result] [logged-as "NAME"] [switch-on-after] [switch-off-after]
       [no-flush-before] [zero-first PARAM]
    before|after "label" kind ["type name"] FLAG [count EXPR] [entries EXPR] [of EXPR] [value EXPR]
                 [bytes "C++ EXPR"] [when success|failure|present|status:N,M]

  accessors VL_record "record label" record_kind
    property "label" kind

An accessor row stands for VL_record_get_<property> (the record and the
label's address before the call, the label's value after it) and
VL_record_set_<property> (the record's address and the label's value
before the call).

`no-flush-before` leaves out the flush after the input half; `zero-first`
stores 0 in the count PARAM points at (when it is not NULL) before
anything else, traced or not.

FLAG is V (input value), A (input address), a (output address) or v (output
value). The value is the parameter the label names (without a leading '*'
and a trailing "[%d]") unless `value` or, for elements, `of` names another;
EXPR is a parameter, or '*' and a parameter for what it points at. A label
with "%d", or a row with a count, traces the elements 0 to count-1 of the
array (a label without "%d" writes every element under that label); a `null` row beside
it writes the NULL line of a null array, and a `null` row with the same
element label writes the NULL line of a null element. EXPR may also name a
text field of a record argument (record->field). `bytes` writes a byte
buffer as the string formatter does but no further than the byte count the
C++ expression gives. A row with `entries EXPR` calls the kind's list
formatter with the value and that many entries (a number or '*' and a
parameter). `when success` writes the row only after a call that
returned 0, `when failure` only after one that did not, `when status:N,M`
only after one that returned one of those statuses, and `when present`
only when the parameter the label names is not NULL. Kind `lock_entries`
writes lock i of a listing as "row id, \"user\"" (the row ids from `of`,
the user names from `value`, or the row id alone without `value`). Kind
`string_pairs` writes, for each index below `count`, the text of `of`
under the row's label, then the text of `value` under that parameter's
name, neither with an index. Kind `input_data` writes
each element of `of` by the formatter that the type of the matching input
description (`value`) names.

usage: generate_entry_points.py --headers DIR --output DIR TABLE...
"""

import argparse
import os
import re
import shlex
import sys

FLAGS = {
    'V': 'VLS_TRACE_INPUT_VALUE',
    'v': 'VLS_TRACE_OUTPUT_VALUE',
    'A': 'VLS_TRACE_INPUT_ADDRESS',
    'a': 'VLS_TRACE_OUTPUT_ADDRESS',
}
ENTRY_OPTIONS = {'untraced', 'no-result', 'switch-on-after', 'switch-off-after',
                 'no-flush-before'}
ROW_CLAUSES = {'count', 'entries', 'of', 'value', 'bytes', 'when'}


class TableError(Exception):
    pass


class Prototype:
    def __init__(self, result, name, params, header):
        self.result = result
        self.name = name
        self.params = params  # [(declaration, name)]
        self.header = header

    def param_names(self):
        return [name for _, name in self.params]


def read_prototypes(header_dir):
    found = {}
    pattern = re.compile(
        r'\b(VL_ERROR_CODE|void|int32_t)\s+(VL_\w+)_API\s*\(([^)]*)\)\s*;')
    for file_name in sorted(os.listdir(header_dir)):
        if not file_name.endswith('.h'):
            continue
        with open(os.path.join(header_dir, file_name), encoding='utf-8') as f:
            text = re.sub(r'/\*.*?\*/', ' ', f.read(), flags=re.S)
        text = re.sub(r'\s+', ' ', text)
        for m in pattern.finditer(text):
            params = []
            listed = m.group(3).strip()
            if listed and listed != 'void':
                for declaration in listed.split(','):
                    declaration = declaration.strip()
                    name = re.search(r'(\w+)$', declaration).group(1)
                    params.append((declaration, name))
            found[m.group(2)] = Prototype(m.group(1), m.group(2), params, file_name)
    return found


class Row:
    def __init__(self, phase, label, kind, type_name, flag, clauses, where):
        self.phase = phase
        self.label = label
        self.kind = kind
        self.type_name = type_name
        self.flag = flag
        self.clauses = clauses
        self.where = where

    def indexed(self):
        return '%d' in self.label or 'count' in self.clauses

    def base(self):
        return self.label.lstrip('*').split('[')[0]


class Entry:
    def __init__(self, name, options, logged_as, where, zero_first=None):
        self.name = name
        self.options = options
        self.logged_as = logged_as
        self.zero_first = zero_first
        self.rows = []
        self.where = where


def accessor_pair(accessors, words, where):
    """The getter and setter of one property of a record."""
    if len(words) != 3:
        raise TableError('%s: an accessor row is PROPERTY "label" kind' % where)
    record, record_label, record_kind = accessors
    prop, label, kind = words
    getter = Entry('%s_get_%s' % (record, prop), set(), None, where)
    # The property is the accessor's second argument, whatever its name.
    second = {'argument': 1}
    getter.rows = [Row('before', record_label, record_kind, None, 'A', {}, where),
                   Row('before', label, kind, None, 'A', second, where),
                   Row('after', label, kind, None, 'v', second, where)]
    setter = Entry('%s_set_%s' % (record, prop), set(), None, where)
    setter.rows = [Row('before', record_label, record_kind, None, 'A', {}, where),
                   Row('before', label, kind, None, 'V', second, where)]
    return [getter, setter]


def parse_table(path):
    entries = []
    accessors = None
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            where = '%s:%d' % (path, number)
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            words = shlex.split(line, posix=True)
            if words[0] == 'accessors':
                if len(words) != 4:
                    raise TableError('%s: accessors OBJECT "label" kind' % where)
                accessors = words[1:]
                continue
            if accessors is not None and words[0] not in ('before', 'after') \
                    and not words[0].startswith('VL_'):
                entries.extend(accessor_pair(accessors, words, where))
                continue
            accessors = None
            if words[0].startswith('VL_'):
                options = set()
                logged_as = None
                zero_first = None
                rest = words[1:]
                while rest:
                    word = rest.pop(0)
                    if word == 'logged-as' and rest:
                        logged_as = rest.pop(0)
                    elif word == 'zero-first' and rest:
                        zero_first = rest.pop(0)
                    elif word in ENTRY_OPTIONS:
                        options.add(word)
                    else:
                        raise TableError('%s: unknown option %s' % (where, word))
                entries.append(Entry(words[0], options, logged_as, where, zero_first))
                continue
            if words[0] not in ('before', 'after') or not entries:
                raise TableError('%s: expected an entry point or a row' % where)
            if len(words) < 4:
                raise TableError('%s: a row needs a label, a kind and a flag' % where)
            phase, label, kind = words[0], words[1], words[2]
            rest = words[3:]
            type_name = None
            if kind in ('opaque', 'null'):
                type_name = rest.pop(0)
            if not rest or rest[0] not in FLAGS:
                raise TableError('%s: missing flag' % where)
            flag = rest.pop(0)
            clauses = {}
            while rest:
                word = rest.pop(0)
                if word not in ROW_CLAUSES or not rest:
                    raise TableError('%s: unknown clause %s' % (where, word))
                clauses[word] = rest.pop(0)
            entries[-1].rows.append(Row(phase, label, kind, type_name, flag, clauses, where))
    return entries


def c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def expression(text, params, where):
    if '->' in text:
        # A text field of a record argument, within the field's size.
        record, field = text.split('->', 1)
        if record not in params:
            raise TableError('%s: %s is not a parameter' % (where, record))
        return ('vls::FieldText(%s != nullptr ? %s->%s : nullptr, sizeof %s->%s).c_str()'
                % (record, record, field, record, field))
    name = text.lstrip('*')
    if name not in params:
        raise TableError('%s: %s is not a parameter' % (where, name))
    if text.startswith('*'):
        return 'vls::pointee(%s)' % name
    return name


class Writer:
    def __init__(self, prototype, entry):
        self.prototype = prototype
        self.entry = entry
        self.params = prototype.param_names()
        self.guarded = False

    def reads_returned_pointer(self, row):
        """A record written from the pointer a cell argument returns."""
        if row.kind in ('opaque', 'null', 'void') or 'value' in row.clauses:
            return False
        name = self.value_of(row)
        declaration = dict((n, d) for d, n in self.prototype.params).get(name, '')
        return declaration.count('*') >= 2

    def value_of(self, row):
        if 'argument' in row.clauses:
            if row.clauses['argument'] >= len(self.params):
                raise TableError('%s: %s has no such argument' % (row.where, self.entry.name))
            return self.params[row.clauses['argument']]
        if 'value' in row.clauses:
            return expression(row.clauses['value'], self.params, row.where)
        return expression(row.base(), self.params, row.where)

    def array_of(self, row):
        return expression(row.clauses.get('of', row.base()), self.params, row.where)

    def row_lines(self, rows):
        lines = []
        i = 0
        while i < len(rows):
            row = rows[i]
            flag = FLAGS[row.flag]
            # Output rows read through returned pointers only after success:
            # a failed call may leave them as the caller had them.
            when = row.clauses.get('when', 'success')
            statuses = when[len('status:'):].split(',') if when.startswith('status:') else []
            if when not in ('success', 'failure', 'present') and not statuses:
                raise TableError('%s: only "when success", "when failure", "when present" '
                                 'or "when status:N,M" is known' % row.where)
            for status in statuses:
                if not re.fullmatch(r'-?[0-9]+', status):
                    raise TableError('%s: %s is not a status' % (row.where, status))
            after_failure = row.phase == 'after' and when == 'failure'
            after_present = when == 'present'
            after_statuses = row.phase == 'after' and bool(statuses)
            after_success = row.phase == 'after' and not (
                after_failure or after_present or after_statuses) and (
                row.indexed() or row.label.startswith('*') or self.reads_returned_pointer(row)
                or 'when' in row.clauses)
            if row.kind == 'string_pairs' and row.phase == 'after' and not after_failure:
                after_success = True
            if after_success or after_failure or after_statuses:
                self.guarded = True
            if row.kind == 'string_pairs':
                if not {'of', 'value', 'count'} <= set(row.clauses):
                    raise TableError('%s: a pair row needs of, value and count' % row.where)
                second = row.clauses['value']
                line = ('vls::trace_pairs<%s>(VLS_apitrace_string, %s, %s, %s, %s, %s);'
                        % (flag, c_string(row.label), self.array_of(row),
                           c_string(second.lstrip('*')),
                           expression(second, self.params, row.where),
                           expression(row.clauses['count'], self.params, row.where)))
            elif row.indexed():
                if 'count' not in row.clauses:
                    raise TableError('%s: an element row needs a count' % row.where)
                count = expression(row.clauses['count'], self.params, row.where)
                array = self.array_of(row)
                partner = rows[i + 1] if i + 1 < len(rows) else None
                if row.kind == 'lock_entries':
                    names = (expression(row.clauses['value'], self.params, row.where)
                             if 'value' in row.clauses else 'nullptr')
                    line = ('vls::trace_lock_entries<%s>(%s, %s, %s, %s);'
                            % (flag, c_string(row.label), array, names, count))
                elif row.kind == 'input_data':
                    line = ('vls::trace_input_data<%s>(%s, %s, %s, %s);'
                            % (flag, c_string(row.label), self.value_of(row), array, count))
                elif row.kind == 'null' and partner and partner.label == row.label:
                    line = ('vls::trace_elements_or_null<%s>(VLS_apitrace_%s, %s, %s, %s, %s);'
                            % (FLAGS[partner.flag], partner.kind, c_string(row.label),
                               c_string(row.type_name), array, count))
                    i += 1
                else:
                    line = ('vls::trace_elements<%s>(VLS_apitrace_%s, %s, %s, %s);'
                            % (flag, row.kind, c_string(row.label), array, count))
            elif 'entries' in row.clauses:
                # A list formatter of its own: the list and how many entries
                # to show (a number or what a parameter points at).
                count = row.clauses['entries']
                if not re.fullmatch(r'[0-9]+', count):
                    count = expression(count, self.params, row.where)
                line = ('VLS_apitrace_%s(%s, %s, %s, %s);'
                        % (row.kind, c_string(row.label), self.value_of(row), count, flag))
            elif 'bytes' in row.clauses:
                line = ('VLS_apitrace_bytes(%s, %s, %s, %s);'
                        % (c_string(row.label), self.value_of(row), row.clauses['bytes'], flag))
            elif row.kind == 'null':
                line = ('if (%s == nullptr) VLS_apitrace_null(%s, %s, %s);'
                        % (self.array_of(row), c_string(row.label), c_string(row.type_name), flag))
            elif row.kind == 'opaque':
                value = self.value_of(row)
                if row.label.startswith('*'):
                    value = 'vls::pointee(%s)' % row.base()
                line = ('VLS_apitrace_opaque(%s, %s, %s, %s);'
                        % (c_string(row.label), c_string(row.type_name), value, flag))
            else:
                deref = 'true' if row.label.startswith('*') else 'false'
                line = ('vls::trace_value<%s, %s>(VLS_apitrace_%s, %s, %s);'
                        % (flag, deref, row.kind, c_string(row.label), self.value_of(row)))
            guard = 'if (status == 0) ' if after_success else ''
            if after_failure:
                guard = 'if (status != 0) '
            if after_statuses:
                guard = 'if (%s) ' % ' || '.join('status == %s' % n for n in statuses)
            if after_present:
                guard = 'if (%s != nullptr) ' % expression(row.base(), self.params, row.where)
            lines.append(guard + line)
            i += 1
        return lines

    def lambda_text(self, lines, takes_status=False):
        if not lines:
            return 'vls::no_arguments'
        body = ''.join('\n        ' + line for line in lines)
        parameter = '(%s status)' % self.prototype.result if takes_status else ''
        return '[&]%s {%s\n      }' % (parameter, body)

    def write(self):
        """The entry point, and the out-of-line traced path it calls (or None)."""
        p = self.prototype
        entry = self.entry
        name = entry.name
        declaration = ', '.join(d for d, _ in p.params) or 'void'
        arguments = ', '.join(self.params)
        call = '%s_API(%s)' % (name, arguments)
        head = '%s %s(%s)\n{\n' % (p.result, name, declaration)
        if entry.zero_first is not None:
            if entry.zero_first not in self.params:
                raise TableError('%s: %s is not a parameter' % (entry.where, entry.zero_first))
            head += ('  if (%s != nullptr)\n    *%s = 0;\n'
                     % (entry.zero_first, entry.zero_first))
        void = p.result == 'void'
        flush_before = 'no-flush-before' not in entry.options
        if 'untraced' in entry.options:
            return head + ('  %s;\n}\n' % call if void else '  return %s;\n}\n' % call), None
        before = self.row_lines([r for r in entry.rows if r.phase == 'before'])
        after = self.row_lines([r for r in entry.rows if r.phase == 'after'])
        if void and self.guarded:
            raise TableError('%s: no status to guard outputs of a void call' % entry.where)
        logged = c_string(entry.logged_as or name)
        inputs = self.lambda_text(before)
        outputs = self.lambda_text(after, self.guarded)
        # The traced path stays out of line, so that an untraced call costs
        # only the test of the mode.
        path = 'traced_%s' % name
        path_head = ('[[gnu::noinline, gnu::cold]] %s %s(%s)\n{\n'
                     % (p.result, path, declaration))
        if void:
            body = ('vls::traced_void_call(\n      %s, %s,\n      [&] { %s; },\n      %s%s)'
                    % (logged, inputs, call, outputs, '' if flush_before else ', false'))
            if 'switch-off-after' in entry.options:
                body = '  if (%s)\n    VL_trace_off();\n' % body
            else:
                body = '  %s;\n' % body
            text = head + ('  if (!vls::tracing_calls()) [[likely]]\n    %s;\n'
                           '  else\n    %s(%s);\n}\n' % (call, path, arguments))
            return text, path_head + body + '}\n'
        result_line = ', false' if 'no-result' in entry.options else ''
        if not flush_before:
            result_line = ', %s, false' % ('false' if 'no-result' in entry.options else 'true')
        body = ('  return vls::traced_call(\n      %s, %s,\n      [&] { return %s; },\n      %s%s);\n'
                % (logged, inputs, call, outputs, result_line))
        if 'switch-on-after' in entry.options:
            # The first connection made while tracing is off may switch it on.
            text = head + ('  if (vls::tracing_calls())\n    return %s(%s);\n'
                           '  const %s status = %s;\n'
                           '  if (status == 0)\n    VLS_trace_on_by_variable();\n'
                           '  return status;\n}\n' % (path, arguments, p.result, call))
        else:
            text = head + ('  if (!vls::tracing_calls()) [[likely]]\n    return %s;\n'
                           '  return %s(%s);\n}\n' % (call, path, arguments))
        return text, path_head + body + '}\n'


def generate(table_path, prototypes, output_dir):
    module = os.path.basename(table_path)[:-len('.trace')]
    entries = parse_table(table_path)
    headers = set()
    entry_points = []
    paths = []
    for entry in entries:
        prototype = prototypes.get(entry.name)
        if prototype is None:
            raise TableError('%s: no %s_API is declared' % (entry.where, entry.name))
        headers.add(prototype.header)
        entry_point, path = Writer(prototype, entry).write()
        entry_points.append(entry_point)
        if path is not None:
            paths.append(path)
    text = ('// Generated from %s.trace by generate_entry_points.py: do not edit.\n'
            '#include "trace/traced_call.h"\n'
            '#include "trace/traced_values.h"\n' % module)
    if any('bytes' in row.clauses for entry in entries for row in entry.rows):
        text += '#include "connection/traced/traced_bytes.h"\n'
    if any(row.kind == 'lock_entries' for entry in entries for row in entry.rows):
        text += '#include "connection/traced/traced_lock_entries.h"\n'
    text += ''.join('#include "%s"\n' % h for h in sorted(headers))
    text += '\nnamespace\n{\n\n' + '\n'.join(paths) + '\n} // namespace\n'
    text += '\nextern "C" {\n\n' + '\n'.join(entry_points) + '\n} // extern "C"\n'
    target = os.path.join(output_dir, module + '_trace.cpp')
    old = None
    if os.path.exists(target):
        with open(target, encoding='utf-8') as f:
            old = f.read()
    if old != text:
        with open(target, 'w', encoding='utf-8') as f:
            f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--headers', required=True)
    parser.add_argument('--output', required=True)
    parser.add_argument('tables', nargs='+')
    args = parser.parse_args()
    os.makedirs(args.output, exist_ok=True)
    prototypes = read_prototypes(args.headers)
    try:
        for table in args.tables:
            generate(table, prototypes, args.output)
    except TableError as error:
        print('error: %s' % error, file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
