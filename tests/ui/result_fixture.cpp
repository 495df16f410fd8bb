#include "result_fixture.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace {

// Numbers without the locale: the window reads them with the point.
std::string number(double v) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
    return std::string(text, r.ptr);
}

} // namespace

void Fixture::write(const std::string& path, int cutAfterLines) const {
    std::string all;
    int lines = 0;
    auto line = [&](const std::string& text) {
        if (cutAfterLines >= 0 && lines >= cutAfterLines) return;
        all += text + "\r\n";
        ++lines;
    };
    for (int k = 1; k <= records; ++k) {
        line(" " + number(time(k)) + " " + std::to_string(k) + " " + number(plenum(k)) + " 773 " +
             number(sensor1(k)) + " " + number(sensor2(k)));
        line(" 0.0001 " + number(pLeft(k, 1)) + " 1E-6 0.5");
        line(std::to_string(nMesh) + "  = numero di mesh");
        for (int i = 1; i <= nMesh; ++i)
            line(" " + number(left(i)) + " " + number(pLeft(k, i)) + " " + number(right(i)) + " " +
                 number(pRight(k, i)) + " 1.0");
        line("");
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << all;
    if (!out) throw std::runtime_error("cannot write " + path);
}
