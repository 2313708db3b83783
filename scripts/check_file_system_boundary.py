#!/usr/bin/env python3
"""Boundary check: only the platform layer calls the system for files.

Every other C and C++ source reaches files and folders through
platform/file_system.h (which tests can replace, to make a chosen call fail).
This check lists each direct call of open, read, write, rename, unlink,
opendir, readdir, stat and their kin outside the places allowed below.

Usage: check_file_system_boundary.py SOURCE_DIR
Exit status 0 when there is no such call, 1 otherwise (each one printed).
"""
import os
import pathlib
import re
import sys

SOURCE_EXT = ('.cpp', '.cc', '.h', '.inc')
# Folders whose sources may call the system: the platform layer itself, and
# what is not the runtime (tests, benchmarks and fuzz harnesses compare with
# or set up real files).
ALLOWED_DIRS = ('platform', 'tests', 'bench', 'fuzz', 'build', '.git', '.ci')
ALLOWED_FILES = {
    # The settings region is shared memory (shm_open, mmap, locks), not files.
    'settings_library/shared_region.cpp',
    # corvane's worker processes: fork, pipes and their descriptors, not
    # files (the one file they spill to is made through the interface).
    'tools/jobs.cpp',
}
# Folders still on their way onto the interface.
PENDING_DIRS = ()

CALLS = ('open', 'openat', 'read', 'pread', 'write', 'pwrite', 'close', 'rename', 'renameat2', 'unlink',
         'link', 'symlink', 'readlink', 'realpath', 'opendir', 'readdir', 'closedir', 'stat', 'lstat', 'fstat',
         'fstatat', 'statvfs', 'fsync', 'ftruncate', 'fchmod', 'chmod', 'utimensat', 'mkdir', 'rmdir',
         'mkostemp', 'mkstemp', 'getcwd', 'fopen')
# A call of the C function, not of a member and not the end of a longer name.
CALL_RE = re.compile(r'(?<![\w.>])(?:::)?(' + '|'.join(CALLS) + r')\s*\(')
OTHER_RE = re.compile(r'std::(?:filesystem|ifstream|ofstream|fstream)\b')


def code_lines(text):
    """The lines of a source with comments and string literals blanked."""
    text = re.sub(r'/\*.*?\*/', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text, flags=re.S)
    for line in text.split('\n'):
        line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
        yield line.split('//', 1)[0]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
    faults = []
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        top = rel_dir.split(os.sep)[0]
        if top in ALLOWED_DIRS or top in PENDING_DIRS:
            dirnames[:] = []
            continue
        for name in sorted(filenames):
            if not name.endswith(SOURCE_EXT):
                continue
            rel = os.path.normpath(os.path.join(rel_dir, name))
            if rel in ALLOWED_FILES:
                continue
            text = pathlib.Path(root, rel).read_text(encoding='utf-8', errors='replace')
            lines = list(code_lines(text))
            code = '\n'.join(lines)
            # A name this file also uses other than as a call (a parameter
            # `read`, say) is its own there, unless a call says :: first.
            local = {n for n in CALLS if re.search(r'(?<![\w.>:])' + n + r'\b(?!\s*\()', code)}
            for number, line in enumerate(lines, 1):
                m = next((c for c in CALL_RE.finditer(line)
                          if c.group(0).startswith('::') or c.group(1) not in local), None)
                m = m or OTHER_RE.search(line)
                if m:
                    faults.append(f'{rel}:{number}: calls {m.group(0).rstrip("(").strip()} directly; '
                                  'use platform/file_system.h')
    for f in faults:
        print(f)
    print(f'file-system boundary check: {len(faults)} direct calls')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
