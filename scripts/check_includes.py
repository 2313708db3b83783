#!/usr/bin/env python3
"""Layering check: every #include "x/y.h" of a project header must be allowed.

A module (cv_module() in a folder's CMakeLists.txt) may include the headers of
its own folder and of the folders of the modules it builds on (its DEPS and
theirs), and no others.  A stand-alone library (cv_standalone_library()) is held to the same
rule through the private copies it links.  A test, fuzz harness, benchmark or
program may include its own folder's headers, the headers of the tests/
folders it lives under, and the headers of every module it links, with their
dependencies.  The public C headers of the two stand-alone libraries may be
included by any program (programs load those libraries by name).

Usage: check_includes.py SOURCE_DIR [--verbose]
Exit status 0 when every include is allowed, 1 otherwise (each fault printed).
"""
import os
import pathlib
import re
import sys

SOURCE_EXT = ('.cpp', '.cc', '.h', '.inc')
MODULE_KEYWORDS = {'PACK', 'PRIVATE_COPY', 'SOURCES', 'DEPS', 'EXTERNAL', 'VERSION_SCRIPT', 'LIBS',
                   'PRIVATE', 'PUBLIC', 'INTERFACE'}
PUBLIC_LIBRARY_HEADERS = {'settings_library/cairn7.h', 'settings_library/cairn7_tables.inc',
                          'lemmatiser_library/lemmatiser.h'}
# Packs: the module lists come from the cv_module() PACK arguments.
PACK_TARGETS = {'CV7GeneralRuntimePack1': 'Pack1', 'CV7GeneralRuntimePack2': 'Pack2',
                'CV7StyledListboxPack': 'StyledListboxPack',
                'CV7AdvProgressBarPack': 'AdvProgressBarPack'}
SKIP_DIRS = {'.git', 'build', '.ci'}
INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_text(path):
    return pathlib.Path(path).read_text(encoding='utf-8', errors='replace')


def calls(text, name):
    """Yields the argument tokens of every call NAME(...) in a CMake text."""
    for m in re.finditer(r'\b' + name + r'\s*\(', text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {'(': 1, ')': -1}.get(text[i], 0)
            i += 1
        body = re.sub(r'#[^\n]*', '', text[m.end():i - 1])
        yield body.split()


def section(tokens, key):
    out, on = [], False
    for t in tokens:
        if t in MODULE_KEYWORDS:
            on = t == key
            continue
        if on:
            out.append(t)
    return out


def strip_private(n):
    return n[:-len('_private')] if n.endswith('_private') else n


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
    verbose = '--verbose' in sys.argv
    modules = {}        # name -> {'dir', 'deps', 'pack'}
    folder_owner = {}   # folder -> module name
    programs = []       # (folder, sources, libs)
    object_libraries = {}  # add_library(NAME OBJECT ...) -> its folder

    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if d not in SKIP_DIRS]
        if 'CMakeLists.txt' not in filenames:
            continue
        rel = os.path.relpath(dirpath, root)
        rel = '' if rel == '.' else rel
        text = read_text(os.path.join(dirpath, 'CMakeLists.txt'))
        for toks in calls(text, 'cv_module'):
            name = toks[0]
            pack = section(toks, 'PACK')
            modules[name] = {'dir': rel, 'deps': [strip_private(d) for d in section(toks, 'DEPS')],
                             'pack': pack[0] if pack else None}
            if rel in folder_owner:
                print(f'{rel}: holds two modules, {folder_owner[rel]} and {name}')
                return 1
            folder_owner[rel] = name
        for toks in calls(text, 'cv_standalone_library'):
            name = toks[0]
            deps = [strip_private(d) for d in section(toks, 'DEPS')]
            if rel in folder_owner:  # the library's own module lives beside its exports
                modules[folder_owner[rel]]['deps'] = sorted(set(modules[folder_owner[rel]]['deps']) | set(deps))
            else:
                modules[name] = {'dir': rel, 'deps': deps, 'pack': None}
                folder_owner[rel] = name
        links = {}
        for toks in calls(text, 'target_link_libraries'):
            links.setdefault(toks[0], []).extend(t for t in toks[1:] if t not in MODULE_KEYWORDS)
        for toks in list(calls(text, 'cv_test')) + list(calls(text, 'cv_fuzzer')):
            programs.append((rel, section(toks, 'SOURCES'), section(toks, 'LIBS')))
        for toks in calls(text, 'add_library'):
            if len(toks) > 1 and toks[1] == 'OBJECT':
                object_libraries[toks[0]] = rel
        for toks in calls(text, 'add_executable'):
            programs.append((rel, [t for t in toks[1:] if t not in MODULE_KEYWORDS], links.get(toks[0], [])))

    def closure(names):
        seen, todo = set(), list(names)
        while todo:
            n = todo.pop()
            n = strip_private(n)
            if n in PACK_TARGETS:
                todo.extend(m for m, v in modules.items() if v['pack'] == PACK_TARGETS[n])
                continue
            if n in seen or n not in modules:
                continue
            seen.add(n)
            todo.extend(modules[n]['deps'])
        return seen

    faults = []

    def check(path, allowed_dirs, extra_ok=()):
        text = read_text(os.path.join(root, path))
        for m in INCLUDE_RE.finditer(text):
            inc = m.group(1)
            if '/' not in inc:
                if os.path.exists(os.path.join(root, os.path.dirname(path), inc)):
                    continue  # a header beside the file
                faults.append(f'{path}: "{inc}" is not a project path (write it from the top folder)')
                continue
            if not os.path.exists(os.path.join(root, inc)):
                continue  # generated or not a project header
            folder = os.path.dirname(inc)
            if folder in allowed_dirs or inc in extra_ok:
                continue
            line = text.count('\n', 0, m.start()) + 1
            faults.append(f'{path}:{line}: includes "{inc}", which its module may not use')

    # Module sources: own folder plus the modules it builds on.
    for name, mod in modules.items():
        allowed = {mod['dir']} | {modules[d]['dir'] for d in closure(mod['deps'])}
        d = os.path.join(root, mod['dir'])
        for f in sorted(os.listdir(d)):
            if f.endswith(SOURCE_EXT):
                check(os.path.join(mod['dir'], f), allowed)
        if verbose:
            print(f'{name} ({mod["dir"]}): {sorted(allowed)}')

    # Tests, harnesses, benchmarks and programs: what they link.
    for folder, sources, libs in programs:
        mods = closure(libs)
        allowed = {modules[m]['dir'] for m in mods} | {folder}
        parts = folder.split('/')
        allowed |= {'/'.join(parts[:i]) for i in range(1, len(parts) + 1) if parts[0] == 'tests'}
        for s in sources:  # a program that compiles a folder's sources may use its headers
            if s.startswith('${PROJECT_SOURCE_DIR}/'):
                allowed.add(os.path.dirname(s[len('${PROJECT_SOURCE_DIR}/'):]))
            m = re.fullmatch(r'\$<TARGET_OBJECTS:([^>]+)>', s)
            if m and m.group(1) in object_libraries:  # ... and so may one that links its objects
                allowed.add(object_libraries[m.group(1)])
        for s in sources:
            if '$' in s or not s.endswith(SOURCE_EXT):
                continue
            p = os.path.normpath(os.path.join(folder, s)) if not os.path.isabs(s) else os.path.relpath(s, root)
            if os.path.exists(os.path.join(root, p)):
                check(p, allowed, PUBLIC_LIBRARY_HEADERS)

    for f in faults:
        print(f)
    print(f'include check: {len(modules)} modules, {len(programs)} programs, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
