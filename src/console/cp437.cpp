// The UTF-8 form of code page 437 glyphs, and its lower case.
#include "console/cp437.h"

namespace plectra {

// Appends to what out already holds. Three bytes are the longest form written, so c must not
// exceed 0xFFFF. For 0x2550 the three parts are 2, 0x15 and 0x10, giving E2 95 90.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string cp437ToUtf8(unsigned char byte) {
    std::string out;
    appendUtf8(out, kCp437ToUnicode[byte]);
    return out;
}

std::string lowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Where char is signed, bytes from 0x80 up are negative and would match no case without
        // this cast. Each letter is replaced by one byte, so the length stays the same; bytes not
        // listed, other than A to Z, pass unchanged.
        switch (static_cast<unsigned char>(c)) {
            case 0x8E: c = static_cast<char>(0x84); break;
            case 0x99: c = static_cast<char>(0x94); break;
            case 0x9A: c = static_cast<char>(0x81); break;
            case 0x90: c = static_cast<char>(0x82); break;
            case 0xA5: c = static_cast<char>(0xA4); break;
            case 0x8F: c = static_cast<char>(0x86); break;
            case 0x80: c = static_cast<char>(0x87); break;
            default:
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

}  // namespace plectra
