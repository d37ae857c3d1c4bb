"""Every thread's frames in a Wine process that Wine's own debugger cannot attach to (one that is
already inside its exit), for gdb:
    gdb -p PID -batch -ex "source scripts/windows/wine-stacks.py"
For each thread it prints gdb's native backtrace (Wine's Unix side, or a native library's
thread), then, for a thread waiting in Wine's Unix side, the Windows side: from the thread's TEB (gs_base) it reads the frame that Wine
saved when the thread entered the Unix side, and walks up that stack from the saved stack
pointer, printing each value that points into a loaded Windows module as winedbg prints a frame,
"N 0xADDRESS in module (+0xOFFSET)", for scripts/windows/name-frames.py to name. Not every such
value is a return address; the innermost that are, read from the top, are the thread's calls.
Offsets are Wine 8's on x86-64: the syscall frame pointer at TEB+0x328, its saved rip at +0x70
and rsp at +0x88."""
import struct

import gdb

inferior = gdb.selected_inferior()
first_mapping = {}
for line in open(f"/proc/{inferior.pid}/maps"):
    parts = line.split(None, 5)
    path = parts[5].strip() if len(parts) > 5 else ""
    if path and path not in first_mapping:
        first_mapping[path] = int(parts[0].split("-")[0], 16)

# A MinGW module's sections are not page-aligned in the file, so Wine copies them into anonymous
# memory: a module's extent comes from its image size, not from the file mappings.
modules = []
for path, base in first_mapping.items():
    if not path.lower().endswith((".dll", ".exe", ".drv", ".sys")):
        continue
    try:
        pe = struct.unpack("<I", bytes(inferior.read_memory(base + 0x3C, 4)))[0]
        size = struct.unpack("<I", bytes(inferior.read_memory(base + pe + 0x18 + 0x38, 4)))[0]
    except gdb.MemoryError:
        continue
    modules.append((base, base + size, path.rsplit("/", 1)[-1].rsplit(".", 1)[0]))


def module_of(value):
    for low, high, name in modules:
        if low <= value < high:
            return name, value - low
    return None


def read_u64(address):
    return struct.unpack("<Q", bytes(inferior.read_memory(address, 8)))[0]


for thread in inferior.threads():
    thread.switch()
    print(f"==== thread lwp {thread.ptid[1]} {thread.name}")
    try:
        native = gdb.execute("bt 30", to_string=True)
    except gdb.error as error:
        native = f"bt: {error}\n"
    print(native, end="")
    # Only a thread that waits inside Wine's Unix side has a saved Windows frame; a native
    # library's own thread (Mesa's, say) shares no such frame, whatever its gs_base holds.
    if "wine/x86_64-unix/ntdll.so" not in native:
        continue
    teb = int(gdb.parse_and_eval("$gs_base"))
    try:
        stack_base, stack_limit = read_u64(teb + 8), read_u64(teb + 16)
        frame = read_u64(teb + 0x328)
        rip, rsp = read_u64(frame + 0x70), read_u64(frame + 0x88)
    except (gdb.MemoryError, gdb.error):
        print("(no Windows side)")
        continue
    if not stack_limit <= rsp < stack_base:
        print("(no Windows side)")
        continue
    print(f"Windows side: rip {rip:#x} rsp {rsp:#x}")
    found = [module_of(rip)] if module_of(rip) else []
    address = rsp
    while address < stack_base and len(found) < 80:
        try:
            hit = module_of(read_u64(address))
        except gdb.MemoryError:
            break
        if hit:
            found.append(hit)
        address += 8
    for number, (name, offset) in enumerate(found):
        print(f"  {number} 0x{offset:x} in {name} (+0x{offset:x})")
