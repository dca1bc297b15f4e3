// Whether this build runs under the address sanitizer. GCC says so with __SANITIZE_ADDRESS__,
// clang only through __has_feature: code that behaves differently under the sanitizer asks here,
// so that neither compiler's sanitizer build takes the other path.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef VELMORA_ADDRESS_SANITIZER
#define VELMORA_ADDRESS_SANITIZER 0
#endif
