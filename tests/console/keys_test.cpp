// The key comparisons that line input, the break key and the commands use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"

namespace plectra {
namespace {

struct KeyCase {
    Key key;
    bool isEnter;  // isCharacter(key, kEnter)
    bool isLeft;   // isExtended(key, kLeft)
};

TEST(KeysTest, ACharacterAndAScanCodeAreToldApart) {
    const std::vector<KeyCase> cases = {
        {keys::character(keys::kEnter), true, false},
        {keys::extended(keys::kLeft), false, true},
        // 0 and the Enter byte is the key of scan code 13, not Enter.
        {keys::extended(static_cast<unsigned char>(keys::kEnter)), false, false},
        // The Left scan code alone, or after a byte other than 0, is a character key.
        {keys::character(static_cast<char>(keys::kLeft)), false, false},
        {Key{'a', static_cast<char>(keys::kLeft)}, false, false},
        {Key{'\0'}, false, false},
        {Key{}, false, false},
        {Key{keys::kEnter, keys::kEnter}, false, false},
        {keys::extended(keys::kRight), false, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("key of " + std::to_string(c.key.size()) + " bytes");
        EXPECT_EQ(keys::isCharacter(c.key, keys::kEnter), c.isEnter);
        EXPECT_EQ(keys::isExtended(c.key, keys::kLeft), c.isLeft);
    }
}

}  // namespace
}  // namespace plectra
