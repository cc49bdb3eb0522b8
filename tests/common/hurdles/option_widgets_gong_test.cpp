// rkey of hurdles: an unexpected key gongs on the FM synthesiser when a card was found.
#include <cstddef>
#include <string>

#include "common/option_widgets.h"
#include "platform/keyboard_controller.h"
#include "platform/pc.h"
#include "support/machine_fixture.h"

// The two things hurdles itself provides to the widgets: a recording stand-in for gong.
int sb_jest = 0;
namespace {
int gong_calls = 0;
}
void gong() {
    ++gong_calls;
}

namespace {

class RkeyGongTest : public pc::testing::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        gong_calls = 0;
        sb_jest = 0;
    }
    bool beeped_since(std::size_t from) {
        return m().log().captured().find("speaker on ", from) != std::string::npos;
    }
};

TEST_F(RkeyGongTest, UnexpectedKeyGongsWithACardAndBeepsWithout) {
    const struct {
        int card;
        int gongs;
        bool beep;
    } cases[] = {{1, 1, false}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        sb_jest = c.card;
        gong_calls = 0;
        tap(0x1E);  // a
        const std::size_t from = m().log().captured().size();
        EXPECT_EQ(rkey(), 0);
        EXPECT_EQ(gong_calls, c.gongs);
        EXPECT_EQ(beeped_since(from), c.beep);
    }
}

TEST_F(RkeyGongTest, ExpectedKeysNeitherGongNorBeep) {
    sb_jest = 1;
    tap(0x1C);        // Enter
    tap(0x48, true);  // Up
    const std::size_t from = m().log().captured().size();
    EXPECT_EQ(rkey(), 13);
    EXPECT_EQ(rkey(), 1);
    EXPECT_EQ(gong_calls, 0);
    EXPECT_FALSE(beeped_since(from));
}

}  // namespace
