/*
 * Quotes words so the Windows C runtime splits them back into the same words.
 */
#include "cli/win32/command_line.h"

namespace cli {

std::string quotedWord(const std::string& word) {
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and one more escapes the quote: the word a\"b
        // becomes a\\\"b.
        text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    // Trailing backslashes are doubled because the closing quote follows them.
    text.append(backslashes * 2, '\\');
    return text + '"';
}

std::string commandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += line.empty() ? "" : " ";
        line += quotedWord(word);
    }
    return line;
}

} // namespace cli
