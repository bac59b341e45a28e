// makeassets OUTDIR: generates the asset tree (run by the build).
#include <cstdio>

#include "tools/makeassets/Generate.h"

int main(int argc, char** argv) {
    // Wrong usage exits with 2, so a build can tell it from 1, which means that some files were
    // not written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeassets OUTDIR\n");
        return 2;
    }
    cc::makeassets::Report r = cc::makeassets::generate(argv[1]);
    for (const auto& f : r.failed) std::fprintf(stderr, "makeassets: could not write %s\n", f.c_str());
    std::printf("makeassets: %d textures, %d meshes, %d sounds in %s\n", r.textures, r.meshes, r.sounds, argv[1]);
    // One failed file is enough to fail the build step.
    return r.failed.empty() ? 0 : 1;
}
