#!/usr/bin/env python3
"""Writes <build>/self_contained/build.ninja, whose run checks that every source and header of ours
compiles on its own, with the flags its target compiles it with (compile_commands.json).

    python3 scripts/self_contained_ninja.py <build folder>

A target compiled in batches hands each file the includes and the file-local names of the files
before it in its batch, so a file that leans on them builds there and breaks once a new file shifts
the batches. The check is a syntax pass (no code generated), run after the build so that the
targets' generated headers exist. The first file of a batch is compiled on its own by the build
already; every other file of a batch is compiled alone here.

Parsing the same heavy headers (the test fixtures, Qt, GoogleTest) for every file alone is what the
pass costs, so it is done once per target and header: a header that at least kMinGroup sources of a
target include is compiled alone into a precompiled header, and those sources are compiled with it
in place of their own include of it. This changes nothing of what a source sees: the header is one
the source includes itself among the includes it opens with (before any other line), and the
precompiled header is that header compiled alone, with the source's own flags (which checks the
header too). Only the place of one include among the source's opening includes moves, which a
header that compiles on its own does not notice.

A header that no source compiled here without a precompiled header includes first, and that is not
compiled into a precompiled header, is checked in a unit of its own, with the flags of a file that
includes it.

The pass uses clang when it is installed (its precompiled headers load lazily, which is what makes
them pay; the build's own compiler without them otherwise). It reports errors only: warnings are
the build's business, under its own compiler.
"""

import json
import os
import re
import shlex
import shutil
import sys
from collections import Counter, defaultdict

kMinGroup = 3  # a precompiled header costs about what two sources alone cost

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
ANGLED = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.M)


def read(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return f.read()


class Tree:
    def __init__(self, source):
        self.source = source
        self._closure = {}

    def resolve(self, includer, name):
        """A quoted include of `includer`, as its include paths find it: beside it, from the source
        root or from tests/."""
        for base in (os.path.dirname(includer), self.source, os.path.join(self.source, 'tests')):
            p = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(p):
                return p
        return None

    def quoted(self, path):
        return [h for h in (self.resolve(path, n) for n in QUOTED.findall(read(path))) if h and h.endswith('.h')]

    def opening_headers(self, path):
        """Our headers among the includes a source opens with, before any other line."""
        found = []
        for line in read(path).splitlines():
            s = line.strip()
            if not s or s.startswith('//') or re.match(r'#\s*pragma\s+once\b', s):
                continue
            m = INCLUDE.match(s)
            if not m:
                break
            if m.group(1) == '"':
                h = self.resolve(path, m.group(2))
                if h and h.endswith('.h'):
                    found.append(h)
        return found

    def first_header(self, path):
        """Our header a source includes before anything else, if it does."""
        for line in read(path).splitlines():
            m = INCLUDE.match(line)
            if m:
                return self.resolve(path, m.group(2)) if m.group(1) == '"' else None
        return None

    def weight(self, header):
        """What parsing a header costs, roughly: the files it brings in, ours and the system's."""
        return len(self.closure(header)[0]) + len(self.closure(header)[1])

    def closure(self, header):
        """Our headers a header brings in (itself too), and the system's it names."""
        if header not in self._closure:
            seen, system, todo = set(), set(), [header]
            while todo:
                h = todo.pop()
                if h in seen:
                    continue
                seen.add(h)
                text = read(h)
                system.update(ANGLED.findall(text))
                todo.extend(x for x in (self.resolve(h, n) for n in QUOTED.findall(text)) if x)
            self._closure[header] = (seen, system)
        return self._closure[header]


def compiler_flags(command, clang):
    """The command without its output and input; for clang, without the warnings' options (the
    build's compiler checks those) and the build's compiler's own."""
    args = shlex.split(command)
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ('-o', '-c'):
            skip = True
            continue
        out.append(a)
    if clang:
        out[0] = clang
        out = [a for a in out if not (a.startswith('-W') or a in ('-g', '-g1', '-g3'))] + ['-w']
    return out


def ninja_escape(s):
    return s.replace('$', '$$').replace(':', '$:').replace(' ', '$ ')


def stamp_name(source, path):
    return re.sub(r'[/.]', '_', os.path.relpath(path, source))


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: self_contained_ninja.py <build folder>')
    build = os.path.abspath(sys.argv[1])
    source = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
    out = os.path.join(build, 'self_contained')
    clang = shutil.which('clang++')
    tree = Tree(source)

    with open(os.path.join(build, 'compile_commands.json')) as f:
        db = json.load(f)

    checked = []       # sources compiled alone here
    alone = []         # sources the build itself compiles alone
    flags = {}         # file -> (directory, flags)
    for entry in db:
        file, directory = entry['file'], entry['directory']
        command = entry.get('command') or shlex.join(entry['arguments'])
        if not re.search(r'c\+\+|g\+\+|clang', shlex.split(command)[0]):
            continue  # C sources
        if re.search(r'/Unity/unity_[0-9]+_cxx\.cxx$', file):
            members = re.findall(r'^#include "(.*)"$', read(file), re.M)
            alone.append(members[0])
            checked.extend(members[1:])
        elif file.startswith(build + '/') or not file.startswith(source + '/'):
            continue  # generated
        else:
            members = [file]
            alone.append(file)
        for m in members:
            flags[m] = (directory, compiler_flags(command, clang))
    checked = list(dict.fromkeys(checked))

    # Every header reached from a source takes the flags of the first file that reaches it.
    first_included = {}
    todo = checked + alone
    seen = set()
    while todo:
        f = todo.pop(0)
        if f in seen:
            continue
        seen.add(f)
        if not f.endswith('.h'):
            h = tree.first_header(f)
            if h and h.endswith('.h'):
                first_included[f] = h
        for h in tree.quoted(f):
            if h not in flags:
                flags[h] = flags[f]
                todo.append(h)

    # Precompiled headers: per target (its flags), the header most worth sharing among the files
    # compiled alone here, over and over. A header never takes one that brings it in (it would be
    # read before its own unit starts).
    groups = {}  # (flags key, header) -> files
    pch_of = {}
    if clang:
        by_target = defaultdict(list)
        for f in checked + [h for h in flags if h.endswith('.h')]:
            by_target[shlex.join(flags[f][1])].append(f)
        for key, files in by_target.items():
            left = {f: {h for h in tree.opening_headers(f) if f not in tree.closure(h)[0]} for f in files}
            while True:
                count = Counter(h for hs in left.values() for h in hs)
                candidates = [h for h, n in count.items() if n >= kMinGroup]
                if not candidates:
                    break
                best = max(candidates, key=lambda h: (tree.weight(h) * count[h], h))
                members = sorted(f for f, hs in left.items() if best in hs)
                groups[(key, best)] = members
                for f in members:
                    pch_of[f] = best
                    del left[f]

    # Headers compiled alone: the ones precompiled, and those a source compiled here without a
    # precompiled header includes before anything else.
    covered = {first_included[f] for f in checked + alone if f in first_included and f not in pch_of}
    covered.update(h for _, h in groups)

    os.makedirs(os.path.join(out, 'pch'), exist_ok=True)
    lines = ['# Generated by scripts/self_contained_ninja.py']
    lines += ['rule source',
              '  command = cd $dir && $flags -fsyntax-only $pch -MD -MT $out -MF $out.d $in && touch $out',
              '  depfile = $out.d', '  deps = gcc', '  description = alone: $in',
              'rule header',
              '  command = cd $dir && $flags -fsyntax-only $pch -MD -MT $out -MF $out.d -x c++ -include $in /dev/null'
              ' && touch $out',
              '  depfile = $out.d', '  deps = gcc', '  description = alone: $in',
              'rule pch',
              '  command = cd $dir && $flags -MD -MT $out -MF $out.d -x c++-header $in -o $out',
              '  depfile = $out.d', '  deps = gcc', '  description = alone, precompiled: $header']

    def entry(rule, path, inputs, extra=()):
        return [f'build {ninja_escape(path)}: {rule} {inputs}'] + [f'  {k} = {v}' for k, v in extra]

    stamps = []
    pch_file = {}
    for (key, header), members in sorted(groups.items()):
        directory, fl = flags[members[0]]
        name = f'{stamp_name(source, header)}_{len(pch_file)}'
        stub = os.path.join(out, 'pch', name + '.h')
        text = f'#include "{header}"\n'
        if not os.path.exists(stub) or read(stub) != text:
            with open(stub, 'w') as f:
                f.write(text)
        pch = stub + '.pch'
        pch_file[(key, header)] = pch
        lines += entry('pch', pch, ninja_escape(stub),
                       [('dir', directory), ('flags', shlex.join(fl).replace('$', '$$')),
                        ('header', os.path.relpath(header, source))])
        stamps.append(ninja_escape(pch))

    n_sources = n_headers = 0
    orphans = []
    headers = sorted(os.path.join(d, n) for d, _, ns in os.walk(source) for n in ns if n.endswith('.h'))
    headers = [h for h in headers if not re.match(re.escape(source) + r'/(build[^/]*|fuzz|\.git)/', h)
               and not h.startswith(build + '/')]
    for f in checked + headers:
        pch = ''
        implicit = ''
        if f.endswith('.h'):
            if f in covered:
                continue
            if f not in flags:
                orphans.append(f)
                continue
            rule = 'header'
            n_headers += 1
        else:
            rule = 'source'
            n_sources += 1
        if f in pch_of:
            p = pch_file[(shlex.join(flags[f][1]), pch_of[f])]
            pch = '-include-pch ' + shlex.quote(p)
            implicit = ' | ' + ninja_escape(p)
        directory, fl = flags[f]
        ok = os.path.join(out, stamp_name(source, f) + '.ok')
        lines += entry(rule, ok, ninja_escape(f) + implicit,
                       [('dir', directory), ('flags', shlex.join(fl).replace('$', '$$')),
                        ('pch', pch.replace('$', '$$'))])
        stamps.append(ninja_escape(ok))
    lines.append('build all: phony ' + ' '.join(stamps))
    lines.append('default all')
    text = '\n'.join(lines) + '\n'
    target = os.path.join(out, 'build.ninja')
    if not os.path.exists(target) or read(target) != text:
        with open(target, 'w') as f:
            f.write(text)
    print(f'-- Self-containment: {n_sources} batched sources and {n_headers} headers not included first by '
          f'a source, {sum(1 for f in pch_of if f not in covered)} of them with one of {len(groups)} '
          f'precompiled headers'
          + ('' if clang else '; clang++ not found, compiled with the build\'s compiler'))
    for o in orphans:
        print(f'--   not included by any source, not checked: {os.path.relpath(o, source)}')


if __name__ == '__main__':
    main()
