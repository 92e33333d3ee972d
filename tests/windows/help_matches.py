#!/usr/bin/env python3
"""Whether a screenshot of the game's picture shows a page of the help.

SHOT is the picture as shown (raw RGB, SCALE times 800x600, nearest), PAGE the
page as the runner draws it (raw RGB, 800x600; its panel colour marks the
pixels the game shows through). The page's own pixels must be shown as they
are, the panel's as the panel laid over some game picture. Exits 0 when no
more than a thousandth of the pixels differ; prints how many did.
  help_matches.py SHOT PAGE SCALE
"""
import sys

WIDTH, HEIGHT = 800, 600
PANEL = (0x08, 0x1E, 0x42)
ALPHA = 0xE0


def main(shot_path, page_path, scale):
    shot = open(shot_path, 'rb').read()
    page = open(page_path, 'rb').read()
    if len(page) != WIDTH * HEIGHT * 3 or len(shot) != WIDTH * HEIGHT * 3 * scale * scale:
        print('help_matches: a picture of the wrong size')
        return 2
    low = [c * ALPHA // 255 - 2 for c in PANEL]
    high = [(c * ALPHA + 255 * (255 - ALPHA)) // 255 + 2 for c in PANEL]
    wrong = 0
    for y in range(HEIGHT):
        row = (y * scale + scale // 2) * WIDTH * scale
        for x in range(WIDTH):
            p = (y * WIDTH + x) * 3
            s = (row + x * scale + scale // 2) * 3
            want, got = page[p:p + 3], shot[s:s + 3]
            if tuple(want) == PANEL:
                ok = all(low[i] <= got[i] <= high[i] for i in range(3))
            else:
                ok = all(abs(want[i] - got[i]) <= 3 for i in range(3))
            wrong += not ok
    print('help_matches: %d of %d pixels differ' % (wrong, WIDTH * HEIGHT))
    return 0 if wrong * 1000 <= WIDTH * HEIGHT else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3])))
