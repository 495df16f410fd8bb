#include "i18n/english_texts.h"

#include <algorithm>
#include <tuple>

const char* englishText(std::string_view context, std::string_view source) {
    const std::span<const TextEntry> table = englishTable();
    const auto key = std::tie(context, source);
    const auto at = std::lower_bound(table.begin(), table.end(), key, [](const TextEntry& e, const auto& k) {
        return std::tie(e.context, e.source) < k;
    });
    if (at == table.end() || at->context != context || at->source != source) return nullptr;
    return at->translation;
}
