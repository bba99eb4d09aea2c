#pragma once
// What the interface's page may load, in either host: nothing from elsewhere.
// Pictures are data URLs (or blobs while being prepared), fonts and scripts
// our own files; styles written by script (the print page rule) need
// 'unsafe-inline'.

namespace tallyvane {

inline constexpr const char* contentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
    "font-src 'self' data:; connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";

}  // namespace tallyvane
