#pragma once
// Sample pictures the local server hands out, drawn in code so the server needs no asset files.
#include <cstdint>
#include <string>
#include <vector>

namespace cc::maker {

// A picture whose colours are derived from `seed`, so different names give different pictures.
std::vector<uint8_t> samplePng(int width, int height, const std::string& seed);
std::vector<uint8_t> sampleJpeg(int width, int height, const std::string& seed);
// A square app icon: a rounded tile in a colour of `seed` with a white disc and a star.
std::vector<uint8_t> sampleIconPng(int size, const std::string& seed);

}  // namespace cc::maker
