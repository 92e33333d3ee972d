#!/usr/bin/env python3
"""The longest time between the starts of two frames of a recording.

Each frame's start is the first clock reading after its frame record; a
frame that waited (a message box, the help) shows as a long gap before the
next one. Prints "frames=N longest_ms=G after_frame=K".
  frame_gaps.py FILE
"""
import sys


def main(path):
    data = open(path, 'rb').read()
    at = 0

    def take(n):
        nonlocal at
        if at + n > len(data):
            raise ValueError('the recording ends inside a record')
        chunk = data[at:at + n]
        at += n
        return chunk

    def varint():
        value, shift = 0, 0
        while True:
            b = take(1)[0]
            value |= (b & 0x7F) << shift
            shift += 7
            if b < 0x80:
                return value

    def svarint():
        v = varint()
        return (v >> 1) ^ -(v & 1)

    if take(8) != b'SIRECORD':
        raise ValueError('not a recording')
    take(2)
    take(take(1)[0])
    take(4 + 1 + 8 + 4 + 680 + 4)
    clock = 0
    starts = []
    frame_open = False
    while at < len(data):
        tag = chr(take(1)[0])
        if tag == 'F':
            frame_open = True
        elif tag == 'N':
            pass
        elif tag == 'M':
            take(1)
            varint()
            varint()
        elif tag in 'TW':
            clock += svarint()
            if frame_open:
                starts.append(clock)
                frame_open = False
        elif tag == 'A':
            take(1)
        elif tag == 'S':
            take(1)
            varint()
        elif tag in 'DE':
            varint()
            svarint()
            svarint()
            varint()
            varint()
            take(13 * 4 + 4)
            if tag == 'E':
                break
        else:
            raise ValueError('an unknown record %r at byte %d' % (tag, at - 1))
    gaps = [(b - a, i + 1) for i, (a, b) in enumerate(zip(starts, starts[1:]))]
    longest, after = max(gaps) if gaps else (0, 0)
    print('frames=%d longest_ms=%d after_frame=%d' % (len(starts), longest, after))


if __name__ == '__main__':
    main(sys.argv[1])
