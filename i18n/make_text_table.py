#!/usr/bin/python3
"""Writes the English translations of a Qt Linguist file as a C++ table.

    make_text_table.py TS_FILE OUTPUT.cpp     the table, for condotto_texts
    make_text_table.py --json TS_FILE         the same entries as JSON on stdout

The table holds one (context, source, translation) entry of UTF-8 strings for
every message that lrelease -nounfinished puts into the .qm: a translation
that is not empty and not marked "unfinished", "vanished" or "obsolete".
A message with a disambiguating comment is found by the core's lookup
(which passes no comment) only where lrelease also stores it without the
comment, so that QTranslator finds it without one: when its context is not
empty, no message of the file has the same context and source without a
comment, and it is the first such message. The entries are sorted by the
bytes of (context, source), the order of std::string_view's comparison, so
that the program finds a text by binary search.

Plural (numerus) messages are refused: the table has one form per message.
"""

import json
import sys
import xml.etree.ElementTree as ET

# Translations that lrelease never writes, and the one it leaves out under
# -nounfinished (the option that i18n/CMakeLists.txt gives it).
SKIPPED_TYPES = {"vanished", "obsolete", "unfinished"}


class TableError(Exception):
    pass


def read_entries(path):
    """The sorted list of (context, source, translation) of the file."""
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        raise TableError(f"{path}: impossibile leggere le traduzioni: {error}")
    if root.tag != "TS":
        raise TableError(f"{path}: non è un file di Qt Linguist (elemento radice <{root.tag}>)")
    messages = []  # (context, source, comment, translation element), in the file's order
    for context in root.iter("context"):
        name = context.findtext("name", default="")
        for message in context.findall("message"):
            source = message.findtext("source", default="")
            translation = message.find("translation")
            if message.get("numerus") == "yes" or (translation is not None and translation.find("numerusform") is not None):
                raise TableError(f"{path}: messaggio plurale \"{source}\" nel contesto \"{name}\": "
                                 "la tabella dei testi non ha le forme plurali")
            messages.append((name, source, message.findtext("comment", default=""), translation))
    # Every (context, source) that some message, of whatever state, has
    # without a comment: lrelease then keeps the comment of the others.
    plain = {(name, source) for name, source, comment, _ in messages if not comment}
    entries = {}
    for name, source, comment, translation in messages:
        if translation is None or translation.get("type", "") in SKIPPED_TYPES:
            continue
        key = (name, source)
        if comment and (not name or key in plain or key in entries):
            continue
        if not comment and key in entries:
            raise TableError(f"{path}: due messaggi \"{source}\" nel contesto \"{name}\"")
        entries[key] = translation.text or ""
    return sorted(((c, s, t) for (c, s), t in entries.items() if t),
                  key=lambda e: (e[0].encode("utf-8"), e[1].encode("utf-8")))


def cpp_literal(text):
    """A C++ string literal of the UTF-8 bytes of text: printable ASCII as it
    is, every other byte as a three-digit octal escape (which never swallows
    the next character, as a hexadecimal escape can)."""
    out = ['"']
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F and char != "?":  # "?" escaped: no "??x" trigraph in older dialects
            out.append(char)
        else:
            out.append(f"\\{byte:03o}")
    out.append('"')
    return "".join(out)


def table_source(entries, ts_name):
    lines = [
        f"// Generated from {ts_name} by i18n/make_text_table.py at build time: do not edit.",
        "#include \"i18n/english_texts.h\"",
        "",
        "#include <array>",
        "#include <tuple>",
        "",
        "namespace {",
        "",
        f"constexpr std::array<TextEntry, {len(entries)}> entries{{{{",
    ]
    for context, source, translation in entries:
        lines.append(f"    {{{cpp_literal(context)}, {cpp_literal(source)}, {cpp_literal(translation)}}},")
    lines += [
        "}};",
        "",
        "// The binary search needs the entries strictly ascending by (context, source).",
        "constexpr bool strictlyAscending() {",
        "    for (std::size_t i = 1; i < entries.size(); ++i)",
        "        if (!(std::tie(entries[i - 1].context, entries[i - 1].source) <",
        "              std::tie(entries[i].context, entries[i].source)))",
        "            return false;",
        "    return true;",
        "}",
        "static_assert(strictlyAscending(), \"the table of texts is not sorted\");",
        "",
        "} // namespace",
        "",
        "std::span<const TextEntry> englishTable() { return entries; }",
        "",
    ]
    return "\n".join(lines)


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "--json":
            entries = read_entries(argv[2])
            json.dump([list(e) for e in entries], sys.stdout, ensure_ascii=False)
            return 0
        if len(argv) != 3:
            print("\n".join(__doc__.strip().splitlines()[2:4]), file=sys.stderr)
            return 2
        entries = read_entries(argv[1])
        text = table_source(entries, argv[1].replace("\\", "/").rsplit("/", 1)[-1])
        with open(argv[2], "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
        return 0
    except TableError as error:
        print(f"make_text_table.py: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
