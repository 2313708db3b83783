#!/usr/bin/env python3
"""Writes the seed inputs of the stored-data harnesses:
lists/ for fuzz_stored_lists (first byte picks the reader), records/ for
fuzz_stored_records, catalogue/ for fuzz_string_catalogue."""
import os
import shutil
import struct

here = os.path.dirname(os.path.abspath(__file__))


def i32(v):
    return struct.pack('<i', v)


def wstr(s):
    b = s.encode('utf-16-le')
    return i32(len(b) // 2) + b


def put(folder, name, data):
    os.makedirs(os.path.join(here, folder), exist_ok=True)
    with open(os.path.join(here, folder, name), 'wb') as f:
        f.write(data)


sections = i32(2) + i32(10) + wstr('one') + i32(50) + wstr('two\u00e9')
header = i32(37) + i32(0) * 3 + bytes([14]) + b'Section List32' + bytes(26)
old_rec = i32(1) + i32(4) + i32(255) + i32(0xFF00) + i32(-5) + i32(0x1FFFFFFF) + bytes([3, 0, 0, 0])
rec = old_rec + bytes([1, 0, 2, 1, 2, 1, 0, 0]) + i32(0) * 9
put('lists', 'sections', bytes([0]) + sections)
put('lists', 'section_file', bytes([1]) + header + sections)
put('lists', 'fonts_v20', bytes([2 + 4 * 20]) + i32(2) + i32(3) + rec + rec)
put('lists', 'fonts_v19', bytes([2 + 4 * 19]) + i32(2) + old_rec + old_rec)
put('lists', 'strings_wide', bytes([3]) + i32(-2) + wstr('alpha') + wstr('\u03b2'))
put('lists', 'strings_short', bytes([3]) + i32(2) + b'\x03abc\x00')

marker = bytearray(496)
marker[0:10] = '<text'.encode('utf-16-le')
marker[162] = 29
marker[324] = ord('>')
marker[488] = 5
marker[493] = 1
put('records', 'marker_w', bytes(marker))
put('records', 'font', rec)
put('records', 'text', '<*>,[*]a*b?c<Enter>"*"x'.encode('utf-16-le'))

shutil.copy(os.path.join(here, '..', '..', 'tests', 'platform', 'fixtures', 'catalogue', 'pt.mo'),
            os.path.join(here, 'catalogue', 'pt.mo') if os.path.isdir(os.path.join(here, 'catalogue'))
            else (os.makedirs(os.path.join(here, 'catalogue')) or os.path.join(here, 'catalogue', 'pt.mo')))
