// The documentation and the maker's web page, opened through the shell on a worker thread so the
// host is not kept waiting; one worker at a time.
#pragma once

// The maker's web page, a setting of the build.
#ifndef FX_MAKER_WEB_PAGE
#define FX_MAKER_WEB_PAGE "https://www.vantorel.com/kelvane"
#endif
constexpr const char* kMakerWebPage = FX_MAKER_WEB_PAGE;

void OpenDocumentation(int mode);
void OpenUrl(const char* address);
// True while a worker runs.
bool OpenerBusy();
