/*
 * Turns the three version strings fixed at build time into display text. builtVersion gathers
 * them, versionText gives the short form, and programVersionText gives the line the program prints
 * for its version.
 */
#include "shell/entry/VersionText.h"

namespace quillmere {

BuiltVersion builtVersion() { return {QUILLMERE_VERSION, QUILLMERE_BUILD_NUMBER, QUILLMERE_PACKAGE_VERSION}; }

std::string versionText(BuiltVersion built) {
    // A build number takes precedence over a package version. With version "1.4", build "212" and
    // package "1.4", the result is "1.4 (212)".
    if (!built.version.empty() && !built.build.empty())
        return std::string(built.version) + " (" + std::string(built.build) + ")";
    if (!built.version.empty() && !built.package.empty())
        return std::string(built.version) + " (package " + std::string(built.package) + ")";
    return "Unbundled build";
}

std::string builtVersionText() {
    return versionText(builtVersion());
}

std::string programVersionText(std::string_view program, BuiltVersion built) {
    std::string origin;
    if (!built.build.empty())
        origin = "build " + std::string(built.build);
    // The comma is added only after a build part, so build "212" with package "1.4" gives
    // "quillmere 1.4 (build 212, package 1.4)".
    if (!built.package.empty())
        origin += (origin.empty() ? "" : ", ") + std::string("package ") + std::string(built.package);
    return std::string(program) + " " + std::string(built.version) + " (" +
           (origin.empty() ? "unbundled build" : origin) + ")";
}

} // namespace quillmere
