/*
 * Tracks the host's abort and progress callbacks during a render. Watch records them and the
 * calling thread. On that thread Poll spends a weight credit, then Look allows at most one host
 * query per kPollPeriod. AskHost latches any answer other than PF_Err_NONE into the atomic flag
 * that workers read. Unwatch clears all of it.
 */
#include "framework/host_interrupt.h"

void CHostInterrupt::Watch(const PF_InData* in_data) {
    // Clearing first leaves host_ empty when in_data is null or has no callbacks, so Poll on any
    // thread then only reads the flag.
    Unwatch();
    if (in_data == nullptr) return;
    abort_ = in_data->inter.abort;
    progress_ = in_data->inter.progress;
    effectRef_ = in_data->effect_ref;
    // A host without either callback is never asked: every poll is then a read of the flag.
    if (abort_ == nullptr && progress_ == nullptr) return;
    host_ = std::this_thread::get_id();
    // Zero credit and the clock's epoch send the first Poll straight to Look, and Look then asks
    // the host at once.
    credit_ = 0;
    nextAsk_ = std::chrono::steady_clock::time_point{};
}

void CHostInterrupt::Unwatch() {
    host_ = std::thread::id{};
    abort_ = nullptr;
    progress_ = nullptr;
    effectRef_ = nullptr;
    answer_ = PF_Err_NONE;
    rowsTotal_ = 0;
    stopping_.store(false, std::memory_order_relaxed);
}

bool CHostInterrupt::Look() {
    if (Stopping()) return true;
    credit_ = kWeightPerLook;
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    // Asked at time t, every look before t plus 4 ms returns false without calling the host.
    if (now < nextAsk_) return false;
    nextAsk_ = now + kPollPeriod;
    return AskHost();
}

void CHostInterrupt::BeginPass(int32_t rows) {
    rowsDone_.store(0, std::memory_order_relaxed);
    rowsTotal_ = rows;
}

bool CHostInterrupt::AskHost() {
    // Progress is reported only between BeginPass and EndPass, when rowsTotal_ is above zero.
    PF_Err answer = abort_ != nullptr ? abort_(effectRef_) : PF_Err_NONE;
    // The progress call answers an abort too.
    if (answer == PF_Err_NONE && progress_ != nullptr && rowsTotal_ > 0)
        answer = progress_(effectRef_, rowsDone_.load(std::memory_order_relaxed), rowsTotal_);
    if (answer == PF_Err_NONE) return false;
    answer_ = answer;
    // The flag stays set until Unwatch, so later looks return true without asking the host again.
    stopping_.store(true, std::memory_order_relaxed);
    return true;
}

namespace {
CHostInterrupt g_moduleInterrupt;
}  // namespace

CHostInterrupt& ModuleInterrupt() { return g_moduleInterrupt; }
