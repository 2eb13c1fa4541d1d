#pragma once
// The engine libraries libDravo1.so .. libDravo5.so, found beside the program's executable. Each
// is opened on first use and its one engine object created then; the object (and the library)
// stay for the rest of the program, so whatever a run leaves in it is there at the next.
#include <filesystem>
#include <string>

#include "engine/izrg.h"

namespace kel {

// The file of the engine library of build kind 1..5.
std::filesystem::path EngineLibraryFile(int kind);

// The engine object of build kind 1..5, created on the first call. nullptr when the library
// cannot be opened or is not an engine of that kind; `error` then says why.
IZrG* EngineObject(int kind, std::string* error = nullptr);

} // namespace kel
