#include "numeric/translation.h"

#include <atomic>
#include <charconv>
#include <cmath>

namespace {
// The one process-wide setting of the core: written once by a front end at
// start-up, read by every thread that forms a message.
std::atomic<CoreTranslator> installedTranslator{nullptr};
static_assert(std::atomic<CoreTranslator>::is_always_lock_free);
} // namespace

void setCoreTranslator(CoreTranslator translator) { installedTranslator.store(translator); }

std::string coreText(const char* context, const char* source) {
    if (const CoreTranslator t = installedTranslator.load()) return t(context, source);
    return source;
}

std::string fillText(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(pattern.size() + 16 * values.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            text += c;
            continue;
        }
        const char next = pattern[i + 1];
        if (next == '%') {
            text += '%';
            ++i;
        } else if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < values.size()) {
            text += values.begin()[next - '1'];
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

std::string numberText(double v) {
    if (std::isnan(v)) return "NaN";
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr;
    return std::string(text, end);
}
