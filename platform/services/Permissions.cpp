#include "platform/services/Permissions.h"

#include "platform/core/Slots.h"

namespace cc {

namespace {
struct PermissionService {
    std::unique_ptr<PermissionProvider> provider;
    PermissionProvider& get() {
        if (!provider) provider = std::make_unique<PermissionStandIn>();
        return *provider;
    }
};
PermissionService& service() { return Slots::current().get<PermissionService>(); }
}  // namespace

// operator[] adds an unknown permission with its default answers, so it reads as granted (1).
int PermissionStandIn::check(const std::string& fullName) { return answers_[fullName].check; }

int PermissionStandIn::request(const std::string& fullName) {
    requested_.push_back(fullName);
    Answers& a = answers_[fullName];
    // The request's answer becomes the new check answer: after set(p, 2, 0), check gives 2,
    // request gives 0, and check then gives 0.
    a.check = a.request;
    return a.request;
}

void PermissionStandIn::set(const std::string& fullName, int checkAnswer, int requestAnswer) {
    answers_[fullName] = {checkAnswer, requestAnswer};
}

int Permissions::check(const std::string& fullName) { return service().get().check(fullName); }
int Permissions::request(const std::string& fullName) { return service().get().request(fullName); }
void Permissions::install(std::unique_ptr<PermissionProvider> provider) { service().provider = std::move(provider); }
PermissionStandIn* Permissions::standIn() { return dynamic_cast<PermissionStandIn*>(&service().get()); }

}  // namespace cc
