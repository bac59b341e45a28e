// Test helper: opens the store in argv[1] and saves an ever-growing counter until killed.
#include <unistd.h>

#include <string>

#include "platform/engine/Prefs.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    cc::PrefsStore store;
    store.open(argv[1]);
    int start = store.getInt("counter", 0);
    for (int i = start + 1;; ++i) {
        store.setInt("counter", i);
        store.setString("check", "value " + std::to_string(i));
        store.save();
        // Tell the test we are running once something has been written.
        if (i == start + 1 && ::write(1, "r", 1) != 1) return 3;
    }
}
