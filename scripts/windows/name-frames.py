#!/usr/bin/env python3
"""Names the frames winedbg leaves as "in module (+0xOFFSET)" in a backtrace read on standard
input, from the symbol tables of the MinGW-built programs and DLLs:
    name-frames.py HOST FOLDER...
HOST is the MinGW prefix (x86_64-w64-mingw32); the module files are looked for in the FOLDERs.
Wine's debugger reads DWARF only, and Release builds have none, but their symbol tables name
every function, static ones included: a frame gets the function it lies in, and file and line
where the file has them."""
import bisect
import os
import re
import subprocess
import sys

host, folders = sys.argv[1], sys.argv[2:]
frame = re.compile(r"^(=>| *)[0-9]+ 0x[0-9a-f]+ in ([A-Za-z0-9_.+-]+) \(\+0x([0-9a-f]+)\)")
modules = {}  # name as winedbg gives it -> (file, image base, addresses, names) or None


def run(*args):
    return subprocess.run(args, capture_output=True, text=True).stdout


def module(name):
    if name in modules:
        return modules[name]
    modules[name] = None
    for folder in folders:
        try:
            entries = os.listdir(folder)
        except OSError:
            continue
        for entry in entries:
            stem, ext = os.path.splitext(entry)
            if stem.lower() == name.lower() and ext.lower() in (".exe", ".dll"):
                path = os.path.join(folder, entry)
                base = re.search(r"^ImageBase\s+([0-9a-fA-F]+)", run(f"{host}-objdump", "-p", path),
                                 re.M)
                symbols = []
                for line in run(f"{host}-nm", "-C", "-n", "--defined-only", path).splitlines():
                    parts = line.split(" ", 2)
                    if len(parts) == 3 and parts[1] in "tT" and not parts[2].startswith("."):
                        symbols.append((int(parts[0], 16), parts[2]))
                if base:
                    modules[name] = (path, int(base.group(1), 16), [a for a, _ in symbols],
                                     [n for _, n in symbols])
                return modules[name]
    return None


for line in sys.stdin:
    line = line.rstrip("\n")
    match = frame.match(line)
    found = module(match.group(2)) if match else None
    if found:
        path, base, addresses, names = found
        address = base + int(match.group(3), 16)
        i = bisect.bisect_right(addresses, address) - 1
        if i >= 0:
            line += f"  <- {names[i]}+0x{address - addresses[i]:x}"
            where = run(f"{host}-addr2line", "-e", path, hex(address)).strip()
            if where and not where.startswith("??"):
                line += f" at {where}"
    print(line, flush=True)
