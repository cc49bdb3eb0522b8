// SBLASTER: the Sound Blaster driver of hurdles: finding the card's port and interrupt
// line, and playing an 8-bit sample from memory through DMA channel 1 with an interrupt
// at its end (a second block when the sample crosses a 64 KiB page).
#pragma once

#include <cstdint>

#include "platform/far_pointer.h"
#include "platform/pc.h"

namespace hurdles {

extern std::uint16_t _SBPort;
extern std::uint16_t _SBPresentFlag;
extern std::uint16_t _SBirqNo;  // 999: no line answered
extern std::uint8_t _oldPort21;
extern std::uint8_t _oldPortA1;
extern pc::Isr _oldIrqVect;  // the vector of the card's line before start-up
extern volatile std::uint8_t _Master_IC;
extern volatile std::uint16_t MaskInterrupt;
extern volatile std::uint16_t _SampleActive;
extern volatile std::uint16_t _SampleDataLen;
extern volatile std::uint32_t _SampleDataAddr;
extern volatile std::uint8_t _SampleDataCompression;
extern volatile std::uint8_t _SampleDirection;

// Start-up; hurdles passes 0, 0: search the port and the line. A card that answers the
// reset but raises none of the candidate lines stays present (its FM part can be used)
// with _SBirqNo 999: nothing is installed for it and it plays no samples.
void InitSB(std::uint16_t port, std::uint16_t irq);
void FreeSB(int frames);
// Starts `length` bytes from `buffer` at `rate` and returns at once; nothing without a
// card, without its interrupt line, or for an empty sample.
void PlaySampleDMA(std::uint16_t rate, pc::FarPtr buffer, std::uint16_t length,
                   std::uint8_t command);
void StopSample();
std::uint16_t IsSampleActive();
std::uint16_t IsSBPresent();
std::uint16_t AskSBPort();
std::uint16_t AskSBirq();
std::uint16_t AskSBVersion();

int ResetSBPort(std::uint16_t port);
void InitSBPort(std::uint16_t port);
void SendSBByte(std::uint8_t b);
std::uint8_t ReadSBByte();
void SetDMACtrl(std::uint32_t address, std::uint16_t length, int direction);
void WaitEnd(int frames);

}  // namespace hurdles
