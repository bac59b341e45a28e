// The scene model of the renderer, headless: meshes, materials, shaders, textures, cameras,
// render lists, particles and quality presets.
#include <gtest/gtest.h>

#include <optional>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/BlobShadow.h"
#include "platform/engine/Scenes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/ImageWrite.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderList.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

using namespace cc;

namespace {

// Takes the mesh and material by value and moves them on, so a caller that gives the same ones to
// several models keeps its own references.
SceneObject* model(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos) {
    SceneObject* o = SceneObject::create(name);
    o->transform().setPosition(pos);
    o->addComponent<MeshFilter>()->setMesh(std::move(mesh));
    o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    return o;
}

// Sets no rotation, so the camera looks along +Z. Tests adjust the lens and the mask on the
// returned component.
Camera* camera(Vector3 pos) {
    SceneObject* o = SceneObject::create("Camera");
    o->transform().setPosition(pos);
    return o->addComponent<Camera>();
}

}  // namespace

TEST(MeshTest, TextFormatRoundTripsEveryAttributeAndSubMesh) {
    Harness h;
    auto m = std::make_shared<Mesh>();
    m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    m->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    m->uv2 = {{0.5f, 0.5f}, {0.25f, 0}, {0, 0.25f}, {1, 1}};
    m->colors = {Color::red(), Color::green(), Color::blue(), Color::white()};
    m->setSubMeshCount(2);
    // One triangle in each submesh, with different indices, so a reader that merges or swaps the
    // groups is noticed.
    m->setTriangles({0, 2, 1}, 0);
    m->setTriangles({1, 2, 3}, 1);
    m->recalculateNormals();
    m->recalculateTangents();

    auto back = Mesh::parse(m->serialize(), "roundtrip");
    // Asserted, because a refused text gives null and the lines below go through the pointer.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->subMeshCount(), 2);
    EXPECT_EQ(back->triangles(1), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(back->uv2.size(), 4u);
    EXPECT_EQ(back->colors[1], Color::green());
    EXPECT_NEAR(back->normals[0].z, m->normals[0].z, 1e-5f);
    // The square lies flat in z 0, so its normal must run along Z with length 1, whichever way the
    // winding turns it.
    EXPECT_NEAR(std::abs(back->normals[0].z), 1.0f, 1e-5f);
    EXPECT_NEAR(back->tangents[0].x, 1.0f, 1e-5f);  // u runs along +X
    EXPECT_EQ(back->bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(back->bounds().max(), Vector3(1, 1, 0));
}

TEST(MeshTest, BadTextIsRejectedWithOneLineNamingTheMesh) {
    Harness h;
    // Each text is paired with a piece of the message it must cause. In the one with the triangle
    // 0 1 7 there are three vertices, so 2 is the highest index allowed; in the one with normals,
    // two of them face a single vertex.
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {"v 0 0 0\n", "header"},
        {"ccmesh 2\nv 0 0 0\n", "header"},
        {"ccmesh 1\nv 0 0\n", "three numbers"},
        {"ccmesh 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 7\n", "outside"},
        {"ccmesh 1\nv 0 0 0\nn 0 1 0\nn 0 1 0\n", "attribute count"},
        {"ccmesh 1\nv 0 0 nan\n", "numbers"},
        {"ccmesh 1\nx 1 2\n", "unknown record"},
    };
    for (const auto& [text, why] : cases) {
        // Made anew for each text, so that the count of one below does not add up over the cases.
        LogCapture log;
        EXPECT_EQ(Mesh::parse(text, "broken"), nullptr) << text;
        EXPECT_EQ(log.count("Mesh \"broken\""), 1) << text;
        EXPECT_TRUE(log.contains(why)) << text << " / " << log.text();
    }
}

TEST(MeshTest, TrianglesOutsideTheVerticesAreDroppedAndBoundsFollowTheShape) {
    Harness h;
    Mesh m;
    m.vertices = {{-1, 0, 0}, {3, 0, 0}, {0, 2, 5}};
    LogCapture log;
    // Whole triangles are dropped, not single indices: 0, 1, 2 stays, while 0, 1, 9 goes because
    // there are just three vertices.
    m.setTriangles({0, 1, 2, 0, 1, 9});
    EXPECT_EQ(m.triangles().size(), 3u);
    EXPECT_EQ(log.count("dropped"), 1);
    // The corners are (-1, 0, 0) and (3, 2, 5), so the centre is (1, 1, 2.5) and the full size (4,
    // 2, 5).
    EXPECT_EQ(m.bounds().center, Vector3(1, 1, 2.5f));
    EXPECT_EQ(m.bounds().size(), Vector3(4, 2, 5));
    auto cube = MeshShapes::cube(Vector3(2, 4, 6));
    // Extents are half the size, so a cube of 2 by 4 by 6 gives 1, 2, 3.
    EXPECT_EQ(cube->bounds().extents, Vector3(1, 2, 3));
    // Six faces of two triangles with three indices each make 36.
    EXPECT_EQ(cube->indexCount(), 36u);
}

TEST(ShaderTest, NamesResolveWithMobileAndTransparentVariants) {
    Harness h;
    struct Case {
        const char* name;
        ShaderProgram program;
        BlendMode blend;
        int queue;
    };
    // The Mobile prefix changes nothing in the result, and it may stand before or after
    // Transparent. Transparent keeps the program but turns the blend to alpha and the queue from
    // 2000 to 3000.
    const Case cases[] = {
        {"Diffuse", ShaderProgram::Lit, BlendMode::Opaque, 2000},
        {"Mobile/Diffuse", ShaderProgram::Lit, BlendMode::Opaque, 2000},
        {"Transparent/Diffuse", ShaderProgram::Lit, BlendMode::AlphaBlend, 3000},
        {"Mobile/Transparent/Diffuse", ShaderProgram::Lit, BlendMode::AlphaBlend, 3000},
        {"Transparent/Mobile/Diffuse", ShaderProgram::Lit, BlendMode::AlphaBlend, 3000},
        {"Unlit/Texture", ShaderProgram::Unlit, BlendMode::Opaque, 2000},
        {"Mobile/Unlit/Texture", ShaderProgram::Unlit, BlendMode::Opaque, 2000},
        {"Vertex Color", ShaderProgram::VertexColor, BlendMode::Opaque, 2000},
        {"Custom/IslandGround", ShaderProgram::IslandGround, BlendMode::Opaque, 2000},
        {"Custom/Track", ShaderProgram::Track, BlendMode::Opaque, 2000},
        {"Particles/Additive", ShaderProgram::Particle, BlendMode::Additive, 3000},
        {"Mobile/Particles/Alpha Blended", ShaderProgram::Particle, BlendMode::AlphaBlend, 3000},
        {"Skybox/Unlit", ShaderProgram::Skybox, BlendMode::Opaque, 1000},
    };
    for (const Case& c : cases) {
        auto s = Shader::find(c.name);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->program(), c.program) << c.name;
        EXPECT_EQ(s->blend(), c.blend) << c.name;
        EXPECT_EQ(s->renderQueue(), c.queue) << c.name;
        // The shader keeps the name it was asked for, prefixes included, even where two names lead
        // to the same look.
        EXPECT_EQ(s->name(), c.name);
    }
    EXPECT_EQ(Shader::find("Diffuse"), Shader::find("Diffuse"));  // one object per name
}

TEST(ShaderTest, UnknownShaderLogsOncePerNameAndDrawsWithTheDefaultLook) {
    Harness h;
    LogCapture log;
    // Five materials ask for the same missing name, and the count below allows one line, so the
    // miss has to be remembered by name and not by material.
    for (int i = 0; i < 5; ++i) {
        Material m("Custom/DoesNotExist");
        // The missing shader stays visible as null, while effectiveShader supplies something to
        // draw with. Code that needs a shader to draw must use the latter.
        EXPECT_EQ(m.shader(), nullptr);
        EXPECT_EQ(m.effectiveShader().program(), ShaderProgram::Lit);
    }
    Material other("Transparent/Skybox/Unlit");  // no transparent sky
    EXPECT_EQ(log.count("Shader \"Custom/DoesNotExist\" not found"), 1);
    EXPECT_EQ(log.count("Shader \"Transparent/Skybox/Unlit\" not found"), 1);
}

TEST(MaterialTest, NamedPropertiesDefaultsAndCopies) {
    Harness h;
    Material m("Custom/Track");
    EXPECT_EQ(m.getColor("_color1"), Color::white());  // never set
    EXPECT_EQ(m.getFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.getTexture("_MainTex"), nullptr);
    // Checked after the getColor above, so reading a default must not create the property.
    EXPECT_FALSE(m.hasProperty("_color1"));
    m.setColor("_color1", Color::red());
    m.setFloat("_Glossiness", 0.25f);
    auto t = std::make_shared<Texture2D>(4, 4);
    m.setTexture("_Splat_R", t);
    m.setTextureScale("_Splat_R", Vector2(8, 4));
    // Copied before the colour changes to blue, so the copy must still hold red: values are its
    // own.
    Material copy(m);
    m.setColor("_color1", Color::blue());
    EXPECT_EQ(copy.getColor("_color1"), Color::red());
    EXPECT_EQ(copy.getFloat("_Glossiness"), 0.25f);
    // The texture is the same object in both materials; copying a material does not copy its
    // pictures.
    EXPECT_EQ(copy.getTexture("_Splat_R"), t);
    EXPECT_EQ(copy.getTextureScale("_Splat_R"), Vector2(8, 4));
    EXPECT_EQ(copy.shader(), m.shader());
}

TEST(MaterialTest, SharedMaterialReachesEveryUserUntilARendererAsksForItsOwn) {
    Harness h;
    auto shared = std::make_shared<Material>("Diffuse");
    shared->setName("paint");
    auto mesh = MeshShapes::cube();
    auto* a = model("A", mesh, shared, Vector3(0))->getComponent<MeshRenderer>();
    auto* b = model("B", mesh, shared, Vector3(0))->getComponent<MeshRenderer>();
    a->sharedMaterial()->setColor(Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());

    // Asking for the renderer's own material makes a copy and puts it in place of the shared one,
    // so later changes through it no longer reach the other renderer.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "paint (Instance)");
    EXPECT_EQ(a->material(), own);  // made once
    own->setColor(Color::green());
    // Still red from the change made through the shared pointer; the green went to the private
    // copy.
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    // The copy of a renderer starts on the original's materials.
    SceneObject* c = instantiate(a->sceneObject());
    // The shared slot of the first renderer now holds its private copy, so that is what the clone
    // gets, without another copy being made.
    EXPECT_EQ(c->getComponent<MeshRenderer>()->sharedMaterial(), own);
}

TEST(TextureTest, DecodesPngAndJpegBytesBottomRowFirst) {
    Harness h;
    // 2x2, top row red/green, bottom row blue/white.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The encoder takes rows from the top, while getPixel counts y from the bottom, so the first
    // pixel of the buffer is read back at (0, 1).
    auto png = ImageWrite::encodePng(2, 2, px);
    auto t = Texture2D::decode(png.data(), png.size(), "png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->getPixel(0, 1), Color::red());
    EXPECT_EQ(t->getPixel(1, 1), Color::green());
    EXPECT_EQ(t->getPixel(0, 0), Color::blue());

    std::vector<uint8_t> big(64 * 64 * 4, 0);
    // Sets red and alpha in each group of four bytes and leaves green and blue at 0.
    for (size_t i = 0; i < big.size(); i += 4) big[i] = 200, big[i + 3] = 255;
    auto jpg = ImageWrite::encodeJpeg(64, 64, big, 95);
    auto j = Texture2D::decode(jpg.data(), jpg.size(), "jpg");
    ASSERT_TRUE(j);
    // JPEG is lossy, so the colour may be off by 0.03, about 7 steps of 255.
    EXPECT_NEAR(j->getPixel(10, 10).r, 200 / 255.0f, 0.03f);
    EXPECT_NEAR(j->getPixel(10, 10).g, 0.0f, 0.03f);
}

namespace {
// A small real PNG whose header claims another size: what a hostile server sends to make a
// decoder allocate gigabytes.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    // 2 x 2 pixels at 4 bytes each make the 16 bytes of the buffer.
    std::vector<uint8_t> png = ImageWrite::encodePng(2, 2, std::vector<uint8_t>(16, 255));
    // Signature (8), chunk length (4), "IHDR" (4), then width and height, big-endian.
    auto put32 = [&](size_t at, uint32_t v) {
        // Writes the highest byte first: 12000 is 0x2EE0, so the four bytes become 00, 00, 2E, E0.
        for (int i = 0; i < 4; ++i) png[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    // The width starts at 8 + 4 + 4 = 16, and the height follows 4 bytes later.
    put32(16, width);
    put32(20, height);
    // The chunk's CRC covers its type and data (13 bytes after the type).
    uint32_t crc = 0xFFFFFFFFu;
    // Covers bytes 12 to 28: the four letters of the type and the 13 data bytes, including the
    // size just written. The size must therefore be patched first.
    for (size_t i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= png[i];
        // Handles one bit per round. 0u - (crc & 1u) is all ones when the low bit is set and 0
        // otherwise, so the polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // PNG stores the complement of the running value, right after the data at byte 29. With a
    // matching checksum the claimed size is what the decoder has to judge.
    put32(12 + 4 + 13, ~crc);
    return png;
}
}  // namespace

TEST(TextureTest, PicturesOverTheDecodeLimitsAreRefusedFromTheirHeader) {
    Harness h;
    // The cast comes first so that the whole product is computed as size_t.
    auto plain = [](int w, int ht) { return ImageWrite::encodePng(w, ht, std::vector<uint8_t>(size_t(w) * ht * 4, 128)); };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Empty braces mean the default limits. With maxPixels at 1000, 20 x 20 = 400 passes and
        // 40 x 40 = 1600 does not, though both are far below the limit on the sides.
        ImageLimits limits;
        std::string refusal;  // empty: decoded
    } cases[] = {
        {"widest allowed", plain(4096, 1), {}, ""},
        {"one column too wide", plain(4097, 1), {}, "a picture of 4097x1 pixels is over the limit of 4096x4096"},
        {"one row too tall", plain(1, 4097), {}, "a picture of 1x4097 pixels is over the limit of 4096x4096"},
        {"huge size claimed by a tiny file", pngClaiming(12000, 12000), {},
         "a picture of 12000x12000 pixels is over the limit of 4096x4096"},
        {"pixel count under its own cap", plain(20, 20), {.maxPixels = 1000}, ""},
        {"pixel count over its own cap", plain(40, 40), {.maxPixels = 1000}, "a picture of 40x40 pixels is over the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The limits are shared by all decoding, so each case sets its own before it decodes;
        // otherwise the one from the case before would still apply.
        Texture2D::setDecodeLimits(c.limits);
        LogCapture log;
        std::string why;
        auto t = Texture2D::decode(c.bytes.data(), c.bytes.size(), c.what, &why);
        if (c.refusal.empty()) {
            ASSERT_TRUE(t) << why;
            // Pixels are held as four bytes each, whatever the file contained.
            EXPECT_EQ(size_t(t->width()) * t->height() * 4, t->pixels().size());
        } else {
            EXPECT_FALSE(t);
            // A result of 0 means that the reason begins with the expected text. The last case
            // gives just the start of its message, so a full comparison would fail.
            EXPECT_EQ(why.rfind(c.refusal, 0), 0u) << why;
            EXPECT_TRUE(log.contains(std::string("Image \"") + c.what + "\" not decoded: " + c.refusal)) << why;
        }
    }
}

TEST(TextureTest, CorruptOrMissingImagesLogOneLineAndLeaveTheDefault) {
    Harness h;
    namespace fs = std::filesystem;
    fs::path dir = fs::path(h.dataDir()) / "assets";
    fs::create_directories(dir / "ui");
    auto png = ImageWrite::encodePng(2, 2, std::vector<uint8_t>(16, 255));
    // The start of the file is intact, so it still looks like a PNG, but its data ends early.
    png.resize(png.size() / 2);  // cut in half
    std::ofstream(dir / "ui" / "broken.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(dir / "ui" / "text.jpg") << "not a picture";
    Assets::setRoot(dir.string());
    LogCapture log;
    // Three rounds with one log line per name expected, so a failed load must be remembered and
    // not reported again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Assets::load<Texture2D>("ui/broken"), nullptr);
        EXPECT_EQ(Assets::load<Texture2D>("ui/text"), nullptr);
        EXPECT_EQ(Assets::load<Texture2D>("ui/none"), nullptr);
    }
    EXPECT_EQ(log.count("\"ui/broken\""), 1) << log.text();
    EXPECT_EQ(log.count("\"ui/text\""), 1) << log.text();
    EXPECT_EQ(log.count("ui/none"), 1) << log.text();
    // Everything without a texture of its own samples this.
    EXPECT_EQ(Texture2D::white()->getPixel(0, 0), Color::white());
}

namespace {
// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// loaded on the next line.
void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

// An asset picture is decoded when its pixels are first read, reads the same after its CPU copy
// is let go (as the renderer does once it holds the picture), and becomes the texture's own
// once written to. A file that changes under it, or a damaged chunk, never crashes.
TEST(TextureTest, AnAssetPictureReadsTheSameAfterItsPixelsAreReleased) {
    Harness h;
    namespace fs = std::filesystem;
    fs::path dir = fs::path(h.dataDir()) / "assets";
    fs::create_directories(dir);
    // 2x2, top row red/green, bottom row blue/white.
    const std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const auto png = ImageWrite::encodePng(2, 2, px);
    writeFile(dir / "pic.png", png);
    writeFile(dir / "gone.png", png);
    auto flipped = png;
    flipped[flipped.size() / 2] ^= 0x40;  // inside the pixel data: its chunk's checksum no longer matches
    writeFile(dir / "flipped.png", flipped);
    Assets::setRoot(dir.string());
    // Stays alive to the end of the test, so the counts below cover loading as well as the later
    // pixel reads.
    LogCapture log;

    auto t = Assets::load<Texture2D>("pic");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    // Used before and after the pixels are released, so both readings face the same expectations,
    // down to the 16 bytes of the buffer.
    auto expectPicture = [&] {
        EXPECT_EQ(t->getPixel(0, 1), Color::red());
        EXPECT_EQ(t->getPixel(1, 1), Color::green());
        EXPECT_EQ(t->getPixel(0, 0), Color::blue());
        EXPECT_EQ(t->getPixel(1, 0), Color::white());
        EXPECT_EQ(t->pixels().size(), 16u);
    };
    expectPicture();
    // True means that the CPU copy was dropped and the file can supply it again. The next reading
    // has to decode it once more.
    EXPECT_TRUE(t->releasePixels());
    EXPECT_FALSE(t->pixelsResident());
    expectPicture();
    t->setPixel(0, 0, Color::black());
    EXPECT_FALSE(t->releasePixels());  // written to: the file no longer has its pixels
    EXPECT_EQ(t->getPixel(0, 0), Color::black());
    // Writing one pixel must keep the rest of the picture, not start from an empty one.
    EXPECT_EQ(t->getPixel(0, 1), Color::red());

    // Gone (or changed) between loading and the first read: the default look, one line.
    auto gone = Assets::load<Texture2D>("gone");
    // Loading succeeds while the file is there and leaves the pixels for later, so the removal
    // below is first noticed by getPixel.
    ASSERT_TRUE(gone);
    fs::remove(dir / "gone.png");
    EXPECT_EQ(gone->getPixel(1, 1), Color::white());
    EXPECT_EQ(gone->getPixel(0, 0), Color::white());
    // Two pixels were read, yet one line is expected: the failure is settled at the first read.
    EXPECT_EQ(log.count("\"gone\""), 1) << log.text();
    EXPECT_FALSE(gone->releasePixels());

    // Unlike the vanished file, this damage is already found while loading, so no texture comes
    // back at all.
    EXPECT_EQ(Assets::load<Texture2D>("flipped"), nullptr);
    EXPECT_EQ(log.count("\"flipped\""), 1) << log.text();
    // A picture made in code has no file to come back from.
    EXPECT_FALSE(std::make_shared<Texture2D>(4, 4)->releasePixels());
}

TEST(CameraTest, ProjectsWorldToScreenAndBackAlongItsRay) {
    Harness h;
    Camera* cam = camera(Vector3(0, 2, -10));
    cam->fieldOfView = 60;
    // Straight ahead lands in the middle of the screen at its distance.
    Vector3 s = cam->worldToScreenPoint(Vector3(0, 2, 10));
    EXPECT_NEAR(s.x, 640, 0.01f);
    EXPECT_NEAR(s.y, 360, 0.01f);
    EXPECT_NEAR(s.z, 20, 1e-3f);
    // Up and right on screen are +Y and +X in the world.
    Vector3 ur = cam->worldToScreenPoint(Vector3(3, 4, 0));
    EXPECT_GT(ur.x, 640);
    EXPECT_GT(ur.y, 360);
    Ray r = cam->screenPointToRay(Vector2(ur.x, ur.y));
    // Walks along the ray as far as the point is from the ray's own origin, so the check holds
    // wherever on the line of sight the ray begins.
    Vector3 back = r.getPoint(glm::length(Vector3(3, 4, 0) - r.origin));
    EXPECT_NEAR(back.x, 3, 1e-2f);
    EXPECT_NEAR(back.y, 4, 1e-2f);
    EXPECT_NEAR(back.z, 0, 1e-2f);
    // The z given here is a depth in front of the camera, not a world position: -10 + 5 = -5.
    Vector3 w = cam->screenToWorldPoint(Vector3(640, 360, 5));
    EXPECT_NEAR(w.z, -5, 1e-3f);
}

TEST(RenderListTest, CullsOutsideTheFrustumAndOrdersOpaqueFrontToBackTransparentBackToFront) {
    Harness h;
    Camera* cam = camera(Vector3(0));
    cam->farClipPlane = 100;
    auto mesh = MeshShapes::cube();
    auto solid = std::make_shared<Material>("Diffuse");
    auto glass = std::make_shared<Material>("Transparent/Diffuse");
    // The solids are created far first and the glass near first, the reverse of the expected
    // orders, so creation order cannot pass for sorting.
    model("far solid", mesh, solid, Vector3(0, 0, 30));
    model("near solid", mesh, solid, Vector3(0, 0, 5));
    model("near glass", mesh, glass, Vector3(0, 0, 6));
    model("far glass", mesh, glass, Vector3(0, 0, 40));
    model("behind", mesh, solid, Vector3(0, 0, -10));
    model("beyond far", mesh, solid, Vector3(0, 0, 150));
    SceneObject* hidden = model("hidden", mesh, solid, Vector3(0, 0, 8));
    hidden->setLayer(LayerMask::UI);
    // The hidden cube stands in full view at z 8, so the mask alone has to keep it out.
    cam->cullingMask = LayerMask::Everything & ~LayerMask::bit(LayerMask::UI);
    auto names = [](const std::vector<DrawItem>& v) {
        std::vector<std::string> out;
        for (const auto& i : v) out.push_back(i.renderer->sceneObject().name());
        return out;
    };
    RenderList list = buildRenderList(*cam);
    EXPECT_EQ(names(list.opaque), (std::vector<std::string>{"near solid", "far solid"}));
    EXPECT_EQ(names(list.transparent), (std::vector<std::string>{"far glass", "near glass"}));
    // These are the cube behind the camera and the one at 150, beyond the far plane of 100. The
    // cube removed by the mask is not counted.
    EXPECT_EQ(list.culled, 2);
    // Casters behind the camera still throw shadows into view.
    RenderList withShadows = buildRenderList(*cam, 50.0f);
    // Within 50 units there are the solids at 5, 30 and -10. The one at 150 is too far, the masked
    // one stays out, and the two glass cubes are not casters.
    EXPECT_EQ(names(withShadows.shadowCasters).size(), 3u);
}

TEST(ParticleSystemTest, EmitsAtItsRateLivesItsLifetimeAndMovesAtItsSpeed) {
    Harness h;
    SceneObject* o = SceneObject::create("Smoke");
    auto* ps = o->addComponent<ParticleSystem>();
    ps->emissionRate = 30;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 4;
    ps->startSize = 0.7f;
    ps->startColor = Color(1, 0.5f, 0, 1);
    // Without spread the particles fly straight along Z, so position and age can be compared
    // directly.
    ps->spreadAngle = 0;
    h.stepSeconds(2.0f);
    // Steady state: rate x lifetime particles alive.
    EXPECT_NEAR(ps->particleCount(), 15, 2);
    for (const Particle& p : ps->particles()) {
        EXPECT_LT(p.age, 0.5f);
        // Distance is age times speed: at age 0.25 the particle should be near z 1. The tolerance
        // of 0.15 is 0.0375 s of flight.
        EXPECT_NEAR(p.position.z, p.age * 4, 0.15f);
        EXPECT_EQ(p.size, 0.7f);
        EXPECT_EQ(p.color, Color(1, 0.5f, 0, 1));
    }
    ps->stop();
    // Longer than the lifetime of 0.5 s, so particles born just before the stop have died too.
    h.stepSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->maxParticles = 5;
    // Emitting by hand works after stop, but the cap holds: of 20 asked for, 5 appear.
    ps->emit(20);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST(QualitySettingsTest, PresetsCarryShadowsAndOutOfRangeLevelsClamp) {
    Harness h;
    EXPECT_EQ(QualitySettings::names().front(), "Fastest");
    EXPECT_EQ(QualitySettings::names().back(), "Fantastic");
    QualitySettings::setQualityLevel(0);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    // Begins after the valid change to level 0, so just the bad level is captured.
    LogCapture log;
    QualitySettings::setQualityLevel(99);
    // The last preset has index 5, so 99 is brought down to it and applied, not ignored.
    EXPECT_EQ(QualitySettings::getQualityLevel(), 5);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
    EXPECT_EQ(log.count("Quality level 99"), 1);
}

TEST(DrawList2DTest, RectsMapTheTextureTopToTheTopAndTheListEmptiesEachFrame) {
    Harness h;
    h.step();
    DrawList2D::current().addRect(Rect(10, 20, 30, 40), Color::red(), nullptr, Rect(0, 0, 0.5f, 1));
    // This reference points into the list and must not be used after the step below, which empties
    // it.
    const DrawQuad& q = DrawList2D::current().quads().at(0);
    EXPECT_EQ(q.corners[0], Vector2(10, 20));
    // Corner 2 is opposite corner 0: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(q.corners[2], Vector2(40, 60));
    EXPECT_EQ(q.uv[0], Vector2(0, 1));  // top-left shows the top of the texture
    EXPECT_EQ(q.uv[2], Vector2(0.5f, 0));
    h.step();
    EXPECT_TRUE(DrawList2D::current().quads().empty());
}

TEST(LightTest, TheSunIsTheBrightestEnabledDirectionalLightAsLightsComeAndGo) {
    Harness h;
    EXPECT_EQ(Light::mainDirectional(), nullptr);
    auto light = [](const std::string& name, LightType type, float intensity) {
        Light* l = SceneObject::create(name)->addComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        return l;
    };
    Light* dim = light("Dim", LightType::Directional, 0.5f);
    // The strongest light at this point, but a point light, so it must not be chosen as the sun.
    Light* lamp = light("Lamp", LightType::Point, 5.0f);
    Light* sun = light("Sun", LightType::Directional, 1.2f);
    EXPECT_EQ(Light::mainDirectional(), sun);
    sun->setEnabled(false);
    EXPECT_EQ(Light::mainDirectional(), dim);
    sun->setEnabled(true);
    EXPECT_EQ(Light::mainDirectional(), sun);
    // An inactive parent switches its lights off with it.
    SceneObject* rig = SceneObject::create("Rig");
    Light* stage = light("Stage", LightType::Directional, 3.0f);
    stage->transform().setParent(&rig->transform());
    EXPECT_EQ(Light::mainDirectional(), stage);
    rig->setActive(false);
    EXPECT_EQ(Light::mainDirectional(), sun);
    rig->setActive(true);
    EXPECT_EQ(Light::mainDirectional(), stage);
    // Destroying the parent takes the child light along, so the stage pointer must not be used
    // from here on.
    destroyImmediate(rig);
    EXPECT_EQ(Light::mainDirectional(), sun);
    // A light turned into a lamp stops being the sun; a template is never the sun.
    sun->type = LightType::Spot;
    EXPECT_EQ(Light::mainDirectional(), dim);
    SceneObject* tmpl = SceneObject::createTemplate("SunTemplate");
    // Its intensity of 9 would beat the other lights, so it would win if templates took part.
    tmpl->addComponent<Light>()->intensity = 9.0f;
    EXPECT_EQ(Light::mainDirectional(), dim);
    // Destroyed lights are gone at the end of the frame.
    for (Light* l : {dim, lamp, sun}) destroy(&l->sceneObject());
    // destroy waits for the frame to finish, so the lights are gone only after this step.
    h.step();
    EXPECT_EQ(Light::mainDirectional(), nullptr);
}

TEST(BlobShadowTest, ShowsUnderItsObjectOnlyWhileTheSunCastsNoShadowMap) {
    Harness h;
    Light* sun = SceneObject::create("Sun")->addComponent<Light>();
    sun->shadows = LightShadows::Soft;
    SceneObject* car = SceneObject::create("Car");
    car->transform().setPosition(Vector3(3, 2, -4));
    auto* blob = car->addComponent<BlobShadow>();
    blob->groundHeight = 0.5f;
    h.step();
    SceneObject* disc = SceneObject::find("Car blob shadow");
    ASSERT_NE(disc, nullptr);
    // The disc already exists but stays hidden, because the sun casts a shadow map.
    EXPECT_FALSE(blob->showing());
    sun->shadows = LightShadows::None;
    car->transform().setPosition(Vector3(-1, 3, 7));
    h.step();
    EXPECT_TRUE(blob->showing());
    EXPECT_NEAR(disc->transform().position().x, -1, 1e-5f);
    EXPECT_NEAR(disc->transform().position().z, 7, 1e-5f);
    // The height comes from the ground at 0.5 plus a lift of 0.03, not from the car at y 3; the
    // disc follows the car in x and z.
    EXPECT_NEAR(disc->transform().position().y, 0.53f, 1e-5f);
    // Shadows on but switched off by the quality level: the blob again.
    sun->shadows = LightShadows::Hard;
    // The sun still asks for hard shadows, but this level disables them, so both settings must be
    // looked at.
    QualitySettings::setQualityLevel(0);
    h.step();
    EXPECT_TRUE(blob->showing());
    destroy(car);
    h.step(2);  // the disc goes in the frame after its owner
    EXPECT_EQ(SceneObject::find("Car blob shadow"), nullptr);
}

TEST(BlobShadowTest, LiesOnTheGroundFoundUnderItAndFadesAsItsObjectRises) {
    Harness h;
    SceneObject* car = SceneObject::create("Car");
    auto* blob = car->addComponent<BlobShadow>();
    blob->opacity = 0.5f;
    blob->fadeHeight = 8.0f;
    std::optional<float> ground = 2.0f;
    // Captures the variable by reference, so changing or resetting ground later alters what the
    // blob finds in the next step.
    blob->groundAt = [&](const Vector3&) { return ground; };
    car->transform().setPosition(Vector3(1, 2.5f, 1));
    h.step();
    SceneObject* disc = SceneObject::find("Car blob shadow");
    ASSERT_NE(disc, nullptr);
    // Reads the material anew at each call, since the fade changes its colour between steps.
    const auto alpha = [&] { return disc->getComponent<MeshRenderer>()->sharedMaterial()->color().a; };
    EXPECT_TRUE(blob->showing());
    EXPECT_NEAR(disc->transform().position().y, 2.03f, 1e-5f);
    const float low = alpha();
    car->transform().setPosition(Vector3(1, 6.0f, 1));  // a jump
    h.step();
    EXPECT_TRUE(blob->showing());
    // The car is now 4 above the ground instead of 0.5. A linear fade over 8 would leave 0.5
    // against 0.94 of the full strength, a ratio of about 0.53, under the 0.6 asked for.
    EXPECT_LT(alpha(), low * 0.6f);
    // 11 - 2 = 9 is more than the fade height of 8, so nothing is left to show.
    car->transform().setPosition(Vector3(1, 11.0f, 1));
    h.step();
    EXPECT_FALSE(blob->showing());
    ground.reset();  // over the sea, nothing below
    // Back at the height where the blob was visible before, so the missing ground is the one
    // reason for it to be hidden.
    car->transform().setPosition(Vector3(1, 2.5f, 1));
    h.step();
    EXPECT_FALSE(blob->showing());
}

TEST(RenderSettingsTest, EverySceneStartsWithoutTheFogAndLightTheSceneBeforeSet) {
    Harness h;
    // The functions are the scenes' contents. The second sets nothing, so what it shows must come
    // from the defaults.
    Scenes::setBuildSettings({{0, "Foggy",
                               [] {
                                   RenderSettings::setFog(true);
                                   RenderSettings::setFogEndDistance(80.0f);
                                   RenderSettings::setAmbientLight(Color(0.6f, 0.3f, 0.3f, 1));
                               }},
                              {1, "Clear", [] {}}});
    Scenes::load(0);
    h.step(2);
    EXPECT_TRUE(RenderSettings::fog());
    Scenes::load(1);
    h.step(2);
    EXPECT_FALSE(RenderSettings::fog());
    // Compared with a freshly built state, so the test stays right if the default values change.
    EXPECT_EQ(RenderSettings::fogEndDistance(), RenderSettingsState{}.fogEndDistance);
    EXPECT_EQ(RenderSettings::ambientLight(), RenderSettingsState{}.ambientLight);
    Scenes::load(0);  // and a scene that sets them gets them again
    h.step(2);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogEndDistance(), 80.0f);
}

TEST(DrawList2DTest, WorksWithoutAnEngine) {
    DrawList2D& list = DrawList2D::current();
    // The list is shared and may still hold quads from elsewhere, which would upset the count of
    // one.
    list.clear();
    list.addRect(Rect(0, 0, 1, 1), Color::white());
    EXPECT_EQ(DrawList2D::current().quads().size(), 1u);
    // Leaves the shared list empty for whatever runs next, as no harness steps a frame here to
    // clear it.
    list.clear();
}
