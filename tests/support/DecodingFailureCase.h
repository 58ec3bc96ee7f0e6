#pragma once

#include "core/JsonReader.h"

#include <string>

namespace quillmere {

// A document that must not decode: the kind of error it gives, where, and, where it matters, its words.
struct DecodingFailureCase {
    std::string json;
    DecodingError::Kind kind;
    const char* path;
    const char* description = nullptr;
};

} // namespace quillmere
