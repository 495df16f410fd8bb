// Reading the result file by its reading rules, through one large buffer.
//
// A number is a token: separators (blanks, line ends and other control
// characters) are skipped, then the characters up to the next separator are
// taken, at most 64 for a real and 32 for an integer. Skipping the rest of a
// line reads up to and including the next line feed (the CR of CR LF is part
// of the rest). A token that reaches the end of the file without a separator
// after it may have been cut there; it counts as the file ending inside the
// record, not as a number. A token longer than its limit is an error wherever
// it lies, also where it runs into the end of the buffered data or the file.
//
// A mesh line as the writer lays it out is read without the token scanner:
// F10.2, F5.3, F10.2, F5.3 and F5.1 at their fixed places, one blank between
// them, CR LF at the end, 41 characters. Each field is blanks, an optional
// "-", one digit or more, a point and its decimals, so that the tokens of
// the line are exactly its five fields and the value of each is its digits
// m divided by 10^d: one correctly rounded quotient of two exact doubles,
// the value that the scanner gives the same token. Any other line (a field
// widened by the writer, a cut line, anything else) is read by the scanner
// from its start, and the next line is tried in the fixed layout again.
#include "run/result_reader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "numeric/errors.h"
#include "numeric/system_reason.h"
#include "numeric/translation.h"
#include "run/bounded_read.h"
#include "run/number_syntax.h"
#include "run/number_token.h"

namespace {

constexpr std::size_t bufferSize = resultReaderBlock;
constexpr std::size_t maxRealLength = 64;
constexpr std::size_t maxIntegerLength = 32;

bool isSeparator(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
}

// A token as a message shows it: printable ASCII as it stands, any other
// byte as \xNN, so that a binary or wrongly encoded file gives a readable
// message instead of broken characters.
std::string visibleText(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 0x20 && u < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

// An integer token: an optional sign and decimal digits, within the range
// of a long long.
bool parseInteger(std::string_view text, long long& value) {
    const bool signed_ = !text.empty() && (text[0] == '+' || text[0] == '-');
    const std::size_t first = signed_ ? 1 : 0;
    if (first == text.size()) return false;
    for (std::size_t i = first; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // from_chars takes a "-" but not a "+".
    const char* const start = text.data() + (text[0] == '+' ? 1 : 0);
    const char* const last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(start, last, value);
    return ec == std::errc() && ptr == last;
}

// The mesh line of the writer: its length with CR LF, and the place of
// each field's first character and its width.
constexpr std::size_t fixedLineLength = 41;

// The field of w characters at p in form F w.d; false for any other text.
template <int w, int d>
[[gnu::always_inline]] inline bool fixedField(const char* p, double& value) {
    constexpr int point = w - d - 1;
    static_assert(point >= 1);
    constexpr double scale = d == 1 ? 1e1 : d == 2 ? 1e2 : 1e3;
    static_assert(d >= 1 && d <= 3);
    int i = 0;
    while (i < point - 1 && p[i] == ' ') ++i;
    const bool negative = p[i] == '-';
    i += negative ? 1 : 0;
    if (i == point || p[point] != '.') return false;
    std::uint64_t m = 0;
    for (; i < point; ++i) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(p[i])) - '0';
        if (digit > 9) return false;
        m = m * 10 + digit;
    }
    for (i = point + 1; i < w; ++i) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(p[i])) - '0';
        if (digit > 9) return false;
        m = m * 10 + digit;
    }
    const double v = static_cast<double>(m) / scale;
    value = negative ? -v : v;
    return true;
}

} // namespace

struct ResultReader::Impl {
    std::string path;
    std::FILE* file = nullptr;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    std::size_t begin = 0;  // unread characters: buffer[begin .. end)
    std::size_t end = 0;
    bool atFileEnd = false;  // nothing more to read from the file
    bool readWaveTravel = false;
    bool fixedLayout = true;  // mesh lines of the writer's layout read at their fixed places
    long long line = 1;      // line of buffer[begin]

    ~Impl() {
        if (file != nullptr) std::fclose(file);
    }

    // Moves the unread characters to the front and reads more after them;
    // false when the file had nothing more.
    bool refill() {
        if (atFileEnd) return false;
        const std::size_t kept = end - begin;
        std::memmove(buffer.get(), buffer.get() + begin, kept);
        begin = 0;
        end = kept;
        errno = 0;
        const std::size_t got = std::fread(buffer.get() + end, 1, bufferSize - end, file);
        end += got;
        if (got == 0) {
            if (std::ferror(file)) throw IoError(fileErrorText("leggere", path, errno));
            atFileEnd = true;
        }
        return got > 0;
    }

    // Skips separators, counting line feeds; false at the end of the file.
    bool skipSeparators() {
        // Eight characters at a time while a word can be read and holds no
        // DEL; the characters form a little-endian word, the first one lowest.
        constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7f, top = ~low7, ones = 0x0101010101010101;
        while (std::endian::native == std::endian::little && end - begin >= 8) {
            std::uint64_t x;
            std::memcpy(&x, buffer.get() + begin, sizeof x);
            // Top bit of the bytes that are non-zero, exactly, byte by byte.
            const auto nonZero = [](std::uint64_t v) { return (((v & low7) + low7) | v) & top; };
            const std::uint64_t dels = ~nonZero(x ^ (0x7f * ones)) & top;
            const std::uint64_t nuls = ~nonZero(x) & top;
            if ((dels | nuls) != 0) break;  // one at a time below, where a NUL is refused
            // (c & 0x7f) + 0x5f reaches 0x80 for c > 0x20; c >= 0x80 sets it too.
            const std::uint64_t tokenChars = (((x & low7) + 0x5f * ones) | x) & top;
            const int n = tokenChars == 0 ? 8 : std::countr_zero(tokenChars) >> 3;
            const std::uint64_t lineFeeds = ~nonZero(x ^ (0x0a * ones)) & top;
            const std::uint64_t skipped = n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
            if ((lineFeeds & skipped) != 0) [[unlikely]]
                line += std::popcount(lineFeeds & skipped);
            begin += static_cast<std::size_t>(n);
            if (n < 8) return true;
        }
        while (true) {
            const char* const b = buffer.get();
            while (begin < end && isSeparator(b[begin])) {
                if (b[begin] == '\n') ++line;
                if (b[begin] == '\0') raiseNul();
                ++begin;
            }
            if (begin < end) return true;
            if (!refill()) return false;
        }
    }

    // A NUL byte is no character of a text file: a binary file, or a
    // device such as /dev/zero, which would otherwise be skipped as
    // separators for ever.
    [[noreturn]] void raiseNul() const {
        throw IoError(fillText(coreText("file dei risultati", "Il file \"%1\" contiene un byte nullo alla riga %2: non "
                                                              "è un file dei risultati."),
                               {path, std::to_string(line)}));
    }

    // The next token of at most maxLength characters; false when the file
    // ends before it or inside it.
    bool token(std::size_t maxLength, std::string_view& text) {
        if (!skipSeparators()) return false;
        while (end - begin <= maxLength && refill()) {
        }
        const char* const b = buffer.get();
        std::size_t i = begin;
        const std::size_t limit = std::min(end, begin + maxLength + 1);
        while (i < limit && !isSeparator(b[i])) ++i;
        // Over-long wherever it lies: more than maxLength characters are
        // buffered unless the file ended, so one beyond maxLength is there.
        if (i - begin > maxLength)
            throw IoError(fillText(coreText("file dei risultati", "Valore di oltre %1 caratteri alla riga %2 del file \"%3\"."),
                                   {std::to_string(maxLength), std::to_string(line), path}));
        if (i == end) return false;  // cut by the end of the file
        text = std::string_view(b + begin, i - begin);
        begin = i;
        return true;
    }

    [[noreturn]] void raiseBadToken(std::string_view text) const {
        throw IoError(fillText(coreText("file dei risultati", "Valore non valido \"%1\" alla riga %2 del file \"%3\"."),
                               {visibleText(text), std::to_string(line), path}));
    }

    // The short form straight from the buffer at begin, when a separator
    // ends it; false for anything else, which token() then reads.
    // value is set only when the short form is taken: the scanner gives a
    // value for the start of any token ("9" of "9..5"), and the token read
    // in full may not convert, wherever it lies in the buffer.
    bool shortReal(double& value) {
        if (end - begin > maxRealLength || atFileEnd) {
            const char* const start = buffer.get() + begin;
            double scanned;
            const char* const stop = scanShortNumber(start, buffer.get() + end, scanned);
            if (stop != nullptr && stop < buffer.get() + end && stop - start <= static_cast<long>(maxRealLength) &&
                isSeparator(*stop)) {
                begin = static_cast<std::size_t>(stop - buffer.get());
                value = scanned;
                return true;
            }
        }
        return false;
    }

    bool real(double& value) {
        if (!skipSeparators()) return false;
        if (shortReal(value)) return true;
        // Any other token, the end of the file or an error.
        std::string_view text;
        if (!token(maxRealLength, text)) return false;
        const auto parsed = parseNumber(text);
        if (!parsed) raiseBadToken(text);
        value = *parsed;
        return true;
    }

    // A number before the end of the line, if the line holds one more: the
    // fifth value of a mesh line. false when the file ends inside it; value
    // is NaN when the line ends first or the token does not convert.
    bool optionalReal(double& value) {
        value = std::numeric_limits<double>::quiet_NaN();
        while (true) {
            const char* const b = buffer.get();
            while (begin < end && isSeparator(b[begin]) && b[begin] != '\n' && b[begin] != '\r') {
                if (b[begin] == '\0') raiseNul();
                ++begin;
            }
            if (begin < end) {
                if (b[begin] == '\n' || b[begin] == '\r') return true;
                break;
            }
            if (!refill()) return true;  // the line ends with the file
        }
        if (shortReal(value)) return true;
        std::string_view text;
        if (!token(maxRealLength, text)) return false;
        if (const auto parsed = parseToken(text)) value = *parsed;
        return true;
    }

    bool integer(long long& value) {
        std::string_view text;
        if (!token(maxIntegerLength, text)) return false;
        if (!parseInteger(text, value)) raiseBadToken(text);
        return true;
    }

    // The mesh line at begin, when it is laid out exactly as the writer
    // lays it out; false, with nothing read, for any other text.
    bool fixedMeshLine(MeshSample& m) {
        while (end - begin < fixedLineLength)
            if (!refill()) return false;
        const char* const p = buffer.get() + begin;
        if (p[10] != ' ' || p[16] != ' ' || p[27] != ' ' || p[33] != ' ' || p[39] != '\r' || p[40] != '\n')
            return false;
        double wave;
        if (!fixedField<10, 2>(p, m.left) || !fixedField<5, 3>(p + 11, m.pLeft) ||
            !fixedField<10, 2>(p + 17, m.right) || !fixedField<5, 3>(p + 28, m.pRight) ||
            !fixedField<5, 1>(p + 34, wave))
            return false;
        m.waveTravel = readWaveTravel ? wave : std::numeric_limits<double>::quiet_NaN();
        begin += fixedLineLength;
        ++line;
        return true;
    }

    // Reads up to and including the next line feed; false when the file
    // ends first.
    bool skipLine() {
        while (true) {
            const char* const b = buffer.get();
            const void* const lf = std::memchr(b + begin, '\n', end - begin);
            const std::size_t stop = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - b) : end;
            if (std::memchr(b + begin, '\0', stop - begin) != nullptr) raiseNul();
            if (lf != nullptr) {
                begin = stop + 1;
                ++line;
                return true;
            }
            begin = end;
            if (!refill()) return false;
        }
    }
};

ResultReader::ResultReader(const std::string& path, bool readWaveTravel, ReadPath readPath)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->readWaveTravel = readWaveTravel;
    impl_->fixedLayout = readPath == ReadPath::fixedLayout;
    checkReadableFile(path);  // a directory or a device is no result file
    errno = 0;
    impl_->file = std::fopen(path.c_str(), "rb");
    if (impl_->file == nullptr)
        throw IoError(fileErrorText("aprire", path, errno));
    std::setvbuf(impl_->file, nullptr, _IONBF, 0);
}

ResultReader::~ResultReader() = default;

ReadStatus ResultReader::next(ResultRecord& record) {
    Impl& in = *impl_;
    record.hasTimeLine = false;
    record.time = record.plenumPressure = record.plenumTemperature = record.sensor1 = record.sensor2 = 0.0;
    record.nMesh = 0;
    record.meshes.clear();

    // Only separators left: the previous record was the last one.
    if (!in.skipSeparators()) return ReadStatus::end;

    // Time line: t, k (as a real), P, T, sensor 1, sensor 2.
    double t, k, p, temperature, sensor1, sensor2;
    if (!in.real(t) || !in.real(k) || !in.real(p) || !in.real(temperature) || !in.real(sensor1) ||
        !in.real(sensor2) || !in.skipLine())
        return ReadStatus::truncated;

    // Header line: three of its four numbers are read and dropped.
    double dropped;
    for (int i = 0; i < 3; ++i)
        if (!in.real(dropped)) return ReadStatus::truncated;
    if (!in.skipLine()) return ReadStatus::truncated;
    record.hasTimeLine = true;
    record.time = t;
    record.plenumPressure = p;
    record.plenumTemperature = temperature;
    record.sensor1 = sensor1;
    record.sensor2 = sensor2;

    // Mesh-count line.
    long long n = 0;
    if (!in.integer(n)) return ReadStatus::truncated;
    if (n < 0 || n > maxRecordMeshes)
        throw IoError(fillText(coreText("file dei risultati", "Numero di mesh non valido (%1) alla riga %2 del file \"%3\"."),
                               {std::to_string(n), std::to_string(in.line), in.path}));
    if (!in.skipLine()) return ReadStatus::truncated;
    record.nMesh = static_cast<int>(n);

    // Mesh lines: left position, pLeft, right position, pRight, and
    // waveTravel when asked for and the line holds it.
    for (long long i = 0; i < n; ++i) {
        MeshSample m;
        if (in.fixedLayout && in.fixedMeshLine(m)) {
            record.meshes.push_back(m);
            continue;
        }
        m.waveTravel = std::numeric_limits<double>::quiet_NaN();
        if (!in.real(m.left) || !in.real(m.pLeft) || !in.real(m.right) || !in.real(m.pRight) ||
            (in.readWaveTravel && !in.optionalReal(m.waveTravel)) || !in.skipLine())
            return ReadStatus::truncated;
        record.meshes.push_back(m);
    }

    // The empty line that closes the record.
    if (!in.skipLine()) return ReadStatus::truncated;
    return ReadStatus::record;
}
