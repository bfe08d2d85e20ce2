// Who deletes which layer. The registered effect is at once the registry's
// prototype, a category's entry and the stack's effect layer; these tests
// open stored stacks and tear everything down in both orders so that the
// sanitizer build (scripts/sanitize layers) sees every layer freed exactly once.
#include "layers/LayerKeys.h"
#include "layers/LayerManager.h"
#include "layers/StaticImageLayer.h"
#include "presets/SxPropertySet.h"
#include "tests/layers/LayerTestSupport.h"

using namespace quillet::test;

namespace
{
/** Counts live objects of its class, so leaks and double deletions show
    even without a sanitizer. */
class LiveCountingLayer : public CountingLayer
{
public:
    // Hides the base class's constant of the same name. The stored stacks and the lookups by name
    // below use this string, so it must match what getClassName returns.
    static constexpr const char* className = "LiveCountingLayer";
    // Shared by all instances, so the count covers the prototype as well as layers the registry or
    // a restore creates from it.
    static inline int live = 0;

    LiveCountingLayer() { ++live; }
    ~LiveCountingLayer() override { --live; }

    // Has to make this class and not a CountingLayer, or layers made from the prototype would
    // escape the count.
    std::unique_ptr<Layer> createNew() const override { return std::make_unique<LiveCountingLayer>(); }
    juce::String getClassName() const override { return className; }
};

// Builds a stored stack in the child set form. Every entry names the same class, so only one of
// them can be the registered object and the others need instances of their own.
SxPropertySet storedStackOf (int layerCount)
{
    SxPropertySet set;
    set.setInt (LayerKeys::layerCount, layerCount);
    set.setInt (LayerKeys::selectedLayer, 1);
    // Stored layers are numbered from 1. With layerCount 2 the names are "stored 1" and "stored
    // 2", which end up at stack indices 1 and 2 because the photo layer holds index 0.
    for (int n = 1; n <= layerCount; ++n)
    {
        set.setText (LayerKeys::classNameKey (n), LiveCountingLayer::className);
        SxPropertySet layerSet;
        layerSet.setText (LayerKeys::layerName, "stored " + juce::String (n));
        set.addChildSet (layerSet, LayerKeys::effectDictionaryKey (n));
    }
    return set;
}

class Ownership : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the registration, which brings the count to 1 for every test.
        LiveCountingLayer::live = 0;
        prototype = LayerRegistry::effects().registerPrototype (std::make_unique<LiveCountingLayer>());
    }

    void TearDown() override
    {
        // The registry owns the prototype, so it has to be emptied before the count can reach 0.
        // Managers local to a test body are already gone by now.
        LayerRegistry::effects().clear();
        EXPECT_EQ (LiveCountingLayer::live, 0);
    }

    std::unique_ptr<LayerManager> makeStack()
    {
        auto manager = std::make_unique<LayerManager>();
        manager->appendLayer (new StaticImageLayer (photo.get()));
        return manager;
    }

    BufferPtr photo = makePhoto (4, 4);
    // Not owned here; it dangles as soon as the effects registry is cleared.
    Layer* prototype = nullptr;
};
} // namespace

TEST_F (Ownership, TheStackLeavesTheRegisteredEffectToTheRegistry)
{
    auto manager = makeStack();
    // What effect selection does: the registered object becomes the effect layer.
    manager->addLayer (prototype);
    manager->selectLayer (prototype, true);
    manager->render (nullptr, false, false);
    EXPECT_EQ (prototype->manager, manager.get());

    manager.reset();
    EXPECT_EQ (LiveCountingLayer::live, 1);
    // The prototype outlives the stack, so a manager pointer left in it would refer to a deleted
    // object.
    EXPECT_EQ (prototype->manager, nullptr);
    EXPECT_FALSE (prototype->isSelected());
    EXPECT_TRUE (LayerRegistry::effects().contains (prototype));
}

TEST_F (Ownership, OpeningAStoredStackLoadsTheRegisteredEffectItself)
{
    // The first pass deletes the stack first, the second clears the registry first.
    for (const bool registryFirst : { false, true })
    {
        SCOPED_TRACE (registryFirst ? "registry cleared before the stack" : "stack deleted first");
        // The first pass ends with an empty registry and a deleted prototype, so the second pass
        // has to register a new one before it touches the pointer.
        if (LayerRegistry::effects().getPrototypes().isEmpty())
            prototype = LayerRegistry::effects().registerPrototype (std::make_unique<LiveCountingLayer>());

        auto manager = makeStack();
        manager->addLayer (prototype);
        manager->restoreStack (storedStackOf (2), nullptr, true, false);

        const auto layers = manager->getLayers();
        // One photo layer plus two stored ones. The prototype added beforehand is not left in as a
        // fourth.
        ASSERT_EQ (layers.size(), 3);
        EXPECT_EQ (layers[1], prototype);
        EXPECT_EQ (prototype->name, "stored 1");
        EXPECT_NE (layers[2], prototype);
        EXPECT_EQ (layers[2]->name, "stored 2");
        // The prototype and the one extra instance made for "stored 2".
        EXPECT_EQ (LiveCountingLayer::live, 2);

        if (registryFirst)
        {
            // Clearing deletes the prototype and also takes it out of the open stack: layers go
            // from 3 to 2 and live objects from 2 to 1. The one left belongs to the manager.
            LayerRegistry::effects().clear();
            EXPECT_EQ (manager->getLayers().size(), 2);
            EXPECT_EQ (LiveCountingLayer::live, 1);
            manager.reset();
        }
        else
        {
            // Here the manager deletes only its own "stored 2" layer, and the prototype waits for
            // the registry.
            manager.reset();
            EXPECT_EQ (LiveCountingLayer::live, 1);
            LayerRegistry::effects().clear();
        }
        EXPECT_EQ (LiveCountingLayer::live, 0);
    }
}

// With no stored layers the photo stays, while the effect is detached but kept alive for the
// registry.
TEST_F (Ownership, RestoringAnEmptyStackOnlyTakesTheEffectOut)
{
    auto manager = makeStack();
    manager->addLayer (prototype);
    manager->restoreStack (SxPropertySet(), nullptr, false, false);

    EXPECT_EQ (manager->getLayers().size(), 1);
    EXPECT_EQ (prototype->manager, nullptr);
    EXPECT_EQ (LiveCountingLayer::live, 1);
}

TEST_F (Ownership, RemovingAndClearingDeleteOnlyWhatTheStackOwns)
{
    auto manager = makeStack();
    // Ownership passes to the stack with appendLayer, so the test never deletes this object
    // itself.
    auto* owned = new LiveCountingLayer();
    manager->appendLayer (owned);
    manager->appendLayer (prototype);
    EXPECT_EQ (LiveCountingLayer::live, 2);

    // Both objects stay alive: removal only detaches a registered layer, which can then be
    // appended again.
    manager->removeLayer (prototype);
    EXPECT_EQ (LiveCountingLayer::live, 2);
    manager->appendLayer (prototype);

    manager->clear();
    // The count falls from 2 to 1 because the owned layer is deleted and the prototype is not.
    EXPECT_EQ (LiveCountingLayer::live, 1);
    EXPECT_EQ (manager->getLayers().size(), 1);
}

TEST_F (Ownership, UnregisteringGivesThePrototypeBackOutOfTheStack)
{
    auto manager = makeStack();
    manager->addLayer (prototype);

    // Ownership moves to the test, and the object is destroyed at the end of the body, before the
    // manager. The stack must have let go of it by then.
    auto released = LayerRegistry::effects().unregisterPrototype (prototype);
    ASSERT_EQ (released.get(), prototype);
    EXPECT_EQ (manager->find (prototype), -1);
    // The object is still alive through released, so asking again with the same pointer is valid
    // and yields null.
    EXPECT_EQ (LayerRegistry::effects().unregisterPrototype (prototype), nullptr);
}

TEST_F (Ownership, CreationByClassNameUsesTheRegistriesInOrder)
{
    EXPECT_EQ (LayerRegistry::createLayer ("Missing"), nullptr);

    auto created = LayerRegistry::createLayer (LiveCountingLayer::className);
    ASSERT_NE (created, nullptr);
    // Creation gives a new object owned by the caller and never hands out the prototype.
    EXPECT_NE (created.get(), prototype);
    EXPECT_EQ (created->getClassName(), LiveCountingLayer::className);

    // A sub-layer class is found after the effects.
    auto* sub = LayerRegistry::subLayerEffects().registerPrototype (std::make_unique<OtherLayer>());
    EXPECT_EQ (LayerRegistry::findRegisteredPrototype (OtherLayer::className), sub);
    EXPECT_TRUE (LayerRegistry::isRegisteredPrototype (sub));
    // TearDown empties only the effects registry, so this one has to be cleared here.
    LayerRegistry::subLayerEffects().clear();
    EXPECT_FALSE (LayerRegistry::isRegisteredPrototype (sub));
}
