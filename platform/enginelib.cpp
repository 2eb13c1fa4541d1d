#include "platform/enginelib.h"

#include <dlfcn.h>

#include <array>
#include <system_error>

namespace kel {

namespace {
std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

std::array<IZrG*, 6> gObjects{};
} // namespace

std::filesystem::path EngineLibraryFile(int kind)
{
    return ProgramFolder() / ("libDravo" + std::to_string(kind) + ".so");
}

IZrG* EngineObject(int kind, std::string* error)
{
    auto fail = [&](std::string message) -> IZrG* {
        if (error)
            *error = std::move(message);
        return nullptr;
    };
    if (kind < 1 || kind > 5)
        return fail("There is no engine library of kind " + std::to_string(kind) + ".");
    if (gObjects[kind])
        return gObjects[kind];

    const std::filesystem::path file = EngineLibraryFile(kind);
    // Kept open to the end of the program, like the object it makes.
    void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        return fail("Cannot load the engine library " + file.filename().string() + ": " + (why ? why : "unknown error"));
    }
    auto create = reinterpret_cast<CreateZrGFn>(dlsym(lib, kCreateZrGSymbol));
    if (!create)
        return fail("The engine library " + file.filename().string() + " has no engine factory.");
    IZrG* object = create();
    if (!object)
        return fail("The engine library " + file.filename().string() + " could not create its engine.");
    if (object->BuildKind() != kind) {
        delete object;
        return fail("The engine library " + file.filename().string() + " holds an engine of another kind.");
    }
    gObjects[kind] = object;
    return object;
}

} // namespace kel
