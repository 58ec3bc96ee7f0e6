#pragma once

// Where the build put what the tests start and read, and where they leave their pictures. They are compiled
// in one generated source: no other test carries the build folder's path, so a test compiled in one clone is
// the compiler cache's in any other.
namespace quillmere::buildPaths {

// The folder of quillmere, quillmere-dev and quillmere-app.
extern const char* const programs;
extern const char* const pictures;
extern const char* const x11TestClient;
extern const char* const copyProbe;
extern const char* const kwinBridge;
// Another program on the session bus (stranger/BusStranger.cpp).
extern const char* const busStranger;
// The desktop entry the package installs.
extern const char* const desktopEntry;
// The tests' own folder in the source tree.
extern const char* const testSources;

} // namespace quillmere::buildPaths
