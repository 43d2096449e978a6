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

// Frees a list of nodes taken off the filed list, and what each holds.
void FreeNodes(CFiledBlocks* node) {
    while (node != nullptr) {
        CFiledBlocks* next = node->next;
        delete[] node->blocks.strips;
        platform::PageFree(node->blocks.pages);
        delete node;
        node = next;
    }
}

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
                node->next = nullptr;
                --g_filedCount;
                break;
            }
    }
    FreeNodes(node);
}

void ReleaseEveryInstanceBlocks() {
    CFiledBlocks* nodes = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_filedLock);
        nodes = g_filed;
        g_filed = nullptr;
        g_filedCount = 0;
    }
    FreeNodes(nodes);
}

long InstanceBlocksFiled() {
    const std::lock_guard<std::mutex> lock(g_filedLock);
    return g_filedCount;
}
