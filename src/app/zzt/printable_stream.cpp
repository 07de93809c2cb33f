// Control bytes of messages shown as \xNN on their way to the terminal.
#include "app/zzt/printable_stream.h"

namespace plectra::zzt {

// Filters text one byte at a time on its way to a target buffer: xsputn sends each character
// through overflow, which asks isShownAsItIs whether to copy it or spell it in hex.
bool isShownAsItIs(unsigned char byte) {
    return byte == '\n' || byte == '\t' || (byte >= 0x20 && byte != 0x7f);
}

std::streambuf::int_type PrintableStreamBuf::overflow(int_type ch) {
    // End-of-file carries no character to write, so this reports success.
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const auto byte = static_cast<unsigned char>(traits_type::to_char_type(ch));
    if (isShownAsItIs(byte)) return target_.sputc(static_cast<char>(byte));
    static constexpr char kHex[] = "0123456789ABCDEF";
    // High four bits first, then the low four: byte 0x1B becomes \x1B.
    const char shown[4] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0x0f]};
    return target_.sputn(shown, 4) == 4 ? ch : traits_type::eof();
}

std::streamsize PrintableStreamBuf::xsputn(const char* text, std::streamsize count) {
    for (std::streamsize i = 0; i < count; ++i) {
        if (traits_type::eq_int_type(overflow(traits_type::to_int_type(text[i])),
                                     traits_type::eof())) {
            // Counts the caller's characters, not the bytes written: an escaped one counts once.
            return i;
        }
    }
    return count;
}

int PrintableStreamBuf::sync() {
    return target_.pubsync();
}

}  // namespace plectra::zzt
