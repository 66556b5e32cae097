#!/usr/bin/env python3
"""Fails on an include that runs from a lower layer of the program to a higher one, on a core file
that includes anything but the C++ standard library, and on an include cycle.

The layers, from the bottom: the window toolkit, the keys, the legends, the keyboard itself, and
on top the platform layers, one per folder under platform/. A platform includes the core and its
own files, never another platform's. The one exception is the Linux program's choice between X11
and Wayland, made at start: a file directly in platform/, or in platform/linux/, may include the
Linux layers. Below the Linux layers and above the core sits their shared part, the drawing they
have in common: the X11 and the Wayland layers may include its header, and it includes only the
core and the C++ standard library, so that it can never close a cycle through either layer. Tests,
tools and benchmarks sit above everything and are not checked.

A cycle is taken between modules, a module being a header with its source file (x.h and x.cpp), so
that a base whose source file includes its derived classes' headers, or two files each including
the other's header, count as the cycles they are.

  check-layers.py [ROOT]   checks the tree at ROOT, by default the one this script is in"""
import pathlib
import re
import sys

LAYERS = ["toolkit", "keys", "legends", "keyboard", "platform"]
PLATFORM = LAYERS.index("platform")
SOURCE_SUFFIXES = {".h", ".hpp", ".hh", ".hxx", ".inl", ".c", ".cc", ".cpp", ".cxx"}
LINUX_LAYERS = {"x11", "wayland", "linux"}
# The platforms that choose among the Linux layers: "" for a file directly in platform/.
LINUX_CHOOSERS = {"", "linux"}
# The part the Linux layers share, a module of platform/linux/, and the layers that include it.
SHARED_LINUX = "platform/linux/linux_drawing"
SHARING_LINUX_LAYERS = {"x11", "wayland"}

# Everything the core may include with <>: the headers of the C++ standard library.
STANDARD_HEADERS = set("""
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
    chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
    coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
    cwctype deque exception execution expected filesystem flat_map flat_set format forward_list
    fstream functional future generator initializer_list iomanip ios iosfwd iostream istream
    iterator latch limits list locale map mdspan memory memory_resource mutex new numbers numeric
    optional ostream print queue random ranges ratio regex scoped_allocator semaphore set
    shared_mutex source_location span spanstream sstream stack stacktrace stdexcept stdfloat
    stop_token streambuf string string_view syncstream system_error thread tuple type_traits
    typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
""".split())

# Source files that include the header of a module whose own header includes theirs: an owner and
# what it owns, which know each other by design. A form tells its application that it closed; the
# form description's rows name the fields and handlers of the form unit that is built from them.
# Any other cycle fails.
OWNED_KNOWS_OWNER = {
    ("toolkit/form.cpp", "toolkit/application.h"),
    ("keyboard/form_description.cpp", "keyboard/tavro1.h"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    top = path.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS else None


def platform_of(path):
    """The platform folder a file of platform/ is in, "" for one directly in platform/."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 else ""


def may_include_platform(own, included):
    return included == own or (own in LINUX_CHOOSERS and included in LINUX_LAYERS | LINUX_CHOOSERS)


def module_of(path):
    return path.rsplit(".", 1)[0]


def sources(root):
    for layer in LAYERS:
        for source in sorted((root / layer).rglob("*")):
            if source.is_file() and source.suffix in SOURCE_SUFFIXES:
                yield source.relative_to(root).as_posix(), source


def layer_faults(name, number, quote, included):
    where = f"{name}:{number}: includes {included}"
    own = layer_of(name)
    shared = module_of(name) == SHARED_LINUX
    if quote == "<":
        if own < PLATFORM and included not in STANDARD_HEADERS:
            return [f"{where}, not a C++ standard library header, in the core"]
        if shared and included not in STANDARD_HEADERS:
            return [f"{where}, not a C++ standard library header, in the Linux layers' shared part"]
        return []
    target = layer_of(included)
    if target is None:
        return [f"{where}, which is in no layer"]
    if target > own:
        return [f"{where}, from the higher layer {LAYERS[target]}"]
    if shared and target == PLATFORM and module_of(included) != SHARED_LINUX:
        return [f"{where}, a platform's file, in the Linux layers' shared part"]
    if (own == PLATFORM == target and not may_include_platform(platform_of(name),
                                                               platform_of(included))
            and not (platform_of(name) in SHARING_LINUX_LAYERS
                     and included == SHARED_LINUX + ".h")):
        return [f"{where}, another platform's file"]
    return []


def cycle_faults(edges):
    """One fault per set of modules that include one another, naming one cycle through it."""
    graph = {}
    for (source, target), _ in sorted(edges.items()):
        graph.setdefault(source, []).append(target)
    faults = []
    reported = set()
    for start in sorted(graph):
        if start in reported:
            continue
        cycle = shortest_cycle(graph, start)
        if cycle is None:
            continue
        reported.update(cycle)
        where = edges[(cycle[0], cycle[1])]
        path = " -> ".join(cycle + [cycle[0]])
        faults.append(f"{where}, an include cycle: {path}")
    return faults


def shortest_cycle(graph, start):
    """The shortest path of modules from start back to start, or None."""
    came_from = {start: None}
    queue = [start]
    for module in queue:
        for target in graph.get(module, []):
            if target == start:
                path = [module]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                return path[::-1]
            if target not in came_from:
                came_from[target] = module
                queue.append(target)
    return None


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = []
    edges = {}  # (module, module it includes) -> where, the first time seen
    for name, source in sources(root):
        for number, line in enumerate(source.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, included = match.groups()
            faults += layer_faults(name, number, quote, included)
            if (quote == '"' and module_of(included) != module_of(name)
                    and (name, included) not in OWNED_KNOWS_OWNER):
                edges.setdefault((module_of(name), module_of(included)),
                                 f"{name}:{number}: includes {included}")
    faults += cycle_faults(edges)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
