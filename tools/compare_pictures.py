#!/usr/bin/env python3
"""Compares two PAM pictures channel by channel: exit 0 when no channel differs by more than
the tolerance (in steps of the file's own scale)."""
import sys


def read_pam(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    header = dict(line.split(b" ", 1) for line in data[:end].splitlines()[1:-1])
    width, height, maxval = int(header[b"WIDTH"]), int(header[b"HEIGHT"]), int(header[b"MAXVAL"])
    body = data[end:]
    if maxval > 255:
        values = [body[i] << 8 | body[i + 1] for i in range(0, len(body), 2)]
    else:
        values = list(body)
    return width, height, maxval, values


def main():
    if len(sys.argv) < 3:
        print("usage: compare_pictures.py A.pam B.pam [tolerance]")
        return 2
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    a, b = read_pam(sys.argv[1]), read_pam(sys.argv[2])
    if a[:3] != b[:3]:
        print("sizes or depths differ: %s %s" % (a[:3], b[:3]))
        return 1
    worst = max((abs(x - y) for x, y in zip(a[3], b[3])), default=0)
    differing = sum(1 for x, y in zip(a[3], b[3]) if x != y)
    print("largest difference %d, %d channels differ" % (worst, differing))
    return 0 if worst <= tolerance else 1


if __name__ == "__main__":
    sys.exit(main())
