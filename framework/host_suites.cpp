// What every handler asks of the host: its main window and its suites.
#include "framework/module.h"

// Stays null until a global setup fetches it.
platform::WindowHandle g_hostMainWindow = nullptr;

void FetchHostMainWindow(PF_InData* in_data) {
    // A host without the platform-data callback leaves the previous window in place.
    if (in_data == nullptr || in_data->utils == nullptr || in_data->utils->get_platform_data == nullptr) return;
    platform::WindowHandle window = nullptr;
    in_data->utils->get_platform_data(in_data->effect_ref, PF_PlatData_MAIN_WND, &window);
    g_hostMainWindow = window;
}

void AcquireHostSuite(PF_InData* in_data, const char* name, int32_t version, const void** suite) {
    *suite = nullptr;
    if (in_data != nullptr && in_data->pica_basicP != nullptr && in_data->pica_basicP->AcquireSuite != nullptr)
        in_data->pica_basicP->AcquireSuite(name, version, suite);
}

void ReleaseHostSuite(PF_InData* in_data, const char* name, int32_t version, const void* suite) {
    // A null suite is skipped as never acquired, and the host receives only the name and version.
    if (suite != nullptr && in_data != nullptr && in_data->pica_basicP != nullptr &&
        in_data->pica_basicP->ReleaseSuite != nullptr)
        in_data->pica_basicP->ReleaseSuite(name, version);
}
