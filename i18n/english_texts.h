// The English translations of the texts, as a table built from
// i18n/condotto_en.ts when the program is built (i18n/make_text_table.py):
// every finished translation, sorted by (context, source) so that a text is
// found by binary search, with no lock and no allocation.
#pragma once

#include <span>
#include <string_view>

// One message: its context and Italian source, as the sources write them,
// and its English translation; all three UTF-8.
struct TextEntry {
    std::string_view context;
    std::string_view source;
    const char* translation;
};

// Every entry, strictly ascending by (context, source) in byte order.
std::span<const TextEntry> englishTable();

// The English of source under context; nullptr when the table has none.
const char* englishText(std::string_view context, std::string_view source);
