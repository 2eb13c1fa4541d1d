// Writes the shipped data folder seed: kelvane-shipgen [folder], by default data/shipped of the
// source tree.
#include <cstdio>

#include "tools/shipgen/shipgen.h"

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : KELVANE_SHIPPED_DIR;
    const kel::Status st = kel::shipgen::GenerateShippedData(folder);
    if (!st) {
        std::fprintf(stderr, "%s\n", st.message().c_str());
        return 1;
    }
    std::printf("Shipped data written to %s\n", folder.string().c_str());
    return 0;
}
