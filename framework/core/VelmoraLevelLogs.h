#pragma once
// Fire-and-forget level events to the level-log host ("<app name>." + the ad-server host):
// one form post per event carrying the event and the common query. No retry and no result;
// a post that has not finished after `postTimeout` seconds is given up, so a server that
// accepts and never answers holds no connection for ever.
#include <string>

#include "platform/engine/Component.h"

namespace cc {

class WWWForm;

class VelmoraLevelLogs : public Component {
public:
    // The first level-log component of the process; later ones do not replace it.
    static VelmoraLevelLogs* instance();

    // Seconds of wall time a post may take.
    float postTimeout = 20;

    void makeLog(int currentLevel, int currentGroup, const std::string& sucess);
    void makestringLog(const std::string& level, const std::string& levelgroup, const std::string& sucess);

    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;

    // Used without a global object.
    static constexpr const char* kDefaultAppName = "velmoragameessentials";
    static constexpr const char* kTestQuery =
        "own_apps=&app_ver=1.0&app_name=velmoragameessentials&app_id=com.velmora.velmoragameessentials"
        "&app_la=English&app_code=1&user_id=test";

    // The form a log posts: "a", "g", "s", then every query piece with at least two parts.
    static WWWForm buildForm(const std::string& level, const std::string& group, const std::string& code,
                             const std::string& query);

private:
    Routine log(int currentLevel, int currentGroup, std::string sucess);
    Routine stringlog(std::string level, std::string levelgroup, std::string sucess);
    Routine post(std::string level, std::string group, std::string code);
    bool keptAlive_ = false;
};

}  // namespace cc
