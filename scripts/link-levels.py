#!/usr/bin/env python3
"""Prints the link levels of the program's libraries, read from a fresh configure's target graph: the
runtime modules are level 0 as one; every other library stands one level above the highest library it
links. With --write FILE, replaces the lines between the markers "<!-- link levels -->" and
"<!-- end of link levels -->" of FILE (docs/architecture.md) instead; with --check, exits 1 when FILE's
lines differ from what the configure gives."""
import os, re, subprocess, sys, tempfile

source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

def graph():
    with tempfile.TemporaryDirectory() as tmp:
        dot = os.path.join(tmp, "graph.dot")
        subprocess.run(["cmake", "-S", source, "-B", os.path.join(tmp, "build"), "-G", "Ninja",
                        "--graphviz=" + dot], check=True, stdout=subprocess.DEVNULL)
        text = open(dot, encoding="utf-8").read()
    names, shapes, links = {}, {}, {}
    for node, label, shape in re.findall(r'"(node\d+)" \[ label = "([^"]+)", shape = (\w+) \]', text):
        names[node], shapes[node] = label, shape
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
        links.setdefault(names[a], set()).add(names[b])
    # the program's own static libraries: each has a top folder of its name (vt_<name> for the host's, the
    # schema and the runtime modules under runtime/); the test kits and samples under tests/ have none
    def folder(l):
        return os.path.isdir(os.path.join(source, l)) or (
            l.startswith("vt_") and (os.path.isdir(os.path.join(source, l[3:])) or
                                     os.path.isdir(os.path.join(source, "runtime", l[3:]))))
    libs = {names[n] for n in names if shapes[n] == "octagon" and folder(names[n])}
    return libs, links

def levels():
    libs, links = graph()
    runtime = {l for l in libs if l.startswith("vt_") and os.path.isdir(os.path.join(source, "runtime", l[3:]))}
    level = {}
    def of(l, path=()):
        if l in runtime:
            return 0
        if l not in level:
            level[l] = 1 + max([of(d, path + (l,)) for d in links.get(l, ()) if d in libs] + [0])
        return level[l]
    for l in libs:
        of(l)
    rows = {}
    for l, n in level.items():
        rows.setdefault(n, []).append(l)
    out = ["| level | libraries |", "|---|---|", "| 0 | the runtime modules (`vt_*` of runtime/) |"]
    for n in sorted(rows):
        out.append("| %d | %s |" % (n, ", ".join("`%s`" % l for l in sorted(rows[n]))))
    return out

def main():
    lines = levels()
    if len(sys.argv) == 3 and sys.argv[1] in ("--write", "--check"):
        path = sys.argv[2]
        text = open(path, encoding="utf-8").read()
        begin, end = "<!-- link levels -->\n", "<!-- end of link levels -->"
        i, j = text.index(begin) + len(begin), text.index(end)
        new = text[:i] + "\n".join(lines) + "\n" + text[j:]
        if sys.argv[1] == "--check":
            if new != text:
                print(path + ": the link levels differ from the configure's; run scripts/link-levels.py --write "
                      + path, file=sys.stderr)
                sys.exit(1)
            return
        open(path, "w", encoding="utf-8").write(new)
    else:
        print("\n".join(lines))

main()
