"""pack_records.py IN OUT: copy a type library, giving its records the host's 4-byte packing.

widl lays records out with natural alignment whatever the IDL says, and COM sizes record arrays and finds
the strings in them by the type library alone.
"""
import struct
import sys

PACKING = 4
HEADER_SIZE, TYPE_COUNT_AT, FLAGS_AT, HAS_HELP_DLL = 0x54, 0x20, 0x14, 0x100
TYPE_SIZE, MEMBERS_AT, MEMBER_COUNT_AT, INSTANCE_SIZE_AT, TKIND_RECORD = 0x64, 0x04, 0x18, 0x50, 1
FIELD_TYPE_AT, FIELD_OFFSET_AT = 4, 16
SMALL_TYPES = {2: 2, 11: 2, 3: 4}  # VT_I2, VT_BOOL, VT_I4; all else in these records is 8 bytes wide


def read(data, at):
    return struct.unpack_from("<i", data, at)[0]


def align(offset, boundary):
    return -(-offset // boundary) * boundary


def pack_record(data, entry):
    field, offset = read(data, entry + MEMBERS_AT) + 4, 0
    for _ in range(read(data, entry + MEMBER_COUNT_AT) >> 16):
        field_type = read(data, field + FIELD_TYPE_AT)  # negative: a plain VARTYPE in the low bits
        size = SMALL_TYPES.get(field_type & 0xFFF, 8) if field_type < 0 else 8
        offset = align(offset, min(size, PACKING))
        struct.pack_into("<i", data, field + FIELD_OFFSET_AT, offset)
        offset += size
        field += read(data, field) & 0xFF
    struct.pack_into("<i", data, entry + INSTANCE_SIZE_AT, align(offset, PACKING))


def main(source, target):
    with open(source, "rb") as file:
        data = bytearray(file.read())

    count = read(data, TYPE_COUNT_AT)
    segments = HEADER_SIZE + (4 if read(data, FLAGS_AT) & HAS_HELP_DLL else 0) + 4 * count
    types = read(data, segments)
    for entry in range(types, types + count * TYPE_SIZE, TYPE_SIZE):
        if read(data, entry) & 0xF == TKIND_RECORD:
            pack_record(data, entry)

    with open(target, "wb") as file:
        file.write(data)


main(*sys.argv[1:])
