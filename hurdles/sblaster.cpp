// SBLASTER: the card driver state and its accessors.
#include "hurdles/sblaster.h"

#include "platform/pc.h"

namespace hurdles {

std::uint16_t _SBPort = 0;
std::uint16_t _SBPresentFlag = 0;
std::uint16_t _SBirqNo = 999;
std::uint8_t _oldPort21 = 0;
std::uint8_t _oldPortA1 = 0;
volatile std::uint8_t _Master_IC = 0;
volatile std::uint16_t MaskInterrupt = 0;
volatile std::uint16_t _SampleActive = 0;
volatile std::uint16_t _SampleDataLen = 0;
volatile std::uint32_t _SampleDataAddr = 0;
volatile std::uint8_t _SampleDataCompression = 0;
volatile std::uint8_t _SampleDirection = 0;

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
    SendSBByte(0xE1);
    const std::uint16_t major = ReadSBByte();
    const std::uint16_t minor = ReadSBByte();
    return static_cast<std::uint16_t>(major << 8 | minor);
}

void SendSBByte(std::uint8_t b) {
    for (int i = 0; i < 10000; ++i) {
        if ((pc::inportb(_SBPort + 0x0C) & 0x80) == 0) break;
    }
    pc::outportb(_SBPort + 0x0C, b);
}

std::uint8_t ReadSBByte() {
    while ((pc::inportb(_SBPort + 0x0E) & 0x80) == 0) {
    }
    return pc::inportb(_SBPort + 0x0A);
}

}  // namespace hurdles
