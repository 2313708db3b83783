#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_progress_format beside this script.

Layout of an input: value (float32), Max (int32), client width and height
(int16 each), position, Level1Perc, Level2Perc, flags (one byte each), then
the caption format as UTF-16LE.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = {
    'percent': (50.0, 100, 102, 18, 70, 70, 90, 0x10, ''),
    'value_of_max': (37.5, 200, 200, 20, 58, 70, 90, 0x02, '%.1f of %.0f'),
    'indexed': (3.25, 10, 120, 24, 40, 70, 90, 0x42, '%1:.0f/%0:.2f'),
    'stacked_vertical': (95.0, 100, 18, 102, 115, 70, 90, 0x05, '%n'),
    'infinite': (0.0, 100, 102, 18, 0, 70, 90, 0x0A, ''),
    'refused': (1.0, 2, 64, 16, 30, 90, 70, 0x80, '%s %d %*f %2:f'),
    'wide': (1e30, 2147483647, 2047, 2047, 255, 200, 10, 0xFF, '%0:64.18f' * 20),
}
for name, (value, mx, w, h, pos, l1, l2, flags, fmt) in SEEDS.items():
    data = struct.pack('<fihhBBBB', value, mx, w, h, pos, l1 & 0xFF, l2 & 0xFF, flags) + fmt.encode('utf-16-le')
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)
