// The name rule of the file layer: refused names, the cut to 255 bytes, capitals, and the
// match of a file made under another case.
#include "files/name_resolution.h"

namespace plectra {

namespace {

// The capital of a to z; every other byte stays.
char capital(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text with a to z capitalised.
std::string capitalised(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = capital(c);
    return result;
}

}  // namespace

std::optional<std::string> usableName(std::string_view name) {
    const std::string_view used = name.substr(0, kMaxNameLength);
    if (used.empty() || used.find_first_of(std::string_view("*?\0", 3)) != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(used);
}

std::string resolveFileName(FileSystem& fileSystem, std::string_view name) {
    const std::string_view used = name.substr(0, kMaxNameLength);
    const std::size_t slash = used.rfind('/');
    const std::string directory(slash == std::string_view::npos ? std::string_view()
                                                                : used.substr(0, slash + 1));
    const std::string wanted = capitalised(used.substr(directory.size()));
    const std::string path = directory + wanted;
    if (wanted.empty() || fileSystem.fileExists(path)) return path;
    // No file of the capitalised name: a file made under another case by another program is
    // the file, when exactly one file matches (directories of that name are passed over).
    std::optional<std::string> match;
    for (const std::string& entry : fileSystem.listDirectory(directory)) {
        if (capitalised(entry) != wanted || !fileSystem.fileExists(directory + entry)) continue;
        if (match) return path;
        match = entry;
    }
    return match ? directory + *match : path;
}

}  // namespace plectra
