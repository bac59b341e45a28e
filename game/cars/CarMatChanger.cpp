/*
 * Chooses a paint number, loads its texture and sets it on the renderer's shared material. The
 * start, next and previous calls all end in LoadTexture, which also hands the path and number to
 * the CarMeshHandler for saving. currentcarname and carmainrender have to be set first, as they
 * decide which file is loaded and where it goes.
 */
#include "game/cars/CarMatChanger.h"

#include "game/cars/CarMeshHandler.h"
#include "game/cars/PaintTexture.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

namespace {
const Logger kLog("CarMatChanger: ");
}

std::string carPaintPath(const std::string& modelTextureName, int paint) {
    return "cartextures/" + modelTextureName + "_t_" + std::to_string(paint);
}

void CarMatChanger::onCreate() {
    if (!App::isEditor() && Device::processorCount() > processorlimit) {
        lowdeviceshader = false;
        mediumdeviceshader = Device::systemMemorySize() <= memorylimit;
    } else {
        lowdeviceshader = true;
    }
}

void CarMatChanger::LoadTexture(int id) {
    const std::string path = carPaintPath(currentcarname, id);
    auto tex = loadPaintTexture(path, kLog);
    if (MeshRenderer* r = carmainrender.get())
        if (auto mat = r->sharedMaterial()) mat->setMainTexture(tex);
    startTextureSet_ = true;
    if (CarMeshHandler* h = carmeshhandler.get()) {
        h->carpaint = path;
        // Takes currenttexture rather than id, so callers set currenttexture before they call.
        h->texid = currenttexture;
    }
}

void CarMatChanger::SetStartTexture() {
    currenttexture = Prefs::hasKey("catcar") ? Prefs::getInt("catcar") : 1;
    // Paints run from 1 to maxtextures - 1: with 11, a stored 10 is kept, while 0 or 11 becomes 1.
    if (currenttexture < 1 || currenttexture > maxtextures - 1) {
        kLog.warning("stored \"catcar\" " + std::to_string(currenttexture) + " is no paint, using paint 1");
        currenttexture = 1;
    }
    LoadTexture(currenttexture);
}

void CarMatChanger::NextTexture() {
    // Wraps within the same range: with maxtextures 11, paint 10 is followed by 1, and
    // PreviousTexture goes from 1 to 10.
    currenttexture = currenttexture < maxtextures - 1 ? currenttexture + 1 : 1;
    LoadTexture(currenttexture);
}

void CarMatChanger::PreviousTexture() {
    currenttexture = currenttexture > 1 ? currenttexture - 1 : maxtextures - 1;
    LoadTexture(currenttexture);
}

}  // namespace cc::game
