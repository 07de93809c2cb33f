// The translation of terminal input into PC keys, fed arbitrary input: each byte is a character,
// except 0xFF (nothing more followed at once), 0xFE with the next byte (a curses key code from
// 256 up) and 0xFD with the next three bytes (any code point). Every key given must be one
// character, or the character 0 and a scan code; nothing stays pending once the input has gone
// quiet; and the keys never outnumber what was typed by more than the Esc and "[" that a
// sequence typed by hand gives back.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/key_translation.h"

namespace {

using plectra::fuzz::check;

// Takes every key the translator holds; gives how many there were.
std::size_t drain(plectra::KeyTranslator& translator) {
    std::size_t count = 0;
    while (const std::optional<plectra::Key> key = translator.take()) {
        check(key->size() == 1 || (key->size() == 2 && (*key)[0] == '\0'),
              "a key that is neither one character nor 0 and a scan code");
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plectra::KeyTranslator translator;
    std::size_t events = 0;
    std::size_t keys = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte == 0xFF) {
            translator.idle();
            check(!translator.pending(), "input stays pending after it went quiet");
        } else if (byte == 0xFE && i + 1 < size) {
            translator.feed(plectra::InputEvent::keyCode(256 + data[++i]));
            ++events;
        } else if (byte == 0xFD && i + 3 < size) {
            const char32_t c =
                (char32_t{data[i + 1]} << 16 | char32_t{data[i + 2]} << 8 | char32_t{data[i + 3]}) %
                0x110000;
            i += 3;
            translator.feed(plectra::InputEvent::character(c));
            ++events;
        } else {
            translator.feed(plectra::InputEvent::character(byte));
            ++events;
        }
        keys += drain(translator);
    }
    translator.idle();
    check(!translator.pending(), "input stays pending after it went quiet");
    keys += drain(translator);
    check(keys <= events + 2 * (events / 2 + 1), "more keys than the input can give");
    return 0;
}
