// The scan codes of Alt with a letter or a digit.
#include "console/keys.h"

namespace plectra::keys {

unsigned char altScanCode(char c) {
    // Alt+letter gives the scan code of the letter's key on the PC keyboard's rows.
    static constexpr unsigned char kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                   36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                   31, 20, 22, 47, 17, 45, 21, 44};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
    if (c >= '1' && c <= '9') return static_cast<unsigned char>(120 + (c - '1'));
    if (c == '0') return 129;
    return 0;
}

}  // namespace plectra::keys
