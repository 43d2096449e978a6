#include "framework/openers.h"

#include <atomic>
#include <cstring>

#include "framework/module.h"

namespace {

std::atomic<bool> g_openerBusy{false};
int g_documentationMode = 0;
char g_documentationPath[kFolderCapacity + 64];

void OpenAndClear(const char* target) {
    platform::ShellOpen(g_hostMainWindow, target);
    g_openerBusy = false;
}

void DocumentationThread(void*) { OpenAndClear(g_documentationPath); }
void UrlThread(void* address) { OpenAndClear(static_cast<const char*>(address)); }

// Marks the opener busy and starts the worker; false when a worker already runs.
bool StartOpener(void (*thread)(void*), void* argument) {
    bool expected = false;
    if (!g_openerBusy.compare_exchange_strong(expected, true)) return false;
    if (!platform::StartWorker(thread, argument)) g_openerBusy = false;
    return true;
}

}  // namespace

void OpenDocumentation(int mode) {
    if (g_openerBusy) return;
    g_documentationMode = mode;
    // The path is built before the worker starts and stays put while it runs.
    std::strncpy(g_documentationPath, g_pluginPaths.familyFolder, kFolderCapacity - 1);
    g_documentationPath[kFolderCapacity - 1] = '\0';
    std::strcat(g_documentationPath, "\\Documentation\\kelvanedoc.html");
    StartOpener(DocumentationThread, nullptr);
}

void OpenUrl(const char* address) { StartOpener(UrlThread, const_cast<char*>(address)); }

bool OpenerBusy() { return g_openerBusy; }
