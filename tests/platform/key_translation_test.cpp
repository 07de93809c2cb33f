#include "platform/key_translation.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/keys.h"

namespace plectra {
namespace {

// One thing the translator is given: an event, or the note that nothing followed at once.
struct Step {
    InputEvent event;
    bool idle = false;
};

Step code(int keyCode) {
    return {InputEvent::keyCode(keyCode)};
}
Step character(char32_t c) {
    return {InputEvent::character(c)};
}
Step idle() {
    return {{}, true};
}

// The characters of a text, one step each.
std::vector<Step> text(std::u32string_view characters) {
    std::vector<Step> steps;
    for (char32_t c : characters) steps.push_back(character(c));
    return steps;
}

std::vector<Step> concat(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (const auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

// Feeds the steps, then says that nothing more follows, and gives every key that came out.
std::vector<Key> translate(const std::vector<Step>& steps) {
    KeyTranslator translator;
    std::vector<Key> keys;
    auto drain = [&] {
        while (auto key = translator.take()) keys.push_back(*key);
    };
    for (const Step& step : steps) {
        if (step.idle) {
            translator.idle();
        } else {
            translator.feed(step.event);
        }
        drain();
    }
    translator.idle();
    drain();
    EXPECT_FALSE(translator.pending());
    return keys;
}

std::string describe(const std::vector<Key>& keys) {
    std::string out;
    for (const Key& key : keys) {
        out += "[";
        for (unsigned char c : key) out += std::to_string(c) + " ";
        out += "]";
    }
    return out;
}

Key alt(char c) {
    return keys::extended(keys::altScanCode(c));
}
Key ch(char c) {
    return keys::character(c);
}
Key ext(unsigned char scanCode) {
    return keys::extended(scanCode);
}

struct Case {
    const char* name;
    std::vector<Step> input;
    std::vector<Key> expected;
};

TEST(KeyTranslationTest, EveryKeyGivesItsPcKey) {
    const std::vector<Case> cases = {
        // Enter, in every form a terminal sends it.
        {"Enter as LF", text(U"\n"), {ch(13)}},
        {"Enter as CR", text(U"\r"), {ch(13)}},
        {"KEY_ENTER", {code(KEY_ENTER)}, {ch(13)}},
        {"keypad Enter ESC O M", text(U"\033OM"), {ch(13)}},
        // Backspace, Esc, Tab and the break key.
        {"KEY_BACKSPACE", {code(KEY_BACKSPACE)}, {ch(8)}},
        {"Backspace as DEL", text(U"\x7f"), {ch(8)}},
        {"Backspace as BS", text(U"\b"), {ch(8)}},
        {"lone Esc", text(U"\033"), {ch(27)}},
        {"Tab", text(U"\t"), {ch(9)}},
        {"Ctrl-C", text(U"\x03"), {ch(3)}},
        {"Ctrl-A", text(U"\x01"), {ch(1)}},
        {"Ctrl-@ as on the PC", text(std::u32string(1, U'\0')), {ext(3)}},
        // Keys without a character, as curses decodes them.
        {"Up", {code(KEY_UP)}, {ext(keys::kUp)}},
        {"Down", {code(KEY_DOWN)}, {ext(keys::kDown)}},
        {"Left", {code(KEY_LEFT)}, {ext(keys::kLeft)}},
        {"Right", {code(KEY_RIGHT)}, {ext(keys::kRight)}},
        {"Home", {code(KEY_HOME)}, {ext(keys::kHome)}},
        {"End", {code(KEY_END)}, {ext(keys::kEnd)}},
        {"PgUp", {code(KEY_PPAGE)}, {ext(keys::kPageUp)}},
        {"PgDn", {code(KEY_NPAGE)}, {ext(keys::kPageDown)}},
        {"Ins", {code(KEY_IC)}, {ext(keys::kInsert)}},
        {"Del", {code(KEY_DC)}, {ext(keys::kDelete)}},
        {"keypad Home", {code(KEY_A1)}, {ext(keys::kHome)}},
        {"keypad PgUp", {code(KEY_A3)}, {ext(keys::kPageUp)}},
        {"keypad End", {code(KEY_C1)}, {ext(keys::kEnd)}},
        {"keypad PgDn", {code(KEY_C3)}, {ext(keys::kPageDown)}},
        {"Shift-Tab", {code(KEY_BTAB)}, {ext(15)}},
        {"F1", {code(KEY_F(1))}, {ext(59)}},
        {"F2", {code(KEY_F(2))}, {ext(60)}},
        {"F3", {code(KEY_F(3))}, {ext(61)}},
        {"F4", {code(KEY_F(4))}, {ext(62)}},
        {"F5", {code(KEY_F(5))}, {ext(63)}},
        {"F6", {code(KEY_F(6))}, {ext(64)}},
        {"F7", {code(KEY_F(7))}, {ext(65)}},
        {"F8", {code(KEY_F(8))}, {ext(66)}},
        {"F9", {code(KEY_F(9))}, {ext(67)}},
        {"F10", {code(KEY_F(10))}, {ext(68)}},
        {"F11", {code(KEY_F(11))}, {ext(133)}},
        {"F12", {code(KEY_F(12))}, {ext(134)}},
        {"Shift-F1 as F13", {code(KEY_F(13))}, {ext(84)}},
        {"Shift-F12 as F24", {code(KEY_F(24))}, {ext(136)}},
        // Codes with no PC key give nothing; the terminal handles a resize itself.
        {"resize", {code(KEY_RESIZE)}, {}},
        {"mouse", {code(KEY_MOUSE)}, {}},
        {"F25", {code(KEY_F(25))}, {}},
        {"code above the curses table", {code(KEY_MAX + 5)}, {}},
        // Alt with a letter or digit: Esc and the key at once.
        {"Alt+a", text(U"\033a"), {ext(30)}},
        {"Alt+Z", text(U"\033Z"), {ext(44)}},
        {"Alt+q", text(U"\033q"), {ext(16)}},
        {"Alt+1", text(U"\0331"), {ext(120)}},
        {"Alt+0", text(U"\0330"), {ext(129)}},
        {"Alt+O with nothing after it", text(U"\033O"), {alt('O')}},
        // Esc followed by something that is not part of a key.
        {"Esc, pause, a", concat({text(U"\033"), {idle()}, text(U"a")}), {ch(27), ch('a')}},
        {"Esc Esc", text(U"\033\033"), {ch(27), ch(27)}},
        {"Esc then Up", {character(27), code(KEY_UP)}, {ch(27), ext(keys::kUp)}},
        {"Esc then Enter", text(U"\033\r"), {ch(27), ch(13)}},
        {"Esc then comma", text(U"\033,"), {ch(27), ch(',')}},
        {"Esc [ typed by hand", text(U"\033["), {ch(27), ch('[')}},
        {"Alt+O then Enter", {character(27), character('O'), character('\r')}, {alt('O'), ch(13)}},
        // Escape sequences that curses did not decode.
        {"CSI A", text(U"\033[A"), {ext(keys::kUp)}},
        {"CSI B", text(U"\033[B"), {ext(keys::kDown)}},
        {"CSI D", text(U"\033[D"), {ext(keys::kLeft)}},
        {"Ctrl-Right", text(U"\033[1;5C"), {ext(keys::kRight)}},
        {"CSI H", text(U"\033[H"), {ext(keys::kHome)}},
        {"CSI F", text(U"\033[F"), {ext(keys::kEnd)}},
        {"CSI 1~", text(U"\033[1~"), {ext(keys::kHome)}},
        {"CSI 2~", text(U"\033[2~"), {ext(keys::kInsert)}},
        {"CSI 3~", text(U"\033[3~"), {ext(keys::kDelete)}},
        {"CSI 4~", text(U"\033[4~"), {ext(keys::kEnd)}},
        {"CSI 5~", text(U"\033[5~"), {ext(keys::kPageUp)}},
        {"CSI 6~", text(U"\033[6~"), {ext(keys::kPageDown)}},
        {"CSI 11~", text(U"\033[11~"), {ext(59)}},
        {"CSI 15~", text(U"\033[15~"), {ext(63)}},
        {"CSI 17~", text(U"\033[17~"), {ext(64)}},
        {"CSI 21~", text(U"\033[21~"), {ext(68)}},
        {"CSI 23~", text(U"\033[23~"), {ext(133)}},
        {"CSI 24;2~ (Shift-F12 as F12)", text(U"\033[24;2~"), {ext(134)}},
        {"CSI Z", text(U"\033[Z"), {ext(15)}},
        {"SS3 A", text(U"\033OA"), {ext(keys::kUp)}},
        {"SS3 P", text(U"\033OP"), {ext(59)}},
        {"SS3 S", text(U"\033OS"), {ext(62)}},
        {"SS3 H", text(U"\033OH"), {ext(keys::kHome)}},
        {"keypad 0 in application mode", text(U"\033Op"), {ch('0')}},
        {"keypad 9 in application mode", text(U"\033Oy"), {ch('9')}},
        {"keypad * in application mode", text(U"\033Oj"), {ch('*')}},
        // Sequences that are not keys are dropped whole, and what follows still counts.
        {"paste start marker", text(U"\033[200~x"), {ch('x')}},
        {"device attributes reply", text(U"\033[?1;2cx"), {ch('x')}},
        {"unknown final byte", text(U"\033[5zx"), {ch('x')}},
        {"unknown SS3", text(U"\033O~x"), {ch('x')}},
        {"overlong sequence", text(U"\033[11111111111111111111111111~x"), {ch('x')}},
        {"sequence cut by Enter", text(U"\033[1\r"), {ch(13)}},
        {"sequence cut by a key code",
         {character(27), character('['), code(KEY_LEFT)},
         {ext(keys::kLeft)}},
        // Typed characters: their code page 437 byte, or nothing.
        {"letter", text(U"a"), {ch('a')}},
        {"blank", text(U" "), {ch(' ')}},
        {"tilde", text(U"~"), {ch('~')}},
        {"a umlaut", text(U"\u00e4"), {ch(static_cast<char>(0x84))}},
        {"capital A umlaut", text(U"\u00c4"), {ch(static_cast<char>(0x8E))}},
        {"e acute", text(U"\u00e9"), {ch(static_cast<char>(0x82))}},
        {"sharp s", text(U"\u00df"), {ch(static_cast<char>(0xE1))}},
        {"box line", text(U"\u2500"), {ch(static_cast<char>(0xC4))}},
        {"smiley", text(U"\u263a"), {ch(static_cast<char>(0x01))}},
        {"no-break space", text(U"\u00a0"), {ch(static_cast<char>(0xFF))}},
        {"euro sign", text(U"\u20ac"), {}},
        {"CJK character", text(U"\u4e2d"), {}},
        {"C1 control", text(U"\u0085"), {}},
        {"several keys in a row", text(U"ab\r"), {ch('a'), ch('b'), ch(13)}},
    };
    for (const Case& c : cases) {
        const std::vector<Key> keys = translate(c.input);
        EXPECT_EQ(keys, c.expected)
            << c.name << ": got " << describe(keys) << ", expected " << describe(c.expected);
    }
}

TEST(KeyTranslationTest, EscWaitsOnlyUntilTheTerminalFallsSilent) {
    KeyTranslator translator;
    translator.feed(InputEvent::character(27));
    EXPECT_TRUE(translator.pending());
    EXPECT_FALSE(translator.take().has_value());
    translator.idle();
    EXPECT_FALSE(translator.pending());
    EXPECT_EQ(translator.take(), ch(27));
}

TEST(KeyTranslationTest, EveryCodePage437CharacterTypedGivesItsByte) {
    for (int byte = 1; byte <= 255; ++byte) {
        const auto back = unicodeToCp437(kCp437ToUnicode[byte]);
        ASSERT_TRUE(back.has_value()) << byte;
        EXPECT_EQ(*back, byte);
    }
    EXPECT_EQ(unicodeToCp437(U' '), 0x20);
    EXPECT_FALSE(unicodeToCp437(0x80).has_value());
    EXPECT_FALSE(unicodeToCp437(0x10FFFF).has_value());
}

}  // namespace
}  // namespace plectra
