// Keeping a thread that works beside another off that thread's processor.
#pragma once

namespace Kestrune {

/// The processor the calling thread runs on, or -1 where the system places new threads well by itself.
/// Linux places a new thread on the processor of the thread that made it, and leaves it there while
/// that processor stays busy: work meant to run beside its maker took turns with it instead.
int KProcessorOfThisThread() noexcept;

/// Lets the calling thread run anywhere the process may run but on `processor` (from
/// KProcessorOfThisThread), where the process may run elsewhere. Does nothing for -1.
void KKeepThisThreadOff(int processor) noexcept;

}  // namespace Kestrune
