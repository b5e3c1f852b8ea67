/*
 * Reads a capture file of printed output back from its start and keeps only its last non-empty
 * lines. Terminal colour sequences are dropped, and each line is cut to 200 characters.
 */
#include "validator/isolation.h"

namespace validator {

std::vector<std::string> lastLines(std::FILE* file, std::size_t count) {
    std::vector<std::string> lines;
    if (file == nullptr || std::fseek(file, 0, SEEK_SET) != 0) {
        return lines;
    }
    std::string line;
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
        if (c == EOF || c == '\n' || c == '\r') {
            if (!line.empty()) {
                lines.push_back(line);
                // The oldest line is dropped as each new one arrives, so at most `count` lines
                // remain; with a count of 0 the result is empty.
                if (lines.size() > count) {
                    lines.erase(lines.begin());
                }
            }
            line.clear();
            if (c == EOF) {
                break;
            }
        } else if (c == '\x1b') {
            // An escape sequence is skipped through its closing 'm', so "\x1b[31mError" keeps only
            // "Error".
            while (c != EOF && c != 'm') {
                c = std::fgetc(file);
            }
        } else if (line.size() < 200) {
            line += static_cast<char>(c);
        }
    }
    return lines;
}

} // namespace validator
