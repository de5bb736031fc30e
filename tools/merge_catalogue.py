#!/usr/bin/env python3
"""Git merge driver for the translation catalogue: both sides' new texts are kept.

Set up once per clone:
  git config merge.catalogue.driver 'python3 tools/merge_catalogue.py %O %A %B'
A text changed on both sides differently keeps ours and is reported; the merge then fails
so that someone looks at it.
"""
import json
import sys


def load(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return json.loads(text) if text.strip() else {}


def main(base_path, ours_path, theirs_path):
    base, ours, theirs = load(base_path), load(ours_path), load(theirs_path)
    clashes = []
    for lang, texts in theirs.items():
        mine = ours.setdefault(lang, {})
        old = base.get(lang, {})
        for key, value in texts.items():
            if key not in mine or mine[key] == old.get(key):
                mine[key] = value
            elif mine[key] != value and value != old.get(key):
                clashes.append(f"{lang}: {key}")
        for key in list(mine):
            if key in old and key not in texts and mine[key] == old[key]:
                del mine[key]  # removed on their side, untouched on ours
    with open(ours_path, "w", encoding="utf-8") as f:
        f.write(json.dumps(ours, ensure_ascii=False, indent=1) + "\n")
    for clash in clashes:
        print("catalogue: both sides changed", clash, file=sys.stderr)
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
