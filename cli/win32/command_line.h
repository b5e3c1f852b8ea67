// A Windows command line from separate words.
#pragma once

#include <string>
#include <vector>

namespace cli {

// One word quoted the way the C runtime splits it again: backslashes are
// literal unless they precede a quote.
std::string quotedWord(const std::string& word);

// The words quoted and joined by spaces.
std::string commandLine(const std::vector<std::string>& words);

} // namespace cli
