#!/usr/bin/env python3
"""Prints what Python's configparser reads in a form state file.

Usage: ini_view.py FILE
The file is UTF-16 with a byte-order mark.  Each key comes out as one line
"section|key|value", sections and keys in file order.

The state files keep list entries under keys such as "[v0]"; configparser's
default section pattern would take the line "[v0]=text" for a section header,
so the pattern is anchored at the end of the line, as the files' own grammar
has it (a section header is a line whose first "]" is its last character).
strict mode makes a repeated section or key an error.
"""
import configparser
import re
import sys


def main():
    data = open(sys.argv[1], 'rb').read()
    if not data.startswith(b'\xff\xfe'):
        sys.exit('not UTF-16LE with a byte-order mark')
    cp = configparser.ConfigParser(interpolation=None, strict=True, delimiters=('=',),
                                   comment_prefixes=(';',), empty_lines_in_values=False)
    cp.SECTCRE = re.compile(r'\[(?P<header>[^\]]+)\]\s*\Z')
    cp.optionxform = str
    cp.read_string(data.decode('utf-16'))
    out = []
    for s in cp.sections():
        for k, v in cp[s].items():
            out.append('%s|%s|%s\n' % (s, k, v))
    sys.stdout.buffer.write(''.join(out).encode('utf-8'))


if __name__ == '__main__':
    main()
