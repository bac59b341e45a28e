/*
 * Runs the asset writers in turn on one output directory, gathering their counts and failed paths
 * in one report.
 */
#include "tools/makeassets/Generate.h"

namespace cc::makeassets {

Report generate(const std::string& outDir) {
    Report r;
    writeTextures(outDir, r);
    writeMeshes(outDir, r);
    writeSounds(outDir, r);
    writeRunAssets(outDir, r);
    writePromoPictures(outDir, r);
    writeHazardAssets(outDir, r);
    writeEngagementPictures(outDir, r);
    return r;
}

}  // namespace cc::makeassets
