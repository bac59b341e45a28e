#pragma once
// Writes the generated asset tree: every texture, sprite, mesh and sound the game and the
// showcase load by name. The output is the same on every run.
#include <string>
#include <vector>

namespace cc::makeassets {

struct Report {
    int textures = 0;
    int meshes = 0;
    int sounds = 0;
    std::vector<std::string> failed;  // files that could not be written
};

Report generate(const std::string& outDir);

// Parts, also used on their own by tests.
void writeTextures(const std::string& outDir, Report& report);
void writeMeshes(const std::string& outDir, Report& report);
void writeSounds(const std::string& outDir, Report& report);
// Sounds and pictures of the endless run (under "spaceracer/").
void writeRunAssets(const std::string& outDir, Report& report);
// The cross-promotion spots' spinner backdrop and picture frame (under "promo/").
void writePromoPictures(const std::string& outDir, Report& report);
// Sounds and pictures of the track hazards (under "hazards/").
void writeHazardAssets(const std::string& outDir, Report& report);
// The quit menu, resume, social-network and rating pictures (under "ui/").
void writeEngagementPictures(const std::string& outDir, Report& report);

// 16-bit mono PCM WAV bytes of samples in -1..1.
std::vector<unsigned char> encodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace cc::makeassets
