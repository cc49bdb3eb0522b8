// SBLASTER: the Sound Blaster driver of hurdles.
//
// Start-up looks for the DSP at the six base ports, then for the interrupt line among the
// eight that the card can be set to: every candidate gets a quiet handler, then each in
// turn a test handler while the card plays a silent block of two samples, whose end raises
// the card's line. Playback programs DMA channel 1 and the DSP for one block; a sample
// that crosses a 64 KiB page is played as two blocks, the second started from the
// interrupt that ends the first.
#include "hurdles/sblaster.h"

#include <array>

#include "common/vga_ports.h"
#include "platform/pc.h"

namespace hurdles {

namespace {

// DSP ports, offsets from the base port.
constexpr std::uint16_t kDspReset = 0x06;
constexpr std::uint16_t kDspReadData = 0x0A;
constexpr std::uint16_t kDspWrite = 0x0C;  // command/data; status when read
constexpr std::uint16_t kDspDataAvailable = 0x0E;

// DSP commands.
constexpr std::uint8_t kTimeConstant = 0x40;
constexpr std::uint8_t kSilenceBlock = 0x80;
constexpr std::uint8_t kHaltDma = 0xD0;
constexpr std::uint8_t kSpeakerOn = 0xD1;
constexpr std::uint8_t kSpeakerOff = 0xD3;
constexpr std::uint8_t kGetVersion = 0xE1;
constexpr std::uint8_t kResetAnswer = 0xAA;
constexpr std::uint8_t kTestTimeConstant = 0x9C;  // 10 000 Hz

constexpr int kWritePolls = 10000;
constexpr int kResetTries = 5;
constexpr int kResetPolls = 100;
constexpr unsigned kTestWaitMs = 100;

constexpr std::uint16_t kFirstPort = 0x210;
constexpr std::uint16_t kLastPort = 0x260;
constexpr std::uint16_t kPortStep = 0x10;

// The interrupt controllers.
constexpr std::uint16_t kMasterCommand = 0x20;
constexpr std::uint16_t kMasterMask = 0x21;
constexpr std::uint16_t kSlaveCommand = 0xA0;
constexpr std::uint16_t kSlaveMask = 0xA1;
constexpr std::uint8_t kEndOfInterrupt = 0x20;
constexpr std::uint8_t kOpenMasterCandidates = 0x53;  // lines 2, 3, 5, 7
constexpr std::uint8_t kOpenSlaveCandidates = 0x61;   // lines 9, 10, 11, 12, 15
constexpr std::uint8_t kCascadeOpen = 0xFB;           // master line 2

constexpr std::uint16_t kNoLine = 999;
constexpr std::array<std::uint16_t, 8> kCandidateLines = {2, 3, 5, 7, 10, 11, 12, 15};

// DMA controller, channel 1.
constexpr std::uint16_t kDmaMaskRegister = 0x0A;
constexpr std::uint16_t kDmaModeRegister = 0x0B;
constexpr std::uint16_t kDmaClearFlipFlop = 0x0C;
constexpr std::uint16_t kDmaAddress1 = 0x02;
constexpr std::uint16_t kDmaCount1 = 0x03;
constexpr std::uint16_t kDmaPage1 = 0x83;
constexpr std::uint8_t kDmaMaskChannel1 = 0x05;
constexpr std::uint8_t kDmaUnmaskChannel1 = 0x01;
constexpr std::uint8_t kDmaModeOutput = 0x49;  // single, increment, memory to card, ch 1
constexpr std::uint8_t kDmaModeInput = 0x45;   // single, increment, card to memory, ch 1

constexpr std::uint32_t kPageSize = 0x10000;

}  // namespace

std::uint16_t _SBPort = 0;
std::uint16_t _SBPresentFlag = 0;
std::uint16_t _SBirqNo = kNoLine;
std::uint8_t _oldPort21 = 0;
std::uint8_t _oldPortA1 = 0;
pc::Isr _oldIrqVect = nullptr;
volatile std::uint8_t _Master_IC = 0;
volatile std::uint16_t MaskInterrupt = 0;
volatile std::uint16_t _SampleActive = 0;
volatile std::uint16_t _SampleDataLen = 0;
volatile std::uint32_t _SampleDataAddr = 0;
volatile std::uint8_t _SampleDataCompression = 0;
volatile std::uint8_t _SampleDirection = 0;

namespace {

std::uint16_t dsp(std::uint16_t offset) {
    return static_cast<std::uint16_t>(_SBPort + offset);
}

int vector_of(std::uint16_t line) {
    return line < 8 ? line + 8 : line + 0x68;
}

// The length of a block as the DSP takes it: length - 1, low byte first.
void send_block_length(std::uint16_t length) {
    const auto count = static_cast<std::uint16_t>(length - 1);
    SendSBByte(static_cast<std::uint8_t>(count & 0xFF));
    SendSBByte(static_cast<std::uint8_t>(count >> 8));
}

// Quiet handlers of the candidate lines during the search.
void _dummyIrq() {
    pc::inportb(dsp(kDspDataAvailable));
    pc::outportb(kMasterCommand, kEndOfInterrupt);
}

void _dummyMasterIrq() {
    pc::inportb(dsp(kDspDataAvailable));
    pc::outportb(kSlaveCommand, kEndOfInterrupt);
    pc::outportb(kMasterCommand, kEndOfInterrupt);
}

// The handler of the candidate under test.
void _testIrq() {
    _SBirqNo = 1;
    pc::inportb(dsp(kDspDataAvailable));
    if (_Master_IC) pc::outportb(kSlaveCommand, kEndOfInterrupt);
    pc::outportb(kMasterCommand, kEndOfInterrupt);
}

// The card's interrupt during playback: the end of a block.
void _PlaySampleIrq() {
    pc::inportb(dsp(kDspDataAvailable));
    if (_SBirqNo > 9) pc::outportb(kSlaveCommand, kEndOfInterrupt);
    pc::outportb(kMasterCommand, kEndOfInterrupt);
    if (MaskInterrupt) return;
    if (_SampleDataLen != 0) {
        const std::uint16_t length = _SampleDataLen;
        SetDMACtrl(_SampleDataAddr, length, _SampleDirection);
        SendSBByte(_SampleDataCompression);
        send_block_length(length);
        _SampleDataLen = 0;
    } else {
        _SampleActive = 0;
    }
}

// Looks for the card's line; _SBirqNo is the line found or kNoLine. Every candidate's
// vector is as before afterwards.
void find_interrupt_line() {
    std::array<pc::Isr, kCandidateLines.size()> saved{};
    for (std::size_t i = 0; i < kCandidateLines.size(); ++i) {
        const std::uint16_t line = kCandidateLines[i];
        saved[i] = pc::getvect(vector_of(line));
        pc::setvect(vector_of(line), line < 8 ? &_dummyIrq : &_dummyMasterIrq);
    }

    _SBirqNo = 0;
    std::uint16_t found = kNoLine;
    for (std::size_t i = 0; i < kCandidateLines.size(); ++i) {
        const std::uint16_t line = kCandidateLines[i];
        _Master_IC = line > 7 ? 1 : 0;
        pc::setvect(vector_of(line), &_testIrq);
        SendSBByte(kTimeConstant);
        SendSBByte(kTestTimeConstant);
        SendSBByte(kSilenceBlock);
        SendSBByte(0x01);
        SendSBByte(0x00);
        pc::delay(kTestWaitMs);
        pc::setvect(vector_of(line), line < 8 ? &_dummyIrq : &_dummyMasterIrq);
        if (_SBirqNo != 0) {
            found = line;
            break;
        }
    }
    _SBirqNo = found;

    for (std::size_t i = 0; i < kCandidateLines.size(); ++i)
        pc::setvect(vector_of(kCandidateLines[i]), saved[i]);
}

// The masks with the found line (and, for the second controller, the cascade) open.
void open_line(std::uint16_t line) {
    if (line < 8) {
        pc::outportb(kMasterMask, static_cast<std::uint8_t>(_oldPort21 & ~(1u << line)));
        pc::outportb(kSlaveMask,
                     line == 2 ? static_cast<std::uint8_t>(_oldPortA1 & ~0x02u) : _oldPortA1);
    } else {
        pc::outportb(kMasterMask, static_cast<std::uint8_t>(_oldPort21 & kCascadeOpen));
        pc::outportb(kSlaveMask, static_cast<std::uint8_t>(_oldPortA1 & ~(1u << (line - 8))));
    }
}

bool handler_installed() {
    return _SBirqNo != kNoLine;
}

}  // namespace

void SendSBByte(std::uint8_t b) {
    for (int i = 0; i < kWritePolls; ++i) {
        if ((pc::inportb(dsp(kDspWrite)) & 0x80) == 0) break;
    }
    pc::outportb(dsp(kDspWrite), b);
}

std::uint8_t ReadSBByte() {
    while ((pc::inportb(dsp(kDspDataAvailable)) & 0x80) == 0) {
    }
    return pc::inportb(dsp(kDspReadData));
}

int ResetSBPort(std::uint16_t port) {
    const auto reset = static_cast<std::uint16_t>(port + kDspReset);
    pc::outportb(reset, 1);
    pc::outportb(reset, 0);
    for (int attempt = 0; attempt < kResetTries; ++attempt) {
        for (int poll = 0; poll < kResetPolls; ++poll) {
            if (pc::inportb(static_cast<std::uint16_t>(port + kDspDataAvailable)) & 0x80) {
                if (pc::inportb(static_cast<std::uint16_t>(port + kDspReadData)) == kResetAnswer)
                    return 1;
                break;
            }
        }
    }
    return 0;
}

void InitSBPort(std::uint16_t port) {
    _SBPresentFlag = 0;
    if (port != 0) {
        _SBPort = port;
        _SBPresentFlag = ResetSBPort(port) ? 1 : 0;
        return;
    }
    for (std::uint16_t p = kFirstPort; p <= kLastPort; p += kPortStep) {
        if (ResetSBPort(p)) {
            _SBPort = p;
            _SBPresentFlag = 1;
            return;
        }
    }
}

void InitSB(std::uint16_t port, std::uint16_t irq) {
    _SampleActive = 0;
    _SampleDataLen = 0;
    MaskInterrupt = 0;
    _SBirqNo = kNoLine;
    InitSBPort(port);
    if (!_SBPresentFlag) return;

    _oldPort21 = pc::inportb(kMasterMask);
    _oldPortA1 = pc::inportb(kSlaveMask);
    pc::outportb(kMasterMask, static_cast<std::uint8_t>(_oldPort21 & kOpenMasterCandidates));
    pc::outportb(kSlaveMask, static_cast<std::uint8_t>(_oldPortA1 & kOpenSlaveCandidates));

    if (irq != 0) {
        _SBirqNo = irq;
    } else {
        find_interrupt_line();
    }

    if (!handler_installed()) {
        // The card answers but raises none of the lines: it plays no samples, and
        // nothing is left installed that would wait for its interrupt.
        pc::outportb(kMasterMask, _oldPort21);
        pc::outportb(kSlaveMask, _oldPortA1);
        ResetSBPort(_SBPort);
        SendSBByte(kSpeakerOn);
        return;
    }

    open_line(_SBirqNo);
    _oldIrqVect = pc::getvect(vector_of(_SBirqNo));
    pc::setvect(vector_of(_SBirqNo), &_PlaySampleIrq);
    ResetSBPort(_SBPort);
    SendSBByte(kSpeakerOn);
}

void FreeSB(int frames) {
    if (!_SBPresentFlag) return;
    WaitEnd(frames);
    if (_SampleActive) {
        // Still playing after the wait: halt the card so that nothing runs on.
        StopSample();
        ResetSBPort(_SBPort);
    }
    SendSBByte(kSpeakerOff);
    if (handler_installed()) {
        pc::outportb(kMasterMask, _oldPort21);
        pc::outportb(kSlaveMask, _oldPortA1);
        pc::setvect(vector_of(_SBirqNo), _oldIrqVect);
        _oldIrqVect = nullptr;
    }
    _SBPresentFlag = 0;
}

void SetDMACtrl(std::uint32_t address, std::uint16_t length, int direction) {
    const auto count = static_cast<std::uint16_t>(length - 1);
    pc::outportb(kDmaMaskRegister, kDmaMaskChannel1);
    pc::outportb(kDmaClearFlipFlop, 0);
    pc::outportb(kDmaModeRegister, direction == 1 ? kDmaModeOutput : kDmaModeInput);
    pc::outportb(kDmaAddress1, static_cast<std::uint8_t>(address & 0xFF));
    pc::outportb(kDmaAddress1, static_cast<std::uint8_t>((address >> 8) & 0xFF));
    pc::outportb(kDmaPage1, static_cast<std::uint8_t>((address >> 16) & 0x0F));
    pc::outportb(kDmaCount1, static_cast<std::uint8_t>(count & 0xFF));
    pc::outportb(kDmaCount1, static_cast<std::uint8_t>(count >> 8));
    pc::outportb(kDmaMaskRegister, kDmaUnmaskChannel1);
}

void PlaySampleDMA(std::uint16_t rate, pc::FarPtr buffer, std::uint16_t length,
                   std::uint8_t command) {
    // Without the card's interrupt a playback would never end; an empty one would
    // be taken by the DSP as 65 536 bytes.
    if (!_SBPresentFlag || !handler_installed() || length == 0 || rate == 0) return;
    const std::uint32_t address = buffer.linear();

    StopSample();
    SendSBByte(kTimeConstant);
    SendSBByte(static_cast<std::uint8_t>(256 - 1000000 / rate));

    const std::uint32_t in_page = address % kPageSize;
    std::uint16_t first = length;
    if (in_page + length > kPageSize) {
        first = static_cast<std::uint16_t>(kPageSize - in_page);
        _SampleDataLen = static_cast<std::uint16_t>(length - first);
        _SampleDataAddr = (address - in_page + kPageSize) & 0xFFFFF;
        _SampleDataCompression = command;
        _SampleDirection = 1;
    } else {
        _SampleDataLen = 0;
    }

    SetDMACtrl(address, first, 1);
    SendSBByte(command);
    send_block_length(first);
    _SampleActive = 1;
}

void StopSample() {
    MaskInterrupt = 1;
    if (_SampleActive) {
        _SampleActive = 0;
        SendSBByte(kHaltDma);
    }
    MaskInterrupt = 0;
}

void WaitEnd(int frames) {
    while (_SampleActive && frames > 0) {
        while ((pc::inportb(vga_port::kInputStatus1) & vga_port::kVerticalRetrace) == 0) {
        }
        while (pc::inportb(vga_port::kInputStatus1) & vga_port::kVerticalRetrace) {
        }
        --frames;
    }
}

std::uint16_t IsSampleActive() {
    return _SampleActive;
}
std::uint16_t IsSBPresent() {
    return _SBPresentFlag;
}
std::uint16_t AskSBPort() {
    return _SBPort;
}
std::uint16_t AskSBirq() {
    return _SBirqNo;
}

std::uint16_t AskSBVersion() {
    SendSBByte(kGetVersion);
    const std::uint16_t major = ReadSBByte();
    const std::uint16_t minor = ReadSBByte();
    return static_cast<std::uint16_t>(major << 8 | minor);
}

}  // namespace hurdles
