#pragma once

#include "app/GenericAppComponentLayers.h"
#include "app/LabWarmUp.h"
#include "app/ProductLinks.h"

/** Quillet Art's main component: the product's answers to the questions the
    generic component asks. */
class QuilletAppComponent : public GenericAppComponentLayers
{
public:
    QuilletAppComponent() = default;
    /** Waits for a running preview render and the warm-up before the effects go. */
    ~QuilletAppComponent() override;

    juce::String getProductName() const override { return "Quillet Art"; }
    juce::String getMakerName() const override { return "Nuvora"; }
    juce::String getBundleIdentifier() const override { return "com.nuvorasoftware.quilletart"; }
    /* Given without a dot, because ProjectSaveFlow adds it: "nvp" is compared as ".nvp" and
       suggested as "Project.nvp". */
    juce::String getProjectExtension() const override { return "nvp"; }
    juce::String getShareHashtag() const override { return "#QuilletArt"; }
    juce::String getInfoPageUrl() const override { return quillet::app::productLinks::infoPage; }
    juce::String getSupportAddress() const override { return quillet::app::productLinks::supportAddress; }
    juce::String getSocialPageUrl() const override { return quillet::app::productLinks::socialPage; }
    bool supportsHostPlugins() const override { return true; }
    bool usesLayeredPresets() const override { return false; }
    bool showsProjectMenuItems() const override { return false; }
    bool showsNewProjectItem() const override { return false; }
    bool showsRevealPresetFolderItem() const override { return true; }
    bool showsManualRenderControls() const override { return false; }
    bool showsCropButtonAlone() const override { return true; }
    bool showsOriginalButton() const override { return true; }
    bool centresToolBarRow() const override { return true; }
    bool usesCategoryPresetBrowser() const override { return false; }

    /** The one line-art effect, in the product's category. */
    void registerEffects() override;
    /** Fills the effect's Lab table in the background. */
    void startBackgroundWarmUp() override;
    /* Null until a thread was started, and still null if the table was already filled by then. The
       component keeps ownership. */
    const LabWarmUpThread* getWarmUp() const noexcept { return warmUp.get(); }

private:
    std::unique_ptr<LabWarmUpThread> warmUp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuilletAppComponent)
};
