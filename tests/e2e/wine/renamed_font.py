"""A copy of a TrueType font under another family name, for a test to install a face that the
prefix lacks (the font's glyphs stay as they are)."""

import struct


def _checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def _name_table(family):
    names = {1: family, 2: "Regular", 3: family + " Regular", 4: family,
             6: family.replace(" ", "")}
    records, strings = [], b""
    for platform, encoding, language, encode in ((1, 0, 0, lambda s: s.encode("latin-1")),
                                                 (3, 1, 0x409, lambda s: s.encode("utf-16-be"))):
        for name_id, text in sorted(names.items()):
            data = encode(text)
            records.append(struct.pack(">6H", platform, encoding, language, name_id, len(data),
                                       len(strings)))
            strings += data
    header = struct.pack(">3H", 0, len(records), 6 + 12 * len(records))
    return header + b"".join(records) + strings


def renamed_font(source, target, family):
    with open(source, "rb") as file:
        font = file.read()
    version, count = struct.unpack(">IH", font[:6])
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        tables[tag] = font[offset:offset + length]
    tables[b"name"] = _name_table(family)
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"  # checkSumAdjustment, set below
    tables[b"head"] = bytes(head)

    tags = sorted(tables)
    power = 1 << (len(tags).bit_length() - 1)
    directory = struct.pack(">IHHHH", version, len(tags), power * 16, power.bit_length() - 1,
                            len(tags) * 16 - power * 16)
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, _checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    out = bytearray(directory + body)
    head_offset = offset + body.index(tables[b"head"])
    adjustment = (0xB1B0AFBA - _checksum(bytes(out))) & 0xFFFFFFFF
    out[head_offset + 8:head_offset + 12] = struct.pack(">I", adjustment)
    with open(target, "wb") as file:
        file.write(out)
