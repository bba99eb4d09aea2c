/*
 * The application's name and version, fixed at compile time.
 */
#pragma once
namespace tallyvane {
inline constexpr const char* appName = "Tallyvane";
inline constexpr const char* appVersion = "0.1.0";
}  // namespace tallyvane
