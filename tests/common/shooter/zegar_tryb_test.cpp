// The timer modes of shooter: millisecond counting in every mode, samples played one
// byte a tick to the speaker bits or to a port, and the BIOS clock that stands still.
#include <cstdint>
#include <string>
#include <vector>

#include "common/zegar.h"
#include "platform/keyboard_controller.h"
#include "platform/pc.h"
#include "platform/pit8253.h"
#include "platform/system_port_b.h"
#include "platform/vga.h"
#include "support/machine_fixture.h"

namespace {

using pc::FarPtr;
using pc::kMicrosecond;
using pc::kMillisecond;
using pc::kSecond;
using pc::Time;

constexpr double kSampleTickSeconds = 116.0 / 1193182.0;  // 10 286.1 Hz

std::uint32_t bios_ticks() {
    return static_cast<std::uint32_t>(pc::peek(0x40, 0x6C) | (pc::peek(0x40, 0x6E) << 16));
}

class ZegarTrybTest : public pc::testing::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        licznik_ms = 0;
        bios_timer_ = m().get_vector(8);
    }
    void TearDown() override {
        przywroc_zegar();
        MachineTest::TearDown();
    }

    // Hands a sample to the installed mode as the sound engine does.
    void play(FarPtr start, std::uint16_t end, std::uint8_t priority = 100) {
        pc::disable();
        probka_adr->seg = start.seg;
        probka_adr->off = start.off;
        *probka_koniec = end;
        *probka_aktywna = priority;
        pc::enable();
    }
    void poke_bytes(FarPtr at, const std::vector<std::uint8_t>& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            pc::pokeb(at + static_cast<int>(i), bytes[i]);
    }
    template <typename Pred>
    bool wait_for(Pred done, Time limit = 5 * kSecond) {
        const Time end = m().now() + limit;
        while (!done()) {
            if (m().now() > end) return false;
            pc::idle();
        }
        return true;
    }

    pc::Isr bios_timer_ = nullptr;
};

TEST_F(ZegarTrybTest, EachModeProgramsItsDivisor) {
    const struct {
        int mode;
        std::uint32_t divisor;
    } cases[] = {{0, 1193}, {1, 116}, {2, 116}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        inicjuj_zegar_tryb(c.mode);
        EXPECT_EQ(m().pit().divisor0(), c.divisor);
        EXPECT_EQ(m().pit().channel(0).mode, 2);
        EXPECT_NE(m().get_vector(8), bios_timer_);
        przywroc_zegar();
        EXPECT_EQ(m().get_vector(8), bios_timer_);
        EXPECT_EQ(m().pit().divisor0(), 0xFBA6u);
    }
}

TEST_F(ZegarTrybTest, EveryModeCountsMillisecondsAndStopsTheBiosClock) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        ustaw_port_dac(0x378);
        inicjuj_zegar_tryb(mode);
        const std::uint32_t ticks = bios_ticks();
        licznik_ms = 0;
        m().spend(1000 * kMillisecond);
        EXPECT_NEAR(licznik_ms, 1000, 1);
        EXPECT_EQ(bios_ticks(), ticks) << "the BIOS timer handler was called";
        przywroc_zegar();
        // And the BIOS clock goes on once the timer is restored.
        m().spend(200 * kMillisecond);
        EXPECT_GT(bios_ticks(), ticks);
    }
}

TEST_F(ZegarTrybTest, SampleModesCountTheMillisecondsOfMode0) {
    // 10 s is 10 001.5 ticks of mode 0; modes 1 and 2 count the same unit without drift.
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        inicjuj_zegar_tryb(mode);
        licznik_ms = 0;
        m().spend(10 * kSecond);
        EXPECT_NEAR(licznik_ms, 10001.5, 1);
        przywroc_zegar();
    }
}

TEST_F(ZegarTrybTest, SpeakerModePlaysEveryByteOncePerTickThenStops) {
    const FarPtr sample{0x2000, 0x0100};
    const std::vector<std::uint8_t> bytes = {3, 0, 3, 3, 0, 0, 3, 0, 0, 0, 3, 3, 3, 0, 3};
    poke_bytes(sample, bytes);
    pc::pokeb(sample + static_cast<int>(bytes.size()), 0);  // at the end offset: not played
    pc::outportb(0x61, 0x0C);                               // bits 2 and 3 must be kept
    inicjuj_zegar_tryb(1);
    m().spend(5 * kMillisecond);
    EXPECT_EQ(m().port_b().value(), 0x0C) << "written while idle";
    // Bits 4-7 read back status, not what was written: compare the written bits 0-3.
    auto port61 = [&] { return static_cast<std::uint8_t>(m().port_b().value() & 0x0F); };

    play(sample, static_cast<std::uint16_t>(sample.off + bytes.size()));
    std::vector<std::uint8_t> seen;
    std::vector<Time> when;
    std::uint16_t off = probka_adr->off;
    ASSERT_TRUE(wait_for([&] {
        if (probka_adr->off != off) {
            EXPECT_EQ(probka_adr->off, static_cast<std::uint16_t>(off + 1)) << "bytes skipped";
            off = probka_adr->off;
            seen.push_back(port61());
            when.push_back(m().now());
        }
        return *probka_aktywna == 0;
    }));
    std::vector<std::uint8_t> expected;
    for (std::uint8_t b : bytes) expected.push_back(static_cast<std::uint8_t>(0x0C | b));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(probka_adr->seg, sample.seg);
    EXPECT_EQ(probka_adr->off, sample.off + bytes.size());
    // One byte per tick at 10 286 Hz.
    for (std::size_t i = 1; i < when.size(); ++i)
        EXPECT_NEAR(static_cast<double>(when[i] - when[i - 1]) / kSecond, kSampleTickSeconds, 2e-6);
    // After the last byte the port keeps its value and nothing more is played.
    m().spend(20 * kMillisecond);
    EXPECT_EQ(port61(), 0x0C | bytes.back());
    EXPECT_EQ(probka_adr->off, sample.off + bytes.size());
}

// The VGA's DAC data port stores every byte written to it in the next colour component,
// so used as the output port it records each byte the handler writes, in order. The DAC
// stores an entry when its third component arrives: the recording is closed with marker
// bytes that complete the last entry and one more, which also shows any extra byte.
class PortModeTest : public ZegarTrybTest {
  protected:
    static constexpr std::uint16_t kRecorder = 0x3C9;

    void start_recording() {
        pc::outportb(0x3C8, 0);
        ustaw_port_dac(kRecorder);
    }
    // What reached the port since start_recording, followed by the markers.
    std::vector<std::uint8_t> recorded(std::size_t n) {
        const std::size_t markers = (3 - n % 3) % 3 + 3;
        for (std::size_t i = 0; i < markers; ++i)
            pc::outportb(kRecorder, static_cast<std::uint8_t>(0x38 + i));
        std::vector<std::uint8_t> out;
        for (std::size_t i = 0; i < n + markers; ++i) {
            const auto& e = m().vga().dac_entry(static_cast<int>(i / 3));
            const std::uint8_t rgb[3] = {e.r, e.g, e.b};
            out.push_back(rgb[i % 3]);
        }
        return out;
    }
    static std::vector<std::uint8_t> with_markers(std::vector<std::uint8_t> bytes) {
        const std::size_t markers = (3 - bytes.size() % 3) % 3 + 3;
        for (std::size_t i = 0; i < markers; ++i)
            bytes.push_back(static_cast<std::uint8_t>(0x38 + i));
        return bytes;
    }
};

TEST_F(PortModeTest, PortModeWritesEveryByteOnceIncludingTheLast) {
    const FarPtr sample{0x3000, 0x0020};
    const std::vector<std::uint8_t> bytes = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                             0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D};
    poke_bytes(sample, bytes);
    pc::pokeb(sample + static_cast<int>(bytes.size()), 0x2A);  // the byte at the end offset
    start_recording();
    inicjuj_zegar_tryb(2);
    const Time start = m().now();
    play(sample, static_cast<std::uint16_t>(sample.off + bytes.size()));
    ASSERT_TRUE(wait_for([] { return *probka_aktywna == 0; }));
    const Time took = m().now() - start;
    m().spend(10 * kMillisecond);

    EXPECT_EQ(recorded(bytes.size()), with_markers(bytes));
    // 14 bytes take 14 ticks (the first after a part of a tick).
    EXPECT_GT(static_cast<double>(took) / kSecond, (bytes.size() - 1) * kSampleTickSeconds);
    EXPECT_LE(static_cast<double>(took) / kSecond, bytes.size() * kSampleTickSeconds + 1e-5);
}

TEST_F(PortModeTest, SampleWrapsWithinItsSegment) {
    // Four bytes from offset 0xFFFE: the last two come from offset 0 of the same segment,
    // not from the next 64 KiB.
    const std::uint16_t seg = 0x2000;
    pc::pokeb(seg, 0xFFFE, 0x01);
    pc::pokeb(seg, 0xFFFF, 0x02);
    pc::pokeb(seg, 0x0000, 0x03);
    pc::pokeb(seg, 0x0001, 0x04);
    pc::pokeb(seg + 0x1000, 0x0000, 0x30);
    pc::pokeb(seg + 0x1000, 0x0001, 0x31);
    start_recording();
    inicjuj_zegar_tryb(2);
    play(FarPtr{seg, 0xFFFE}, 0x0002);
    ASSERT_TRUE(wait_for([] { return *probka_aktywna == 0; }));
    EXPECT_EQ(recorded(4), with_markers({0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(probka_adr->seg, seg);
    EXPECT_EQ(probka_adr->off, 0x0002);
}

TEST_F(PortModeTest, NothingIsWrittenWhileNoSampleIsActive) {
    pc::pokeb(0x2000, 0, 0x05);
    start_recording();
    inicjuj_zegar_tryb(2);
    pc::disable();
    probka_adr->seg = 0x2000;
    probka_adr->off = 0;
    *probka_koniec = 1;
    pc::enable();
    m().spend(50 * kMillisecond);
    EXPECT_EQ(recorded(0), with_markers({}));
    EXPECT_EQ(probka_adr->off, 0);
}

TEST_F(ZegarTrybTest, RestoreAfterAGamePutsTheBiosTimerBack) {
    inicjuj_zegar_tryb(0);
    przywroc_zegar();
    inicjuj_zegar_tryb(1);
    przywroc_zegar();
    EXPECT_EQ(m().get_vector(8), bios_timer_);
    EXPECT_EQ(m().pit().divisor0(), 0xFBA6u);
    EXPECT_TRUE(m().exit_report().vectors_replaced.empty());
}

}  // namespace
