// The bytes of every terminal's keys turned into PC keys: sequences, modifiers, Esc, time-outs.
#include "platform/key_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/keys.h"
#include "platform/pc_keys.h"

namespace plectra {
namespace {

// Feeds each chunk of bytes, saying after each that nothing more followed at once, and gives
// every key that came out.
std::vector<Key> translate(const std::vector<std::string>& chunks,
                           const std::vector<KeyBinding>& bindings = {}, bool utf8 = true) {
    // A new translator for each call, so a half-read sequence or an untaken key of one case cannot
    // leak into the next.
    KeyTranslator translator(bindings, utf8);
    std::vector<Key> keys;
    for (const std::string& chunk : chunks) {
        // Where char is signed, '\xc3' holds -61; the cast hands over the byte value 195.
        for (char c : chunk) translator.feed(static_cast<unsigned char>(c));
        // The end of a chunk stands for a pause: "\x1b" and "a" in one chunk give Alt-a, in two
        // chunks Esc and then a.
        translator.idle();
        // After idle() nothing may be left undecided: what was begun has become keys or been
        // dropped. Finished keys that still wait for take() do not count as pending.
        EXPECT_FALSE(translator.pending());
        while (auto key = translator.take()) keys.push_back(*key);
    }
    return keys;
}

// Writes each key as its bytes in decimal within brackets, so that control bytes can be read in a
// failure message. Reading them as unsigned char makes '\x84' print as 132 and not as a negative
// number.
std::string describe(const std::vector<Key>& keys) {
    std::string out;
    for (const Key& key : keys) {
        out += "[";
        for (unsigned char c : key) out += std::to_string(c) + " ";
        out += "]";
    }
    return out;
}

Key ch(char c) {
    return keys::character(c);
}
// For keys that the PC tells by a code and not by a character: ext(59) is F1 in the cases below,
// while ch(59) would be a semicolon.
Key ext(unsigned char code) {
    return keys::extended(code);
}

// One row of a table. Each string of the input is a burst of bytes with a pause after it, and an
// empty expected list means that no key at all may come out.
struct Case {
    const char* name;
    std::vector<std::string> input;
    std::vector<Key> expected;
};

// Runs each row through a translator of its own. The check is an EXPECT, so one failing row does
// not hide the rows after it; the bindings and the utf8 switch hold for the whole table.
void expectCases(const std::vector<Case>& cases, const std::vector<KeyBinding>& bindings = {},
                 bool utf8 = true) {
    for (const Case& c : cases) {
        const std::vector<Key> keys = translate(c.input, bindings, utf8);
        EXPECT_EQ(keys, c.expected)
            << c.name << ": got " << describe(keys) << ", expected " << describe(c.expected);
    }
}

// Several sequences lead to one key, because terminals differ and also switch between CSI and SS3
// forms. The codes of F1 to F10 run from 59 to 68, then F11 and F12 jump to 133 and 134. The
// numbers in the sequences have gaps at other places: 15 is F5 (63), 17 is already F6 (64), 21 is
// F10 (68) and 23 is F11.
TEST(KeyTranslationTest, PlainKeysInEveryFormTerminalsSendThem) {
    // The zero byte needs the string constructor with a length, since a string made from the
    // literal "\0" would be empty and feed nothing.
    expectCases({
        {"Enter as CR", {"\r"}, {ch(13)}},
        {"Enter as LF", {"\n"}, {ch(13)}},
        {"keypad Enter SS3 M", {"\x1bOM"}, {ch(13)}},
        {"Backspace as DEL", {"\x7f"}, {ch(8)}},
        {"Backspace as BS", {"\b"}, {ch(8)}},
        {"lone Esc", {"\x1b"}, {ch(27)}},
        {"Tab", {"\t"}, {ch(9)}},
        {"Ctrl-C", {"\x03"}, {ch(3)}},
        {"Ctrl-@ as on the PC", {std::string(1, '\0')}, {ext(3)}},
        {"CSI A", {"\x1b[A"}, {ext(keys::kUp)}},
        {"SS3 A", {"\x1bOA"}, {ext(keys::kUp)}},
        {"CSI B", {"\x1b[B"}, {ext(keys::kDown)}},
        {"CSI C", {"\x1b[C"}, {ext(keys::kRight)}},
        {"SS3 D", {"\x1bOD"}, {ext(keys::kLeft)}},
        {"CSI H", {"\x1b[H"}, {ext(keys::kHome)}},
        {"SS3 F", {"\x1bOF"}, {ext(keys::kEnd)}},
        {"CSI 1~", {"\x1b[1~"}, {ext(keys::kHome)}},
        {"CSI 7~ (rxvt Home)", {"\x1b[7~"}, {ext(keys::kHome)}},
        {"CSI 4~", {"\x1b[4~"}, {ext(keys::kEnd)}},
        {"CSI 8~ (rxvt End)", {"\x1b[8~"}, {ext(keys::kEnd)}},
        {"CSI 2~", {"\x1b[2~"}, {ext(keys::kInsert)}},
        {"CSI 3~", {"\x1b[3~"}, {ext(keys::kDelete)}},
        {"CSI 5~", {"\x1b[5~"}, {ext(keys::kPageUp)}},
        {"CSI 6~", {"\x1b[6~"}, {ext(keys::kPageDown)}},
        {"keypad centre CSI E", {"\x1b[E"}, {ext(0x4C)}},
        {"SS3 P", {"\x1bOP"}, {ext(59)}},
        {"SS3 S", {"\x1bOS"}, {ext(62)}},
        {"CSI 11~ (rxvt F1)", {"\x1b[11~"}, {ext(59)}},
        {"CSI 15~", {"\x1b[15~"}, {ext(63)}},
        {"CSI 17~", {"\x1b[17~"}, {ext(64)}},
        {"CSI 21~", {"\x1b[21~"}, {ext(68)}},
        {"CSI 23~", {"\x1b[23~"}, {ext(133)}},
        {"CSI 24~", {"\x1b[24~"}, {ext(134)}},
        {"Linux console F1", {"\x1b[[A"}, {ext(59)}},
        {"Linux console F5", {"\x1b[[E"}, {ext(63)}},
        {"Shift-Tab CSI Z", {"\x1b[Z"}, {ext(15)}},
        {"keypad 0 in application mode", {"\x1bOp"}, {ch('0')}},
        {"keypad * in application mode", {"\x1bOj"}, {ch('*')}},
        {"keypad = in application mode", {"\x1bOX"}, {ch('=')}},
    });
}

// The second parameter is one more than the sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. In "1;7P"
// that is 7 - 1 = 6, Alt with Ctrl, and Alt decides; in "1;6P" it is 5, Shift with Ctrl, and Ctrl
// decides. A pair without a PC code falls back to the bare key, as Shift-Up does to Up.
TEST(KeyTranslationTest, ModifiedKeysGiveThePcCodeOrTheKeyWithoutItsModifier) {
    // F1 to F10 have a block of ten codes for each modifier, from 0x54 for Shift, 0x5E for Ctrl
    // and 0x68 for Alt: Ctrl-F4 is 0x5E + 3 = 0x61 and Alt-F10 is 0x68 + 9 = 0x71. F11 and F12 lie
    // outside these blocks. The rxvt rows carry the modifier in the last byte instead: ^ for Ctrl,
    // $ for Shift, @ for both.
    expectCases({
        {"Ctrl-Right", {"\x1b[1;5C"}, {ext(0x74)}},
        {"Ctrl-Left", {"\x1b[1;5D"}, {ext(0x73)}},
        {"Ctrl-Up", {"\x1b[1;5A"}, {ext(0x8D)}},
        {"Ctrl-Down", {"\x1b[1;5B"}, {ext(0x91)}},
        {"Alt-Up", {"\x1b[1;3A"}, {ext(0x98)}},
        {"Alt-Right", {"\x1b[1;3C"}, {ext(0x9D)}},
        {"Meta-Left as Alt", {"\x1b[1;9D"}, {ext(0x9B)}},
        {"Shift-Up: no PC code, Up", {"\x1b[1;2A"}, {ext(keys::kUp)}},
        {"Shift-Home: Home", {"\x1b[1;2H"}, {ext(keys::kHome)}},
        {"Ctrl-Home", {"\x1b[1;5H"}, {ext(0x77)}},
        {"Ctrl-End", {"\x1b[1;5F"}, {ext(0x75)}},
        {"Alt-End", {"\x1b[1;3F"}, {ext(0x9F)}},
        {"Ctrl-PgUp", {"\x1b[5;5~"}, {ext(0x84)}},
        {"Ctrl-PgDn", {"\x1b[6;5~"}, {ext(0x76)}},
        {"Alt-PgUp", {"\x1b[5;3~"}, {ext(0x99)}},
        {"Ctrl-Insert", {"\x1b[2;5~"}, {ext(0x92)}},
        {"Ctrl-Delete", {"\x1b[3;5~"}, {ext(0x93)}},
        {"Alt-Delete", {"\x1b[3;3~"}, {ext(0xA3)}},
        {"Shift-Delete: Delete", {"\x1b[3;2~"}, {ext(keys::kDelete)}},
        {"Ctrl-keypad centre", {"\x1b[1;5E"}, {ext(0x8F)}},
        {"Shift-F1", {"\x1b[1;2P"}, {ext(0x54)}},
        {"Ctrl-F1", {"\x1b[1;5P"}, {ext(0x5E)}},
        {"Ctrl-F1 as SS3 5 P", {"\x1bO5P"}, {ext(0x5E)}},
        {"Alt-F1", {"\x1b[1;3P"}, {ext(0x68)}},
        {"Ctrl-F4", {"\x1b[1;5S"}, {ext(0x61)}},
        {"Ctrl-F5", {"\x1b[15;5~"}, {ext(0x62)}},
        {"Alt-F10", {"\x1b[21;3~"}, {ext(0x71)}},
        {"Shift-F10", {"\x1b[21;2~"}, {ext(0x5D)}},
        {"Shift-F11", {"\x1b[23;2~"}, {ext(0x87)}},
        {"Ctrl-F12", {"\x1b[24;5~"}, {ext(0x8A)}},
        {"Alt-F12", {"\x1b[24;3~"}, {ext(0x8C)}},
        {"Ctrl-Alt-F1: Alt goes first", {"\x1b[1;7P"}, {ext(0x68)}},
        {"Ctrl-Shift-F1: Ctrl goes first", {"\x1b[1;6P"}, {ext(0x5E)}},
        {"rxvt Ctrl-Insert", {"\x1b[2^"}, {ext(0x92)}},
        {"rxvt Ctrl-Delete", {"\x1b[3^"}, {ext(0x93)}},
        {"rxvt Shift-Insert", {"\x1b[2$"}, {ext(keys::kInsert)}},
        {"rxvt Ctrl-F1", {"\x1b[11^"}, {ext(0x5E)}},
        {"rxvt Shift-F3", {"\x1b[25~"}, {ext(0x56)}},
        {"rxvt Shift-F10", {"\x1b[34~"}, {ext(0x5D)}},
        {"rxvt Ctrl-Shift-F1", {"\x1b[11@"}, {ext(0x5E)}},
        {"rxvt Shift-Up", {"\x1b[a"}, {ext(keys::kUp)}},
        {"rxvt Ctrl-Right", {"\x1bOc"}, {ext(0x74)}},
        {"rxvt Ctrl-Left", {"\x1bOd"}, {ext(0x73)}},
        {"rxvt Alt-Up: Esc before the sequence", {"\x1b\x1b[A"}, {ext(0x98)}},
        {"rxvt Alt-Ctrl-Right", {"\x1b\x1bOc"}, {ext(0x9D)}},
        {"Alt-Enter as modifyOtherKeys", {"\x1b[27;3;13~"}, {ext(0x1C)}},
        {"Ctrl-Tab as modifyOtherKeys", {"\x1b[27;5;9~"}, {ext(0x94)}},
        {"Alt-comma as modifyOtherKeys", {"\x1b[27;3;44~"}, {ext(0x33)}},
        {"Ctrl-a as CSI u", {"\x1b[97;5u"}, {ch(1)}},
        {"Alt-Enter as CSI u", {"\x1b[13;3u"}, {ext(0x1C)}},
        {"Shift-a as CSI u: the character", {"\x1b[65;2u"}, {ch('A')}},
        {"Alt-Shift-Tab as CSI Z after Esc", {"\x1b\x1b[Z"}, {ext(0xA5)}},
        {"Alt-keypad Enter", {"\x1bO3M"}, {ext(0x1C)}},
    });
}

// Esc joins the next byte only if the PC has an Alt code for that key; otherwise both come out one
// after the other, as with the blank. The bytes [ and O may also open a sequence, so they become
// Alt keys only when silence or an unfitting byte follows. Of two Escs the first stands alone,
// unless a whole sequence follows the second.
TEST(KeyTranslationTest, EscTypedAtOnceBeforeAKeyIsAltWithThatKey) {
    // Some literals are split because a hex escape takes every hex digit after it: "\x1ba" would
    // be read as the one number 0x1ba and not as Esc and a.
    expectCases({
        {"Alt-a",
         {"\x1b"
          "a"},
         {ext(30)}},
        {"Alt-Z", {"\x1bZ"}, {ext(44)}},
        {"Alt-1",
         {"\x1b"
          "1"},
         {ext(120)}},
        {"Alt-0",
         {"\x1b"
          "0"},
         {ext(129)}},
        {"Alt-Enter", {"\x1b\r"}, {ext(0x1C)}},
        {"Alt-Enter as LF", {"\x1b\n"}, {ext(0x1C)}},
        {"Alt-Backspace", {"\x1b\x7f"}, {ext(0x0E)}},
        {"Alt-Tab", {"\x1b\t"}, {ext(0xA5)}},
        {"Alt-comma", {"\x1b,"}, {ext(0x33)}},
        {"Alt-period", {"\x1b."}, {ext(0x34)}},
        {"Alt-slash", {"\x1b/"}, {ext(0x35)}},
        {"Alt-minus", {"\x1b-"}, {ext(0x82)}},
        {"Alt-equals", {"\x1b="}, {ext(0x83)}},
        {"Alt-semicolon", {"\x1b;"}, {ext(0x27)}},
        {"Alt-quote", {"\x1b'"}, {ext(0x28)}},
        {"Alt-backquote", {"\x1b`"}, {ext(0x29)}},
        {"Alt-backslash", {"\x1b\\"}, {ext(0x2B)}},
        {"Alt-]", {"\x1b]"}, {ext(0x1B)}},
        {"Alt-[ with nothing after it", {"\x1b["}, {ext(0x1A)}},
        {"Alt-< as Alt-comma", {"\x1b<"}, {ext(0x33)}},
        {"Alt-! as Alt-1", {"\x1b!"}, {ext(120)}},
        {"Alt-? as Alt-slash", {"\x1b?"}, {ext(0x35)}},
        {"Alt-O with nothing after it", {"\x1bO"}, {ext(24)}},
        {"Alt-O, then Enter", {"\x1bO\r"}, {ext(24), ch(13)}},
        {"Alt-[ and digits typed by hand", {"\x1b[12"}, {ext(0x1A), ch('1'), ch('2')}},
        {"Esc then a blank: no Alt-blank on the PC", {"\x1b "}, {ch(27), ch(' ')}},
        {"Esc then Ctrl-A", {"\x1b\x01"}, {ch(27), ch(1)}},
        {"Esc then a umlaut", {"\x1b\xc3\xa4"}, {ch(27), ch('\x84')}},
        {"Esc, a pause, a", {"\x1b", "a"}, {ch(27), ch('a')}},
        {"Esc Esc", {"\x1b\x1b"}, {ch(27), ch(27)}},
        {"Esc, then Alt-a",
         {"\x1b\x1b"
          "a"},
         {ch(27), ext(30)}},
        {"Esc Esc Esc", {"\x1b\x1b\x1b"}, {ch(27), ch(27), ch(27)}},
    });
}

// The x after most sequences shows where the translator took them to end: stopping too early would
// let bytes of the sequence through as typed characters, too late would swallow the x. Enter
// inside a sequence discards the beginning and still counts, whereas silence after "\x1b[12" gives
// the typed characters back. The long run of ones would not fit into an int.
TEST(KeyTranslationTest, SequencesThatAreNoKeysAreDroppedWholeAndTheNextKeyCounts) {
    expectCases({
        {"paste start marker", {"\x1b[200~x"}, {ch('x')}},
        {"device attributes reply", {"\x1b[?1;2cx"}, {ch('x')}},
        {"mouse report", {"\x1b[<0;10;5Mx"}, {ch('x')}},
        {"unknown final byte", {"\x1b[5zx"}, {ch('x')}},
        {"unknown SS3", {"\x1bO~x"}, {ch('x')}},
        {"unknown number", {"\x1b[99~x"}, {ch('x')}},
        {"overlong sequence", {"\x1b[11111111111111111111111111111111~x"}, {ch('x')}},
        {"sequence cut by Enter", {"\x1b[1\r"}, {ch(13)}},
        {"Linux console sequence cut", {"\x1b[[zx"}, {ch('x')}},
    });
}

// Bytes are decoded to a code point first and then looked up in the code page: 0xc3 0xa4 is
// U+00E4, which has the byte 0x84 there. A character without a place gives no key, so U+0085 must
// not slip through as the byte 0x85. A broken character is dropped without taking the following a
// with it.
TEST(KeyTranslationTest, TypedCharactersGiveTheirCodePage437Byte) {
    expectCases({
        {"letter", {"a"}, {ch('a')}},
        {"several keys in a row", {"ab\r"}, {ch('a'), ch('b'), ch(13)}},
        {"a umlaut", {"\xc3\xa4"}, {ch('\x84')}},
        {"capital A umlaut", {"\xc3\x84"}, {ch('\x8e')}},
        {"sharp s", {"\xc3\x9f"}, {ch('\xe1')}},
        {"box line", {"\xe2\x94\x80"}, {ch('\xc4')}},
        {"smiley", {"\xe2\x98\xba"}, {ch('\x01')}},
        {"no-break space", {"\xc2\xa0"}, {ch('\xff')}},
        {"euro sign: none", {"\xe2\x82\xac"}, {}},
        {"CJK character: none", {"\xe4\xb8\xad"}, {}},
        {"C1 control: none", {"\xc2\x85"}, {}},
        {"four-byte character: none", {"\xf0\x9f\x8e\xb8"}, {}},
        {"stray continuation byte",
         {"\x80"
          "a"},
         {ch('a')}},
        {"invalid byte",
         {"\xff"
          "a"},
         {ch('a')}},
        {"character cut by another",
         {"\xe2\x94"
          "a"},
         {ch('a')}},
        {"character cut by a pause", {"\xe2\x94", "a"}, {ch('a')}},
    });
}

// Here 0xe4 is the whole character U+00E4, while in UTF-8 it would open a three-byte character and
// wait for more. The rules for Esc stay the same.
TEST(KeyTranslationTest, WithoutUtf8EachByteIsALatin1Character) {
    expectCases({{"a umlaut", {"\xe4"}, {ch('\x84')}},
                 {"sharp s", {"\xdf"}, {ch('\xe1')}},
                 {"Alt-a still",
                  {"\x1b"
                   "a"},
                  {ext(30)}}},
                {}, false);
}

// Without a binding CSI 25~ means Shift-F3 (0x56), as in the rxvt row above; here the bound
// Shift-F1 (0x54) has to win. A binding may also take a pair that would otherwise be read as Alt
// with a letter.
TEST(KeyTranslationTest, TheTerminalsOwnSequencesWinOverTheBuiltInForms) {
    const std::vector<KeyBinding> bindings = {
        {"\x1b[25~", pcKey(NamedKey::kF1, modifiersOf(2))},  // an entry's Shift-F1
        {"\x1bz", pcKey(*functionKey(10))},                  // not a control sequence
        {"\x1b[Q", pcKey(*functionKey(2))},                  // unknown to the built-in forms
        {"\x7f", pcKey(NamedKey::kDelete)},                  // single bytes stay characters
    };
    // The last row checks that bindings beginning with Esc do not disturb other input with the
    // same start: Esc y still gives Alt-y, right behind an arrow key in the same burst.
    expectCases({{"bound CSI 25~", {"\x1b[25~"}, {ext(0x54)}},
                 {"bound Esc z", {"\x1bz"}, {ext(68)}},
                 {"bound CSI Q", {"\x1b[Q"}, {ext(60)}},
                 {"DEL is still Backspace", {"\x7f"}, {ch(8)}},
                 {"unbound keys unchanged", {"\x1b[A\x1by"}, {ext(keys::kUp), ext(21)}}},
                bindings);
}

TEST(KeyTranslationTest, EscWaitsOnlyUntilTheTerminalFallsSilent) {
    // Driven by hand, because translate() calls idle() after each chunk and so never shows the
    // state in between.
    KeyTranslator translator;
    translator.feed(0x1b);
    EXPECT_TRUE(translator.pending());
    // Esc may still be the start of a sequence, so it must not be handed out yet.
    EXPECT_FALSE(translator.take().has_value());
    translator.idle();
    EXPECT_FALSE(translator.pending());
    EXPECT_EQ(translator.take(), ch(27));
    // A character cut short is pending too, and dropped when nothing follows.
    translator.feed(0xe2);
    EXPECT_TRUE(translator.pending());
    translator.idle();
    EXPECT_FALSE(translator.pending());
    // Unlike Esc, the first byte of a character is no key by itself, so the pause leaves nothing
    // to take.
    EXPECT_FALSE(translator.take().has_value());
}

// The parameter less one is a sum of bits: 8 gives 7, which is Shift, Alt and Ctrl together, and 9
// gives 8, Meta, which counts as Alt. 1000 would give 999, whose three lowest bits are all set, so
// a value out of range has to be refused before its bits are read.
TEST(PcKeysTest, ModifierParametersAndTheirOrder) {
    struct ModifierCase {
        int parameter;
        bool shift, alt, control;
    };
    for (const ModifierCase& c : std::vector<ModifierCase>{{0, false, false, false},
                                                           {1, false, false, false},
                                                           {2, true, false, false},
                                                           {3, false, true, false},
                                                           {5, false, false, true},
                                                           {8, true, true, true},
                                                           {9, false, true, false},
                                                           {1000, false, false, false}}) {
        const Modifiers m = modifiersOf(c.parameter);
        EXPECT_EQ(m.shift, c.shift) << c.parameter;
        EXPECT_EQ(m.alt, c.alt) << c.parameter;
        EXPECT_EQ(m.control, c.control) << c.parameter;
    }
    // Escape has an Alt code but no Ctrl code: Ctrl-Esc is Esc.
    EXPECT_EQ(pcKey(NamedKey::kEscape, {false, false, true}), ch(27));
    EXPECT_EQ(pcKey(NamedKey::kEscape, {false, true, false}), ext(1));
    // Ctrl-Enter is 10 and not 13, so here the modifier does change the character.
    EXPECT_EQ(pcKey(NamedKey::kEnter, {false, false, true}), ch(10));
    // This agrees with the row in which Esc and a blank come out as two keys.
    EXPECT_FALSE(altCode(' ').has_value());
    EXPECT_FALSE(functionKey(13).has_value());
}

// Goes from byte to Unicode and back. If two of these bytes shared one code point, one of them
// would come back as the other, so the test also shows that the table has no doubles from 1 to
// 255. Byte 0 is left out.
TEST(PcKeysTest, EveryCodePage437CharacterTypedGivesItsByte) {
    for (int byte = 1; byte <= 255; ++byte) {
        const auto back = unicodeToCp437(kCp437ToUnicode[byte]);
        // Must stop the test on failure, since the next line reads the value.
        ASSERT_TRUE(back.has_value()) << byte;
        EXPECT_EQ(*back, byte);
    }
    EXPECT_EQ(unicodeToCp437(U' '), 0x20);
    // U+0080 is a control character, not the character that the code page has at byte 0x80; code
    // points above ASCII may not pass through unchanged.
    EXPECT_FALSE(unicodeToCp437(0x80).has_value());
    EXPECT_FALSE(unicodeToCp437(0x10FFFF).has_value());
}

}  // namespace
}  // namespace plectra
