#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_invoke (the input layout is described in fuzz_invoke.cpp).

Each seed is one well-formed or one typically hostile call; the fuzzer grows from them.
Run from anywhere: python3 tests/fuzz/make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

MAIN, SHOW_HELP, CREATE_FILE, CREATE_RALIST, START_SYSINFO, GET_KEY_VALUE = range(1, 7)


def text(s):
    units = s.encode("utf-16-le")
    return bytes([len(units) // 2]) + units


def by_value(s):
    return bytes([0]) + text(s)


def by_ref(s):
    return bytes([1]) + text(s)


def ref_to(i):
    return bytes([3, i])


def i4(n):
    return bytes([5]) + struct.pack("<I", n & 0xFFFFFFFF)


def i4_ref(n):
    return bytes([6]) + struct.pack("<I", n & 0xFFFFFFFF)


def call(member, args, flags=1, options=0, count=None):
    """`args` left to right, as a caller writes them; they are stored last first."""
    pool = b"".join(reversed(args))
    n = len(args) if count is None else count
    return bytes([member, flags, n, options]) + pool


SEEDS = {
    "main": call(MAIN, []),
    "sysinfo": call(START_SYSINFO, []),
    "help": call(SHOW_HELP, []),
    "create_file": call(CREATE_FILE, [by_ref("a.url"), by_ref("http://www.example.com/")]),
    "create_file_realaudio": call(
        CREATE_FILE, [by_value("b.ram"), by_value("( RealAudio ) http://s/x")]),
    "create_ralist": call(
        CREATE_RALIST, [by_ref("c.ram"), by_ref("1"), by_ref(""), by_ref("3"), by_ref(""),
                        by_ref(""), by_ref("6")]),
    "get_key_value": call(
        GET_KEY_VALUE, [i4_ref(0x80000002), by_ref("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                        by_ref("PATH"), by_ref("")]),
    "get_key_value_by_value": call(
        GET_KEY_VALUE, [i4(0x80000001), by_value("k"), by_value("v"), by_value("old")]),
    # The text refers to itself (slot 0 of the array).
    "cycle": call(CREATE_FILE, [by_ref("d.url"), ref_to(0)]),
    # Slot 0 -> slot 2 -> slot 3 -> slot 4 -> slot 5, a string at last.
    "chain": call(CREATE_FILE, [by_ref("e.url"), ref_to(2)]) + ref_to(3) + ref_to(4) + ref_to(5)
    + by_ref("http://deep"),
    "null_refs": call(CREATE_FILE, [bytes([2]), bytes([4])]),
    "wrong_count": call(CREATE_FILE, [by_ref("f.url")], count=0xFF),
    "named": call(CREATE_FILE, [by_ref("g.url"), by_ref("x")], options=2),
}

os.makedirs(CORPUS, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(CORPUS, name), "wb") as f:
        f.write(data)
print(f"{len(SEEDS)} seeds in {CORPUS}")
