/*
 * Reads lines straight from the stream buffer a byte at a time, so an overlong line stops at the
 * limit instead of being buffered whole, and quotes text for messages with unprintable bytes
 * escaped.
 */
#include "tools/fxhost/text_lines.h"

#include <cstdio>

ELineRead ReadLimitedLine(std::istream& in, std::string* line, size_t limit) {
    line->clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return ELineRead::kEnd;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line->empty() ? ELineRead::kEnd : ELineRead::kLine;
        }
        if (c == '\n') return ELineRead::kLine;
        // The check follows the LF test, so exactly `limit` characters then LF is still kLine; the
        // extra character that triggers kTooLong is consumed.
        if (line->size() == limit) return ELineRead::kTooLong;
        line->push_back(static_cast<char>(c));
    }
}

std::string QuotedPrefix(const std::string& text, size_t limit) {
    std::string quoted = "\"";
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 32 && byte < 127 && byte != '"' && byte != '\\') {
            quoted += static_cast<char>(byte);
        } else {
            char escaped[8];
            // Byte 10 becomes \x0A, as do quote and backslash.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        }
    }
    quoted += text.size() > limit ? "\"..." : "\"";
    return quoted;
}
