#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// The version this program was built as, its build number (empty for a build not made as a release) and the
// version of the package it was built for (empty for a build not made into a package).
struct BuiltVersion {
    std::string_view version;
    std::string_view build;
    std::string_view package;
};

BuiltVersion builtVersion();

// "1.4 (212)" from the version and the build number, "1.4 (package 1.4)" from a package's build without one,
// "Unbundled build" otherwise.
std::string versionText(BuiltVersion built);
// This build's version text.
std::string builtVersionText();

// The line "quillmere --version" prints: "quillmere 1.4 (build 212)", "quillmere 1.4 (package 1.4)" from a
// package's build, both where both are known, or "quillmere 1.4 (unbundled build)" without either.
std::string programVersionText(std::string_view program, BuiltVersion built);

} // namespace quillmere
