#include "platform/pic8259.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(Pic8259, PowerOnMasksLeaveTimerKeyboardAndCascadeOpen) {
    Pic8259Pair pic;
    EXPECT_EQ(pic.read(0x21) & 0x07, 0);  // lines 0, 1, 2 unmasked
    pic.request(7);                       // masked at power-on
    EXPECT_FALSE(pic.interrupt_pending());
    pic.write(0x21, 0x00);
    EXPECT_TRUE(pic.interrupt_pending());
    EXPECT_EQ(pic.acknowledge(), 0x0F);
}

TEST(Pic8259, PriorityAndNesting) {
    Pic8259Pair pic;
    pic.write(0x21, 0x00);
    pic.request(3);
    pic.request(1);
    EXPECT_EQ(pic.acknowledge(), 0x09);  // line 1 first
    // Line 3 waits: lower priority than line 1 in service.
    EXPECT_FALSE(pic.interrupt_pending());
    // Line 0 outranks line 1 and nests.
    pic.request(0);
    ASSERT_TRUE(pic.interrupt_pending());
    EXPECT_EQ(pic.acknowledge(), 0x08);
    pic.write(0x20, 0x20);  // ends line 0
    EXPECT_FALSE(pic.interrupt_pending());
    pic.write(0x20, 0x20);  // ends line 1
    ASSERT_TRUE(pic.interrupt_pending());
    EXPECT_EQ(pic.acknowledge(), 0x0B);
}

TEST(Pic8259, MissingEndOfInterruptBlocksTheSameLine) {
    Pic8259Pair pic;
    pic.request(0);
    EXPECT_EQ(pic.acknowledge(), 0x08);
    pic.request(0);
    EXPECT_FALSE(pic.interrupt_pending());
    pic.write(0x20, 0x60);  // specific EOI for line 0
    EXPECT_TRUE(pic.interrupt_pending());
}

TEST(Pic8259, SlaveLinesGoThroughTheCascade) {
    Pic8259Pair pic;
    pic.write(0xA1, 0x00);
    pic.request(10);
    ASSERT_TRUE(pic.interrupt_pending());
    EXPECT_EQ(pic.acknowledge(), 0x72);
    EXPECT_EQ(pic.in_service(0), 0x04);
    EXPECT_EQ(pic.in_service(1), 0x04);
    // Acknowledged, the request is taken away on both controllers: after the two ends of
    // interrupt nothing is asked for.
    EXPECT_EQ(pic.requests(1), 0);
    EXPECT_FALSE(pic.interrupt_pending());
    pic.write(0xA0, 0x20);
    pic.write(0x20, 0x20);
    EXPECT_EQ(pic.requests(0) & 0x04, 0);
    EXPECT_FALSE(pic.interrupt_pending());
    // Masking the cascade line on the master hides every slave request.
    pic.write(0x21, 0x04);
    pic.request(9);
    EXPECT_FALSE(pic.interrupt_pending());
    pic.write(0x21, 0x00);
    EXPECT_EQ(pic.acknowledge(), 0x71);
}

TEST(Pic8259, Ocw3SelectsIrrOrIsrForReads) {
    Pic8259Pair pic;
    pic.request(1);
    pic.write(0x20, 0x0A);
    EXPECT_EQ(pic.read(0x20) & 0x02, 0x02);
    pic.acknowledge();
    pic.write(0x20, 0x0B);
    EXPECT_EQ(pic.read(0x20), 0x02);
}

TEST(Pic8259, WithdrawnRequestIsNotDelivered) {
    Pic8259Pair pic;
    pic.request(1);
    pic.withdraw(1);
    EXPECT_FALSE(pic.interrupt_pending());
}

}  // namespace
}  // namespace pc
