#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into corpus/<target>/.

The replies are the simulator's own, line ends included, as its transcripts showed them;
the backup files in seeds/ were written by varo-cli's backup from a simulated controller. Each
target's comment says how its data is laid out; the trailing bytes here follow it.
Run it again after a target changes its layout.
"""
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"


def text(*parts):
    """Backslash-ended texts as the targets take them apart: a backslash is doubled inside a
    text, and every text but the last ends in a backslash and a blank."""
    return b"\\ ".join(p.replace(b"\\", b"\\\\") for p in parts)


def in_range(value, low, high):
    """The trailing bytes that make the data provider's integer in [low, high] come out as
    value: the last byte is the most significant, the fewest bytes that span the range."""
    span = high - low
    raw = value - low
    out = []
    shift = 0
    while shift < 64 and (span >> shift) > 0:
        out.append((raw >> shift) & 0xFF)
        shift += 8
    # The provider reads from the end backwards, so the last byte ends up most significant.
    return bytes(out)


def trailer(*values):
    """Integers consumed from the end in the order given, each as (value, low, high)."""
    data = b""
    for value, low, high in values:
        data = in_range(value, low, high) + data
    return data


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def command_line():
    seeds = {
        "idn": [b"idn"],
        "ptw": [b"ptw", b"1", b"100"],
        "ptp": [b"ptp", b"1", b"1500"],
        "sum": [b"sum", b"4"],
        "od": [b"od", b"0 0"],
        "elc": [b"elc", b"1", b"65535"],
    }
    for name, parts in seeds.items():
        count = len(parts) - 1
        write("fuzz_command_line", name, text(*parts) + trailer((count, 0, 4), (0, 0, 1)))
    wide = [p.decode().encode("utf-16-le") for p in (b"etf", b"1000")]
    write("fuzz_command_line", "etf-utf16", text(*wide) + trailer((1, 0, 4), (1, 0, 1)))


def rs485_reply():
    int_min, int_max = -(2**31), 2**31 - 1
    seeds = {
        "own-unit": (b"3 0\r\n", 3),
        "version": (b"3 VARO_M410_V20 0 2 5\r\n", 3),
        "pair": (b"3 10 3\r\n", 3),
        "other-unit": (b"3 0\r\n", 5),
        "bus-probe": (b"RS485_STD 3\r\n", 3),
        "silence": (b"", 3),
    }
    for name, (reply, unit) in seeds.items():
        write("fuzz_rs485_reply", name, reply + trailer((unit, int_min, int_max)))


def reply_decoding():
    # Row numbers of the target's row list: ver 0, ifp 4, si1 5, soe 9, ptm 11, ptp 1 12,
    # ptj's item 17, pto 1 31, od 62, rto 64.
    seeds = {
        "ver": (b"VARO_K410 0 2 5", 0),
        "ifp": (b"1000", 4),
        "si1": (b"0", 5),
        "soe": (b"255", 9),
        "ptm": (b"0", 11),
        "ptp": (b"0", 12),
        "ptj-item": (b"1", 17),
        "pto": (b"1", 31),
        "od": (b"0 0", 62),
        "rto": (b"10 3", 64),
        "refused": (b"ERR", 4),
        "bus-timeout": (b"RS485 Timeout", 12),
    }
    for name, (reply, row) in seeds.items():
        write("fuzz_reply_decoding", name, reply + bytes([row]))


def backup_file():
    k410 = (HERE / "seeds" / "backup-k410.txt").read_bytes()
    m410 = (HERE / "seeds" / "backup-m410-rs485.txt").read_bytes()
    changed = k410.replace(b"ifp 1000\r\n", b"ifp 2000\r\n").replace(b"ptw 1 200\r\n", b"")
    cr_only = k410.replace(b"\r\n", b"\r")
    bom = b"\xef\xbb\xbf" + m410.replace(b"\r\n", b"\n")
    for name, (file, device) in {
        "same": (k410, k410),
        "changed": (k410, changed),
        "other-profile": (m410, k410),
        "cr-only": (cr_only, k410),
        "utf8-mark": (bom, m410),
    }.items():
        total = len(file) + len(device)
        # The split is read with the trailer still counted in the range.
        for width in (1, 2, 3):
            if (total + width) >> (8 * width) == 0:
                break
        data = file + device
        write("fuzz_backup_file", name, data + in_range(len(file), 0, total + width))


def table_listing():
    rs232 = {
        "listing": b"0\r\n100\r\n200\r\nThe End!\r\n",
        "empty": b"No Data!\r\n",
    }
    for name, listing in rs232.items():
        write("fuzz_table_listing", name, listing + trailer((0, 0, 1), (1, 1, 4), (3, 1, 9)))
    entries = text(b"3 0\r\n", b"3 100\r\n", b"3 200\r\n", b"3 H8001\r\n")
    write("fuzz_table_listing", "entries", entries + trailer((1, 0, 1), (1, 1, 4), (3, 1, 9)))
    empty = text(b"3 H8001\r\n")
    write("fuzz_table_listing", "no-entry", empty + trailer((1, 0, 1), (2, 1, 4), (3, 1, 9)))


def identification():
    first_speed = text(b"ERR\r\n", b"VARO_K410 0 2 5\r\n")
    write("fuzz_identification", "rs232", first_speed + trailer((0, 0, 1), (1, 1, 9)))
    fourth_speed = text(b"", b"", b"", b"", b"", b"", b"ERR\r\n", b"VARO_M410_V20 0 2 5\r\n")
    write("fuzz_identification", "rs232-57600", fourth_speed + trailer((0, 0, 1), (1, 1, 9)))
    old = text(b"ERR\r\n", b"KOR_QX V0.0.4\r\n")
    write("fuzz_identification", "rs232-old", old + trailer((0, 0, 1), (1, 1, 9)))
    bus = text(b"", b"RS485_STD 3\r\n", b"OK\r\n", b"3 VARO_M410_V20 0 2 5\r\n")
    write("fuzz_identification", "rs485", bus + trailer((1, 0, 1), (3, 1, 9)))


def telnet_decoder():
    # ser2net 4.3.11 on an RFC 2217 port, as the wire showed it: its opening, the modem-state
    # notice after the client's answers, the acknowledgements of the line settings, and the
    # opening followed by the words of a busy port.
    opening = bytes.fromhex("fffb03fffd03fffb01fffe01fffd00fffb00fffd2c")
    notice = bytes.fromhex("fffa2c6b00fff0")
    acks = bytes.fromhex("fffa2c7001fff0fffa2c6500002580fff0fffa2c6608fff0fffa2c6702fff0"
                         "fffa2c6801fff0fffa2c6901fff0")
    seeds = {
        "ser2net-session": (opening + notice + acks + b"VARO_K410 0 2 5\r\n", 16),
        "ser2net-busy": (opening + b"Port already in use\r\n", 1),
        "notice-in-reply": (b"VA" + notice + b"RO\xff\xff_K410\r\n", 3),
        "split-acks": (acks, 5),
    }
    for name, (stream, read_size) in seeds.items():
        write("fuzz_telnet_decoder", name, stream + trailer((read_size, 1, 16)))


def regressions():
    """Inputs of the kind that once broke a target, so that the corpus pass meets them again."""
    write("fuzz_command_line", "regression-blank-in-mnemonic",
          text(b"pt c", b"1") + trailer((1, 0, 4), (0, 0, 1)))
    int_min, int_max = -(2**31), 2**31 - 1
    write("fuzz_rs485_reply", "regression-leading-zero", b"03 7\r\n" + trailer((3, int_min, int_max)))
    write("fuzz_rs485_reply", "regression-negative-id", b"-3 7\r\n" + trailer((-3, int_min, int_max)))
    # A unit's answer that stops without its line end: cut off, so no answer at all.
    write("fuzz_rs485_reply", "regression-cut-reply", b"3 VARO_M410_V20 0 2 5" + trailer((3, int_min, int_max)))
    write("fuzz_table_listing", "regression-leading-zeros",
          b"000000000007\r\n-0002147483648\r\nThe End!\r\n" + trailer((0, 0, 1), (1, 1, 4), (3, 1, 9)))


def main():
    if CORPUS.exists():
        shutil.rmtree(CORPUS)
    command_line()
    rs485_reply()
    reply_decoding()
    backup_file()
    table_listing()
    identification()
    telnet_decoder()
    regressions()


if __name__ == "__main__":
    main()
