// SOUNDM: the sample layer over the card driver.
#include "hurdles/soundm.h"

#include "hurdles/sblaster.h"
#include "platform/pc.h"

namespace hurdles {

namespace {
int sb_flag = 0;  // set once at start-up from the driver's present flag
}  // namespace

pc::FarPtr sptr;
pc::FarPtr sbptr;

int SB_present() {
    return sb_flag;
}

}  // namespace hurdles
