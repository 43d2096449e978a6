#include "framework/instance_blocks.h"

#include <mutex>
#include <new>

#include "framework/preset_strip.h"
#include "platform/platform.h"

namespace {

struct CFiledBlocks {
    PF_Handle handle;
    CInstanceBlocks blocks;
    CFiledBlocks* next;
};

// Instances are few; a list is enough. Set-ups and set-downs of several instances may come from
// several threads of the host.
std::mutex g_filedLock;
CFiledBlocks* g_filed = nullptr;
long g_filedCount = 0;

}  // namespace

CInstanceBlocks* FileInstanceBlocks(PF_Handle handle) {
    auto* node = new (std::nothrow) CFiledBlocks{handle, {}, nullptr};
    if (node == nullptr) return nullptr;
    const std::lock_guard<std::mutex> lock(g_filedLock);
    node->next = g_filed;
    g_filed = node;
    ++g_filedCount;
    return &node->blocks;
}

void ReleaseInstanceBlocks(PF_Handle handle) {
    CFiledBlocks* node = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_filedLock);
        for (CFiledBlocks** link = &g_filed; *link != nullptr; link = &(*link)->next)
            if ((*link)->handle == handle) {
                node = *link;
                *link = node->next;
                --g_filedCount;
                break;
            }
    }
    if (node == nullptr) return;
    delete[] node->blocks.strips;
    platform::PageFree(node->blocks.pages);
    delete node;
}

long InstanceBlocksFiled() {
    const std::lock_guard<std::mutex> lock(g_filedLock);
    return g_filedCount;
}
