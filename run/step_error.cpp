#include "run/step_error.h"

#include <charconv>

#include "numeric/errors.h"
#include "numeric/translation.h"

std::string messageAtStep(const char* message, int k, double dt) {
    std::string text = message;
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    char ms[32];
    char* const end = std::to_chars(ms, ms + sizeof ms, k * dt * 1000.0, std::chars_format::fixed, 3).ptr;
    const std::string time(ms, static_cast<std::size_t>(end - ms));
    return fillText(coreText("calcolo", "%1 al passo %2 (t = %3 ms)."), {text, std::to_string(k), time});
}

void rethrowAtStep(int k, double dt, const std::function<std::string(const std::string&)>& floatMessage) {
    try {
        throw;
    } catch (const FloatError& e) {
        const std::string text = messageAtStep(e.what(), k, dt);
        throw FloatError::withMessage(e.fault(), floatMessage ? floatMessage(text) : text);
    } catch (const RangeError& e) {
        throw RangeError(messageAtStep(e.what(), k, dt));
    } catch (const InputError& e) {
        throw InputError(messageAtStep(e.what(), k, dt), e.key());
    } catch (const IoError& e) {
        throw IoError(messageAtStep(e.what(), k, dt));
    } catch (const CondottoError& e) {
        throw CondottoError(messageAtStep(e.what(), k, dt));
    }
}
