// A host's abort and progress callbacks for tests of a render the host may cancel.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "host/pf_api.h"
#include "host/pf_ids.h"

// A host whose abort and progress callbacks count their calls and answer the cancel from a given
// abort call on; it notes calls that come on any thread but the one it was made on.
struct CFakeInterruptHost {
    CFakeInterruptHost() {
        s_host = this;
        in.inter.abort = Abort;
        in.inter.progress = Progress;
    }
    ~CFakeInterruptHost() { s_host = nullptr; }

    static PF_Err Abort(PF_ProgPtr) {
        CFakeInterruptHost& h = *s_host;
        h.NoteThread();
        ++h.aborts;
        std::this_thread::sleep_for(h.answerTime);
        return h.cancelAt > 0 && h.aborts >= h.cancelAt ? PF_Interrupt_CANCEL : PF_Err_NONE;
    }
    static PF_Err Progress(PF_ProgPtr, A_long current, A_long total) {
        CFakeInterruptHost& h = *s_host;
        h.NoteThread();
        ++h.progresses;
        h.current = current;
        h.total = total;
        return h.progressAnswer;
    }
    void NoteThread() {
        if (std::this_thread::get_id() != thread) ++offThread;
    }

    static inline CFakeInterruptHost* s_host = nullptr;
    PF_InData in{};
    std::thread::id thread = std::this_thread::get_id();
    long cancelAt = -1;
    // How long abort takes to answer: longer than the watch's poll period, every look at the
    // clock asks the host, so that the host is asked after each weight of work.
    std::chrono::milliseconds answerTime{0};
    PF_Err progressAnswer = PF_Err_NONE;
    std::atomic<long> offThread{0};
    long aborts = 0, progresses = 0;
    A_long current = -1, total = -1;
};
