// Whether the code is built with AddressSanitizer; gcc and clang announce it differently.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define FX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FX_ADDRESS_SANITIZER 1
#endif
#endif
