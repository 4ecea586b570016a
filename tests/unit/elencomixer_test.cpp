/*
 * Checks that ElencoMixer::ModelName gives a fixed-width model name only for the exact three-byte
 * keys in its table, and "0" for anything else. It also checks that every row of
 * ElencoMixer::kRows holds a name of exactly 14 characters. Each parameterized case builds its own
 * ElencoMixer and compares one key with one expected string.
 */
#include "link/elencomixer.h"
#include "tests/support/cases.h"

#include <gtest/gtest.h>

namespace olk {
namespace {

using test::PrintTo;

// One lookup: the three key bytes handed to ModelName and the exact string expected back, with its
// padding blanks.
struct ModelCase {
    uint8_t key[3];
    const char* name;
};

class ModelNameTest : public testing::TestWithParam<ModelCase> {};

TEST_P(ModelNameTest, NamesTheKnownPairsOnly)
{
    // A fresh ElencoMixer per case, so no state carries over between keys.
    EXPECT_EQ(ElencoMixer().ModelName(GetParam().key), GetParam().name);
}

// Lead bytes 0xE7 and 0xE6 both name models while 0xE5 does not, and the third byte must match a
// row exactly; the 'E','r','r' row shows that printable bytes get the same "0".
INSTANTIATE_TEST_SUITE_P(
    Keys, ModelNameTest,
    testing::Values(ModelCase{{0xE7, 0x0C, 0x00}, "    Korvan 1  "}, ModelCase{{0xE7, 0x0C, 0xA6}, " Korvan 1/XT  "},
                    ModelCase{{0xE7, 0x18, 0x00}, "    Korvan 2  "}, ModelCase{{0xE7, 0x18, 0xA6}, " Korvan 2/XT  "},
                    ModelCase{{0xE6, 0x14, 0xA6}, "   Duvessa    "}, ModelCase{{0xE6, 0x0C, 0x00}, "    Korvan 1  "},
                    ModelCase{{0xE7, 0x14, 0x00}, "0"}, // 20 only with 0xA6
                    ModelCase{{0xE5, 0x0C, 0x00}, "0"}, // wrong lead byte
                    ModelCase{{0xE7, 0x0C, 0x30}, "0"}, // sub-codes compared exactly
                    ModelCase{{'E', 'r', 'r'}, "0"}));  // a cut handshake answer

// std::string(row.name) counts only up to the first NUL, so a name with an embedded NUL would fail
// the size check as well as one of the wrong width.
TEST(ModelTable, EveryNameIsFourteenCharacters)
{
    for (const auto& row : ElencoMixer::kRows)
        EXPECT_EQ(std::string(row.name).size(), 14u) << row.name;
}

} // namespace
} // namespace olk
