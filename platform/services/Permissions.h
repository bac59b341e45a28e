#pragma once
// Android runtime permissions by their full name ("android.permission.RECORD_AUDIO"). A phone
// build installs a binding for its permission plug-in; elsewhere a stand-in answers what it was
// told (granted unless set otherwise) and records what was asked.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cc {

// The plug-in's answers.
enum class PermissionAnswer { Denied = 0, Granted = 1, ShouldAsk = 2 };

class PermissionProvider {
public:
    virtual ~PermissionProvider() = default;
    virtual int check(const std::string& fullName) = 0;
    // Shows the system's permission dialog where there is one; the answer after it.
    virtual int request(const std::string& fullName) = 0;
};

class PermissionStandIn : public PermissionProvider {
public:
    int check(const std::string& fullName) override;
    int request(const std::string& fullName) override;
    // What check answers for a permission, and what a request turns it into.
    void set(const std::string& fullName, int checkAnswer, int requestAnswer);
    const std::vector<std::string>& requested() const { return requested_; }

private:
    struct Answers {
        int check = static_cast<int>(PermissionAnswer::Granted);
        int request = static_cast<int>(PermissionAnswer::Granted);
    };
    std::map<std::string, Answers> answers_;
    std::vector<std::string> requested_;
};

class Permissions {
public:
    static int check(const std::string& fullName);
    static int request(const std::string& fullName);
    static void install(std::unique_ptr<PermissionProvider> provider);
    // The running engine's stand-in; nullptr when a binding is installed.
    static PermissionStandIn* standIn();
};

}  // namespace cc
