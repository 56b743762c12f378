"""Writes the C code blocks of a Markdown file, in their order, into one
source file: extract_code.py README.md OUTPUT.c"""
import re
import sys

text = open(sys.argv[1], encoding="utf-8").read()
blocks = re.findall(r"^```c\n(.*?)^```$", text, flags=re.MULTILINE | re.DOTALL)
if not blocks:
    sys.exit(f"{sys.argv[1]}: no C code block")
with open(sys.argv[2], "w", encoding="utf-8") as out:
    out.write(f"/* The C code blocks of {sys.argv[1].split('/')[-1]}, in their order. */\n")
    out.write("\n".join(blocks))
