#pragma once
// The social-network icon ("Social Networks") and its dialog ("Social Networks Menu").
namespace cc::content {

void addSocialNetworks();

}  // namespace cc::content
