#!/usr/bin/env python3
"""Sums the step times of the last build from a build folder's .ninja_log: compiles (objects and
precompiled headers), links of programs, archives of static libraries and the rest (code
generators, resources). Step times are wall times: they grow when the machine is busy.

    scripts/build-times.py [build-folder]
"""
import os
import sys


KIND_PRIORITY = ('object', 'header', 'program', 'archive', 'other')


def kind_of(build_dir, output):
    if output.endswith('.o'):
        return 'object'
    if output.endswith(('.gch', '.pch')):
        return 'header'
    if output.endswith('.a'):
        return 'archive'
    path = os.path.join(build_dir, output)
    try:
        with open(path, 'rb') as file:
            if file.read(4) == b'\x7fELF':
                return 'program'
    except OSError:
        pass
    return 'other'


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else os.environ.get('TZ8_BUILD_DIR', 'build')
    log = os.path.join(build_dir, '.ninja_log')
    if not os.path.isfile(log):
        sys.exit(f'no {log}')
    entries = {}
    with open(log, encoding='utf-8') as lines:
        for line in lines:
            if line.startswith('#'):
                continue
            start, end, _, output, command_hash = line.rstrip('\n').split('\t')
            # a step run again later counts once, with its last time
            entries[output] = (int(start), int(end), command_hash)
    # one step with several outputs (a code generator's stamp and file) has a line for each
    steps = {}
    for output, entry in entries.items():
        steps.setdefault(entry, []).append(output)
    counts = {}
    sums = {}
    for (start, end, _), outputs in steps.items():
        kinds = {kind_of(build_dir, output) for output in outputs}
        kind = next((k for k in KIND_PRIORITY if k in kinds), 'other')
        counts[kind] = counts.get(kind, 0) + 1
        sums[kind] = sums.get(kind, 0.0) + (end - start) / 1000
    compiles = counts.get('object', 0) + counts.get('header', 0)
    compile_seconds = sums.get('object', 0.0) + sums.get('header', 0.0)
    print(f"compile: {counts.get('object', 0)} objects and {counts.get('header', 0)} precompiled "
          f"headers, {compile_seconds / 60:.1f} min, {compile_seconds / max(compiles, 1):.2f} s each")
    print(f"link:    {counts.get('program', 0)} programs, {sums.get('program', 0.0) / 60:.1f} min; "
          f"{counts.get('archive', 0)} static libraries, {sums.get('archive', 0.0) / 60:.1f} min")
    print(f"other:   {counts.get('other', 0)} steps, {sums.get('other', 0.0) / 60:.1f} min")
    print(f"total:   {sum(sums.values()) / 60:.1f} min of build steps")


if __name__ == '__main__':
    main()
