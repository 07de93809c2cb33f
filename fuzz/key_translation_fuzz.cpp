// The translation of terminal input into PC keys, fed arbitrary bytes: the byte 0xFF followed by
// another says that nothing more followed at once (a lone 0xFF is an input byte), and the first
// byte chooses UTF-8 (even) or single-byte input. Every key given must be one character, or the
// character 0 and an extended code; nothing stays pending once the input has gone quiet; and
// the keys never outnumber the bytes.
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
              "a key that is neither one character nor 0 and an extended code");
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<plectra::KeyBinding> bindings = {
        {"\x1b[[A", plectra::pcKey(plectra::NamedKey::kF1)},
        {"\x1bOq", plectra::pcKey(plectra::NamedKey::kEnd)}};
    plectra::KeyTranslator translator(bindings, data[0] % 2 == 0);
    std::size_t bytes = 0;
    std::size_t keys = 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF && i + 1 < size) {
            ++i;
            translator.idle();
            check(!translator.pending(), "input stays pending after it went quiet");
        }
        translator.feed(data[i]);
        ++bytes;
        keys += drain(translator);
    }
    translator.idle();
    check(!translator.pending(), "input stays pending after it went quiet");
    keys += drain(translator);
    check(keys <= bytes, "more keys than bytes");
    return 0;
}
