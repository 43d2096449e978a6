// Reading text files a user hands the reference host, which may be anything: lines of bounded
// length, and short printable quotations of what was read for messages.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

enum class ELineRead { kLine, kEnd, kTooLong };

// The next line without its LF. kTooLong when it holds more than `limit` characters (the rest of
// it is left unread); kEnd when the text has ended.
ELineRead ReadLimitedLine(std::istream& in, std::string* line, size_t limit);

// At most `limit` characters of the text between double quotes, "..." after a cut; bytes that
// are not printable ASCII (NUL, controls, bytes from 128) are written \xNN.
std::string QuotedPrefix(const std::string& text, size_t limit = 24);
