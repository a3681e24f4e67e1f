/*
 * Checks that ManagerFactory::Get finds a live component by its type and remembers it until
 * Refresh is called or the component dies. What it remembers outlives a single engine, so the
 * fixture calls Refresh before and after each test. Most managers are put in the persistent scene;
 * the unload test takes its manager from the Lobby scene.
 */
#include <gtest/gtest.h>

#include "core/ManagerFactory.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Zorvik::Core {
namespace {

// The lookup goes by type, so empty components are enough. Unused is never added to a scene, so
// asking for it must give null.
class RestLikeManager : public Engine::Component {};
class Unused : public Engine::Component {};

class ManagerLookupTest : public testing::Test {
protected:
    void SetUp() override {
        ManagerFactory::Refresh();
        engine_.Scenes().RegisterScene("Lobby", [](Engine::Scene& scene) {
            scene.CreateRoot("Managers")->AddComponent<RestLikeManager>();
        });
    }
    // Runs while engine_ still exists, so nothing remembered from it is left for the next test.
    void TearDown() override { ManagerFactory::Refresh(); }

    RestLikeManager* AddManager(const char* name) {
        return engine_.Scenes().PersistentScene().CreateRoot(name)->AddComponent<RestLikeManager>();
    }

    Engine::Engine engine_;
};

TEST_F(ManagerLookupTest, GetFindsTheLiveComponentAndKeepsAnsweringWithIt) {
    EXPECT_EQ(ManagerFactory::Get<RestLikeManager>(), nullptr);
    RestLikeManager* first = AddManager("First");
    EXPECT_EQ(ManagerFactory::Get<RestLikeManager>(), first) << "a miss is not remembered";

    // Second now stands before First, so a fresh search would meet it first. Getting First again
    // shows that the answer was remembered.
    AddManager("Second")->gameObject()->SetAsFirstSibling();
    EXPECT_EQ(ManagerFactory::Get<RestLikeManager>(), first) << "remembered until Refresh";
    ManagerFactory::Refresh();
    EXPECT_NE(ManagerFactory::Get<RestLikeManager>(), first) << "searched afresh";
    EXPECT_EQ(ManagerFactory::Get<Unused>(), nullptr);
}

TEST_F(ManagerLookupTest, ADestroyedOrDyingManagerIsNeverHandedOut) {
    // Destroy takes effect at the end of a frame. The first two rows therefore look while the
    // manager still exists but is doomed, itself or through its parent; the third looks after it
    // is gone.
    const struct {
        const char* name;
        bool destroyParent;
        bool afterFrame;
    } cases[] = {
        {"its object waits for the end of the frame", false, false},
        {"its parent waits for the end of the frame", true, false},
        {"its object is gone", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerFactory::Refresh();
        Engine::GameObject* holder = engine_.Scenes().PersistentScene().CreateRoot("Holder");
        RestLikeManager* doomed =
            Engine::GameObject::Create("Manager", holder)->AddComponent<RestLikeManager>();
        ASSERT_EQ(ManagerFactory::Get<RestLikeManager>(), doomed);
        // Added once doomed is already the remembered answer, so the lookup has to drop that
        // answer and search again, passing over the dying one.
        RestLikeManager* survivor = AddManager("Survivor");

        Engine::Destroy(c.destroyParent ? holder : doomed->gameObject());
        if (c.afterFrame) engine_.Frame(1.0 / 60);
        EXPECT_EQ(ManagerFactory::Get<RestLikeManager>(), survivor);
        // Leaves no manager behind for the next row.
        Engine::Destroy(survivor->gameObject());
        engine_.Frame(1.0 / 60);
        EXPECT_EQ(ManagerFactory::Get<RestLikeManager>(), nullptr);
    }
}

TEST_F(ManagerLookupTest, AManagerOfAnUnloadedSceneIsForgottenEvenWithoutRefresh) {
    engine_.Scenes().LoadScene("Lobby");
    const Engine::Ref<RestLikeManager> lobby = ManagerFactory::Get<RestLikeManager>();
    ASSERT_TRUE(lobby);
    engine_.Scenes().UnloadSceneAsync("Lobby");
    // The unload runs over frames, and ten are enough for it here; the empty Ref below confirms
    // that the component died.
    for (int i = 0; i < 10; ++i) engine_.Frame(1.0 / 60);
    ASSERT_FALSE(lobby);
    EXPECT_EQ(ManagerFactory::Get<RestLikeManager>(), nullptr);
    engine_.Scenes().LoadScene("Lobby");
    EXPECT_EQ(ManagerFactory::Get<RestLikeManager>(), engine_.Scenes().FindObjectOfType<RestLikeManager>());
}

}  // namespace
}  // namespace Zorvik::Core
