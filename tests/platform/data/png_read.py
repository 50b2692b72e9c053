#!/usr/bin/env python3
# Reads an 8-bit RGB or palette PNG with nothing but zlib, checking every
# chunk's CRC, and writes its pixels as raw RGB bytes:
#   png_read.py FILE.png OUT.rgb   (prints "WIDTH HEIGHT COLOUR_TYPE")
import struct
import sys
import zlib


def main():
    data = open(sys.argv[1], 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
    pos, idat, palette, width = 8, b'', None, None
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        crc, = struct.unpack('>I', data[pos + 8 + n:pos + 12 + n])
        assert zlib.crc32(kind + body) == crc, 'crc of ' + kind.decode()
        if kind == b'IHDR':
            width, height, depth, ctype, comp, filt, inter = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and ctype in (2, 3) and (comp, filt, inter) == (0, 0, 0)
        elif kind == b'PLTE':
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
        pos += 12 + n
    bpp = 3 if ctype == 2 else 1
    stride = width * bpp
    raw = zlib.decompress(idat)
    assert len(raw) == (stride + 1) * height, 'image data length'
    out, prev = bytearray(), bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            else:
                assert f == 0, 'filter type'
        prev = line
        out += line if ctype == 2 else b''.join(palette[i] for i in line)
    open(sys.argv[2], 'wb').write(out)
    print(width, height, ctype)


main()
